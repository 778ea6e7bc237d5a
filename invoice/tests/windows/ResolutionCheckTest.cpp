/*
 * Checks when ResolutionCheck questions the printer's resolution and what it stores afterwards.
 * Each test seeds the settings through layout(), scripts the user's answers in a Conversation and
 * passes run() a function that reports the printer's DPI. The Conversation records each callback,
 * so a test can compare the questions asked, the return value and the stored settings.
 */
#include "invoice/ResolutionCheck.h"

#include "platform/gui/tests/ProgramFolderTest.h"
#include "tests/FileSizeLimit.h"

#include <stdexcept>

namespace bexa {
namespace {

// What the check asked and how the user answered.
struct Conversation {
    QStringList informed;
    int customizeOpened = 0;
    QString conflictCaption;
    QStringList conflictLines;
    QStringList confirmed;
    // The first member accepts the printer's resolution and the second is the don't-ask-again box.
    // Left at its default it acts as a No with the box clear.
    ResolutionCheck::Answer answer;
    bool confirmAnswer = true;
    QStringList failedWrites;

    // The callbacks fill Dialogs by position and capture this, so the Conversation must outlive
    // the returned object.
    ResolutionCheck::Dialogs dialogs()
    {
        return {[this](const QString& text) { informed.push_back(text); },
                [this] { ++customizeOpened; },
                [this](const QString& caption, const QStringList& lines) {
                    conflictCaption = caption;
                    conflictLines = lines;
                    return answer;
                },
                [this](const QString& text) {
                    confirmed.push_back(text);
                    return confirmAnswer;
                },
                [this](const std::function<void()>& write) {
                    // Stands in for the guard around a settings write: an IniError is recorded and
                    // the check carries on, while another exception type would escape and fail the
                    // test.
                    try {
                        write();
                    } catch (const IniError& error) {
                        failedWrites.push_back(QString::fromStdString(error.what()));
                    }
                }};
    }
};

class ResolutionCheckTest : public testsupport::ProgramFolderTest {
protected:
    // Builds a new LayoutSettings on each call, so assertions do not look at the object that run()
    // handed to the check.
    LayoutSettings layout() const { return LayoutSettings(settings(), SettingsReader::InvoiceForm); }

    bool run(Conversation& talk, std::function<int()> quality)
    {
        LayoutSettings settings = layout();
        ResolutionCheck check(settings, QStringLiteral("LaserJet"), std::move(quality));
        return check.run(talk.dialogs());
    }
};

// Nothing is seeded here, so a printer at 300 against the default 600 raises no question unless A4
// is set, as the other tests do.
TEST_F(ResolutionCheckTest, LetterPaperPrintsWithoutAsking)
{
    Conversation talk;
    EXPECT_TRUE(run(talk, [] { return 300; }));
    EXPECT_TRUE(talk.informed.isEmpty());
    EXPECT_TRUE(talk.conflictLines.isEmpty());
    EXPECT_EQ(talk.customizeOpened, 0);
}

TEST_F(ResolutionCheckTest, AManuallySetResolutionIsNeverQuestioned)
{
    layout().setPrinterA4(true);
    // This flag alone silences the check; with A4 set and the flag clear, the same 300 DPI leads
    // to the conflict question below.
    layout().setPrinterManuallySet(true);
    Conversation talk;
    EXPECT_TRUE(run(talk, [] { return 300; }));
    EXPECT_TRUE(talk.informed.isEmpty());
    EXPECT_TRUE(talk.conflictLines.isEmpty());
}

TEST_F(ResolutionCheckTest, AsksAboutADifferentPrinterResolution)
{
    layout().setPrinterA4(true);
    Conversation talk;
    // Yes with the box ticked: 300 replaces the default 600, and the box is stored as the
    // manually-set flag.
    talk.answer = {true, true};
    EXPECT_TRUE(run(talk, [] { return 300; }));
    EXPECT_EQ(talk.informed, QStringList{ResolutionCheck::setPrinterText});
    EXPECT_EQ(talk.customizeOpened, 1);
    EXPECT_EQ(talk.conflictCaption, "Printer Resolution Conflict");
    EXPECT_EQ(talk.conflictLines,
              QStringList({"BexaWiz has sensed that your printer, LaserJet is set to 300 DPI. This may be incorrect.",
                           "",
                           "BexaWiz is currently set to print at 600. Do you want BexaWiz to use 300 DPI to print this document?",
                           "",
                           "If you answer \"NO\" you will be required to set the resolution manually."}));
    EXPECT_EQ(layout().printerDpi(), 300);
    EXPECT_TRUE(layout().printerManuallySet());
}

TEST_F(ResolutionCheckTest, NoLetsTheUserSetItOrCancelPrinting)
{
    layout().setPrinterA4(true);
    // 720 differs from both the default 600 and the reported 300, so the later check proves that
    // the stored value was left alone.
    layout().setPrinterDpi(720);
    Conversation setByHand;
    EXPECT_TRUE(run(setByHand, [] { return 300; }));
    EXPECT_EQ(setByHand.confirmed, QStringList{ResolutionCheck::setManuallyText});
    // The customize dialog opens once before the question and again after the user agrees to set
    // the resolution by hand.
    EXPECT_EQ(setByHand.customizeOpened, 2);
    EXPECT_EQ(layout().printerDpi(), 720);
    EXPECT_FALSE(layout().printerManuallySet());

    Conversation cancel;
    // Declining the confirmation makes run() return false, and the customize dialog is not opened
    // a second time.
    cancel.confirmAnswer = false;
    cancel.answer = {false, true};
    EXPECT_FALSE(run(cancel, [] { return 300; }));
    EXPECT_EQ(cancel.customizeOpened, 1);
    EXPECT_TRUE(layout().printerManuallySet()); // the box counts after a cancel as well
}

TEST_F(ResolutionCheckTest, AnUnknownOrFailingPrinterKeepsTheStoredResolution)
{
    layout().setPrinterA4(true);
    // A negative value, zero and an exception all count as no answer from the printer, so no
    // conflict is raised and 600 stays.
    for (std::function<int()> quality : {std::function<int()>([] { return -1; }),
                                         std::function<int()>([] { return 0; }),
                                         std::function<int()>([]() -> int {
                                             throw std::runtime_error("no printer");
                                         })}) {
        Conversation talk;
        EXPECT_TRUE(run(talk, quality));
        EXPECT_TRUE(talk.conflictLines.isEmpty());
    }
    EXPECT_EQ(layout().printerDpi(), 600);
}

TEST_F(ResolutionCheckTest, ASettingThatCannotBeWrittenIsReportedAndPrintingGoesOn)
{
    layout().setPrinterA4(true);
    Conversation talk;
    talk.answer = {true, true};
    // Declared outside the block so that the size limit is lifted before the results are checked.
    bool printed = false;
    {
        // A full disk: the settings file cannot grow.
        const test::FileSizeLimit fullDisk(0);
        printed = run(talk, [] { return 300; });
    }
    EXPECT_TRUE(printed);
    EXPECT_EQ(talk.failedWrites.size(), 2) << "the resolution and the don't-ask-again box";
    EXPECT_EQ(layout().printerDpi(), 600);
    EXPECT_FALSE(layout().printerManuallySet());
}

} // namespace
} // namespace bexa

/*
 * Drives the invoice preview window as a user would, with clicks, keys and menu actions, and
 * checks the status panels, the stored settings and the printed output. Most tests share a fixture
 * that builds a form with 20 items in a scratch program folder; a test writes its settings first
 * and then shows the form, which reads them and lays out the pages. Print and setup dialogs are
 * replaced by static hooks, while other modal dialogs are answered by a helper created before the
 * click that opens them. The last fixture prints to a test CUPS server instead and reads the page
 * order back from its output.
 */
#include "invoice/InvoicePreviewWindow.h"

#include "invoice/ResolutionCheck.h"
#include "invoice/TInvoiceForm.h"
#include "invoice/tests/windows/PreviewFixture.h"
#include "platform/gui/SettingsWriteGuard.h"
#include "platform/gui/tests/MessageRecorder.h"
#include "report/ReportPrinter.h"
#include "report/TReportWorks.h"
#include "tests/ChildProcess.h"
#include "tests/CupsTestServer.h"
#include "widgets/TUpDown.h"
#include "widgets/TZoomButtonForm.h"
#include "tests/Patience.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <chrono>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <initializer_list>

namespace bexa {
namespace {

using testsupport::ModalAnswerer;

// The form must already own its preview window: findChild returns null when there is none, and the
// result is dereferenced unchecked.
InvoicePreviewWindow& windowOf(TInvoiceForm& form)
{
    return *form.findChild<InvoicePreviewWindow*>();
}

// Pages of a PDF file as pdfinfo counts them.
int pdfPages(const std::filesystem::path& file)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QString::fromStdString(file.string())});
    // A missing or hanging pdfinfo gives -1, which no expected page count can match.
    if (!info.waitForFinished(bexa::test::patienceMs))
        return -1;
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n')) {
        // The label is six characters long, so "Pages:   3" leaves "3" after trimming.
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

// If the tool fails, the text is empty and the caller's search for an item in it fails the test.
// The form feeds between pages are kept, and the CUPS test splits on them.
QString pdfText(const std::filesystem::path& file)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QString::fromStdString(file.string()), QStringLiteral("-")});
    text.waitForFinished(bexa::test::patienceMs);
    return QString::fromUtf8(text.readAllStandardOutput());
}

class PreviewWindowTest : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ReportPrinter::instance().setPageSize(QPageSize(QPageSize::Letter));
        // Built but not yet shown, so that a test can still write settings which take effect when
        // show() lays the invoice out.
        form = std::make_unique<TInvoiceForm>();
        testsupport::fillInvoice(*form, 20);
    }
    void TearDown() override
    {
        // The form is destroyed while the scratch folder is still set up. The dialog hooks are
        // static and capture locals of the test by reference, so they must not outlast it.
        form.reset();
        InvoicePreviewWindow::setPrintDialogForTesting({});
        InvoicePreviewWindow::setSetupDialogForTesting({});
        ProgramFolderTest::TearDown();
    }

    InvoicePreviewWindow& show()
    {
        form->show();
        return windowOf(*form);
    }
    // Panel 0 shows the page, 1 the zoom and 2 the resolution.
    QString status(int panel) { return windowOf(*form).statusPanels.at(static_cast<std::size_t>(panel))->text(); }
    TReportWorks& report() { return *form->ReportWorks1; }

    std::unique_ptr<TInvoiceForm> form;
};

TEST_F(PreviewWindowTest, OpensOnTheStoredInvoiceFormat)
{
    // Format 8 is the envelope. A preview does not open on it but on format 0, and the stored 8
    // stays as it is.
    settings().writeInteger("Report", "Format", 8);
    settings().writeInteger("Report", "Zoom", 60);
    EXPECT_EQ(form->windowTitle(), InvoicePreviewWindow::caption);
    InvoicePreviewWindow& window = show();
    EXPECT_EQ(window.comboInvoiceFormat->currentIndex(), 0);
    EXPECT_EQ(settings().readInteger("Report", "Format", -1), 8); // kept until the user picks
    EXPECT_EQ(report().PageTotal(), 3);
    EXPECT_EQ(status(0), "Page 1 of 3");
    EXPECT_EQ(status(1), "Zoom : 60%");
    EXPECT_EQ(status(2), "600 DPI");
    EXPECT_EQ(window.editMaxLineItems->text(), "10");
    EXPECT_TRUE(window.menuNextPage->isVisible());
    EXPECT_TRUE(window.menuNextPage->isEnabled());
    EXPECT_FALSE(window.menuPriorPage->isEnabled());
    EXPECT_TRUE(window.labelHint->isVisible());
}

TEST_F(PreviewWindowTest, PagesThroughByMenuAndKeyboard)
{
    InvoicePreviewWindow& window = show();
    window.menuNextPage->trigger();
    EXPECT_EQ(status(0), "Page 2 of 3");
    EXPECT_TRUE(window.menuPriorPage->isEnabled());
    EXPECT_FALSE(window.labelHint->isVisible());
    window.menuNextPage->trigger();
    EXPECT_EQ(status(0), "Page 3 of 3");
    EXPECT_FALSE(window.menuNextPage->isEnabled());
    window.ChangePage(true); // clamped at the last page
    EXPECT_EQ(report().CurrentPage(), 3);

    QScrollBar* bar = window.ScrollBox1->verticalScrollBar();
    // With the view already at its top, Page Up has nothing left to scroll and has to turn the
    // page.
    bar->setValue(bar->minimum());
    QTest::keyClick(window.ScrollBox1, Qt::Key_PageUp);
    EXPECT_EQ(status(0), "Page 2 of 3");
    QTest::keyClick(window.ScrollBox1, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(status(0), "Page 1 of 3");
    QTest::keyClick(window.ScrollBox1, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(status(0), "Page 3 of 3");
}

TEST_F(PreviewWindowTest, OpensWithThePageInTheKeyboardFocus)
{
    InvoicePreviewWindow& window = show();
    // A widget reports the focus only while its window is the active one.
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_TRUE(window.ScrollBox1->hasFocus());

    // The first paging key pages the document; the format stays as it was.
    QScrollBar* bar = window.ScrollBox1->verticalScrollBar();
    bar->setValue(bar->maximum());
    // The key goes to whatever widget has the focus, not straight to the scroll box. Had the combo
    // box held the focus, the same key would have changed the format.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_EQ(status(0), "Page 2 of 3");
    EXPECT_EQ(window.comboInvoiceFormat->currentIndex(), 0);
    // The default of -1 comes back only if no format was written.
    EXPECT_EQ(settings().readInteger("Report", "Format", -1), -1);
}

TEST_F(PreviewWindowTest, ChangingTheFormatStoresItAndLaysOutAgain)
{
    InvoicePreviewWindow& window = show();
    int layouts = 0;
    // Connected after show(), so the first layout is not counted.
    QObject::connect(form.get(), &TInvoiceForm::LaidOut, [&layouts] { ++layouts; });
    window.comboInvoiceFormat->setCurrentIndex(3);
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so the test emits it itself.
    emit window.comboInvoiceFormat->activated(3);
    EXPECT_EQ(layouts, 1);
    EXPECT_EQ(form->FormatIndex(), 3);
    EXPECT_EQ(settings().readInteger("Report", "Format", -1), 3);
    EXPECT_EQ(settings().readInteger("PageMargins", "CurrentFormat", -1), 3);
}

TEST_F(PreviewWindowTest, TheEnvelopeLaysOutOnlyWhenTheSetupIsConfirmed)
{
    InvoicePreviewWindow& window = show();
    int layouts = 0;
    QObject::connect(form.get(), &TInvoiceForm::LaidOut, [&layouts] { ++layouts; });
    bool confirm = false;
    int setups = 0;
    // The hook captures confirm by reference, so the test can change the answer later without
    // installing a new hook.
    InvoicePreviewWindow::setSetupDialogForTesting([&] {
        ++setups;
        return confirm;
    });
    window.comboInvoiceFormat->setCurrentIndex(8);
    emit window.comboInvoiceFormat->activated(8);
    EXPECT_EQ(setups, 1);
    // A refused setup leaves the pages as they were, although the combo box goes on showing the
    // envelope.
    EXPECT_EQ(layouts, 0);
    EXPECT_EQ(window.comboInvoiceFormat->currentIndex(), 8);

    confirm = true;
    emit window.comboInvoiceFormat->activated(8);
    EXPECT_EQ(layouts, 1);
    EXPECT_EQ(report().Orientation(), poLandscape);
    // The page itself must have turned, not just the orientation flag.
    EXPECT_GT(report().PageWidth(), report().PageHeight());

    emit window.comboInvoiceFormat->activated(1); // back from the envelope: setup again
    EXPECT_EQ(setups, 3);
    EXPECT_EQ(report().Orientation(), poPortrait);
}

TEST_F(PreviewWindowTest, ZoomDialogStepsWithinItsLimits)
{
    struct Step {
        int from;
        QPushButton* TZoomButtonForm::*button;
        int to;
    };
    InvoicePreviewWindow& window = show();
    // From 25 and 95 a click moves 5, to the next multiple of ten; from 50 it moves a full 10. The
    // 50 case comes last because the width check after the loop expects zoom 60: a Letter page is
    // 816 pixels wide at 96 per inch, and (816 * 60 + 50) / 100 gives 490, which is 489.6 rounded.
    for (const Step& step : {Step{25, &TZoomButtonForm::btnZoomOut, 20},
                             Step{95, &TZoomButtonForm::btnZoomIn, 100},
                             Step{50, &TZoomButtonForm::btnZoomIn, 60}}) {
        report().SetZoomPercent(step.from);
        // Created before the click, because the click does not return until the modal dialog has
        // closed.
        ModalAnswerer answer([&](QWidget& dialog) {
            (qobject_cast<TZoomButtonForm*>(&dialog)->*step.button)->click();
        });
        window.btnZoom->click();
        EXPECT_EQ(report().ZoomPercent(), step.to);
        EXPECT_EQ(settings().readInteger("Report", "Zoom", -1), step.to);
        EXPECT_EQ(status(1), QStringLiteral("Zoom : %1%").arg(step.to));
    }
    // The page is laid out anew at each zoom, so it stays sharp: its size follows the zoom.
    EXPECT_EQ(report().PreviewPage().width(), (816 * 60 + 50) / 100);
}

// Each makes settings writes fail in its own way and undoes it.
struct WriteFailure {
    const char* what;
    std::function<void(const std::filesystem::path& settingsFile)> make;
    // Has to restore working writes completely, since the test reads the settings right afterwards
    // and the next failure starts from the same file.
    std::function<void(const std::filesystem::path& settingsFile)> undo;
};

// Only the soft limit changes. The hard limit stays infinite, because a process without privileges
// could not raise it again and the later call that lifts the limit would fail.
void setFileSizeLimit(rlim_t limit)
{
    const rlimit fileSize{limit, RLIM_INFINITY};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &fileSize), 0);
}

TEST_F(PreviewWindowTest, AFailedSettingsWriteIsShownAndTheOldValueKept)
{
    const WriteFailure failures[] = {
        {"read-only settings file",
         [](const std::filesystem::path& file) { ::chmod(file.c_str(), 0444); },
         [](const std::filesystem::path& file) { ::chmod(file.c_str(), 0644); }},
        {"full disk",
         [](const std::filesystem::path&) {
             ::signal(SIGXFSZ, SIG_IGN);
             // With the signal ignored, a write beyond the limit returns an error instead of
             // ending the process. The limit applies to every file the process writes, so it is
             // held only for the one click.
             setFileSizeLimit(0);
         },
         [](const std::filesystem::path&) { setFileSizeLimit(RLIM_INFINITY); }},
        {"read-only folder, as another account where the test runs as root",
         [](const std::filesystem::path& file) {
             ::chmod(file.parent_path().c_str(), 0555);
             // Folder permissions do not stop root, so the effective user becomes an unprivileged
             // one for the write.
             if (::geteuid() == 0) {
                 ASSERT_EQ(::seteuid(test::nobody), 0);
             }
         },
         [](const std::filesystem::path& file) {
             // This asks for the real user, because the effective one is no longer root at this
             // point. The real user is still root, which allows the switch back, and that has to
             // come before the chmod, since the unprivileged account does not own the folder.
             if (::getuid() == 0) {
                 ASSERT_EQ(::seteuid(0), 0);
             }
             ::chmod(file.parent_path().c_str(), 0755);
         }},
    };
    // The known old value: a click on zoom in would move it on from 80, so reading 80 afterwards
    // shows that the change was dropped.
    settings().writeInteger("Report", "Zoom", 80);
    ::chmod(settingsFile().c_str(), 0644);
    InvoicePreviewWindow& window = show();
    for (const WriteFailure& failure : failures) {
        SCOPED_TRACE(failure.what);
        testsupport::MessageRecorder messages;
        ModalAnswerer answer([](QWidget& dialog) {
            qobject_cast<TZoomButtonForm*>(&dialog)->btnZoomIn->click();
        });
        failure.make(settingsFile());
        window.btnZoom->click();
        // Undone before the checks, because a failed ASSERT leaves the test at once and would
        // otherwise leave the failure in force for later tests.
        failure.undo(settingsFile());
        // Asserted, since front() on an empty list is undefined. The recorder is new in each
        // round, so the count is for this failure alone.
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_TRUE(messages.texts().front().startsWith(SettingsWriteGuard::failedText));
        EXPECT_EQ(settings().readInteger("Report", "Zoom", -1), 80);
        EXPECT_EQ(report().ZoomPercent(), 80) << "the window goes on with the old zoom";
        EXPECT_EQ(status(1), QStringLiteral("Zoom : 80%"));
    }
}

TEST_F(PreviewWindowTest, RowsPerPageAndTableWidthWriteTheirSettings)
{
    InvoicePreviewWindow& window = show();
    window.UpDown1->btnDown->click();
    EXPECT_EQ(settings().readInteger("InvoiceFormat", "MaxLineItems", -1), 9);
    EXPECT_EQ(window.editMaxLineItems->text(), "9");
    EXPECT_EQ(form->MaxLineItemsPerPage(), 9);

    // The popup handler is called directly. It reads the A4 setting each time it runs, so the
    // table width entry becomes available at the next popup after the setting is written.
    window.popupPageNumberPopup();
    EXPECT_FALSE(window.TableWidth1->isEnabled());
    EXPECT_TRUE(window.labelHint->text().isEmpty());
    settings().writeBool("Printer", "A4", true);
    window.popupPageNumberPopup();
    EXPECT_TRUE(window.TableWidth1->isEnabled());

    window.TableWidth1Click();
    // The step is added to the current resolution: 600 - 50 = 550.
    window.AdjustTableWidth(-50);
    EXPECT_EQ(settings().readInteger("Printer", "DPI", -1), 550);
    EXPECT_EQ(status(2), "550 DPI");
    // Set directly to get near the lower limit: 100 - 100 would be 0, and 75 is stored instead.
    window.FTableDPI = 100;
    window.AdjustTableWidth(-100);
    EXPECT_EQ(settings().readInteger("Printer", "DPI", -1), 75);
    // The same at the upper end: 1750 + 100 = 1850 is cut to 1800.
    window.FTableDPI = 1750;
    window.AdjustTableWidth(100);
    EXPECT_EQ(settings().readInteger("Printer", "DPI", -1), 1800);
}

TEST_F(PreviewWindowTest, CloseEndsThePreviewWithoutPrinting)
{
    int dialogs = 0;
    // Returning no choice stands for a cancelled dialog. The counter has to stay 0, as no way of
    // closing the window may ask about printing.
    InvoicePreviewWindow::setPrintDialogForTesting([&](int) {
        ++dialogs;
        return std::nullopt;
    });
    InvoicePreviewWindow& window = show();
    window.bbtnClose->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);

    // The close box and Escape end it the same way.
    for (const auto& end : std::initializer_list<std::function<void()>>{
             [this] { form->close(); },
             [this] { QTest::keyClick(windowOf(*form).ScrollBox1, Qt::Key_Escape); }}) {
        // This is neither Accepted nor Rejected, so the value checked below must come from this
        // closing and not from the one before.
        form->setResult(-1);
        show();
        end();
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->result(), QDialog::Accepted);
    }
    EXPECT_EQ(dialogs, 0);
}

TEST_F(PreviewWindowTest, PrintsAPageRangeToAPdfFile)
{
    const std::filesystem::path pdf = folder() / "range.pdf";
    int shownTotal = 0;
    InvoicePreviewWindow::setPrintDialogForTesting([&](int pageTotal) {
        shownTotal = pageTotal;
        // The choice is first page, last page, printer name and file. With the printer left empty
        // and a file given, pages 2 to 3 go to the PDF, which therefore has two pages.
        return InvoicePreviewWindow::PrintChoice{2, 3, {}, QString::fromStdString(pdf.string())};
    });
    InvoicePreviewWindow& window = show();
    window.btnPrint->click();
    EXPECT_EQ(form->result(), InvoicePreviewWindow::ResultPrint);
    // The hook received the page count of the whole document, not of the range it chose.
    EXPECT_EQ(shownTotal, 3);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(pdfPages(pdf), 2);
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Flux part 20")));
}

TEST_F(PreviewWindowTest, ACancelledPrintDialogPrintsNothing)
{
    InvoicePreviewWindow::setPrintDialogForTesting([](int) { return std::nullopt; });
    InvoicePreviewWindow& window = show();
    window.btnPrint->click();
    // The destination still being the preview shows that no print was started. The window closes
    // all the same.
    EXPECT_EQ(report().Destination(), dPreview);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(PreviewWindowTest, OnA4PaperTheUserChecksThePrinterFirst)
{
    // Written before show(), so the form opens with A4 already set.
    settings().writeBool("Printer", "A4", true);
    int dialogs = 0;
    InvoicePreviewWindow::setPrintDialogForTesting([&](int) {
        ++dialogs;
        return std::nullopt;
    });
    InvoicePreviewWindow& window = show();
    // Without a printer that reports a resolution the stored one stands: the user is asked
    // to check the printer and sees the customize dialog on its printer page, then prints.
    testsupport::MessageRecorder messages;
    ModalAnswerer closeCustomize([](QWidget& dialog) { static_cast<QDialog&>(dialog).accept(); });
    window.btnPrint->click();
    EXPECT_EQ(messages.texts(), QStringList{MessageBoxPort::displayText(ResolutionCheck::setPrinterText)});
    EXPECT_EQ(closeCustomize.answered(), 1);
    // The print dialog was cancelled by the hook, so this result says that the user left through
    // the print button, not that anything was printed.
    EXPECT_EQ(form->result(), InvoicePreviewWindow::ResultPrint);
    EXPECT_EQ(dialogs, 1);
}

TEST_F(PreviewWindowTest, KeepsItsPlaceBetweenRuns)
{
    InvoicePreviewWindow& window = show();
    form->setGeometry(40, 30, 700, 500);
    window.bbtnClose->click();
    // The first form is gone before the next is built, so the size can only have come through the
    // settings. The reset in TearDown then finds an empty pointer and does nothing.
    form.reset();

    TInvoiceForm next;
    // The new form is not shown, so the stored size must be applied when it is constructed.
    EXPECT_EQ(next.size(), QSize(700, 500));
}

// This fixture derives from the CUPS server test and not from the program folder test, so it sets
// up its own scratch folder and locale.
class PreviewCupsTest : public test::CupsServerTest {
protected:
    void SetUp() override
    {
        CupsServerTest::SetUp();
        // A skip inside the base SetUp returns only from that function, so the derived one has to
        // stop by itself.
        if (IsSkipped())
            return;
        ASSERT_TRUE(m_folder.isValid());
        ProgramFolder::setForTesting(m_folder.path().toStdString());
        LocaleInfo::setCurrent(LocaleInfo::us());
        ReportPrinter::instance().setPrinterName(QString::fromLatin1(test::CupsTestServer::pdfQueue));
        ReportPrinter::instance().setPageSize(QPageSize(QPageSize::Letter));
    }
    void TearDown() override
    {
        InvoicePreviewWindow::setPrintDialogForTesting({});
        // The printer object outlives the test, so the test queue's name is taken out of it again.
        ReportPrinter::instance().setPrinterName({});
    }
    QTemporaryDir m_folder;
};

TEST_F(PreviewCupsTest, TheJobCarriesThePageRangeCopiesAndCollation)
{
    // Pages 1 and 2 are printed in each case. Three collated copies come out as 1 2 1 2 1 2, two
    // uncollated ones as 1 1 2 2.
    const struct {
        int copies;
        bool collate;
        QList<int> pages;
    } cases[] = {
        {1, true, {1, 2}},
        {3, true, {1, 2, 1, 2, 1, 2}},
        {2, false, {1, 1, 2, 2}},
    };
    static const QRegularExpression pageOf(QStringLiteral("Page\\s+(\\d+) of"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copies);
        cups().reset();
        TInvoiceForm form;
        testsupport::fillInvoice(form, 25);
        InvoicePreviewWindow::setPrintDialogForTesting([&c](int) {
            return InvoicePreviewWindow::PrintChoice{1, 2, QString::fromLatin1(test::CupsTestServer::pdfQueue), {},
                                                     c.copies, c.collate};
        });
        form.show();
        windowOf(form).btnPrint->click();
        // Printing goes on in the server after the click returns, so the output is read only once
        // the queue is idle.
        ASSERT_TRUE(cups().waitUntilIdle(test::CupsTestServer::pdfQueue, std::chrono::seconds(20)));
        const std::filesystem::path printed = cups().outputFile(test::CupsTestServer::pdfQueue);
        ASSERT_TRUE(std::filesystem::exists(printed));
        const QString text = pdfText(printed);
        EXPECT_TRUE(text.contains(QStringLiteral("Flux part 1")));
        QList<int> pages;
        // The text after the last form feed is empty and is skipped. A page without a "Page n of"
        // line would give 0 and fail the comparison.
        for (const QString& page : text.split(QLatin1Char('\f'), Qt::SkipEmptyParts))
            pages << pageOf.match(page).captured(1).toInt();
        EXPECT_EQ(pages, c.pages);
    }
    // The last case asked for two copies, so a 1 here shows that a job's copy count does not stay
    // behind in the shared printer object.
    EXPECT_EQ(ReportPrinter::instance().copies().copies, 1);
}

} // namespace
} // namespace bexa

/*
 * Prints TRWSystem and TRWText items onto a recorded preview page and compares texts, positions
 * and events. The fixture leaves a report running with both items bound to it, so a test can print
 * at once, and it fixes the clock and the locale on which the expected dates depend. With 96
 * pixels an inch and a left margin of 96, a tab position of p inches lies at 96 + 96p.
 */
#include "RecordingReport.h"

#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/LocaleInfo.h"
#include "report/TRWSystem.h"
#include "report/TRWText.h"

#include <gtest/gtest.h>

namespace bexa::test {
namespace {

// A printer at screen resolution, so the pixels below are also the screen's at 100 %.
class RWItemsTest : public RecordingReport {
protected:
    RWItemsTest() : RecordingReport(letterAt(96)) {}

    void SetUp() override
    {
        LocaleInfo::setCurrent(LocaleInfo::us());
        // The late hour tells a 24-hour format (23:58) from one with PM (11:58).
        Clock::setForTesting(DateTime::encodeDate(1998, 12, 15) + DateTime::encodeTime(23, 58, 7));
        item.SetReportWorks(&report);
        text.SetReportWorks(&report);
        arial.name = QStringLiteral("Arial");
        arial.size = 10;
        item.SetFont(arial);
        text.SetFont(arial);
        report.BeginReport();
    }
    void TearDown() override
    {
        report.EndReport();
        // The clock override outlives the fixture, so it must be lifted for later tests.
        Clock::setForTesting(std::nullopt);
    }
    QStringList printedTexts()
    {
        QStringList result;
        for (const DrawCall& c : previewCanvas().callsOf(DrawCall::Text))
            result << c.text;
        return result;
    }

    FontSpec arial;
    TRWSystem item;
    TRWText text;
};

TEST_F(RWItemsTest, PageNumberWithDefaults)
{
    // The first run lays three pages, then page 3 is made the shown one and the pages are laid
    // again, so the item prints on the third page of the second run.
    report.SetCurrentPage(1);
    report.EndReport();
    report.BeginReport();
    report.NewPage();
    report.NewPage();
    report.EndReport();
    report.SetCurrentPage(3);
    report.BeginReport();
    report.NewPage();
    report.NewPage();
    item.Print();
    EXPECT_EQ(printedTexts(), QStringList{QStringLiteral("Page 3")});
}

TEST_F(RWItemsTest, KindsBringTheirDefaults)
{
    const struct {
        TSystemData kind;
        const char* format;
        const char* preceding;
        const char* printed;
    } cases[] = {
        {sdDate, "mm/dd/yy", "", "12/15/98"},
        {sdDateTime, "mm/dd/yy  hh:mm", "", "12/15/98  23:58"},
        {sdTime, "hh:mm", "", "23:58"},
        {sdPageNumber, "", "Page ", "Page 1"},
    };
    // One item goes through the kinds in turn, so each change has to replace the format and
    // preceding text left by the one before; the first must clear the initial "Page ".
    for (const auto& c : cases) {
        previewCanvas().clear();
        item.SetSystemData(c.kind);
        EXPECT_EQ(item.FormatString(), QString::fromLatin1(c.format));
        EXPECT_EQ(item.PrecedingText(), QString::fromLatin1(c.preceding));
        item.Print();
        EXPECT_EQ(printedTexts(), QStringList{QString::fromLatin1(c.printed)});
    }
}

TEST_F(RWItemsTest, SameKindKeepsACustomFormat)
{
    item.SetSystemData(sdDate);
    item.SetFormatString(QStringLiteral("yyyy-mm-dd"));
    item.SetPrecedingText(QStringLiteral("Printed on "));
    // Setting the kind it already has must not bring the defaults back.
    item.SetSystemData(sdDate);
    item.Print();
    EXPECT_EQ(printedTexts(), QStringList{QStringLiteral("Printed on 1998-12-15")});
}

TEST_F(RWItemsTest, EmptyFormatPrintsTheShortDateAndTheTime)
{
    const struct {
        TSystemData kind;
        const char* printed;
    } cases[] = {
        {sdDate, "12/15/1998"},
        {sdDateTime, "12/15/1998 11:58:07 PM"},
    };
    for (const auto& c : cases) {
        previewCanvas().clear();
        item.SetSystemData(c.kind);
        // Emptied after the kind is set, because a change of kind writes its default format.
        item.SetFormatString(QString());
        item.Print();
        EXPECT_EQ(printedTexts(), QStringList{QString::fromLatin1(c.printed)});
    }
}

TEST_F(RWItemsTest, RightJustifiedOnATabPosition)
{
    item.SetJustify(jRight);
    item.SetTabPosition(7.75f);
    item.Print();
    item.SetTabPosition(5.0f);
    item.Print();
    const auto texts = previewCanvas().callsOf(DrawCall::Text);
    ASSERT_EQ(texts.size(), 2u);
    // 7.75 inches would end at 96 + 744 = 840, past the right margin at 816 - 96 = 720, so the
    // text is held there; 5 inches give 576.
    EXPECT_EQ(texts[0].to.x(), 720);
    EXPECT_EQ(texts[1].to.x(), 96 + 480);
}

TEST_F(RWItemsTest, TextWithLineFeedAndItsFontStays)
{
    FontSpec bold = arial;
    bold.size = 12;
    bold.style = fsBold;
    text.SetFont(bold);
    text.SetText(QStringLiteral("Invoice"));
    text.SetLineFeed(true);
    text.SetTabPosition(1.0f);
    text.Print();
    EXPECT_EQ(printedTexts(), QStringList{QStringLiteral("Invoice")});
    // The line feed returns to the left margin, not to the tab at 192, and goes down one line of
    // 26 pixels.
    EXPECT_EQ(report.Cursor(), QPoint(96, 96 + 26));
    EXPECT_EQ(report.ReportFont(), bold);
}

TEST_F(RWItemsTest, EventsAroundThePrint)
{
    QStringList fired;
    QObject::connect(&text, &RWItem::OnBeforePrint, [&] {
        fired << "before";
        // The new text must still be printed, so the signal has to come before the item reads its
        // text.
        text.SetText(QStringLiteral("changed"));
    });
    QObject::connect(&text, &RWItem::OnAfterPrint, [&] { fired << "after"; });
    text.SetText(QStringLiteral("original"));
    text.Print();
    EXPECT_EQ(fired, (QStringList{"before", "after"}));
    EXPECT_EQ(printedTexts(), QStringList{QStringLiteral("changed")});

    TRWText unbound;
    QObject::connect(&unbound, &RWItem::OnBeforePrint, [&] { fired << "unbound"; });
    unbound.Print();
    // An item without a report fires nothing: the count stays at 2.
    EXPECT_EQ(fired.size(), 2);
}

} // namespace
} // namespace bexa::test

/*
 * Checks what a report writes to a print file and what its preview shows, reading the PDF back
 * with pdfinfo and pdftotext so that the program's own code is not its own judge. The fixture lays
 * out a small report through TReportWorks into a temporary folder; the tests then look at the
 * file, the folder listing, the preview bitmap or recorded text calls. Job errors arrive as texts
 * in the fixture's message list. ReportPrinter is shared by the whole process, so its settings are
 * fixed before each test and released afterwards.
 */
#include "platform/core/ProgramFolder.h"
#include "report/PreviewOutput.h"
#include "report/RecordingCanvas.h"
#include "report/ReportPrinter.h"
#include "report/ReportPrintDialog.h"
#include "report/TReportWorks.h"
#include "report/tests/PdfFixtures.h"
#include "tests/CupsTestServer.h"
#include "tests/Patience.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace bexa {
namespace {

// One word as pdftotext reports it, with y counted downwards from the top of the page, so yMin is
// the upper edge.
struct WordBox {
    QString word;
    double xMin, yMin, xMax, yMax; // points
};

// Waits for the program and returns its standard output alone. The exit code plays no part: a
// program that fails to start yields an empty text, which the callers see as missing pages or
// words.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(bexa::test::patienceMs);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Without a match the captured text is empty and toInt turns it into 0, so an unreadable file
// counts as 0 pages here, where test::pdfPageCount gives -1.
int pdfPages(const QString& file)
{
    const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    return pages.match(run(QStringLiteral("pdfinfo"), {file})).captured(1).toInt();
}

// Pages count from 1. The same number goes in as first and last page, so the words of one page
// come back, in the order pdftotext lists them.
std::vector<WordBox> pdfWords(const QString& file, int page)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"),
                                                           QString::number(page), QStringLiteral("-l"),
                                                           QString::number(page), file, QStringLiteral("-")});
    // The first four groups are the box and the fifth is the word, taken as it stands in the
    // markup without decoding entities.
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<WordBox> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble()});
    }
    return words;
}

// Ink of a bitmap inside a rectangle: its bounding box, empty when there is none.
QRect inkIn(const QImage& image, const QRect& area)
{
    // Starts as a null rectangle; uniting that with the first dark pixel gives just this pixel,
    // and each further one stretches the box. Gray values from 128 up do not count, which leaves
    // out the faint edges of smoothed letters.
    QRect ink;
    // Clipping keeps pixel() within the image. An area wholly outside gives an empty rectangle,
    // and the loops then do not run.
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// Runs act on the print dialog once it is open; the dialog's own event loop runs the timer.
void whenPrintDialogOpens(const std::function<void(QPrintDialog&)>& act)
{
    // Must be called before the dialog is opened, because opening it blocks the caller until it
    // closes. The timer looks every 10 ms for an active modal print dialog and goes on waiting
    // while there is none.
    auto* timer = new QTimer;
    timer->setInterval(10);
    // The function is copied into the connection, so it outlives this call; whatever it captured
    // by reference must still exist when the dialog opens.
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before act runs, so that act happens once even if it lets events run. The timer
        // is still emitting its signal here, hence deleteLater instead of a plain delete.
        timer->stop();
        timer->deleteLater();
        act(*dialog);
    });
    timer->start();
}

// Finds the combo box by the object name it has inside Qt's dialog, so this depends on Qt's naming
// of its widgets.
QComboBox& destinations(QPrintDialog& dialog)
{
    auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
    EXPECT_NE(printers, nullptr);
    return *printers;
}

QLineEdit& fileNameEdit(QPrintDialog& dialog)
{
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    EXPECT_NE(edit, nullptr);
    return *edit;
}

// Judges by the displayed text of the current entry, so it relies on the dialog being in English.
bool printsToFile(QComboBox& printers)
{
    return printers.currentText().contains(QStringLiteral("File"));
}

// The real preview, its drawing recorded as text calls instead of painted.
class RecordedPreview : public PreviewOutput {
public:
    Canvas& canvas() override { return recording; }

    // Declared before the recording, which is built from it: members are initialised in the order
    // of their declaration.
    QtTextMetrics metrics;
    RecordingCanvas recording{metrics};
};

// The preview recorded, print files as the program writes them.
class RecordedPreviewFactory : public ReportOutputFactory {
public:
    std::unique_ptr<ReportOutput> create(TDestination destination, const std::filesystem::path& file) override
    {
        // Print files take the ordinary route, so only the preview differs from what the program
        // uses.
        if (destination != dPreview)
            return QtOutputFactory().create(destination, file);
        // The plain pointer is noted before ownership passes to the caller, so the test can still
        // reach the recording.
        auto made = std::make_unique<RecordedPreview>();
        preview = made.get();
        return made;
    }

    // Does not own the preview. It is null until create has made one, and a later one replaces it.
    RecordedPreview* preview = nullptr;
};

class PdfOutputTest : public ::testing::Test {
protected:
    // The program folder is pointed at the temporary folder, so a print file without a name of its
    // own lands there too. The fixed 600 dpi gives exact page units: 11 inches are 6600.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ProgramFolder::setForTesting(folder.path().toStdString());
        ReportPrinter::instance().setResolution(600);
        ReportPrinter::instance().setPageSize(QPageSize(QPageSize::Letter));
        report.SetMessageHandler([this](const QString& text) { messages << text; });
        report.SetTitle(QStringLiteral("Test Document"));
    }
    // The printer object lives on after the test. Dropping the file name keeps the next test's
    // dialog from opening with this one's choice.
    void TearDown() override
    {
        ReportPrinter::instance().setResolution(std::nullopt);
        ReportPrinter::instance().setPrintFileName({});
    }

    // Prints to a new file chosen in the dialog, then opens the dialog again.
    void expectPrintToFileKept(const QString& name)
    {
        const QString pdf = folder.filePath(name);
        // Set up before ask, whose modal event loop is what lets the timer fire.
        whenPrintDialogOpens([&](QPrintDialog& dialog) {
            QComboBox& printers = destinations(dialog);
            for (int i = 0; i < printers.count(); ++i) {
                if (printers.itemText(i).contains(QStringLiteral("File")))
                    printers.setCurrentIndex(i);
            }
            fileNameEdit(dialog).setText(pdf);
            dialog.accept();
        });
        const std::optional<ReportPrintDialog::Choice> choice = ReportPrintDialog::ask(nullptr, 1);
        // An assertion that fails in this helper leaves only the helper, not the test that called
        // it.
        ASSERT_TRUE(choice);
        ASSERT_EQ(choice->fileName.toStdString(), pdf.toStdString());
        ReportPrintDialog::print(report, *choice, [this] { layOut(); });
        ASSERT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        // The file holds the three pages of layOut, so the callback was really printed to the
        // chosen name.
        EXPECT_EQ(test::pdfPageCount(pdf), 3);

        QString shownFile;
        bool shownToFile = false;
        // The second dialog is only read, then cancelled. The values are copied out while it is
        // open and compared after ask has returned.
        whenPrintDialogOpens([&](QPrintDialog& dialog) {
            shownToFile = printsToFile(destinations(dialog));
            shownFile = fileNameEdit(dialog).text();
            dialog.reject();
        });
        // A cancelled dialog gives an empty choice.
        EXPECT_FALSE(ReportPrintDialog::ask(nullptr, 1));
        EXPECT_TRUE(shownToFile);
        EXPECT_EQ(shownFile.toStdString(), pdf.toStdString());
    }

    // Three pages with three lines each, one word a line.
    void layOut()
    {
        report.BeginReport();
        report.SetFontNameSize(QStringLiteral("Arial"), 12);
        for (int page = 1; page <= 3; ++page) {
            if (page > 1)
                report.NewPage();
            for (int line = 0; line < 3; ++line) {
                report.GotoXY(0.5f + line, 0.5f + 2 * line);
                report.PrintText(QStringLiteral("Page%1Line%2").arg(page).arg(line));
            }
        }
        report.EndReport();
    }

    QString path(const QString& name) const { return folder.filePath(name); }
    QStringList filesInFolder() const { return QDir(folder.path()).entryList(QDir::Files); }
    // A file that is missing reads as empty, so callers compare with a text that is not empty.
    static QByteArray contents(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Replaces what the file held. It returns void because ASSERT_TRUE needs a function without a
    // result.
    void writeFile(const QString& file, const QByteArray& data)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }

    // Declared before the report and so destroyed after it: the folder is still there while the
    // report is taken down.
    QTemporaryDir folder;
    TReportWorks report;
    QStringList messages;
};

// Lays out the same report twice, to a file and to the preview, and compares page 2 of both: first
// the PDF's words with the expected inches, then the preview's ink with the PDF's boxes.
TEST_F(PdfOutputTest, PreviewAndPrintFilePlaceTextAlike)
{
    report.SetDestination(dFile);
    report.SetFileName(path(QStringLiteral("out.prn")));
    layOut();
    ASSERT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(pdfPages(path(QStringLiteral("out.prn"))), 3);
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {path(QStringLiteral("out.prn"))}).contains("Test Document"));

    report.SetDestination(dPreview);
    report.SetCurrentPage(2);
    layOut();
    const QImage& preview = report.PreviewPage();
    // Letter at 96 pixels an inch: 8.5 x 96 = 816 and 11 x 96 = 1056.
    ASSERT_EQ(preview.size(), QSize(816, 1056));

    const auto words = pdfWords(path(QStringLiteral("out.prn")), 2);
    ASSERT_EQ(words.size(), 3u);
    for (int line = 0; line < 3; ++line) {
        const WordBox& w = words[static_cast<std::size_t>(line)];
        EXPECT_EQ(w.word, QStringLiteral("Page2Line%1").arg(line));
        // The engine put the text's top-left corner at 1.5 + line inches across, 1.5 + 2 line down.
        EXPECT_NEAR(w.xMin, 72 * (1.5 + line), 1.0);
        EXPECT_NEAR(w.yMin, 72 * (1.5 + 2 * line), 1.5);
        // Converts points to preview pixels: 180 points become 180 x 96 / 72 = 240 pixels.
        const QRect box(QPoint(qRound(w.xMin * 96 / 72), qRound(w.yMin * 96 / 72)),
                        QPoint(qRound(w.xMax * 96 / 72), qRound(w.yMax * 96 / 72)));
        // The area is wider than the box so that misplaced ink is measured instead of cut off. The
        // next line is 192 pixels further down and stays outside.
        const QRect ink = inkIn(preview, box.adjusted(-20, -10, 20, 10));
        ASSERT_FALSE(ink.isEmpty()) << line;
        EXPECT_NEAR(ink.left(), box.left(), 2) << line;
        EXPECT_NEAR(ink.right(), box.right(), 3) << line;
        // Top and bottom are limits only, since the box covers the font's full height and the
        // letters need not fill it.
        EXPECT_GE(ink.top(), box.top() - 1);
        EXPECT_LE(ink.bottom(), box.bottom() + 1);
    }
}

// The same text in another size or style prints in that font, and in the first font again
// as it printed the first time.
// Cells whose text sits at a break of its column, one column width a page: the preview at
// each zoom shows every line as the print file prints it.
TEST_F(PdfOutputTest, PreviewBreaksCellsIntoThePrintedLines)
{
    const QStringList descriptions{QStringLiteral("Espresso beans 250 g"), QStringLiteral("Green tea leaves 100 g tin"),
                                   QStringLiteral("Filter papers size 4"), QStringLiteral("Oat milk 1 l carton"),
                                   QStringLiteral("Descaler for espresso machines, 2 x 500 ml")};
    // 51 widths from 1.00 to 1.50 inches. Counting in whole hundredths keeps rounding errors from
    // adding up.
    std::vector<float> widths;
    for (int hundredths = 100; hundredths <= 150; ++hundredths)
        widths.push_back(static_cast<float>(hundredths) / 100);
    auto made = std::make_unique<RecordedPreviewFactory>();
    // The reference is taken before the pointer is moved; the factory stays at the same address,
    // now owned by the report.
    RecordedPreviewFactory& factory = *made;
    report.SetOutputFactory(std::move(made));
    // One table with a single column per page. With header and lines switched off, the cells are
    // the only text to compare.
    const auto layOutTables = [&] {
        report.BeginReport();
        report.SetFontNameSize(QStringLiteral("Arial"), 10);
        report.TableHeader = false;
        report.TableLines = false;
        for (std::size_t page = 0; page < widths.size(); ++page) {
            if (page > 0)
                report.NewPage();
            report.CreateTable(1);
            report.SetColumnWidth(1, widths[page]);
            report.BeginTable();
            for (const QString& description : descriptions) {
                report.PrintCell(1, description);
                report.FinishRow();
            }
        }
        report.EndReport();
    };
    report.SetDestination(dFile);
    report.SetFileName(path(QStringLiteral("cells.prn")));
    layOutTables();
    ASSERT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();

    // pdftotext ends each page with a form feed.
    const QStringList printedPages = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"),
                                                                       path(QStringLiteral("cells.prn")),
                                                                       QStringLiteral("-")})
                                         .split(u'\f');
    // The form feed after the last page leaves an empty last entry, so 51 pages split into 52 and
    // the check is for at least as many.
    ASSERT_GE(printedPages.size(), static_cast<qsizetype>(widths.size()));

    for (const int zoom : {100, 75}) {
        report.SetDestination(dPreview);
        report.SetZoomPercent(zoom);
        for (std::size_t page = 0; page < widths.size(); ++page) {
            // Drops the calls of the previous layout, which would otherwise be compared again with
            // this page's lines.
            factory.preview->recording.clear();
            // Report pages count from 1, the widths from 0.
            report.SetCurrentPage(static_cast<int>(page) + 1);
            layOutTables();
            QStringList shown;
            // Each text call stands for one shown line. Simplifying the spaces on both sides
            // removes the indentation and padding that the -layout option adds.
            for (const DrawCall& call : factory.preview->recording.callsOf(DrawCall::Text))
                shown << call.text.simplified();
            QStringList printed;
            for (const QString& line : printedPages[static_cast<qsizetype>(page)].split(u'\n')) {
                if (!line.trimmed().isEmpty())
                    printed << line.simplified();
            }
            // Joined with separators, so a line broken at another word differs even though the
            // words are the same, and a failure shows the whole page.
            ASSERT_EQ(shown.join(QStringLiteral(" | ")).toStdString(), printed.join(QStringLiteral(" | ")).toStdString())
                << "column " << widths[page] << " in at zoom " << zoom;
        }
    }
}

// Prints one word four times, an inch apart, so that only the font can change its width. The last
// entry repeats the first, after a larger and a bold one have been in use.
TEST_F(PdfOutputTest, TheSameTextPrintsInEachFontItIsGiven)
{
    report.SetDestination(dFile);
    report.SetFileName(path(QStringLiteral("out.prn")));
    const struct {
        int size;
        FontStyles style;
    } fonts[] = {{10, 0}, {20, 0}, {10, fsBold}, {10, 0}};
    report.BeginReport();
    for (std::size_t i = 0; i < std::size(fonts); ++i) {
        report.SetFontNameSize(QStringLiteral("Arial"), fonts[i].size);
        report.SetFontStyle(fonts[i].style);
        report.GotoXY(0.5f, 0.5f + static_cast<float>(i));
        report.PrintText(QStringLiteral("Widget"));
    }
    report.EndReport();
    ASSERT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();

    const auto words = pdfWords(path(QStringLiteral("out.prn")), 1);
    ASSERT_EQ(words.size(), std::size(fonts));
    const auto width = [&](std::size_t i) { return words[i].xMax - words[i].xMin; };
    // Double the size gives double the width, within 2 points; bold must be wider by more than a
    // point, so regular type would not pass for it.
    EXPECT_NEAR(width(1), 2 * width(0), 2.0);
    EXPECT_GT(width(2), width(0) + 1.0);
    // Exact equality is meant: the same font at the same distance from the edge must give the same
    // box.
    EXPECT_DOUBLE_EQ(width(3), width(0));
}

// The file's pages count from 1 again: its page 1 is the report's page 2.
TEST_F(PdfOutputTest, PageRangeSelectsPages)
{
    report.SetDestination(dFile);
    report.SetFileName(path(QStringLiteral("range.prn")));
    report.SetPrintPageFirst(2);
    report.SetPrintPageLast(3);
    layOut();
    EXPECT_EQ(pdfPages(path(QStringLiteral("range.prn"))), 2);
    EXPECT_EQ(pdfWords(path(QStringLiteral("range.prn")), 1).at(0).word, QStringLiteral("Page2Line0"));
    EXPECT_EQ(pdfWords(path(QStringLiteral("range.prn")), 2).at(0).word, QStringLiteral("Page3Line0"));
}

// The report has three pages, so a range from 5 to 9 selects none. The folder listing also shows
// that no temporary file stays behind, and a file already there keeps its contents.
TEST_F(PdfOutputTest, NoFileWithoutAVisiblePage)
{
    report.SetDestination(dFile);
    report.SetFileName(path(QStringLiteral("none.prn")));
    report.SetPrintPageFirst(5);
    report.SetPrintPageLast(9);
    layOut();
    EXPECT_TRUE(filesInFolder().isEmpty());

    writeFile(path(QStringLiteral("none.prn")), "earlier job");
    layOut();
    EXPECT_EQ(contents(path(QStringLiteral("none.prn"))), QByteArray("earlier job"));
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("none.prn")});
    EXPECT_TRUE(messages.isEmpty());
}

// The abort comes with a page change, while layOut goes on calling the report for its third page.
// The total stays at 2, and the earlier file is neither replaced nor joined by another.
TEST_F(PdfOutputTest, AbortedJobKeepsTheExistingFile)
{
    writeFile(path(QStringLiteral("kept.prn")), "earlier job");
    report.SetDestination(dFile);
    report.SetFileName(path(QStringLiteral("kept.prn")));
    QObject::connect(&report, &TReportWorks::OnNewPage, [&] { report.abortReport(); });
    layOut();
    EXPECT_EQ(contents(path(QStringLiteral("kept.prn"))), QByteArray("earlier job"));
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("kept.prn")});
    EXPECT_EQ(report.PageTotal(), 2);
}

// The folder in the path does not exist, so the file cannot be created. The many calls that layOut
// still makes must not add further messages.
TEST_F(PdfOutputTest, UnwritableFileIsOneErrorAndNoFile)
{
    report.SetDestination(dFile);
    report.SetFileName(path(QStringLiteral("missing-folder/out.prn")));
    layOut();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Unhandled Exception Error occurred")});
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("missing-folder/out.prn"))));
}

// No file name is set here. The page limit of 1 cuts the three pages down to one.
TEST_F(PdfOutputTest, EmptyFileNameWritesTheDefaultInTheProgramFolder)
{
    report.SetDestination(dFile);
    report.SetPrintPageLast(1);
    layOut();
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("rptworks.prn")});
    EXPECT_EQ(pdfPages(path(QStringLiteral("rptworks.prn"))), 1);
}

TEST_F(PdfOutputTest, LandscapeTurnsThePage)
{
    ReportPrinter::instance().setOrientation(poLandscape);
    report.SetDestination(dFile);
    report.SetFileName(path(QStringLiteral("wide.prn")));
    layOut();
    // Turned back before the checks, because the orientation belongs to the shared printer. The
    // report still gives the width of the job it laid out: 11 inches x 600 = 6600.
    ReportPrinter::instance().setOrientation(poPortrait);
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {path(QStringLiteral("wide.prn"))}).contains("792 x 612 pts"));
    EXPECT_EQ(report.PageWidth(), 6600);
}

// A job to a file refuses the turn with a single message and leaves the printer in portrait.
TEST_F(PdfOutputTest, OrientationCannotChangeDuringAJob)
{
    report.SetDestination(dFile);
    report.SetFileName(path(QStringLiteral("job.prn")));
    report.BeginReport();
    report.SetOrientation(poLandscape);
    report.EndReport();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Unhandled Exception Error occurred")});
    EXPECT_EQ(ReportPrinter::instance().orientation(), poPortrait);
}

// "Print to File" and its file name, chosen once, are where the next print dialog opens,
// also where printers are there to be chosen (Qt's dialog then opens on one of them).
TEST_F(PdfOutputTest, PrintToFileAndItsNameAreKeptForTheNextPrint)
{
    // The round without a printer goes first, since the test server is not asked for until the
    // second. Each round has its own file name, so the second cannot pass on the name kept from
    // the first.
    for (const bool printers : {false, true}) {
        SCOPED_TRACE(printers ? "with a printer" : "without a printer");
        if (printers && !test::CupsTestServer::instance())
            GTEST_SKIP() << test::CupsTestServer::startFailure();
        expectPrintToFileKept(printers ? QStringLiteral("printers.pdf") : QStringLiteral("invoice.pdf"));
    }
}

} // namespace
} // namespace bexa

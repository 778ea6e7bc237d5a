/*
 * Prints invoices, digests and batches of invoices from small fixture logs and checks the text of
 * the resulting PDFs, or the titles of the jobs in a CUPS queue. A test writes a named set of log
 * files into its folder, opens a log in the model, lists or loads invoices, and hands them to the
 * printing functions. The text then comes back through pdftotext, as one string or page by page.
 * Printer name, resolution, page size and print file name live in the one ReportPrinter instance,
 * so a value set in one test is still there in the next unless it is set again.
 */
#include "invoice/TInvoiceForm.h"
#include "logs/FormFilling.h"
#include "logs/InvoicePrinting.h"
#include "logs/LogModel.h"
#include "logs/SalesSummary.h"
#include "logs/tests/FixtureLogs.h"
#include "platform/gui/tests/MessageRecorder.h"
#include "records/InvoiceAmounts.h"
#include "report/PdfBatchFile.h"
#include "report/ReportPrintDialog.h"
#include "report/ReportPrinter.h"
#include "report/TReportWorks.h"
#include "tests/AnotherAccount.h"
#include "tests/CupsTestServer.h"
#include "tests/Patience.h"
#include "tests/TestCaseFolder.h"

#include <QProcess>

#include <algorithm>

#include <cups/cups.h>

namespace bexa {
namespace {

// The PDF's text, its blanks and line breaks made single blanks unless simplified is false.
QString pdfText(const std::filesystem::path& pdf, bool simplified = true)
{
    // The program pdftotext has to be on the path; the dash sends its text to standard output. If
    // it cannot be started the result is an empty string, so a check that a text is absent means
    // something only next to a check that another text is present.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QString::fromStdString(pdf.string()), QStringLiteral("-")});
    process.waitForFinished(bexa::test::patienceMs);
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // Simplifying also turns the form feeds between pages into blanks, so a caller that splits by
    // page passes false.
    return simplified ? text.simplified() : text;
}

// Opens the December log at a fixed resolution and page size, so page breaks do not depend on what
// an earlier test left in ReportPrinter.
class ViewerPrinting : public FixtureLogs {
protected:
    void SetUp() override
    {
        write("main");
        ReportPrinter::instance().setResolution(600);
        ReportPrinter::instance().setPageSize(QPageSize(QPageSize::Letter));
        // A fatal failure in SetUp keeps the test body from running, so the bodies may rely on an
        // open model.
        ASSERT_EQ(model.open("12-1998.bwl").outcome, LogModel::OpenOutcome::Opened);
    }
    QString file(const char* name) const { return QString::fromStdString(folder.file(name).string()); }
    LogModel model;
};

TEST_F(ViewerPrinting, FormFillingCarriesTheFiledInvoice)
{
    LoadedInvoice invoice = *model.load("A-1007");
    // The document keeps 50 characters of a description, so 25 of these 75 are cut off.
    invoice.lines[0].Description = std::string(75, 'd');
    InvoiceDocument document;
    FormFilling::fillReprint(document, invoice);
    EXPECT_EQ(document.FDocumentMode, dmReprint);
    // A credit of -10 is ten percent.
    EXPECT_FALSE(document.FCredit.isAmount());
    // Ten percent of 200 is 20. The credit of A-1001 further down is an amount, so it stays 10
    // against the same 200.
    EXPECT_EQ(document.FCredit.against(Money(200)), Money(20));
    EXPECT_EQ(document.FShipping, Money(2.5));
    // Seven entries, four of them filled: unused company lines stay as empty strings and are not
    // dropped.
    EXPECT_EQ(document.FCompanyLines,
              (std::vector<std::string>{"Bexa Shop", "Bexa Shop Ltd", "1 Main Street", "Springfield", "", "", ""}));
    EXPECT_EQ(document.FLineItems[0].Description, std::string(50, 'd'));
    EXPECT_EQ(document.FItemCount, 1);

    // The same document is filled a second time, so what A-1007 left in it, such as its percentage
    // credit, has to be replaced.
    invoice = *model.load("A-1001");
    FormFilling::fillReprint(document, invoice);
    EXPECT_TRUE(document.FCredit.isAmount());
    EXPECT_EQ(document.FCredit.against(Money(200)), Money(10));

    // 79 characters: the overflow file is not read even though it holds the number.
    invoice = *model.load("A-1002");
    // Notations filled to the last of their 80 characters are the sign that the rest lies in the
    // overflow file. With one character less, the record's own text is taken as complete.
    invoice.record.Notations.pop_back();
    FormFilling::fillReprint(document, invoice);
    EXPECT_EQ(document.FNotations.size(), 79u);
    // The record holds the first 15 characters of the carrier. The full name, Overnight Freight
    // Carrier, appears when the overflow file is read, as the next test shows.
    EXPECT_EQ(document.FShipVia, "Overnight Freig");
    EXPECT_EQ(FormFilling::reprintCaption(invoice.record), "Bob Roe Invoice...");
}

TEST_F(ViewerPrinting, ReprintCompletesFullNotationsFromTheOverflowFile)
{
    // Printing to dFile writes a PDF whatever the extension, so pdftotext can read the .prn file.
    InvoicePrinting::print(*model.load("A-1002"), dFile, file("reprint.prn"));
    const QString text = pdfText(folder.file("reprint.prn"));
    EXPECT_TRUE(text.contains(QStringLiteral("A-1002"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Forklift needed for the pallets."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Overnight Freight Carrier"))) << text.toStdString();
}

TEST_F(ViewerPrinting, DigestSumsEqualTheLogsTotals)
{
    // The listing comes first because it fills model.numbers(), from which the summary takes its
    // invoices.
    model.listAll(false);
    const SalesSummary summary(model.snapshot(), model.numbers(), settings());
    InvoicePrinting::printDigest(summary, model, dFile, file("digest.prn"));
    const QString text = pdfText(folder.file("digest.prn"));
    for (const char* number : {"A-1001", "A-1002", "A-1005", "A-1006", "A-1007", "A-1008"})
        EXPECT_TRUE(text.contains(QLatin1String(number))) << number;
    EXPECT_FALSE(text.contains(QStringLiteral("A-1004"))); // an estimate
    // Lines, taxes and shipping: 140 + 22.50 + 50 + 13.50 + 2.50 + 40; less the credits.
    EXPECT_TRUE(text.contains(QStringLiteral("Total SALES on Invoices: $268.50"))) << text.toStdString();
    // The credits come to $10.25, and 268.50 - 10.25 = 258.25. A-1001's credit of 10 is part of
    // them.
    EXPECT_TRUE(text.contains(QStringLiteral("$258.25"))) << text.toStdString();
}

// Invoices whose amounts cannot be computed are named and left out; the others print as
// they would without them.
class ViewerPrintingUncomputable : public ViewerPrinting {
protected:
    // The base class has already opened a log of this name. The second set of files is written
    // after that, so the log is opened again and its invoices are listed anew.
    void SetUp() override
    {
        ViewerPrinting::SetUp();
        write("uncomputable");
        ASSERT_EQ(model.open("12-1998.bwl").outcome, LogModel::OpenOutcome::Opened);
        model.listAll(false);
    }
    // The order matters: the batch test compares the failures with these numbers index by index,
    // and the report's "4 invoices" is their count.
    const std::vector<std::string> bad{"B-1", "B-2", "B-3", "B-4"};
};

TEST_F(ViewerPrintingUncomputable, TheDigestPrintsTheOthersWithTheirTotals)
{
    const SalesSummary summary(model.snapshot(), model.numbers(), settings());
    InvoicePrinting::printDigest(summary, model, dFile, file("digest.prn"));
    const QString text = pdfText(folder.file("digest.prn"));
    for (const char* number : {"A-1001", "A-1002", "A-1005", "A-1006", "A-1007", "A-1008"})
        EXPECT_TRUE(text.contains(QLatin1String(number))) << number;
    for (const std::string& number : bad)
        EXPECT_FALSE(text.contains(QString::fromStdString(number))) << number;
    // The same total as for the log without the four, so none of them adds even a part of its
    // amounts.
    EXPECT_TRUE(text.contains(QStringLiteral("Total SALES on Invoices: $268.50"))) << text.toStdString();
}

TEST_F(ViewerPrintingUncomputable, ABatchNamesThemAndPrintsTheOthers)
{
    const std::filesystem::path out = folder.file("batch.pdf");
    const InvoicePrinting::BatchResult result =
        InvoicePrinting::printAll(model, {dFile, out}, [](const std::string&) {});
    // Each listed invoice is either printed or among the failures, so the two counts add up to the
    // length of the list.
    EXPECT_EQ(result.printed, static_cast<int>(model.numbers().size() - bad.size()));
    // This has to stop the test when the sizes differ, since the loop below indexes the failures
    // by the position in bad.
    ASSERT_EQ(result.failures.size(), bad.size());
    const QString text = pdfText(out);
    for (std::size_t i = 0; i < bad.size(); ++i) {
        EXPECT_TRUE(result.failures[i].starts_with("Could not show invoice " + bad[i] + ": ")) << result.failures[i];
        EXPECT_FALSE(text.contains(QString::fromStdString(bad[i]))) << bad[i];
    }
    EXPECT_TRUE(text.contains(QStringLiteral("Hammer")));
    // The report is made from the result and the same destination that printAll got. It begins the
    // failures with their count and then gives them one to a line.
    const std::string report = InvoicePrinting::batchReport({dFile, out}, result);
    EXPECT_NE(report.find("4 invoices were not printed:\nCould not show invoice B-1: "), std::string::npos) << report;
}

TEST_F(ViewerPrintingUncomputable, OneIsNotPrintedButSaidWhy)
{
    // The returned value is empty when the invoice was printed and otherwise holds the number of
    // the one that could not be computed.
    const std::optional<UncomputableInvoice> failure = InvoicePrinting::print(*model.load("B-3"), dFile, file("b3.prn"));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->number, "B-3");
    // A refused invoice leaves no print file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(folder.file("b3.prn")));
    EXPECT_FALSE(InvoicePrinting::print(*model.load("A-1008"), dFile, file("a8.prn")).has_value());
    EXPECT_TRUE(pdfText(folder.file("a8.prn")).contains(QStringLiteral("A-1008")));
}

// In a shared folder the log, its items and overflow.bwo may be another account's files
// that this user may only read: viewing, printing and the digest still work.
class ViewerPrintingFromReadOnlyFiles : public ViewerPrinting {
protected:
    // The base class writes and opens the logs while they are still writable; the permissions are
    // taken away after that.
    void SetUp() override
    {
        namespace fs = std::filesystem;
        ViewerPrinting::SetUp();
        const fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
        for (const char* name : {"12-1998.bwl", "12-1998.bwi", "overflow.bwo"})
            fs::permissions(folder.file(name), readable);
        // With the read bits this makes mode 0755: other accounts may list and enter the folder
        // but cannot create files in it.
        fs::permissions(folder.path(), readable | fs::perms::owner_all | fs::perms::group_exec
                                           | fs::perms::others_exec);
        fs::create_directory(output);
        // Set explicitly, because the umask may have narrowed the mode that create_directory asked
        // for. This is the one folder here in which the other account can create its print file.
        fs::permissions(output, fs::perms::all);
    }
    QString outputFile(const char* name) const { return QString::fromStdString((output / name).string()); }

    std::filesystem::path output = folder.file("out");
    testsupport::MessageRecorder messages;
};

TEST_F(ViewerPrintingFromReadOnlyFiles, DigestSumsTheLogsTotals)
{
    model.listAll(false);
    const SalesSummary summary(model.snapshot(), model.numbers(), settings());
    {
        // The other account is held for the printing alone. The block ends before the PDF is read
        // back and the folder is checked.
        const test::AnotherAccount other;
        InvoicePrinting::printDigest(summary, model, dFile, outputFile("digest.prn"));
    }
    const QString text = pdfText(output / "digest.prn");
    EXPECT_TRUE(text.contains(QStringLiteral("Total SALES on Invoices: $268.50"))) << text.toStdString();
    EXPECT_FALSE(std::filesystem::exists(folder.file("products.mem"))) << "printing created the memo file";
}

TEST_F(ViewerPrintingFromReadOnlyFiles, AnInvoiceGetsItsFullNotationsFromTheOverflowFile)
{
    {
        const test::AnotherAccount other;
        // Loading stands inside the block too, so both the invoice and its overflow text are read
        // with read permission only.
        InvoicePrinting::print(*model.load("A-1002"), dFile, outputFile("reprint.prn"));
    }
    const QString text = pdfText(output / "reprint.prn");
    EXPECT_TRUE(text.contains(QStringLiteral("Forklift needed for the pallets."))) << text.toStdString();
}

TEST_F(ViewerPrinting, EveryLineAndEveryRowIsPrintedAndSummed)
{
    write("big");
    ASSERT_EQ(model.open("big.bwl").outcome, LogModel::OpenOutcome::Opened);
    InvoicePrinting::print(*model.load("BIG"), dFile, file("big.prn"));
    QString text = pdfText(folder.file("big.prn"));
    // The nails are numbered from 0, so the last of 1600 lines is 1599. Finding it shows that the
    // report ran to the end of the invoice.
    EXPECT_TRUE(text.contains(QStringLiteral("Nail 1599"))) << text.right(2000).toStdString();
    // The last page's sums: subtotal, credit and total due, the amounts after their labels.
    EXPECT_TRUE(text.endsWith(QStringLiteral("SubTotal (1600 Items): Credit: Total Due: $800.00 ($0.00) $800.00")))
        << text.right(2000).toStdString();

    write("many");
    ASSERT_EQ(model.open("many.bwl").outcome, LogModel::OpenOutcome::Opened);
    model.listAll(false);
    // Fixed here because the total below rests on it: 1600 invoices that sum to $1,600.00, an
    // average of one dollar each.
    ASSERT_EQ(model.numbers().size(), 1600u);
    const SalesSummary summary(model.snapshot(), model.numbers(), settings());
    InvoicePrinting::printDigest(summary, model, dFile, file("many.prn"));
    text = pdfText(folder.file("many.prn"));
    EXPECT_TRUE(text.contains(QStringLiteral("M-1599"))) << text.right(2000).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Total SALES on Invoices: $1,600.00"))) << text.right(2000).toStdString();
}

// The invoice numbers in a PDF's text, page by page.
std::vector<QStringList> numbersByPage(const std::filesystem::path& pdf, const QStringList& numbers)
{
    // Needs the unsimplified text, since pdftotext ends each page with a form feed. The empty
    // piece after the last feed is skipped, while a page that has text but none of the numbers
    // still gives an empty list. Numbers come out in the order they were asked for, and they match
    // as substrings, so none may be the beginning of another.
    std::vector<QStringList> pages;
    for (const QString& page : pdfText(pdf, false).split(QLatin1Char('\f'), Qt::SkipEmptyParts)) {
        QStringList found;
        for (const QString& number : numbers) {
            if (page.contains(number))
                found << number;
        }
        pages.push_back(found);
    }
    return pages;
}

TEST_F(ViewerPrinting, BatchToAPrintFileWritesEveryInvoiceIntoIt)
{
    // Three invoices match, A-1001, A-1007 and A-1008, which leaves others in the log that must
    // not be printed.
    model.listMatching("NET 30", SearchTerm::LetterCase::Exact, false);
    std::vector<std::string> statuses;
    const std::filesystem::path out = folder.file("kestrel-batch.pdf");
    const InvoicePrinting::BatchResult result = InvoicePrinting::printAll(
        model, {dFile, out}, [&](const std::string& text) { statuses.push_back(text); });
    EXPECT_EQ(result.printed, 3);
    EXPECT_TRUE(result.failures.empty());
    // The last status belongs to the last invoice of the list; no closing text follows it.
    EXPECT_EQ(statuses.back(), "Printing: Gus Hill: Hill Farm");
    // One page each, in list order; nothing else lands in the folder.
    const QStringList numbers = {"A-1001", "A-1002", "A-1005", "A-1006", "A-1007", "A-1008"};
    // Numbers outside the list are searched for as well, so an invoice that got in by mistake
    // would show up in its page's list.
    EXPECT_EQ(numbersByPage(out, numbers), (std::vector<QStringList>{{"A-1001"}, {"A-1007"}, {"A-1008"}}));
    for (const char* number : {"A-1001", "A-1007", "A-1008"})
        EXPECT_FALSE(std::filesystem::exists(folder.file(std::string(number) + ".prn"))) << number;
    EXPECT_EQ(InvoicePrinting::batchReport({dFile, out}, result), "The print file " + out.string() + " holds 3 invoices.");
}

// An invoice aborted half-way leaves none of its pages in the batch's file.
TEST_F(ViewerPrinting, AnAbortedInvoiceLeavesNothingInTheBatchFile)
{
    write("big");
    ASSERT_EQ(model.open("big.bwl").outcome, LogModel::OpenOutcome::Opened);
    model.listAll(false);
    // The batch file gives each form an output through outputs(). It counts the pages of finished
    // invoices and is completed by finish().
    PdfBatchFile batch(folder.file("aborted.pdf"));
    LoadedInvoice invoice = *model.load("BIG");
    {
        TInvoiceForm form;
        FormFilling::fillReprint(form, invoice);
        // The output factory and the destination have to be set before FormActivate, which runs
        // the report.
        form.ReportWorks1->SetOutputFactory(batch.outputs());
        form.ReportWorks1->SetDestination(dFile);
        int pages = 0;
        QObject::connect(form.ReportWorks1, &TReportWorks::OnNewPage, [&] {
            // The counting pass is left out: the && keeps pages from rising during it. The abort
            // therefore comes at the third page of the real output, when earlier pages have
            // already been produced.
            if (!form.ReportWorks1->Counting() && ++pages == 3)
                form.ReportWorks1->abortReport();
        });
        form.FormActivate();
    }
    // Zero although pages of BIG were produced before the abort: pages reach the batch only with a
    // completed invoice.
    EXPECT_EQ(batch.pageCount(), 0);
    // Three lines fit on one page, so the count after the second form is exactly 1 if the aborted
    // run left nothing behind.
    invoice.lines.resize(3);
    {
        TInvoiceForm form;
        FormFilling::fillReprint(form, invoice);
        form.ReportWorks1->SetOutputFactory(batch.outputs());
        form.ReportWorks1->SetDestination(dFile);
        form.FormActivate();
    }
    // The file is read after this call, once the PDF has been completed.
    batch.finish();
    EXPECT_EQ(batch.pageCount(), 1);
    EXPECT_EQ(numbersByPage(folder.file("aborted.pdf"), {"BIG"}), (std::vector<QStringList>{{"BIG"}}));
}

TEST_F(ViewerPrinting, WithoutAPrinterTheUserNamesThePrintFileAndNoneIsReplacedUnasked)
{
    // Without a printer name batchDestination has to ask for a print file. The name w1.pdf is set
    // so the test can see that a cancelled question leaves it alone.
    ReportPrinter::instance().setPrinterName({});
    ReportPrinter::instance().setPrintFileName(file("w1.pdf"));
    const std::filesystem::path chosen = folder.file("chosen.pdf");
    // Empty means that the dialog was cancelled. The hook holds a reference to it, so assigning an
    // answer later changes what the next dialog returns.
    std::optional<ReportPrintDialog::Choice> answer;
    QString offered;
    ReportPrintDialog::setPrintHookForTesting([&](int) {
        offered = ReportPrinter::instance().printFileName();
        return answer;
    });
    // Cancelled: nothing is printed anywhere. The dialog offers the batch's own file.
    EXPECT_FALSE(InvoicePrinting::batchDestination(folder.file("12-1998.pdf")));
    // The batch's own name is in ReportPrinter while the dialog is open, and the earlier w1.pdf is
    // back once it has been cancelled.
    EXPECT_EQ(offered, file("12-1998.pdf"));
    EXPECT_EQ(ReportPrinter::instance().printFileName(), file("w1.pdf"));

    answer = ReportPrintDialog::Choice{};
    answer->fileName = QString::fromStdString(chosen.string());
    std::optional<InvoicePrinting::Destination> destination = InvoicePrinting::batchDestination(folder.file("12-1998.pdf"));
    ASSERT_TRUE(destination);
    EXPECT_EQ(destination->kind, dFile);
    EXPECT_EQ(destination->file, chosen);
    model.listMatching("NET 30", SearchTerm::LetterCase::Exact, false);
    InvoicePrinting::BatchResult result = InvoicePrinting::printAll(model, *destination, [](const std::string&) {});
    EXPECT_EQ(result.printed, 3);
    // Kept to show that answering No leaves the file byte for byte as it was.
    const std::string firstBatch = test::fileBytes(chosen);

    // The file is there now: the question names it, and No keeps it.
    const QString question = "The print file " + QString::fromStdString(chosen.string()) + " already exists. Replace it?";
    {
        // Each recorder lives for one question, so its texts hold exactly the boxes shown during
        // that call.
        const testsupport::MessageRecorder recorder(QMessageBox::No);
        EXPECT_FALSE(InvoicePrinting::batchDestination(chosen));
        EXPECT_EQ(recorder.texts(), QStringList{question});
    }
    EXPECT_EQ(test::fileBytes(chosen), firstBatch);
    {
        const testsupport::MessageRecorder recorder(QMessageBox::Yes);
        destination = InvoicePrinting::batchDestination(chosen);
        EXPECT_EQ(recorder.texts(), QStringList{question});
    }
    // The hook refers to locals of this test, so it is taken out before they go.
    ReportPrintDialog::setPrintHookForTesting({});
    ASSERT_TRUE(destination);
    model.listMatching("A-1008", SearchTerm::LetterCase::Exact, false);
    result = InvoicePrinting::printAll(model, *destination, [](const std::string&) {});
    EXPECT_EQ(result.printed, 1);
    // The earlier batch of three is gone: Yes replaces the file and does not append to it.
    EXPECT_EQ(numbersByPage(chosen, {"A-1001", "A-1007", "A-1008"}), (std::vector<QStringList>{{"A-1008"}}));

    // A print file that cannot be written: said with its reason, and nothing is printed.
    std::filesystem::create_directory(folder.file("taken.pdf"));
    // A directory already bears the file's name. That makes the write fail for any account,
    // including one that file permissions do not hold back.
    result = InvoicePrinting::printAll(model, {dFile, folder.file("taken.pdf")}, [](const std::string&) {});
    EXPECT_EQ(result.printed, 0);
    EXPECT_TRUE(result.failed());
    const std::string report = InvoicePrinting::batchReport({dFile, folder.file("taken.pdf")}, result);
    EXPECT_TRUE(report.starts_with("Cannot write " + folder.file("taken.pdf").string() + ": ")) << report;
}

// The titles of the queue's completed jobs, oldest first.
std::vector<std::string> completedJobTitles()
{
    cups_job_t* jobs = nullptr;
    // The 0 asks for the jobs of all users. cupsGetJobs2 returns -1 on an error, which becomes 0
    // here, so the loop is skipped and an error looks like an empty queue.
    const int count = std::max(cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, test::CupsTestServer::pdfQueue, 0,
                                            CUPS_WHICHJOBS_COMPLETED),
                               0);
    // The order in which the server lists jobs is not relied on; job ids rise with time, so
    // sorting by id puts the oldest first. Titles are copied into strings here because
    // cupsFreeJobs releases the originals, and a missing title becomes an empty one.
    std::vector<std::pair<int, std::string>> byId;
    for (int i = 0; i < count; ++i)
        byId.emplace_back(jobs[i].id, jobs[i].title ? jobs[i].title : "");
    cupsFreeJobs(count, jobs);
    std::sort(byId.begin(), byId.end());
    std::vector<std::string> titles;
    for (const auto& job : byId)
        titles.push_back(job.second);
    return titles;
}

// Brings the print server but no logs, so the test below makes its own folder and writes the
// fixture files itself.
class ViewerBatchCups : public test::CupsServerTest {};

TEST_F(ViewerBatchCups, ThreeListedInvoicesGiveThreeJobs)
{
    RecordTestFolder folder;
    LocaleInfo::setCurrent(LocaleInfo::us());
    ASSERT_TRUE(writeFixtureLogs(folder.path(), "main"));
    // With a printer named, batchDestination answers dPrinter, and the file name offered to it is
    // not used as the destination.
    ReportPrinter::instance().setPrinterName(QString::fromLatin1(test::CupsTestServer::pdfQueue));
    ReportPrinter::instance().setPageSize(QPageSize(QPageSize::Letter));

    LogModel model;
    ASSERT_EQ(model.open("12-1998.bwl").outcome, LogModel::OpenOutcome::Opened);
    model.listMatching("NET 30", SearchTerm::LetterCase::Exact, false);
    const std::optional<InvoicePrinting::Destination> destination = InvoicePrinting::batchDestination(folder.file("batch.pdf"));
    ASSERT_TRUE(destination);
    EXPECT_EQ(destination->kind, dPrinter);
    // The queue may already hold completed jobs, so the new ones are those beyond this count.
    const std::size_t before = completedJobTitles().size();
    EXPECT_EQ(InvoicePrinting::printAll(model, *destination, [](const std::string&) {}).printed, 3);
    // A job that was handed over is not yet completed, and completedJobTitles sees completed jobs
    // only.
    ASSERT_TRUE(cups().waitUntilIdle(test::CupsTestServer::pdfQueue, std::chrono::seconds(30)));
    const std::vector<std::string> titles = completedJobTitles();
    // Also keeps the iterator below within the titles, since it starts at the earlier count.
    ASSERT_EQ(titles.size() - before, 3u);
    // Each job is named after its invoice in the printer's queue.
    EXPECT_EQ(std::vector<std::string>(titles.begin() + static_cast<std::ptrdiff_t>(before), titles.end()),
              (std::vector<std::string>{"A-1001", "A-1007", "A-1008"}));
    // ReportPrinter outlives the test, so the queue's name must not stay in it for the tests that
    // print to files.
    ReportPrinter::instance().setPrinterName({});
}

} // namespace
} // namespace bexa

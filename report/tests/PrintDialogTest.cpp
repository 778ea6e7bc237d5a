/*
 * Drives the real print dialog through a timer, prints a one-page report to a PDF and opens the
 * dialog again to see whether destination and file name were kept. The timer has to be started
 * before the dialog, which blocks its caller until it closes. The choice survives in process-wide
 * state, so the fixture clears the printer's file name after the test.
 */
#include "platform/core/ProgramFolder.h"
#include "report/ReportPrintDialog.h"
#include "report/ReportPrinter.h"
#include "report/TReportWorks.h"
#include "report/tests/PdfFixtures.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace bexa {
namespace {

// Runs act on the print dialog once it is open; the dialog's own event loop runs the timer.
void whenPrintDialogOpens(const std::function<void(QPrintDialog&)>& act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    // The function is copied into the connection; what it captured by reference must last until
    // the dialog has closed.
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopping first keeps act from running twice, and deleteLater spares the timer while its
        // own signal is being delivered.
        timer->stop();
        timer->deleteLater();
        act(*dialog);
    });
    timer->start();
}

// Relies on the object name of the combo box inside Qt's dialog.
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

// Compares the shown text, so the dialog has to be in English.
bool printsToFile(QComboBox& printers)
{
    return printers.currentText().contains(QStringLiteral("File"));
}

class PrintDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Keeps files meant for the program folder inside the temporary one.
        ProgramFolder::setForTesting(folder.path().toStdString());
        ReportPrinter::instance().setResolution(600);
        ReportPrinter::instance().setPageSize(QPageSize(QPageSize::Letter));
        report.SetMessageHandler([this](const QString& text) { messages << text; });
    }
    void TearDown() override
    {
        ReportPrinter::instance().setResolution(std::nullopt);
        ReportPrinter::instance().setPrintFileName({});
    }

    void layOut()
    {
        report.BeginReport();
        report.PrintText(QStringLiteral("Printed to a file"));
        report.EndReport();
    }

    QTemporaryDir folder;
    TReportWorks report;
    QStringList messages;
};

// "Print to File" and its file name, chosen once, are where the next print dialog opens.
TEST_F(PrintDialogTest, PrintToFileAndItsNameAreKeptForTheNextPrint)
{
    const QString pdf = folder.filePath(QStringLiteral("invoice.pdf"));
    whenPrintDialogOpens([&](QPrintDialog& dialog) {
        QComboBox& printers = destinations(dialog);
        // Goes through all entries by their text, because the position of the file entry depends
        // on which printers are installed.
        for (int i = 0; i < printers.count(); ++i) {
            if (printers.itemText(i).contains(QStringLiteral("File")))
                printers.setCurrentIndex(i);
        }
        fileNameEdit(dialog).setText(pdf);
        dialog.accept();
    });
    const std::optional<ReportPrintDialog::Choice> choice = ReportPrintDialog::ask(nullptr, 1);
    ASSERT_TRUE(choice);
    ASSERT_EQ(choice->fileName.toStdString(), pdf.toStdString());
    ReportPrintDialog::print(report, *choice, [this] { layOut(); });
    // Job errors end up in this list, so it is checked before the file is.
    ASSERT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(test::pdfPageCount(pdf), 1);

    QString shownFile;
    bool shownToFile = false;
    // Copies the state out while the dialog is open, then cancels, which makes ask return no
    // choice.
    whenPrintDialogOpens([&](QPrintDialog& dialog) {
        shownToFile = printsToFile(destinations(dialog));
        shownFile = fileNameEdit(dialog).text();
        dialog.reject();
    });
    EXPECT_FALSE(ReportPrintDialog::ask(nullptr, 1));
    EXPECT_TRUE(shownToFile);
    EXPECT_EQ(shownFile.toStdString(), pdf.toStdString());
}

} // namespace
} // namespace bexa

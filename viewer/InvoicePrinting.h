#pragma once

#include "report/ReportTypes.h"
#include "viewer/LogModel.h"
#include "viewer/SalesSummary.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <string>

class QWidget;

namespace bexa {

// The viewer's ways out through the invoice form: a filed invoice previewed or printed
// again, every listed invoice printed in one batch, and the digest of the listed invoices.
class InvoicePrinting {
public:
    // Where a batch goes: the printer (a CUPS queue) when one is installed, else a PDF
    // print file per invoice in the program folder, named after the invoice number.
    struct Destination {
        TDestination kind = dPrinter;
        std::filesystem::path folder;
    };
    using StatusSink = std::function<void(const std::string& text)>;

    // The printer when a queue is there, else print files in the program folder.
    static Destination batchDestination();
    // The print file of one invoice of a batch: its number with characters that a file
    // name cannot hold replaced, and ".prn".
    static std::filesystem::path printFileOf(const std::filesystem::path& folder, const std::string& number);

    static void preview(const LoadedInvoice& invoice, QWidget* parent);
    // Lays the invoice out straight to the printer or to a print file, never shown.
    static void print(const LoadedInvoice& invoice, TDestination destination,
                      const QString& fileName = {});
    // Prints every listed invoice from the model's snapshot in list order; a number no
    // longer in the log is passed over. Tells status "Printing: " and the customer of
    // each. Returns how many were printed.
    static int printAll(const LogModel& model, const Destination& destination, const StatusSink& status);

    // The digest through the form's digest mode: previewed modally, or to destination
    // (dPrinter, dFile with fileName).
    static void previewDigest(const SalesSummary& summary, const LogModel& model, QWidget* parent);
    static void printDigest(const SalesSummary& summary, const LogModel& model,
                            TDestination destination, const QString& fileName = {});
};

} // namespace bexa

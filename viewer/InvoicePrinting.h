#pragma once

#include "records/UncomputableInvoice.h"
#include "report/ReportTypes.h"
#include "viewer/LogModel.h"
#include "viewer/SalesSummary.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace bexa {

// The viewer's ways out through the invoice form: a filed invoice previewed or printed
// again, every listed invoice printed in one batch, and the digest of the listed invoices.
class InvoicePrinting {
public:
    // Where a batch goes: the printer (a CUPS queue), or a PDF print file per invoice in a
    // folder, named after the invoice number.
    struct Destination {
        TDestination kind = dPrinter;
        std::filesystem::path folder;
    };
    // What a batch did: how many invoices were printed, and for each one that was not, its
    // print file or number and the reason.
    struct BatchResult {
        int printed = 0;
        std::vector<std::string> failures;
    };
    using StatusSink = std::function<void(const std::string& text)>;

    // The printer when a queue is there; else the print dialog asks where the print files
    // go (the folder of the PDF file chosen). Nothing when it is cancelled.
    static std::optional<Destination> batchDestination(QWidget* parent = nullptr);
    // The print file of one invoice of a batch: its number with characters that a file
    // name cannot hold replaced, and ".prn".
    static std::filesystem::path printFileOf(const std::filesystem::path& folder, const std::string& number);
    // What the user is told after a batch: where the print files went, or which invoices
    // failed and why.
    static std::string batchReport(const Destination& destination, const BatchResult& result);

    // False, after naming the invoice and why in a message, when its amounts cannot be
    // computed: it is then neither shown, printed nor paid.
    static bool computable(const LoadedInvoice& invoice, QWidget* parent);
    // Shows the invoice, or says why it cannot (computable).
    static void preview(const LoadedInvoice& invoice, QWidget* parent);
    // Lays the invoice out straight to the printer or to a print file, never shown. An
    // invoice whose amounts cannot be computed is not printed; it comes back instead.
    static std::optional<UncomputableInvoice> print(const LoadedInvoice& invoice, TDestination destination,
                                                    const QString& fileName = {});
    // Prints every listed invoice from the model's snapshot in list order; a number no
    // longer in the log is passed over, and one that cannot be computed or printed is
    // noted and the batch goes on. Tells status "Printing: " and the customer of each.
    static BatchResult printAll(const LogModel& model, const Destination& destination, const StatusSink& status);

    // The digest through the form's digest mode: previewed modally, or to destination
    // (dPrinter, dFile with fileName).
    static void previewDigest(const SalesSummary& summary, const LogModel& model, QWidget* parent);
    static void printDigest(const SalesSummary& summary, const LogModel& model,
                            TDestination destination, const QString& fileName = {});
};

} // namespace bexa

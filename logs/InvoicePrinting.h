#pragma once

#include "logs/LogModel.h"
#include "logs/SalesSummary.h"
#include "records/UncomputableInvoice.h"
#include "report/ReportTypes.h"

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
    // Where a batch goes: the printer (a CUPS queue, a job per invoice), or one PDF print
    // file that holds every invoice of the batch.
    struct Destination {
        TDestination kind = dPrinter;
        std::filesystem::path file;
    };
    // What a batch did: how many invoices were printed, for each one that was not, its
    // number and the reason, and why the print file could not be written, if it could not
    // (then none was printed).
    struct BatchResult {
        int printed = 0;
        std::vector<std::string> failures;
        std::optional<std::string> unwritten;
        bool failed() const { return unwritten || !failures.empty(); }
    };
    using StatusSink = std::function<void(const std::string& text)>;

    // The printer when a queue is there; else the print dialog, opened on fileName, asks
    // where the print file goes. An existing file is replaced only when the user says so.
    // Nothing when the user cancels or keeps the file.
    static std::optional<Destination> batchDestination(const std::filesystem::path& fileName,
                                                       QWidget* parent = nullptr);
    // What the user is told after a batch: where the print file went, or which invoices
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

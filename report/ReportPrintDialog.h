#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace bexa {

class TReportWorks;

// The print and printer setup dialogs of the report windows, over the application's
// printer (ReportPrinter). Tests answer them through the hooks.
class ReportPrintDialog {
public:
    // Where the pages go, as the print dialog chose.
    struct Choice {
        int fromPage = 0; // 0: from the first
        int toPage = 0;   // 0: to the last
        QString printerName;
        QString fileName; // a PDF file instead of the printer
        int copies = 1;
        bool collate = true;
        // The dialog asked before it named a file that is there already.
        bool replaceConfirmed = false;
    };
    using PrintHook = std::function<std::optional<Choice>(int pageTotal)>;
    using SetupHook = std::function<bool()>;

    // While set, these answer instead of the dialogs.
    static void setPrintHookForTesting(PrintHook hook);
    static void setSetupHookForTesting(SetupHook hook);

    // The print dialog over pages 1 to pageTotal; nothing on Cancel.
    static std::optional<Choice> ask(QWidget* parent, int pageTotal);
    // The printer setup dialog; on OK its printer, paper and orientation become the
    // application's printer and it returns true.
    static bool setup(QWidget* parent);

    // Lays the report out once more (layout) to the chosen pages and destination, with the
    // chosen copies. The report then goes back to the preview, so later layouts of its
    // window never reach the printer again.
    static void print(TReportWorks& report, const Choice& choice, const std::function<void()>& layout);
};

} // namespace bexa

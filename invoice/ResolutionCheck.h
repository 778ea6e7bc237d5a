#pragma once

#include "records/LayoutSettings.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace bexa {

// Before the preview prints: compares the printer's resolution with [Printer] DPI, on
// A4 paper only, and lets the user take the printer's, set one by hand, or stop.
class ResolutionCheck {
public:
    static inline const QString setPrinterText
        = QStringLiteral("Please set your printer\n\r(or fax driver) resolution.");
    static inline const QString setManuallyText
        = QStringLiteral("Click OK to set the printer resolution\n\rmanually or Cancel printing.");
    static inline const QString conflictCaption = QStringLiteral("Printer Resolution Conflict");

    struct Answer {
        bool useSensed = false;
        bool dontShowAgain = false;
    };
    // The conversation with the user.
    struct Dialogs {
        std::function<void(const QString& text)> inform;
        std::function<void()> openCustomize;
        std::function<Answer(const QString& caption, const QStringList& lines)> askConflict;
        // OK (true) or Cancel.
        std::function<bool(const QString& text)> confirm;
        // Runs a settings write; a failure is reported there and printing goes on with
        // the stored values.
        std::function<void(const std::function<void()>& write)> save;
    };

    // printQuality: the printer's resolution in dots per inch, or below 1 when unknown;
    // it may throw.
    ResolutionCheck(LayoutSettings& settings, QString printerName,
                    std::function<int()> printQuality);

    static QStringList conflictLines(const QString& printerName, int sensed, int stored);
    // False when the user cancelled printing.
    bool run(const Dialogs& dialogs);

private:
    LayoutSettings& m_settings;
    QString m_printerName;
    std::function<int()> m_printQuality;
};

} // namespace bexa

/*
 * Settles, before printing, which resolution the job uses when the printer and the settings
 * disagree. run reads the stored values, obtains the sensed one, and returns early when there is
 * nothing to ask; otherwise the answers from the Dialogs callbacks decide what is saved and
 * whether printing goes on.
 */
#include "invoice/ResolutionCheck.h"

#include "platform/core/Formatting.h"

#include <exception>

namespace bexa {

namespace {

QString number(int value)
{
    return QString::fromStdString(Format::intToStr(value));
}

} // namespace

ResolutionCheck::ResolutionCheck(LayoutSettings& settings, QString printerName,
                                 std::function<int()> printQuality)
    : m_settings(settings)
    , m_printerName(std::move(printerName))
    , m_printQuality(std::move(printQuality))
{
}

QStringList ResolutionCheck::conflictLines(const QString& printerName, int sensed, int stored)
{
    return {QStringLiteral("BexaWiz has sensed that your printer, ") + printerName
                + QStringLiteral(" is set to ") + number(sensed)
                + QStringLiteral(" DPI. This may be incorrect."),
            QString(),
            QStringLiteral("BexaWiz is currently set to print at ") + number(stored)
                + QStringLiteral(". Do you want BexaWiz to use ") + number(sensed)
                + QStringLiteral(" DPI to print this document?"),
            QString(),
            QStringLiteral("If you answer \"NO\" you will be required to set the resolution manually.")};
}

bool ResolutionCheck::run(const Dialogs& dialogs)
{
    const int stored = m_settings.printerDpi();
    const bool a4 = m_settings.printerA4();
    int sensed = 0;
    if (m_settings.printerManuallySet()) {
        sensed = stored;
    } else if (a4) {
        try {
            const int quality = m_printQuality();
            // A printer that does not say keeps the stored resolution.
            sensed = quality > 0 ? quality : stored;
            dialogs.inform(setPrinterText);
            dialogs.openCustomize();
        } catch (const std::exception&) {
            // Reached also when inform or openCustomize throws: with both values equal, the
            // question below is skipped and printing goes on.
            sensed = stored;
        }
    }
    // Off A4, sensed may still be 0, so the paper is tested first. Stored 600 with sensed 300
    // asks; 600 with 600 does not.
    if (!a4 || sensed == stored)
        return true;

    const Answer answer = dialogs.askConflict(conflictCaption, conflictLines(m_printerName, sensed, stored));
    bool print = true;
    if (answer.useSensed) {
        dialogs.save([&] { m_settings.setPrinterDpi(sensed); });
    } else if (dialogs.confirm(setManuallyText)) {
        dialogs.openCustomize();
    } else {
        print = false;
    }
    // Written after a cancel too. Once true, the next run takes sensed from stored and does not
    // ask.
    dialogs.save([&] { m_settings.setPrinterManuallySet(answer.dontShowAgain); });
    return print;
}

} // namespace bexa

/*
 * Wraps the uninstaller in message boxes: one to confirm, then either the error or a summary of
 * what went and what stayed. Errors thrown by the uninstaller end here, so the caller gets just a
 * bool, false both for a refusal and for a failure.
 */
#include "setup/UninstallPrompt.h"

#include "platform/gui/MessageBoxPort.h"
#include "setup/SuiteUninstaller.h"

#include <QStringList>

#include <exception>

namespace bexa::UninstallPrompt {

namespace {

const QString kCaption = QStringLiteral("Uninstall BexaWiz 98");

} // namespace

bool run(QWidget* parent, const std::filesystem::path& folder,
         const std::optional<SuiteInstaller::MenuFolders>& menu)
{
    const QString where = QString::fromStdString(folder.string());
    const QMessageBox::StandardButton answer = MessageBoxPort::show(
        parent,
        {kCaption,
         QStringLiteral("Remove BexaWiz 98 Pro from %1 and from the menu?\n\nYour settings, "
                        "lists, customer, product and invoice files and every file you changed "
                        "are kept.").arg(where),
         QMessageBox::Question, QMessageBox::Yes | QMessageBox::No},
        QMessageBox::No);
    // Any answer but Yes ends here, before the folder is touched.
    if (answer != QMessageBox::Yes)
        return false;
    SuiteUninstaller::Result result;
    try {
        result = SuiteUninstaller::uninstall(folder, menu);
    } catch (const std::exception& error) {
        MessageBoxPort::error(parent, QStringLiteral("BexaWiz 98 Pro could not be uninstalled: %1")
                                          .arg(QString::fromLocal8Bit(error.what())));
        return false;
    }
    QString text = QStringLiteral("BexaWiz 98 Pro was uninstalled: %1 files removed.")
                       .arg(result.removed.size());
    // Kept files are not part of the count above: with 40 removed and 2 changed, the text says 40
    // and lists the 2 paths.
    if (!result.kept.empty()) {
        QStringList kept;
        for (const std::filesystem::path& file : result.kept)
            kept << QString::fromStdString(file.string());
        text += QStringLiteral("\n\nKept because they changed since they were installed:\n") +
                kept.join(QLatin1Char('\n'));
    }
    MessageBoxPort::show(parent, {kCaption, text, QMessageBox::Information});
    // Kept files still count as success, since the question already said they would stay.
    return true;
}

} // namespace bexa::UninstallPrompt

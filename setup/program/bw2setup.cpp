/*
 * Entry point of setup, which picks one of three modes from the arguments: staging into a folder,
 * uninstalling, or the wizard when there are none. Staging reports on the console without a Qt
 * application, while the other two create one first so that they can show dialogs. Exit code 2
 * marks wrong usage, and 1 a failed run or a declined uninstall.
 */
#include "platform/core/ProgramFolder.h"
#include "platform/core/XdgFolders.h"
#include "platform/gui/GuardedApplication.h"
#include "platform/gui/MessageBoxPort.h"
#include "records/SystemIni.h"
#include "setup/SetupWizard.h"
#include "setup/SuiteInstaller.h"
#include "setup/UninstallPrompt.h"
#include "setup/TForm1.h"

#include <QApplication>

#include <exception>
#include <iostream>
#include <string_view>

namespace {

std::filesystem::path archive()
{
    return bexa::ProgramFolder::resolve("bexawiz98.bwa");
}

} // namespace

int main(int argc, char** argv)
{
    using namespace bexa;
    const std::string_view command = argc > 1 ? argv[1] : "";
    try {
        // The developer's program folder, as an installation makes it but without menu
        // entries.
        if (argc == 3 && command == "--stage") {
            SuiteInstaller::fromArchive(archive()).install(
                argv[2], {SystemIni::defaultFileName(), std::nullopt});
            return 0;
        }
    } catch (const std::exception& error) {
        std::cerr << "bw2setup: " << error.what() << '\n';
        return 1;
    }
    // The installed copy removes the installation it belongs to, asking first.
    if (argc == 2 && command == "--uninstall") {
        GuardedApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("BexaWiz 98 Pro Install"));
        return UninstallPrompt::run(nullptr, ProgramFolder::path(),
                                    SuiteInstaller::MenuFolders{XdgFolders::dataHome(),
                                                                XdgFolders::configHome()})
                   ? 0
                   : 1;
    }
    // Known commands with a wrong number of arguments end up here too, such as --stage without a
    // folder.
    if (argc != 1) {
        std::cerr << "usage: bw2setup [--stage FOLDER | --uninstall]\n";
        return 2;
    }
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("BexaWiz 98 Pro Install"));
    // Optional because it is filled inside the try block but used after it, and SuiteInstaller has
    // no default constructor.
    std::optional<SuiteInstaller> installer;
    try {
        installer = SuiteInstaller::fromArchive(archive());
    } catch (const std::exception& error) {
        MessageBoxPort::error(nullptr, QStringLiteral("Setup cannot install from %1: %2")
                                           .arg(QString::fromStdString(archive().string()),
                                                QString::fromLocal8Bit(error.what())));
        return 1;
    }
    // Declared before the wizard so that it is destroyed after it: a QWidget deletes its remaining
    // children, and the wizard, its child, lives on the stack.
    TForm1 form;
    SetupWizard wizard(std::move(*installer),
                       {SystemIni::defaultFileName(),
                        SuiteInstaller::MenuFolders{XdgFolders::dataHome(), XdgFolders::configHome()}},
                       &form);
    // Connected before the wizard is shown, so the form misses none of its signals.
    form.Follow(wizard);
    form.showMaximized();
    wizard.show();
    return app.exec();
}

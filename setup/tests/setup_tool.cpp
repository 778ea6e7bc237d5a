// Drives the install engine for the Python checks:
//   setup_tool install ARCHIVE FOLDER   (menu entries in $XDG_DATA_HOME and $XDG_CONFIG_HOME)
//   setup_tool uninstall FOLDER
// system.ini is the user's, in $XDG_CONFIG_HOME/HLV. Prints the failure and exits 1.
#include "platform/core/XdgFolders.h"
#include "records/SystemIni.h"
#include "setup/SuiteInstaller.h"
#include "setup/SuiteUninstaller.h"

#include <exception>
#include <iostream>
#include <string_view>

int main(int argc, char** argv)
{
    using namespace bexa;
    try {
        const std::string_view command = argc > 1 ? argv[1] : "";
        if (command == "install" && argc == 4) {
            SuiteInstaller::fromArchive(argv[2]).install(
                argv[3], {SystemIni::defaultFileName(),
                          SuiteInstaller::MenuFolders{XdgFolders::dataHome(),
                                                      XdgFolders::configHome()}});
            return 0;
        }
        if (command == "uninstall" && argc == 3) {
            for (const auto& file : SuiteUninstaller::uninstall(
                     argv[2], SuiteInstaller::MenuFolders{XdgFolders::dataHome(),
                                                          XdgFolders::configHome()})
                                           .kept)
                std::cout << "kept " << file.string() << '\n';
            return 0;
        }
        std::cerr << "usage: setup_tool install ARCHIVE FOLDER | uninstall FOLDER\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}

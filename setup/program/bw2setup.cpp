#include "platform/core/ProgramFolder.h"
#include "records/SystemIni.h"
#include "setup/SuiteInstaller.h"
#include "setup/SuiteUninstaller.h"

#include <exception>
#include <iostream>
#include <string_view>

int main(int argc, char** argv)
{
    using namespace bexa;
    const std::string_view command = argc > 1 ? argv[1] : "";
    try {
        // The developer's program folder, as an installation makes it but without menu
        // entries.
        if (argc == 3 && command == "--stage") {
            SuiteInstaller::fromArchive(ProgramFolder::resolve("bexawiz98.bwa"))
                .install(argv[2], {SystemIni::defaultFileName(), std::nullopt});
            return 0;
        }
        // The installed copy removes the installation it belongs to.
        if (argc == 2 && command == "--uninstall") {
            for (const auto& file : SuiteUninstaller::uninstall(ProgramFolder::path()))
                std::cout << "Kept (changed since it was installed): " << file.string() << '\n';
            return 0;
        }
    } catch (const std::exception& error) {
        std::cerr << "bw2setup: " << error.what() << '\n';
        return 1;
    }
    std::cerr << "usage: bw2setup --stage FOLDER | --uninstall\n";
    return 2;
}

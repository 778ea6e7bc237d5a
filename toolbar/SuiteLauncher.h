#pragma once

#include <QString>

#include <array>
#include <filesystem>
#include <string_view>

class QWidget;

namespace bexa {

// The programs the toolbar starts and the pages it opens, all from the program folder.
class SuiteLauncher {
public:
    enum class Program { Wizard, DataEditor, Viewer, Mailer, SponsorSites };
    // The four programs of the suite, in the order the splash looks for them.
    static constexpr std::array<Program, 4> suitePrograms{Program::Wizard, Program::DataEditor,
                                                          Program::Viewer, Program::Mailer};
    enum class Page { Readme, WebPage, DownloadPage };

    static std::string_view name(Program program);
    static std::string_view fileName(Program program);
    static std::filesystem::path programFile(Program program);
    static bool isInstalled(Program program);
    // "<name> not installed."
    static QString notInstalledText(Program program);

    // Starts the program, with no arguments, in the program folder; false when it is
    // missing or could not be started.
    static bool start(Program program);
    // Opens one of the suite's own local pages in the browser, or says that no browser
    // could and names the page's file.
    static void open(Page page, QWidget* parent);
    static std::filesystem::path pageFile(Page page);
    static std::filesystem::path docsFolder();
};

} // namespace bexa

/*
 * Maps each program and page to its file in the program folder, and starts or opens it from there.
 * start relies on isInstalled, which builds its path through programFile and fileName, so a
 * program's file name is set in one place. The class keeps no state.
 */
#include "toolbar/SuiteLauncher.h"

#include "platform/core/ProgramFolder.h"
#include "platform/gui/HelpOpener.h"
#include "platform/gui/Launcher.h"

#include <unistd.h>

namespace bexa {

std::string_view SuiteLauncher::name(Program program)
{
    switch (program) {
    case Program::Wizard: return "BexaWiz 98 Wizard";
    case Program::DataEditor: return "BexaData 98";
    case Program::Viewer: return "BexaViewer 98";
    case Program::Mailer: return "BexaMailer 98";
    case Program::SponsorSites: return "Recommended Small Business Sites";
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return {};
}

std::string_view SuiteLauncher::fileName(Program program)
{
    switch (program) {
    case Program::Wizard: return "bexawiz";
    case Program::DataEditor: return "bexadata";
    case Program::Viewer: return "bexaview";
    case Program::Mailer: return "bexamail";
    case Program::SponsorSites: return "sponsors";
    }
    return {};
}

std::filesystem::path SuiteLauncher::programFile(Program program)
{
    return ProgramFolder::resolve(fileName(program));
}

bool SuiteLauncher::isInstalled(Program program)
{
    const std::filesystem::path file = programFile(program);
    std::error_code error;
    // Both tests are needed: a folder can carry the execute permission too, and a plain file may
    // lack it. Passing the error code makes a failed lookup count as not installed instead of
    // throwing.
    return std::filesystem::is_regular_file(file, error) && ::access(file.c_str(), X_OK) == 0;
}

QString SuiteLauncher::notInstalledText(Program program)
{
    return QString::fromLatin1(name(program).data(), static_cast<qsizetype>(name(program).size()))
        + QStringLiteral(" not installed.");
}

bool SuiteLauncher::start(Program program)
{
    // A program that is not installed never reaches the launcher.
    return isInstalled(program) && Launcher::startProgram(programFile(program), ProgramFolder::path());
}

std::filesystem::path SuiteLauncher::docsFolder()
{
    return ProgramFolder::resolve("Docs");
}

std::filesystem::path SuiteLauncher::pageFile(Page page)
{
    switch (page) {
    case Page::Readme: return docsFolder() / "readme.html";
    case Page::WebPage: return docsFolder() / "bexawiz.html";
    case Page::DownloadPage: return docsFolder() / "download.html";
    }
    return {};
}

void SuiteLauncher::open(Page page, QWidget* parent)
{
    HelpOpener::showPage(pageFile(page), parent);
}

} // namespace bexa

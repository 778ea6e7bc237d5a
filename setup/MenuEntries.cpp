/*
 * Builds the text of the suite's menu files from two fixed tables, one of sub-menus and one of
 * shortcuts; it writes nothing to disk itself. files() walks the sub-menus and, within each, the
 * shortcuts that belong to it, so the desktop entries, the .directory files and the merged menu
 * file agree on their names through joinedId(). It looks at the installed folder while it runs, so
 * the suite's files have to be in place first. isMenuFile() recognises the results later by folder
 * and name alone.
 */
#include "setup/MenuEntries.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace bexa {

namespace {

// Starts the name of every menu file but the shared hlv-software.directory. isMenuFile() knows the
// files by it, and InstalledSuite::find() spells out the toolbar entry's full name, so a change
// here has to be made there too.
constexpr std::string_view kPrefix = "hlv-bexawiz98";

struct Submenu {
    std::string_view id;
    std::string_view name;
};

// The menu folders; "" is the product's own folder below "HLV Software".
constexpr std::array<Submenu, 5> kSubmenus{{
    {"", "BexaWiz 98"},
    {"help", "Help"},
    {"docs", "Docs"},
    {"web", "Web"},
    {"tools", "Tools"},
}};

struct Shortcut {
    std::string_view submenu;
    std::string_view id;
    std::string_view name;
    // A file in the destination folder; a program when arguments is not null.
    std::string_view target;
    // Null makes the entry open target with xdg-open, "" starts target as a program with no
    // arguments, and other text is put after the program as it stands, without quoting or
    // escaping.
    const char* arguments;
};

// An id needs to be unique only within its sub-menu, because the file name carries both:
// "tutorial" gives hlv-bexawiz98-help-tutorial.desktop and hlv-bexawiz98-web-tutorial.desktop.
// Each submenu must match an id in kSubmenus, or files() never reaches the shortcut.
constexpr std::array<Shortcut, 18> kShortcuts{{
    {"", "uninstall", "Uninstall BexaWiz 98", "bw2setup", "--uninstall"},
    {"", "toolbar", "ToolBar", "bwiztbar", ""},
    {"help", "product-file", "How to Create a Product File", "Help/4.html", nullptr},
    {"help", "overview", "BexaWiz 98 Overview", "Help/index.html", nullptr},
    {"help", "tutorial", "BexaWiz 98 Tutorial", "Help/10.html", nullptr},
    {"help", "customer-file", "How to Create a Customer File", "Help/4.html", nullptr},
    {"help", "bexamail-help", "BexaMailer Help", "Help/80.html", nullptr},
    {"help", "bexawiz-help", "BexaWiz Help", "Help/index.html", nullptr},
    {"docs", "about", "About BexaWiz 98", "Docs/About.txt", nullptr},
    {"docs", "license", "BexaWiz 2.0", "Docs/License.txt", nullptr},
    {"docs", "readme", "BexaWiz Readme", "Docs/readme.html", nullptr},
    {"web", "web-site", "BexaWiz 98 Web Site", "Docs/bexawiz.html", nullptr},
    {"web", "tutorial", "BexaWiz 98 Tutorial", "Help/10.html", nullptr},
    {"web", "overview", "BexaWiz 98 Overview", "Help/index.html", nullptr},
    {"tools", "bexamail", "BexaMailer for BexaWiz 98", "bexamail", ""},
    {"tools", "bexaview", "BexaViewer for BexaWiz 98", "bexaview", ""},
    {"tools", "bexadata", "BexaData Database Utility", "bexadata", ""},
    {"tools", "bexawiz", "BexaWiz 98 Wizard", "bexawiz", ""},
}};

// Empty parts add no dash: ("", "toolbar") gives hlv-bexawiz98-toolbar, ("help", "") gives
// hlv-bexawiz98-help, and two empty parts give the bare prefix.
std::string joinedId(std::string_view submenu, std::string_view id)
{
    std::string name(kPrefix);
    for (const std::string_view part : {submenu, id}) {
        if (!part.empty()) {
            name += '-';
            name += part;
        }
    }
    return name;
}

// A value of a desktop entry: backslash, line breaks and tabs escaped.
std::string escapedValue(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// A program path as one quoted argument of Exec: inside the quotes ", `, $ and \ are
// escaped, then the value's own escaping doubles every backslash; % is doubled.
std::string execArgument(const std::string& path)
{
    std::string quoted = "\"";
    for (const char c : path) {
        // For example /opt/a$b 5% becomes "/opt/a\$b 5%%" here, and escapedValue() then makes it
        // "/opt/a\\$b 5%%". A backslash in the path ends up as four. The percent sign is doubled
        // because Exec reads a single one as the start of a field code.
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    return escapedValue(quoted);
}

// The suite's icon, when it was installed.
std::string iconLine(const std::filesystem::path& installed)
{
    // The check is made anew for each entry, and without the picture the Icon line is left out, so
    // no entry names a missing file.
    const std::filesystem::path icon = installed / "bexawiz98.png";
    return std::filesystem::exists(icon) ? "Icon=" + escapedValue(icon.string()) + "\n" : std::string();
}

std::string desktopEntry(const Shortcut& shortcut, const std::filesystem::path& installed)
{
    const std::filesystem::path target = installed / shortcut.target;
    std::string text = "[Desktop Entry]\nVersion=1.0\n" + iconLine(installed);
    if (shortcut.arguments) {
        text += "Type=Application\n";
        text += "Name=" + escapedValue(shortcut.name) + "\n";
        text += "Exec=" + execArgument(target.string());
        if (*shortcut.arguments)
            text += std::string(" ") + shortcut.arguments;
        // In the toolbar's entry this line is also what a later setup reads, through
        // InstalledSuite::find(), to learn where the suite lies.
        text += "\nPath=" + escapedValue(installed.string()) + "\n";
        text += "Terminal=false\n";
    } else {
        // An application that opens the file: menus built on GLib show no Link entries.
        text += "Type=Application\n";
        text += "Name=" + escapedValue(shortcut.name) + "\n";
        text += "Exec=xdg-open " + execArgument(target.string()) + "\n";
        text += "Terminal=false\n";
    }
    return text;
}

// Leaves its <Menu> element open, so that the caller can nest further menus in it and must close
// it. level counts two-space indents: 2 puts the element four spaces in. Without entries the
// Include element is left out.
void appendMenu(std::string& menu, std::size_t level, const Submenu& submenu,
                const std::vector<std::string>& entries)
{
    const std::string indent(level * 2, ' ');
    menu += indent + "<Menu>\n";
    menu += indent + "  <Name>" + joinedId(submenu.id, {}) + "</Name>\n";
    menu += indent + "  <Directory>" + joinedId(submenu.id, {}) + ".directory</Directory>\n";
    if (!entries.empty()) {
        menu += indent + "  <Include>\n";
        for (const std::string& entry : entries)
            menu += indent + "    <Filename>" + entry + "</Filename>\n";
        menu += indent + "  </Include>\n";
    }
}

} // namespace

MenuEntries::MenuEntries(std::filesystem::path installed)
    : m_installed(std::move(installed))
{
}

bool MenuEntries::isMenuFile(const std::filesystem::path& file,
                             const std::filesystem::path& dataHome,
                             const std::filesystem::path& configHome)
{
    const std::vector<std::filesystem::path> menuFolders = folders(dataHome, configHome);
    const std::string name = file.filename().string();
    // The comparison of folders is by text, so a path holding "." or ".." is refused even where it
    // leads to a menu folder. Nothing is looked up on disk, and a file that no longer exists can
    // still pass.
    return std::find(menuFolders.begin(), menuFolders.end(), file.parent_path()) != menuFolders.end() &&
           (name.starts_with(kPrefix) || name == "hlv-software.directory") &&
           file.lexically_normal() == file;
}

std::vector<std::filesystem::path> MenuEntries::folders(const std::filesystem::path& dataHome,
                                                        const std::filesystem::path& configHome)
{
    return {dataHome / "applications", dataHome / "desktop-directories",
            configHome / "menus" / "applications-merged"};
}

std::vector<MenuEntries::File> MenuEntries::files(const std::filesystem::path& dataHome,
                                                  const std::filesystem::path& configHome) const
{
    std::vector<File> files;
    const std::filesystem::path applications = dataHome / "applications";
    const std::filesystem::path directories = dataHome / "desktop-directories";

    files.push_back({directories / "hlv-software.directory",
                     "[Desktop Entry]\nVersion=1.0\nType=Directory\nName=HLV Software\n" +
                         iconLine(m_installed)});
    std::string menu = "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
                       "<Menu>\n  <Name>Applications</Name>\n"
                       "  <Menu>\n    <Name>hlv-software</Name>\n"
                       "    <Directory>hlv-software.directory</Directory>\n";
    for (const Submenu& submenu : kSubmenus) {
        std::vector<std::string> entries;
        for (const Shortcut& shortcut : kShortcuts) {
            // A shortcut without its target gets neither a desktop entry nor a line in the menu.
            // Its sub-menu's .directory file and <Menu> element are still made, even when no
            // shortcut is left in it.
            if (shortcut.submenu != submenu.id ||
                !std::filesystem::exists(m_installed / shortcut.target))
                continue;
            const std::string id = joinedId(shortcut.submenu, shortcut.id) + ".desktop";
            files.push_back({applications / id, desktopEntry(shortcut, m_installed)});
            entries.push_back(id);
        }
        files.push_back({directories / (joinedId(submenu.id, {}) + ".directory"),
                         "[Desktop Entry]\nVersion=1.0\nType=Directory\nName=" +
                             std::string(submenu.name) + "\n" + iconLine(m_installed)});
        appendMenu(menu, submenu.id.empty() ? 2 : 3, submenu, entries);
        // The product's own menu stays open here so that the other sub-menus nest inside it, which
        // needs the entry with the empty id to come first in kSubmenus. The closing text after the
        // loop ends it, then hlv-software, then Applications.
        if (!submenu.id.empty())
            menu += "      </Menu>\n";
    }
    menu += "    </Menu>\n  </Menu>\n</Menu>\n";
    files.push_back({configHome / "menus" / "applications-merged" / (std::string(kPrefix) + ".menu"),
                     menu});
    return files;
}

} // namespace bexa

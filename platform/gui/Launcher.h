#pragma once

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>

namespace bexa {

// Starts the suite's programs and opens documents and web addresses in the desktop's
// default application. Never through a shell: the target is always one argument.
namespace Launcher {

// Starts a program with no arguments in the given working folder, detached.
bool startProgram(const std::filesystem::path& program, const std::filesystem::path& workingFolder);
// Opens a document path or an address such as "http://..." or "mailto:...".
bool open(const QString& target);
// Opens it in the background and runs failed (while context lives) when the opener cannot
// start or ends in an error, as xdg-open does where no program handles the address.
void open(const QString& target, QObject* context, std::function<void()> failed);
// Tests point the opener (normally xdg-open) at a recording program; empty restores it.
void setOpenerForTesting(const QString& program);

} // namespace Launcher
} // namespace bexa

#include "platform/gui/Launcher.h"

#include <QProcess>

namespace bexa::Launcher {

namespace {

QString& openerOverride()
{
    static QString program;
    return program;
}

QString fromPath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

} // namespace

bool startProgram(const std::filesystem::path& program, const std::filesystem::path& workingFolder)
{
    return QProcess::startDetached(fromPath(program), {}, fromPath(workingFolder));
}

bool open(const QString& target)
{
    if (target.isEmpty())
        return false;
    const QString& opener = openerOverride();
    return QProcess::startDetached(opener.isEmpty() ? QStringLiteral("xdg-open") : opener, {target});
}

void setOpenerForTesting(const QString& program)
{
    openerOverride() = program;
}

} // namespace bexa::Launcher

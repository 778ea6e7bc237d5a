/*
 * Starts programs and hands targets to the opener as separate processes. The detached calls report
 * only whether the process started, while the overload with a callback keeps a QProcess to learn
 * how the opener ended.
 */
#include "platform/gui/Launcher.h"

#include <QCoreApplication>
#include <QProcess>

namespace bexa::Launcher {

namespace {

// A function's static, so the string exists before its first use; empty means xdg-open.
QString& openerOverride()
{
    static QString program;
    return program;
}

QString fromPath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

QString opener()
{
    const QString& program = openerOverride();
    return program.isEmpty() ? QStringLiteral("xdg-open") : program;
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
    return QProcess::startDetached(opener(), {target});
}

void open(const QString& target, QObject* context, std::function<void()> failed)
{
    if (target.isEmpty()) {
        failed();
        return;
    }
    // Owned by the application, not the context: the opener (and a browser it waits for)
    // may outlive the window that asked.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    // A crash arrives here as CrashExit, so the error handler below leaves it out and failed runs
    // once.
    QObject::connect(process, &QProcess::finished, context,
                     [failed](int exitCode, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || exitCode != 0)
                             failed();
                     });
    // A process that never started emits no finished signal, so this case needs its own handler.
    QObject::connect(process, &QProcess::errorOccurred, context, [failed](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            failed();
    });
    // Connected to the process itself, so it is deleted even when context is gone by then.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            process->deleteLater();
    });
    process->start(opener(), {target});
}

void setOpenerForTesting(const QString& program)
{
    openerOverride() = program;
}

} // namespace bexa::Launcher

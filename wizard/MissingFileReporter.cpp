/*
 * Runs a read and turns an IoError into a false result, with at most one message box per path;
 * other exceptions pass through.
 */
#include "wizard/MissingFileReporter.h"

#include "platform/core/IoError.h"
#include "platform/gui/MessageBoxPort.h"

namespace bexa {

MissingFileReporter::MissingFileReporter(QWidget* parent)
    : m_parent(parent)
{
}

bool MissingFileReporter::attempt(const std::filesystem::path& file,
                                  const std::function<void()>& read)
{
    try {
        read();
        return true;
    } catch (const IoError& error) {
        // insert() reports true just for a path not yet in the set, so later failures stay silent.
        if (m_reported.insert(file).second)
            MessageBoxPort::error(m_parent, QString::fromStdString(error.what())
                                                + QStringLiteral("\nThe wizard goes on without it."));
        return false;
    }
}

} // namespace bexa

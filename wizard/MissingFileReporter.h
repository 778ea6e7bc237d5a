#pragma once

#include <QString>

#include <filesystem>
#include <functional>
#include <set>

class QWidget;

namespace bexa {

// Reads a text file the wizard shows or offers (step texts, lists) and says once per
// run when it cannot be read; the caller then goes on with empty content.
class MissingFileReporter {
public:
    explicit MissingFileReporter(QWidget* parent);

    // Runs read; an IoError is reported once for its file and gives false.
    bool attempt(const std::filesystem::path& file, const std::function<void()>& read);

private:
    QWidget* m_parent;
    std::set<std::filesystem::path> m_reported;
};

} // namespace bexa

#pragma once

#include "report/PdfOutput.h"

#include <QSaveFile>

#include <filesystem>

namespace bexa {

// A print file: the PDF replaces the named file only when the job completes with at
// least one page, so a failed or aborted job leaves an existing file as it was.
class PdfFileOutput : public PdfOutput {
public:
    explicit PdfFileOutput(std::filesystem::path path);
    ~PdfFileOutput() override;

protected:
    int resolution() override;
    QIODevice& openTarget() override;
    void commit() override;
    void discard() override;

private:
    std::filesystem::path m_path;
    QSaveFile m_file;
};

} // namespace bexa

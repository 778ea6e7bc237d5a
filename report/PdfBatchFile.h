#pragma once

#include "report/PdfFileOutput.h"
#include "report/ReportOutputFactory.h"

#include <QString>

#include <filesystem>
#include <memory>

namespace bexa {

class DeferredCanvas;

// One PDF print file that several reports fill one after the other: a batch of invoices
// in one file. The pages are kept until finish() writes them all: a report that is aborted
// or fails adds nothing, no print job stays open between reports (they may turn the
// page), and an unfinished batch leaves an existing file as it was.
class PdfBatchFile {
public:
    explicit PdfBatchFile(std::filesystem::path file);
    ~PdfBatchFile();
    PdfBatchFile(const PdfBatchFile&) = delete;
    PdfBatchFile& operator=(const PdfBatchFile&) = delete;

    // The outputs of a report (TReportWorks::SetOutputFactory) whose print file is this one.
    std::unique_ptr<ReportOutputFactory> outputs();
    // Writes the file when it holds a page. Throws EPrinter when it cannot be written.
    void finish();
    int pageCount() const;
    const std::filesystem::path& file() const { return m_path; }

    // Adds a completed report's pages, taking them from it.
    void add(DeferredCanvas& pages);
    DeviceMetrics measure() { return m_file.measure(); }
    const TextMetrics& metrics() { return m_file.canvas().metrics(); }

private:
    std::filesystem::path m_path;
    PdfFileOutput m_file;
    std::unique_ptr<DeferredCanvas> m_pages;
};

} // namespace bexa

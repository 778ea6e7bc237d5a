/*
 * Gathers the pages of several reports and paints them into one PDF at the end. A report gets its
 * outputs from the factory that outputs() makes, which answers dFile with a BatchPart and leaves
 * other destinations to QtOutputFactory. The part records pages on its own canvas and passes them
 * to the batch in endJob; finish() then replays them all as a single job. Parts and factories
 * refer back to the batch, so it must outlive them.
 */
#include "report/PdfBatchFile.h"

#include "report/DeferredCanvas.h"
#include "report/ReportError.h"

namespace bexa {

namespace {

// A report's output into the batch: its pages are kept until it completes.
class BatchPart : public ReportOutput {
public:
    explicit BatchPart(PdfBatchFile& batch)
        : m_batch(batch), m_pages(batch.metrics())
    {
    }

    DeviceMetrics measure() override { return m_batch.measure(); }
    Canvas& canvas() override { return m_pages; }
    void beginJob(const QString&) override { m_pages.clear(); }
    void beginSheet() override { m_pages.startPage(); }
    void endJob() override
    {
        if (m_pages.pageCount() > 0)
            m_batch.add(m_pages);
        m_pages.clear();
    }
    void abortJob() override { m_pages.clear(); }

private:
    PdfBatchFile& m_batch;
    DeferredCanvas m_pages;
};

class BatchOutputs : public ReportOutputFactory {
public:
    explicit BatchOutputs(PdfBatchFile& batch) : m_batch(batch) {}

    std::unique_ptr<ReportOutput> create(TDestination destination, const std::filesystem::path& file) override
    {
        if (destination == dFile)
            return std::make_unique<BatchPart>(m_batch);
        return QtOutputFactory().create(destination, file);
    }

private:
    PdfBatchFile& m_batch;
};

} // namespace

// m_pages is built with m_file's metrics, so it has to be declared, and thus initialised, after
// m_file.
PdfBatchFile::PdfBatchFile(std::filesystem::path file)
    : m_path(file), m_file(std::move(file)), m_pages(std::make_unique<DeferredCanvas>(m_file.canvas().metrics()))
{
}

PdfBatchFile::~PdfBatchFile() = default;

std::unique_ptr<ReportOutputFactory> PdfBatchFile::outputs()
{
    return std::make_unique<BatchOutputs>(*this);
}

int PdfBatchFile::pageCount() const
{
    return m_pages->pageCount();
}

void PdfBatchFile::add(DeferredCanvas& pages)
{
    m_pages->append(pages);
}

void PdfBatchFile::finish()
{
    if (m_pages->pageCount() == 0)
        return;
    try {
        // measure() comes first because it sets the resolution that beginJob gives the PDF writer.
        m_file.measure();
        m_file.beginJob(QString::fromStdString(m_path.stem().string()));
        m_pages->drawOn(m_file.canvas(), [this] { m_file.beginSheet(); });
        m_file.endJob();
    } catch (const EPrinter&) {
        m_file.abortJob();
        throw;
    }
}

} // namespace bexa

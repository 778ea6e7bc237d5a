/*
 * Lets tests run a real TReportWorks while its drawing is recorded instead of shown or printed.
 * The report takes over a RecordingFactory, which holds one recorder for the preview and one for
 * the other destinations; an output it creates just forwards to one of them. The fixture keeps a
 * plain pointer to the factory, through which tests can read the recorded calls even after the job
 * has ended.
 */
#pragma once

#include "report/RecordingOutput.h"
#include "report/TReportWorks.h"

#include <gtest/gtest.h>

#include <memory>

namespace bexa::test {

// Forwards to a recording output the test keeps, so the record outlives the job.
class KeptOutput : public ReportOutput {
public:
    // Holds only a reference, so the factory with the recorder has to outlive the output.
    explicit KeptOutput(RecordingOutput& target) : m_target(target) {}
    DeviceMetrics measure() override { return m_target.measure(); }
    Canvas& canvas() override { return m_target.canvas(); }
    void resizePage(QSize size) override { m_target.resizePage(size); }
    void scaleDrawing(qreal x, qreal y) override { m_target.scaleDrawing(x, y); }
    void beginJob(const QString& title) override { m_target.beginJob(title); }
    void beginSheet() override { m_target.beginSheet(); }
    void endJob() override { m_target.endJob(); }
    void abortJob() override { m_target.abortJob(); }

private:
    RecordingOutput& m_target;
};

// Recording outputs with a letter printer at 600 dpi unless a test says otherwise.
class RecordingFactory : public ReportOutputFactory {
public:
    explicit RecordingFactory(DeviceMetrics printer) : preview(printer), job(printer) {}
    std::unique_ptr<ReportOutput> create(TDestination destination, const std::filesystem::path&) override
    {
        return std::make_unique<KeptOutput>(destination == dPreview ? preview : job);
    }
    RecordingOutput preview;
    RecordingOutput job;
};

inline DeviceMetrics letterAt(int dpi, QPoint offset = {})
{
    // Multiplying first keeps the half inch: 17 / 2 alone would give 8. At 96 dpi the page is 816
    // x 1056, at 600 dpi 5100 x 6600.
    return DeviceMetrics{dpi, dpi, QSize(dpi * 17 / 2, dpi * 11), offset};
}

// A report on recording outputs; its messages are collected instead of shown.
class RecordingReport : public ::testing::Test {
protected:
    explicit RecordingReport(DeviceMetrics printer = letterAt(600))
    {
        auto made = std::make_unique<RecordingFactory>(printer);
        // Taken before the move, which leaves made empty.
        factory = made.get();
        report.SetOutputFactory(std::move(made));
        report.SetMessageHandler([this](const QString& text) { messages << text; });
        report.SetFontNameSize(QStringLiteral("Arial"), 10);
    }

    // Brings new recorders, so canvas references taken earlier must not be used afterwards. Call
    // it between jobs, since a running output refers to the old recorders.
    void usePrinter(DeviceMetrics printer)
    {
        auto made = std::make_unique<RecordingFactory>(printer);
        factory = made.get();
        report.SetOutputFactory(std::move(made));
    }

    RecordingCanvas& previewCanvas() { return factory->preview.canvas(); }
    RecordingCanvas& jobCanvas() { return factory->job.canvas(); }

    TReportWorks report;
    RecordingFactory* factory = nullptr;
    QStringList messages;
};

} // namespace bexa::test

#pragma once

#include "dataeditor/ProgressSink.h"

#include <string>

namespace bexa {

// The progress of an export: shown only for more than QuietRecords records, and hidden
// again when the export ends, however it ends.
class ExportProgress {
public:
    static constexpr int QuietRecords = 100;

    ExportProgress(ProgressSink& sink, const std::string& caption, int records)
        : m_sink(sink)
        , m_shown(records > QuietRecords)
    {
        if (m_shown)
            m_sink.start(caption, records);
    }
    ~ExportProgress()
    {
        if (m_shown)
            m_sink.finish();
    }
    ExportProgress(const ExportProgress&) = delete;
    ExportProgress& operator=(const ExportProgress&) = delete;

    void step()
    {
        if (m_shown)
            m_sink.step();
    }

private:
    ProgressSink& m_sink;
    bool m_shown;
};

} // namespace bexa

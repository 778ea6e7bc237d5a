#pragma once

namespace bexa {

class ReportProgressSink;

// What the progress window needs of the report it watches: whether it still runs, and a way
// to stop it.
class AbortableReport {
public:
    virtual ~AbortableReport() = default;
    virtual bool isRunning() const = 0;
    // Cancels the print job, if one is under way, and stops all further drawing.
    virtual void abortReport() = 0;
    // The progress window the report tells of each page; nullptr for none.
    virtual void SetProgressSink(ReportProgressSink* sink) = 0;
};

} // namespace bexa

#pragma once

namespace bexa {

// What a report tells the progress window while it runs, and asks it: each page that
// starts (the window may handle pending events there) and whether Abort was pressed.
class ReportProgressSink {
public:
    virtual ~ReportProgressSink() = default;
    virtual void pageStarted(int page) = 0;
    virtual bool aborted() const = 0;
};

} // namespace bexa

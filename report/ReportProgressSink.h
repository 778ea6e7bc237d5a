#pragma once

namespace bexa {

// What a report tells the progress window while it runs, and asks it: each page that
// starts (the window may handle pending events there) and whether Abort was pressed.
// The report and its sink may be destroyed in either order.
class ReportProgressSink {
public:
    virtual ~ReportProgressSink() = default;
    // A report begins; what was pressed for an earlier one is forgotten.
    virtual void reportStarted() = 0;
    virtual void pageStarted(int page) = 0;
    virtual bool aborted() const = 0;
    // The report is being destroyed: forget it.
    virtual void reportGone() = 0;
};

} // namespace bexa

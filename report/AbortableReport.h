#pragma once

namespace bexa {

// What the progress window needs of the report it watches: whether it still runs, and a way
// to stop it.
class AbortableReport {
public:
    virtual ~AbortableReport() = default;
    virtual bool isRunning() const = 0;
    // Cancels the print job, if one is under way, and stops all further drawing.
    virtual void abortReport() = 0;
};

} // namespace bexa

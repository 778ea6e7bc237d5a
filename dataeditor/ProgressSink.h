#pragma once

#include <string>

namespace bexa {

// Where long work over a data file reports how far it is: a caption and a maximum, then
// one step per record or line. The work does not stop for it.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void start(const std::string& caption, int maximum) = 0;
    virtual void step() = 0;
    virtual void finish() = 0;
};

// For callers that show no progress.
class SilentProgress final : public ProgressSink {
public:
    void start(const std::string&, int) override {}
    void step() override {}
    void finish() override {}
};

} // namespace bexa

#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace bexa {

// A percentage that reports itself at every multiple of a step. A value is reported once
// when it is reached, not again for every block or line that leaves it unchanged, so a
// listener that queues each report across threads is not flooded.
class ProgressReporter {
public:
    using Callback = std::function<void(int percent)>;

    explicit ProgressReporter(int step = 10) : m_step(step) {}

    void setCallback(Callback callback) { m_callback = std::move(callback); }
    int value() const { return m_value.load(); }

    // Sets the value; reports it when it is a new multiple of the step.
    void set(int percent);
    // Sets the value and reports it whatever it is.
    void force(int percent);

    // part * 100 / whole to the nearest integer, halves to even; 100 when whole is 0.
    static int roundedPercent(std::uint64_t part, std::uint64_t whole);

private:
    Callback m_callback;
    int m_step;
    std::atomic<int> m_value{0};
    std::atomic<int> m_lastReported{-1};
};

} // namespace bexa

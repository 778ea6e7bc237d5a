#pragma once

#include <functional>
#include <vector>

namespace bexa {

class TReportWorks;

// Lines laid out down the page from the bottom margin, each a set distance below the
// line before: page footers, the totals and the pay coupon. A block that would reach
// below LowestLine starts higher by just that much, so a small bottom margin never puts
// its last lines off the paper.
class BottomBlock {
public:
    // The lowest line the layouts reach at their default margins, in inches above the
    // paper's edge.
    static constexpr float LowestLine = 0.2f;

    // A line `drop` inches below the line before; the first one below the block's start.
    // print runs with the cursor at the left margin of that line.
    void add(float drop, std::function<void()> print);
    // From the block's start to its last line, in inches.
    float depth() const;
    // The bottom margin the block starts at: bottomMargin, or higher when its last line
    // would otherwise stand below LowestLine.
    float start(float bottomMargin) const;
    // Prints the lines from start down; the bottom margin is left at the last line.
    void print(TReportWorks& report, float start) const;

private:
    struct Line {
        float drop;
        std::function<void()> print;
    };
    std::vector<Line> m_lines;
};

} // namespace bexa

#include "invoice/BottomBlock.h"

#include "report/TReportWorks.h"

namespace bexa {

namespace {

// Margins are set in hundredths of an inch; sums of drops are not exact in float.
constexpr float Tolerance = 0.005f;

} // namespace

void BottomBlock::add(float drop, std::function<void()> print)
{
    m_lines.push_back(Line{drop, std::move(print)});
}

float BottomBlock::depth() const
{
    float depth = 0;
    for (const Line& line : m_lines)
        depth += line.drop;
    return depth;
}

float BottomBlock::start(float bottomMargin) const
{
    const float needed = LowestLine + depth();
    return needed > bottomMargin + Tolerance ? needed : bottomMargin;
}

void BottomBlock::print(TReportWorks& report, float start) const
{
    report.SetBottomMargin(start);
    for (const Line& line : m_lines) {
        report.SetBottomMargin(report.BottomMargin() - line.drop);
        report.GotoBottom();
        line.print();
    }
}

} // namespace bexa

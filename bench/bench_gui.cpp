/*
 * Measures text conversion between byte strings and QString in both directions, and the building
 * of tool-bar glyph images. The two text benchmarks share one set of lines, and the reverse
 * direction converts them to QString before its timing starts. Results go through DoNotOptimize so
 * that the compiler cannot drop the work.
 */
#include "platform/gui/AnsiText.h"
#include "widgets/GlyphImages.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// A full invoice's worth of item lines (1500), as a list or grid fills them.
std::vector<std::string> itemLines()
{
    std::vector<std::string> lines;
    // Each line holds three bytes above 0x7F, so the conversion cannot get by with plain ASCII.
    for (int line = 0; line < 1500; ++line)
        lines.push_back("WIDGET-0042    Caf\xE9 table, oak \x96 2 \x80 49.95 each  ");
    return lines;
}

void AnsiToQString(benchmark::State& state)
{
    const std::vector<std::string> lines = itemLines();
    for (auto _ : state) {
        for (const std::string& line : lines)
            benchmark::DoNotOptimize(bexa::AnsiText::toQString(line));
    }
    // Counts lines, not passes, so the reported rate is per line: 10 iterations make 15,000 items.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(AnsiToQString);

void QStringToAnsi(benchmark::State& state)
{
    std::vector<QString> texts;
    for (const std::string& line : itemLines())
        texts.push_back(bexa::AnsiText::toQString(line));
    for (auto _ : state) {
        for (const QString& text : texts)
            benchmark::DoNotOptimize(bexa::AnsiText::fromQString(text));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(QStringToAnsi);

// The images of a four-cell 28 x 28 tool-bar glyph, rebuilt whenever the glyph changes.
void BuildGlyphImages(benchmark::State& state)
{
    QImage glyph(4 * 28, 28, QImage::Format_ARGB32);
    glyph.fill(qRgb(0, 128, 128));
    // Draws a gradient inside each 28-pixel cell and leaves a plain border. The channels stay
    // within 255: the largest x is 107, giving 214, and the largest y is 23, giving 207.
    for (int y = 4; y < 24; ++y)
        for (int x = 0; x < glyph.width(); ++x)
            if (x % 28 > 4 && x % 28 < 24)
                glyph.setPixel(x, y, qRgb(x * 2, y * 9, 200));
    const bexa::GlyphImages::Colours colours{QColor(192, 192, 192), Qt::white, QColor(128, 128, 128)};
    for (auto _ : state) {
        // A new object in each round, so nothing built earlier can be reused.
        bexa::GlyphImages images;
        images.BuildImages(glyph, 4, colours);
        benchmark::DoNotOptimize(images.count());
    }
}
BENCHMARK(BuildGlyphImages);

} // namespace

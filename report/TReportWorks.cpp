/*
 * Lays out a report by moving a cursor, in pixels of the printed page, while text, tables, rules
 * and pictures go to ReportCanvas. BeginReport() picks the output, measures the page and sets the
 * margins; NewPage() turns the pages and EndReport() ends or aborts the output. The caller's code
 * runs through all pages, and PageVisible() decides which of them are drawn. Clearing Running
 * stops further drawing and page changes. Exceptions from calls wrapped in guarded() end in
 * ShowError(), so the report goes on after them.
 */
#include "report/TReportWorks.h"

#include "platform/core/ProgramFolder.h"
#include "platform/gui/MessageBoxPort.h"
#include "report/ReportArithmetic.h"
#include "report/ReportError.h"
#include "report/ReportPrinter.h"
#include "report/WordWrapper.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

namespace bexa {

namespace {

// Thickness in inches, turned into pixels by HorzLine(): at 600 dots per inch lwFine gives 6 and
// lwThick 40. The 0 of lwDefault is not used there, as that value keeps the current pen.
long double ruleInches(TLineWidth width)
{
    switch (width) {
    case lwDefault: return 0.0L;
    case lwFine: return 0.01L;
    case lwNormal: return 0.02L;
    case lwDouble: return 0.04L;
    case lwThick: return 1.0L / 15.0L;
    case lwHeavy: return 0.1L;
    }
    return 0.0L;
}

// Round(m x p) for a margin of m units, never inside the unprintable strip o.
int marginPixels(float margin, float pixelsPerUnit, int offset)
{
    // A margin of 0.1 at 300 pixels per unit gives 30 pixels, but 50 when the strip is 50 wide.
    // The callers subtract the strip again because their coordinates start at the first printable
    // pixel.
    long double pixels = static_cast<long double>(margin) * pixelsPerUnit;
    if (offset > pixels)
        pixels = offset;
    return roundHalfEven(pixels);
}

// Unlike std::clamp() this is defined when low exceeds high, and gives high then. Margins wider
// than the page can bring that about.
int clampTo(int value, int low, int high)
{
    return std::min(std::max(value, low), high);
}

const QString PrintFileDefault = QStringLiteral("rptworks.prn");

// The words of a cell between runs of ASCII white space (tab, line feed, vertical tab,
// form feed, carriage return, space).
std::vector<QStringView> blankSeparatedWords(QStringView s)
{
    // A non-breaking space is not a blank here, so words joined by one stay together.
    const auto blank = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    // The views point into the caller's text and are valid only as long as that text.
    std::vector<QStringView> words;
    qsizetype i = 0;
    while (i < s.size()) {
        while (i < s.size() && blank(s[i]))
            ++i;
        const qsizetype start = i;
        while (i < s.size() && !blank(s[i]))
            ++i;
        if (i > start)
            words.push_back(s.sliced(start, i - start));
    }
    return words;
}

} // namespace

// Runs one call and reports a std::exception as a message, so that the caller carries on with its
// next step. Other exception types pass through.
template <class Call>
void TReportWorks::guarded(Call&& call)
{
    try {
        call();
    } catch (const std::exception& error) {
        ShowError(error);
    }
}

TReportWorks::TReportWorks(QWidget* parent) : QWidget(parent)
{
    resize(100, 105);
    // Creates the preview and sets ReportCanvas, so there is a canvas to measure with before the
    // first report begins.
    SetOutputFactory(std::make_unique<QtOutputFactory>());
}

TReportWorks::~TReportWorks()
{
    // A job still open here never reached EndReport(), so it is aborted and not ended.
    if (m_job)
        m_job->abortJob();
    if (m_progress)
        m_progress->reportGone();
}

void TReportWorks::SetOutputFactory(std::unique_ptr<ReportOutputFactory> factory)
{
    // The open job came from the old factory, so it is aborted and freed before that factory is
    // replaced.
    if (m_job) {
        m_job->abortJob();
        m_job.reset();
    }
    m_factory = std::move(factory);
    m_preview = m_factory->create(dPreview, {});
    // 9 by 11 inches are 864 by 1056 pixels; MeasurePage() later sets the size of the real page.
    m_preview->resizePage(QSize(9 * ScreenPixelsPerInch, 11 * ScreenPixelsPerInch));
    // The old preview has just been replaced, so a pointer to its canvas must not be kept.
    ReportCanvas = &m_preview->canvas();
    Running = false;
    m_inReport = false;
}

void TReportWorks::SetMessageHandler(std::function<void(const QString&)> handler)
{
    m_messageHandler = std::move(handler);
}

// A job exists only for a printer or file report between BeginReport() and EndReport(); otherwise
// the preview takes the output.
ReportOutput& TReportWorks::output() const
{
    return m_job ? *m_job : *m_preview;
}

// ---- units, margins, page ----

int TReportWorks::ZoomScale(int v) const
{
    return MulDiv(v, m_zoomPercent, 100);
}

// The percentage is held to 0 to 100. A text height of 40 with 10 percent added gives a line step
// of 44.
int TReportWorks::AddPercent(int v, int p)
{
    p = std::clamp(p, 0, 100);
    return p == 0 ? v : v + MulDiv(v, p, 100);
}

void TReportWorks::SetZoomPercent(int value)
{
    m_zoomPercent = std::max(1, value);
}

int TReportWorks::resolutionX() const
{
    return m_printMetrics.dpiX;
}

int TReportWorks::resolutionY() const
{
    return m_printMetrics.dpiY;
}

// Turns dots per inch into pixels per unit: 600 dots give about 23.62 for uMM and 8.33 for uPoint.
// Margins already converted keep their pixels until their setters run again.
void TReportWorks::SetUnits(TUnits value)
{
    m_units = value;
    m_ppuX = static_cast<float>(resolutionX() / unitsPerInch(value));
    m_ppuY = static_cast<float>(resolutionY() / unitsPerInch(value));
}

void TReportWorks::SetTopMargin(float value)
{
    // Kept in units as well, because BeginReport() and reMeasure() convert it again for the page
    // they have measured.
    m_topMargin = value;
    m_top = marginPixels(value, m_ppuY, m_offsetY) - m_offsetY;
}

void TReportWorks::SetBottomMargin(float value)
{
    m_bottomMargin = value;
    // The strip is subtracted a second time because y counts from the first printable pixel: a
    // page of 3300 with a margin of 150 and a strip of 50 ends at 3100.
    m_bottom = m_pageHeight - marginPixels(value, m_ppuY, m_offsetY) - m_offsetY;
}

void TReportWorks::SetLeftMargin(float value)
{
    m_leftMargin = value;
    m_left = marginPixels(value, m_ppuX, m_offsetX) - m_offsetX;
}

void TReportWorks::SetRightMargin(float value)
{
    m_rightMargin = value;
    m_right = m_pageWidth - marginPixels(value, m_ppuX, m_offsetX) - m_offsetX;
}

void TReportWorks::MeasurePage()
{
    try {
        // If this throws, the earlier metrics stay in force, and the steps after the catch still
        // run with them.
        const DeviceMetrics metrics = output().measure();
        m_printMetrics = metrics;
        // Every destination lays the document out on the printed page, in its pixels, so
        // pages break alike everywhere; the preview draws that page scaled to its zoom.
        m_pageWidth = metrics.pageSize.width();
        m_pageHeight = metrics.pageSize.height();
        if (m_job) {
            m_offsetX = metrics.printingOffset.x();
            m_offsetY = metrics.printingOffset.y();
        } else {
            // A page 5100 pixels wide at 600 dots per inch becomes 816 screen pixels, or 408 at a
            // zoom of 50.
            int width = roundHalfEven(static_cast<long double>(metrics.pageSize.width()) / metrics.dpiX *
                                      ScreenPixelsPerInch);
            int height = roundHalfEven(static_cast<long double>(metrics.pageSize.height()) / metrics.dpiY *
                                       ScreenPixelsPerInch);
            if (m_zoomPercent != 100) {
                width = ZoomScale(width);
                height = ZoomScale(height);
            }
            output().resizePage(QSize(width, height));
            // The printed page's first and last pixels land on the bitmap's, so its frame
            // shows whole.
            output().scaleDrawing(static_cast<qreal>(width - 1) / std::max(1, m_pageWidth - 1),
                                  static_cast<qreal>(height - 1) / std::max(1, m_pageHeight - 1));
            resize(width, height);
            // The preview shows the whole sheet, so no unprintable strip is taken off the margins.
            m_offsetX = 0;
            m_offsetY = 0;
        }
    } catch (const std::exception& error) {
        ShowError(error);
    }
    ReportCanvas = &output().canvas();
    // Pixels per unit depend on the resolution just read, and the margin setters that follow use
    // them.
    SetUnits(m_units);
}

// Page size and pixels per unit must be known before the margins, and the margins before
// GotoTop(). The cursor returns to the top of the page, so whatever is printed next starts there.
void TReportWorks::reMeasure()
{
    MeasurePage();
    SetTopMargin(m_topMargin);
    SetBottomMargin(m_bottomMargin);
    SetLeftMargin(m_leftMargin);
    SetRightMargin(m_rightMargin);
    GotoTop();
}

void TReportWorks::SetOrientation(TPrinterOrientation value)
{
    m_orientation = value;
    // The printer gets the setting before the page is measured again. If it fails, the error is
    // shown and the rest still runs.
    guarded([&] { ReportPrinter::instance().setOrientation(value); });
    if (Running)
        reMeasure();
}

void TReportWorks::SetPageHeight(int value)
{
    m_pageHeight = value;
    if (Running)
        reMeasure();
}

void TReportWorks::SetPageWidth(int value)
{
    m_pageWidth = value;
    if (Running)
        reMeasure();
}

// ---- fonts ----

DeviceFont TReportWorks::printFont(const FontSpec& spec) const
{
    // Points become pixels of the printed page: 12 points at 600 dots per inch are 100 pixels.
    return DeviceFont::fromFont(spec, MulDiv(spec.size, m_printMetrics.dpiY, 72));
}

void TReportWorks::ApplyReportFont()
{
    // Outside a report only m_reportFont changes; BeginReport() applies it once the canvas for the
    // run is chosen.
    if (!Running)
        return;
    ReportCanvas->setFont(printFont(m_reportFont));
}

// Borrows the canvas font for the measurement and puts the current one back, so later drawing is
// not affected.
int TReportWorks::textWidth(const DeviceFont& font, const QString& s) const
{
    const DeviceFont current = ReportCanvas->font();
    ReportCanvas->setFont(font);
    const int width = ReportCanvas->textWidth(s);
    ReportCanvas->setFont(current);
    return width;
}

// Takes one point off at a time until the text fits. At 1 point it gives up and returns that font
// even if the text is still too wide. m_reportFont keeps its size, so the next text starts from
// the full size again.
DeviceFont TReportWorks::fittingFont(const QString& s, int width) const
{
    FontSpec spec = m_reportFont;
    DeviceFont font = printFont(spec);
    while (spec.size > 1 && textWidth(font, s) > width) {
        --spec.size;
        font = printFont(spec);
    }
    return font;
}

// Font and brush apply to this text alone and are restored afterwards, the brush being cleared
// only for tsTransparent. The cursor then takes over the pen position, so the next text goes on
// from where the canvas left off.
void TReportWorks::printIn(const DeviceFont& font, const QString& s)
{
    Canvas& canvas = *ReportCanvas;
    const DeviceFont current = canvas.font();
    const BrushSpec saved = canvas.brush();
    if (m_textStyle == tsTransparent) {
        BrushSpec clear = saved;
        clear.clear = true;
        canvas.setBrush(clear);
    }
    canvas.setFont(font);
    guarded([&] { canvas.textOut(QPoint(m_x, m_y), s); });
    canvas.setFont(current);
    canvas.setBrush(saved);
    m_x = canvas.penPos().x();
    m_y = canvas.penPos().y();
}

void TReportWorks::SetReportFont(const FontSpec& font)
{
    m_reportFont = font;
    ApplyReportFont();
}

void TReportWorks::SetFontNameSize(const QString& name, int size)
{
    m_reportFont.name = name;
    m_reportFont.size = size;
    ApplyReportFont();
}

void TReportWorks::SetFontName(const QString& name)
{
    m_reportFont.name = name;
    ApplyReportFont();
}

void TReportWorks::SetFontSize(int size)
{
    m_reportFont.size = size;
    ApplyReportFont();
}

void TReportWorks::SetFontColor(const QColor& color)
{
    m_reportFont.color = color;
    ApplyReportFont();
}

void TReportWorks::SetFontStyle(FontStyles style)
{
    m_reportFont.style = style;
    ApplyReportFont();
}

void TReportWorks::BoldOn()
{
    SetFontStyle(m_reportFont.style | fsBold);
}

void TReportWorks::BoldOff()
{
    SetFontStyle(0);
}

int TReportWorks::textWidth(const QString& s) const
{
    return ReportCanvas->textWidth(s);
}

int TReportWorks::textHeight() const
{
    return ReportCanvas->textHeight();
}

// ---- cursor ----

void TReportWorks::moveCursor(int x, int y)
{
    m_x = x;
    m_y = y;
    // Pen and cursor move together, because lines start at the pen while text is placed by m_x and
    // m_y.
    ReportCanvas->moveTo(QPoint(x, y));
}

// Positions count from the left margin and stay between the margins. With margins at 150 and 4950
// and 600 pixels per unit, 2 gives 1350 and 20 gives 4950.
int TReportWorks::unitsToX(float x) const
{
    return clampTo(m_left + roundHalfEven(static_cast<long double>(x) * m_ppuX), m_left, m_right);
}

int TReportWorks::unitsToY(float y) const
{
    return clampTo(m_top + roundHalfEven(static_cast<long double>(y) * m_ppuY), m_top, m_bottom);
}

QPoint TReportWorks::unitPoint(float x, float y) const
{
    return QPoint(unitsToX(x), unitsToY(y));
}

void TReportWorks::GotoTop()
{
    moveCursor(m_left, m_top);
}

void TReportWorks::GotoBottom()
{
    moveCursor(m_left, m_bottom);
}

void TReportWorks::GotoX(float x)
{
    moveCursor(unitsToX(x), m_y);
}

void TReportWorks::GotoXY(float x, float y)
{
    moveCursor(unitsToX(x), unitsToY(y));
}

void TReportWorks::NewLine()
{
    ++m_lineCounter;
    int y = m_y;
    if (m_lineMeasure == lmLinesPerInch) {
        // A setting of 0 or less would divide by zero: one line per unit then.
        const int linesPerUnit = std::max(1, m_linesPerInch);
        // Computed from the line count and not from the last position, so rounding does not add
        // up: at 300 pixels per unit and 7 lines, the seventh step lands 300 below the top, where
        // seven steps of 43 would give 301.
        y = m_top + roundHalfEven(static_cast<long double>(m_ppuY) / linesPerUnit * m_lineCounter);
    } else {
        y += AddPercent(textHeight(), 10);
    }
    moveCursor(m_left, y);
    // The new line must fit in full. With the bottom at 6400 and a text height of 100, a line at
    // 6300 stays and one at 6310 goes to the next page.
    if (m_autoPage && m_bottom < m_y + textHeight())
        NewPage();
}

void TReportWorks::PenToCursor()
{
    ReportCanvas->moveTo(QPoint(m_x, m_y));
}

void TReportWorks::CursorFromPen()
{
    m_x = ReportCanvas->penPos().x();
    m_y = ReportCanvas->penPos().y();
}

// ---- text ----

void TReportWorks::PrintText(const QString& s)
{
    if (!PageVisible())
        return;
    // A text that would run past the right margin is fitted into the space left.
    printIn(fittingFont(s, m_right - m_x), s);
}

// The cursor is the anchor: right-justified text ends there and centred text has its middle there.
// With the cursor at 1000, a text 200 wide starts at 800 or at 900.
void TReportWorks::PrintJustified(TJustify justify, const QString& s)
{
    if (justify == jRight)
        m_x -= textWidth(s);
    else if (justify == jCenter)
        m_x -= textWidth(s) / 2;
    PenToCursor();
    PrintText(s);
}

void TReportWorks::PrintJustifiedWithin(TJustify justify, const QString& s, float width)
{
    // Nothing on a page that is not printed or shown is measured: the labels of a long
    // sheet would otherwise be measured on every page for each preview page shown.
    if (!PageVisible())
        return;
    // The font is shrunk before the width is taken, so the text is aligned by the size it really
    // prints in.
    const DeviceFont font = fittingFont(s, roundHalfEven(static_cast<long double>(width) * m_ppuX));
    const int textWidthPixels = textWidth(font, s);
    if (justify == jRight)
        m_x -= textWidthPixels;
    else if (justify == jCenter)
        m_x -= textWidthPixels / 2;
    PenToCursor();
    printIn(font, s);
}

void TReportWorks::PrintCenter(const QString& s)
{
    // Measured and placed on hidden pages too, so the cursor moves there; only the drawing is
    // skipped. Between margins of 100 and 900, a text 200 wide starts at 400.
    const DeviceFont font = fittingFont(s, m_right - m_left);
    moveCursor(m_left + (m_right - m_left - textWidth(font, s)) / 2, m_y);
    if (PageVisible())
        printIn(font, s);
}

void TReportWorks::PrintRight(const QString& s)
{
    const DeviceFont font = fittingFont(s, m_right - m_left);
    moveCursor(m_right - textWidth(font, s), m_y);
    if (PageVisible())
        printIn(font, s);
}

float TReportWorks::TextWidth(const QString& s) const
{
    return static_cast<float>(textWidth(s)) / m_ppuX;
}

// ---- tab stops ----

void TReportWorks::ClearTabs()
{
    m_tabs.clear();
}

// The position is turned into pixels at once, so a later change of margin or units does not move
// the tab. BeginReport() clears all tabs, so they must be set after it.
int TReportWorks::SetTab(TJustify justify, float position)
{
    m_tabs.push_back(TabStop{m_left + roundHalfEven(static_cast<long double>(position) * m_ppuX), justify});
    return static_cast<int>(m_tabs.size()) - 1;
}

void TReportWorks::PrintTab(int n, const QString& s)
{
    if (!PageVisible())
        return;
    if (n < 1 || n > static_cast<int>(m_tabs.size())) {
        QApplication::beep();
        showMessage(QStringLiteral("Tab does not exist!"));
        return;
    }
    // Tabs are numbered from 1 here, so tab 1 is the first entry.
    const TabStop& stop = m_tabs[static_cast<std::size_t>(n - 1)];
    int x = stop.position;
    if (stop.justify == jRight)
        x -= textWidth(s);
    else if (stop.justify == jCenter)
        x -= textWidth(s) / 2;
    moveCursor(x, m_y);
    PrintText(s);
}

// ---- tables ----

void TReportWorks::CreateTable(int n)
{
    // A table needs a column; 0 or less from a setting would divide by zero.
    n = std::max(1, n);
    m_columns.clear();
    // The cache is indexed by column, so it starts empty together with the new columns.
    m_wrappedCells.clear();
    m_tableLeft = m_left;
    // The division drops the remainder: 1000 pixels in 3 columns give 333 each and a table 999
    // wide.
    const int columnWidth = (m_right - m_left) / n;
    // The table is as wide as its columns, so widths set later add up to it exactly.
    m_tableWidth = columnWidth * n;
    for (int i = 1; i <= n; ++i)
        m_columns.push_back(
            ATable{i, m_tableLeft + (i - 1) * columnWidth, columnWidth, jLeft, QStringLiteral("Column %1").arg(i)});
    // Half the width of an M in the font in force now; a later change of font does not alter the
    // margins of this table.
    m_cellMarginX = textWidth(QStringLiteral("M")) / 2;
    m_cellMarginY = m_cellMarginX;
}

// Columns to the right move by the difference, so no gap or overlap arises. Widening column 1 from
// 333 to 400 moves the others by 67 and makes the table 67 wider. As n counts from 1, it is also
// the index of the next column.
void TReportWorks::SetColumnWidth(int n, float width)
{
    if (n < 1 || n > static_cast<int>(m_columns.size()))
        return;
    ATable& column = m_columns[static_cast<std::size_t>(n - 1)];
    const int newWidth = roundHalfEven(static_cast<long double>(width) * m_ppuX);
    const int delta = newWidth - column.Width;
    column.Width = newWidth;
    m_tableWidth += delta;
    for (std::size_t i = static_cast<std::size_t>(n); i < m_columns.size(); ++i)
        m_columns[i].Left += delta;
}

void TReportWorks::SetColumnTitle(int n, const QString& title)
{
    if (n >= 1 && n <= static_cast<int>(m_columns.size()))
        m_columns[static_cast<std::size_t>(n - 1)].Title = title;
}

void TReportWorks::SetColumnJustify(int n, TJustify justify)
{
    if (n >= 1 && n <= static_cast<int>(m_columns.size()))
        m_columns[static_cast<std::size_t>(n - 1)].Justify = justify;
}

// Moves only the canvas pen. m_x and m_y stay, and startRow() brings the pen back to them.
void TReportWorks::drawTableRule(int x1, int x2, int y)
{
    ReportCanvas->moveTo(QPoint(x1, y));
    guarded([&] { ReportCanvas->lineTo(QPoint(x2, y)); });
}

// Neighbouring columns share an edge, so each draws only its left one, and the right edge of the
// table is added at the end.
void TReportWorks::drawColumnRules()
{
    auto rule = [&](int x) {
        ReportCanvas->moveTo(QPoint(x, m_rowTop));
        guarded([&] { ReportCanvas->lineTo(QPoint(x, m_rowBottom)); });
    };
    for (const ATable& column : m_columns)
        rule(column.Left);
    rule(m_tableLeft + m_tableWidth);
}

// Sets up a row one line high. With a top of 500, a margin of 20 and a text height of 100, the
// text starts at 520 and the row ends at 640; PrintCell() moves the end down for longer cells.
void TReportWorks::startRow(int top)
{
    m_rowTop = top;
    m_y = top + m_cellMarginY;
    m_rowTextTop = m_y;
    m_rowBottom = m_y + textHeight() + m_cellMarginY;
    PenToCursor();
}

// Needs the columns from CreateTable() and starts at the current cursor height. The top rule is
// drawn here because FinishRow() draws only the lower edge of each row.
void TReportWorks::BeginTable()
{
    if (TableLines && PageVisible())
        drawTableRule(m_tableLeft, m_tableLeft + m_tableWidth, m_y);
    m_x = m_tableLeft;
    startRow(m_y);
    if (TableHeader)
        PrintHeaderRow();
}

void TReportWorks::PrintHeaderRow()
{
    if (TableHeader)
        BoldOn();
    for (const ATable& column : m_columns)
        PrintCell(column.Number, column.Title);
    if (TableHeader)
        BoldOff();
    if (TableLines) {
        const bool visible = PageVisible();
        const int right = m_tableLeft + m_tableWidth;
        if (visible) {
            drawColumnRules();
            PenSpec pen = ReportCanvas->pen();
            if (HeaderRule == 2)
                pen.width = 2;
            ReportCanvas->setPen(pen);
            drawTableRule(m_tableLeft + 1, right, m_rowBottom);
        }
        // A second rule 3 pixels lower, joined to the first by the column rules. The row bottom
        // moves on hidden pages as well, so the rows below stand at the same height whether or not
        // the page is drawn.
        if (HeaderRule == 1) {
            m_rowTop = m_rowBottom;
            m_rowBottom += 3;
            ResetPen();
            if (visible) {
                drawColumnRules();
                drawTableRule(m_tableLeft + 1, right, m_rowBottom);
            }
        }
        ResetPen();
    }
    startRow(m_rowBottom);
}

// The margin is taken off on both sides: a column of 333 with a margin of 20 leaves 293 for text.
int TReportWorks::cellWrapWidth(const ATable& column) const
{
    return column.Width - 2 * m_cellMarginX;
}

// Keeps the last wrapped text of each column, so RowBottom() followed by PrintCell() for the same
// text wraps it once. The returned reference points into the cache, and the next call for that
// column may overwrite what it refers to.
const TReportWorks::CellText& TReportWorks::wrappedCell(std::size_t column, const QString& s) const
{
    const ATable& table = m_columns[column];
    const int wrapWidth = cellWrapWidth(table);
    if (m_wrappedCells.size() < m_columns.size())
        m_wrappedCells.resize(m_columns.size());
    std::optional<WrappedCell>& wrapped = m_wrappedCells[column];
    if (!wrapped || wrapped->text != s || wrapped->font != m_reportFont || wrapped->wrapWidth != wrapWidth)
        wrapped = WrappedCell{s, m_reportFont, wrapWidth, cellText(s, wrapWidth)};
    return wrapped->cell;
}

TReportWorks::CellText TReportWorks::cellText(const QString& s, int wrapWidth) const
{
    const TextMetrics& metrics = ReportCanvas->metrics();
    const std::vector<QStringView> words = blankSeparatedWords(s);
    FontSpec spec = m_reportFont;
    // Text without words fits at once and keeps the report font. When a word is too wide even at 1
    // point, the loop below ends there.
    const auto fits = [&] {
        const DeviceFont font = printFont(spec);
        return std::all_of(words.begin(), words.end(),
                           [&](QStringView word) { return metrics.width(font, word) <= wrapWidth; });
    };
    // A number or a word is never broken: the cell prints smaller until it fits.
    while (spec.size > 1 && !fits())
        --spec.size;
    // The lines are broken with the font found above, as widths taken in the larger one would
    // break them too early.
    const DeviceFont font = printFont(spec);
    return CellText{font, WordWrapper::wrap(s, wrapWidth, [&](QStringView text) { return metrics.width(font, text); })};
}

// Must add up exactly as PrintCell() does, or the height foretold would differ from the printed
// one. Three lines of height 100 from 520 with a margin of 20 end at 520 + 220 + 100 + 20 = 860.
int TReportWorks::cellBottom(const CellText& cell) const
{
    const DeviceFont current = ReportCanvas->font();
    ReportCanvas->setFont(cell.font);
    const int height = textHeight();
    const int lines = CellWrap ? static_cast<int>(cell.lines.size()) : 1;
    ReportCanvas->setFont(current);
    return m_rowTextTop + (lines - 1) * AddPercent(height, 10) + height + m_cellMarginY;
}

// Tells where the current row would end with these cells, without printing them, so a caller can
// still turn the page first. The result is never above the present row bottom, and cells beyond
// the last column are ignored.
int TReportWorks::RowBottom(const QStringList& cells) const
{
    int bottom = m_rowBottom;
    for (qsizetype c = 0; c < cells.size() && c < static_cast<qsizetype>(m_columns.size()); ++c) {
        if (!cells[c].isEmpty())
            bottom = std::max(bottom, cellBottom(wrappedCell(static_cast<std::size_t>(c), cells[c])));
    }
    return bottom;
}

void TReportWorks::PrintCell(int n, const QString& s)
{
    if (!Running || n < 1 || n > static_cast<int>(m_columns.size()) || s.isEmpty())
        return;
    const ATable& column = m_columns[static_cast<std::size_t>(n - 1)];
    const CellText& cell = wrappedCell(static_cast<std::size_t>(n - 1), s);
    // Measured on every page, drawn on the visible ones: later rows and pages stand
    // where they print whichever page is shown.
    const bool visible = PageVisible();
    const DeviceFont current = ReportCanvas->font();
    // Set on hidden pages too, because the line steps and the row bottom below are measured with
    // the canvas font.
    ReportCanvas->setFont(cell.font);
    // Each cell starts at the top line of the row again, wherever the cell before it left m_y.
    m_y = m_rowTextTop;
    for (qsizetype i = 0; i < cell.lines.size(); ++i) {
        const QString& line = cell.lines[i];
        int x = column.Left + m_cellMarginX;
        if (column.Justify == jRight)
            x = column.Left + column.Width - textWidth(line) - m_cellMarginX;
        else if (column.Justify == jCenter)
            x = column.Left + (column.Width - textWidth(line)) / 2;
        m_x = x;
        if (visible)
            guarded([&] { ReportCanvas->textOut(QPoint(m_x, m_y), line); });
        m_rowHasText = true;
        if (!CellWrap)
            break;
        if (i + 1 < cell.lines.size())
            CellNewLine();
        // The deepest cell decides the height of the row. When another line follows, m_y already
        // stands on it, so its height is included.
        m_rowBottom = std::max(m_rowBottom, m_y + textHeight() + m_cellMarginY);
    }
    ReportCanvas->setFont(current);
}

// Steps down inside a cell without the page break that NewLine() may make. The left margin as x is
// only temporary, since PrintCell() sets x for each line.
void TReportWorks::CellNewLine()
{
    ++m_lineCounter;
    moveCursor(m_left, m_y + AddPercent(textHeight(), 10));
}

void TReportWorks::FinishRow()
{
    // The rules need the top and bottom of the finished row, so they are drawn before startRow()
    // replaces both.
    if (TableLines && PageVisible()) {
        drawColumnRules();
        drawTableRule(m_tableLeft, m_tableLeft + m_tableWidth, m_rowBottom);
    }
    m_rowHasText = false;
    startRow(m_rowBottom);
}

// FinishRow() clears m_rowHasText, so a second call with no text printed in between adds no empty
// row.
void TReportWorks::EndRow()
{
    if (TableLines && m_rowHasText)
        FinishRow();
}

// ---- rules, pictures, shapes ----

void TReportWorks::ResetPen()
{
    ReportCanvas->setPen(PenSpec{});
}

void TReportWorks::ResetBrush()
{
    ReportCanvas->setBrush(BrushSpec{});
}

void TReportWorks::HorzLine()
{
    if (!PageVisible())
        return;
    moveCursor(m_left, m_y);
    const PenSpec saved = ReportCanvas->pen();
    if (m_lineWidth != lwDefault) {
        PenSpec pen = saved;
        // lwNormal at 600 dots per inch gives 12 pixels.
        pen.width = roundHalfEven(resolutionY() * ruleInches(m_lineWidth));
        ReportCanvas->setPen(pen);
    }
    guarded([&] { ReportCanvas->lineTo(QPoint(m_right, m_y)); });
    ReportCanvas->setPen(saved);
    // Puts the pen back on the cursor, which stays at the left margin.
    PenToCursor();
}

void TReportWorks::DoubleLine()
{
    HorzLine();
    // The gap is 3 pixels at any resolution, and the cursor ends on the second rule.
    moveCursor(m_x, m_y + 3);
    HorzLine();
}

// Picture pixels count as screen pixels at 96 per inch, so 192 of them are 2 inches, or 1200
// pixels at 600 dots per inch.
QSize TReportWorks::pictureSize(QSize screenSize) const
{
    return QSize(
        roundHalfEven(static_cast<long double>(screenSize.width()) * m_printMetrics.dpiX / ScreenPixelsPerInch),
        roundHalfEven(static_cast<long double>(screenSize.height()) * m_printMetrics.dpiY / ScreenPixelsPerInch));
}

// Shared by bitmaps and metafiles. The cursor stays at the top left corner of the picture, so the
// caller has to move below it before printing on.
template <class Picture>
void TReportWorks::printPictureAtCursor(const Picture& picture)
{
    if (!PageVisible())
        return;
    guarded([&] { ReportCanvas->stretchDraw(QRect(QPoint(m_x, m_y), pictureSize(picture.size())), picture); });
    PenToCursor();
}

void TReportWorks::PrintPicture(const QImage& picture)
{
    printPictureAtCursor(picture);
}

void TReportWorks::PrintPicture(const MetafilePicture& picture)
{
    printPictureAtCursor(picture);
}

void TReportWorks::PrintPictureJustified(TJustify justify, const QImage& picture)
{
    if (!PageVisible())
        return;
    const int width = pictureSize(picture.size()).width();
    int x = m_left;
    if (justify == jRight)
        x = m_right - width;
    else if (justify == jCenter)
        x = m_left + (m_right - m_left - width) / 2;
    moveCursor(x, m_y);
    PrintPicture(picture);
}

void TReportWorks::SetPen(const QColor& color, int width, Qt::PenStyle style, TPenMode mode)
{
    // Stays in force until another pen is set; BeginReport() and a header row with table lines
    // return to the default one.
    ReportCanvas->setPen(PenSpec{color, width, style, mode});
}

void TReportWorks::DrawPicture(const QImage& picture, float x1, float y1, float x2, float y2)
{
    if (!PageVisible())
        return;
    // Both corners are held inside the margins, so a picture that would reach past them is
    // squeezed and not cut off.
    const QPoint from = unitPoint(x1, y1);
    const QPoint to = unitPoint(x2, y2);
    guarded([&] { ReportCanvas->stretchDraw(QRect(from, QSize(to.x() - from.x(), to.y() - from.y())), picture); });
    moveCursor(from.x(), from.y());
}

void TReportWorks::LineTo(float x, float y)
{
    if (!PageVisible())
        return;
    const QPoint to = unitPoint(x, y);
    guarded([&] { ReportCanvas->lineTo(to); });
    moveCursor(to.x(), to.y());
}

void TReportWorks::Rectangle(float x1, float y1, float x2, float y2)
{
    if (!PageVisible())
        return;
    const QPoint to = unitPoint(x2, y2);
    guarded([&] { ReportCanvas->rectangle(unitPoint(x1, y1), to); });
    moveCursor(to.x(), to.y());
}

void TReportWorks::RoundRect(float x1, float y1, float x2, float y2, float cornerWidth, float cornerHeight)
{
    if (!PageVisible())
        return;
    const QPoint from = unitPoint(x1, y1);
    // The corner size is the distance between two clamped points, so it shrinks when the rounding
    // would pass a margin.
    const QPoint corner = unitPoint(x1 + cornerWidth, y1 + cornerHeight);
    guarded([&] {
        ReportCanvas->roundRect(from, unitPoint(x2, y2), QSize(corner.x() - from.x(), corner.y() - from.y()));
    });
    moveCursor(corner.x(), corner.y());
}

void TReportWorks::Ellipse(float x1, float y1, float x2, float y2)
{
    if (!PageVisible())
        return;
    const QPoint to = unitPoint(x2, y2);
    guarded([&] { ReportCanvas->ellipse(unitPoint(x1, y1), to); });
    moveCursor(to.x(), to.y());
}

// ---- pages ----

std::filesystem::path TReportWorks::printFilePath() const
{
    const QString name = m_fileName.isEmpty() ? PrintFileDefault : m_fileName;
    return ProgramFolder::resolve(std::filesystem::path(name.toStdString()));
}

// A sheet is begun only for a page inside the print range, so skipped pages leave no blank sheets.
void TReportWorks::startVisibleSheet()
{
    if (m_job && PageVisible())
        guarded([&] { m_job->beginSheet(); });
}

void TReportWorks::reportPageStarted()
{
    if (!m_progress || m_counting)
        return;
    // The sink may handle events in here, and with them a press of Abort, so aborted() is asked
    // only afterwards.
    m_progress->pageStarted(m_pageNum);
    if (m_progress->aborted())
        Running = false;
}

void TReportWorks::beginOutput()
{
    if (m_job) {
        guarded([&] { m_job->beginJob(m_title); });
        startVisibleSheet();
        return;
    }
    guarded([&] {
        m_preview->beginJob(m_title);
        PenSpec pen;
        // The frame is drawn in either case, in white when no border is wanted.
        pen.color = m_pageBorder ? Qt::black : Qt::white;
        ReportCanvas->setPen(pen);
        ReportCanvas->rectangle(QPoint(0, 0), QPoint(m_pageWidth, m_pageHeight));
    });
    ResetPen();
}

void TReportWorks::BeginReport()
{
    // Sent before anything is set up, so a slot can still change the destination, margins or page
    // range for this run.
    emit OnPrint();
    // A job left from a report that was begun but not ended is dropped before a new one is
    // created.
    if (m_job) {
        m_job->abortJob();
        m_job.reset();
    }
    Running = true;
    m_inReport = true;
    // ShowError() shows one message per report, so each report starts with that message still to
    // come.
    m_errorShown = false;
    if (m_progress && !m_counting)
        m_progress->reportStarted();
    if (m_destination != dPreview)
        m_job = m_factory->create(m_destination, printFilePath());
    ReportCanvas = &output().canvas();
    // The order matters: the margins need the measured page and its pixels per unit, and GotoTop()
    // needs the margins.
    MeasurePage();
    ClearTabs();
    SetTopMargin(m_topMargin);
    SetBottomMargin(m_bottomMargin);
    SetLeftMargin(m_leftMargin);
    SetRightMargin(m_rightMargin);
    GotoTop();
    ResetPen();
    ResetBrush();
    m_lineCounter = 0;
    // Must be set before beginOutput(), where PageVisible() uses it to decide whether the first
    // sheet is begun.
    m_pageNum = 1;
    if (!m_counting)
        beginOutput();
    ApplyReportFont();
    reportPageStarted();
    emit OnFirstPage();
}

void TReportWorks::NewPage()
{
    // After an abort the page number stands still and no slot is called for further pages.
    if (!Running)
        return;
    GotoTop();
    m_lineCounter = 0;
    // Raised before startVisibleSheet(), which judges the page by its new number.
    ++m_pageNum;
    startVisibleSheet();
    reportPageStarted();
    emit OnNewPage();
}

void TReportWorks::EndReport()
{
    // The last page begun is the total, for a counting run as well, which draws nothing and yields
    // only this number.
    m_pageTotal = m_pageNum;
    // A counting run skips beginOutput(), so there is no begun job to end or abort.
    if (m_inReport && !m_counting) {
        ReportOutput& current = output();
        if (Running)
            guarded([&] { current.endJob(); });
        else
            guarded([&] { current.abortJob(); });
        // A finished preview is painted again to show its new page.
        if (!m_job && Running)
            update();
    }
    Running = false;
    m_inReport = false;
    m_job.reset();
    // ReportCanvas pointed into the job just freed, so it goes back to the preview, which outlives
    // the report.
    ReportCanvas = &m_preview->canvas();
}

// Can be reached from within a page start, in the middle of the caller's printing. The job is
// therefore aborted but not freed, as ReportCanvas still points at its canvas until EndReport().
void TReportWorks::abortReport()
{
    Running = false;
    if (m_job)
        guarded([&] { m_job->abortJob(); });
}

// The preview draws just the current page, while a job takes a range with both ends included: 2 to
// 4 prints pages 2, 3 and 4. While counting, or once Running is cleared, no page is visible.
bool TReportWorks::PageVisible() const
{
    if (!Running || m_counting)
        return false;
    if (!m_job)
        return m_pageNum == m_currentPage;
    return m_printPageFirst <= m_pageNum && m_pageNum <= m_printPageLast;
}

// ---- preview ----

void TReportWorks::SetCurrentPage(int n)
{
    // Raised to 1 first, then limited by the total: with 5 pages, -2 gives 1 and 9 gives 5. Only
    // the number changes; the next run of the report draws that page.
    m_currentPage = n;
    if (m_currentPage <= 0)
        m_currentPage = 1;
    if (m_currentPage > m_pageTotal)
        m_currentPage = m_pageTotal;
}

void TReportWorks::NextPage()
{
    SetCurrentPage(m_currentPage + 1);
}

void TReportWorks::PriorPage()
{
    SetCurrentPage(m_currentPage - 1);
}

void TReportWorks::FirstPage()
{
    SetCurrentPage(1);
}

void TReportWorks::LastPage()
{
    SetCurrentPage(m_pageTotal);
}

const QImage& TReportWorks::PreviewPage() const
{
    // Gives the returned reference something lasting to point at when the preview has no page.
    static const QImage none;
    const QImage* page = m_preview->pageImage();
    return page ? *page : none;
}

void TReportWorks::paintEvent(QPaintEvent*)
{
    // At the width of 100 set by the constructor nothing is painted; MeasurePage() gives the
    // widget its page size.
    if (width() <= 100)
        return;
    guarded([&] {
        QPainter painter(this);
        painter.drawImage(0, 0, PreviewPage());
    });
}

// ---- messages ----

void TReportWorks::showMessage(const QString& text)
{
    // A handler takes the text in place of the message box, and setting an empty one brings the
    // box back.
    if (m_messageHandler) {
        m_messageHandler(text);
        return;
    }
    MessageBoxPort::show(this, {QGuiApplication::applicationDisplayName(), text});
}

void TReportWorks::ShowError(const std::exception& error)
{
    // The layout that prints reports it again.
    if (m_counting)
        return;
    // One failing printer would otherwise raise a box for every call of the report.
    if (m_inReport) {
        if (m_errorShown)
            return;
        // Set before the message is shown, so an error that occurs while it is open does not raise
        // a second one.
        m_errorShown = true;
    }
    showMessage(reportErrorText(error));
}

} // namespace bexa

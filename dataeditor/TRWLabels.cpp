/*
 * Prints a sheet of labels through a report, one label per record. PrintLabels lends the report
 * the sheet's unit and margins, then has boxOf turn every item's pixel rectangle into a box in
 * report units, to which the item clips or fits itself. advance moves the row, column and origin
 * on; boxOf reads that origin together with the pixel scale and the round-stock shift. These
 * values stay as they were after printing, and TextLinesThatFit and FieldsLeftOff work from them.
 */
#include "dataeditor/TRWLabels.h"

#include "report/TReportWorks.h"

#include <algorithm>
#include <cmath>

namespace bexa {

namespace {

// An item's box cut at the label's right and bottom edges; false when nothing of it is left.
bool clipToLabel(LabelItemBox& box)
{
    box.x2 = std::min(box.x2, box.labelRight);
    box.y2 = std::min(box.y2, box.labelBottom);
    // A box that starts at or past an edge would come out empty or inverted, so callers must stop
    // on false.
    return box.x1 < box.labelRight && box.y1 < box.labelBottom;
}

} // namespace

// ---- items ----

void TRWLabelItem::before(TRWLabels& sheet) const
{
    // Calling an empty std::function throws, so an item without a handler has to be skipped here.
    if (OnBeforePrint)
        OnBeforePrint(sheet);
}

void TRWLabelItem::after(TRWLabels& sheet) const
{
    if (OnAfterPrint)
        OnAfterPrint(sheet);
}

std::optional<std::pair<float, float>> TRWLabelText::textSpan(const LabelItemBox& box)
{
    // A line that does not fit the label's height is left out rather than printed onto the
    // label below.
    if (box.y2 > box.labelBottom + box.slack || box.x1 >= box.labelRight)
        return std::nullopt;
    // Rectangular stock offers the whole label width, not the item's own box, so a long text may
    // run on past its box.
    if (!box.round)
        return std::pair(box.labelLeft, box.labelRight);
    // The line's band may use the circle's chord at the band's edge farther from the
    // middle, so all of the text's box lies inside the circle.
    const float radius = (box.labelRight - box.labelLeft) * 0.5f;
    const float middle = (box.labelTop + box.labelBottom) * 0.5f;
    // The band edge farther from the middle has the shorter chord. On a label 2 wide and 2 high, a
    // line from 0.4 to 0.6 lies 0.6 from the middle, so half the chord is 0.8 and the text may run
    // from 0.2 to 1.8.
    const float distance = std::max(std::abs(box.y1 - middle), std::abs(box.y2 - middle));
    if (distance >= radius)
        return std::nullopt;
    const float halfChord = std::sqrt(radius * radius - distance * distance);
    return std::pair(box.labelLeft + radius - halfChord, box.labelLeft + radius + halfChord);
}

void TRWLabelText::printText(TRWLabels& sheet, TReportWorks& report, const LabelItemBox& box,
                             const QString& text) const
{
    const std::optional<std::pair<float, float>> span = textSpan(box);
    if (!span)
        return;
    const auto [left, right] = *span;
    // The anchor is the point the text is aligned on, and room is the width it may take from there
    // without leaving the span. Left-aligned text has everything up to the right edge.
    float anchor = std::max(box.x1, left);
    float room = right - anchor;
    if (Alignment == jRight) {
        anchor = std::clamp(box.x2, left, right);
        room = anchor - left;
    } else if (Alignment == jCenter) {
        anchor = std::clamp(box.x1 + (box.x2 - box.x1) * 0.5f, left, right);
        // Centred text grows equally both ways, so the nearer edge decides. With a span from 0 to
        // 2.6 and the anchor at 1, the room is 2.
        room = 2 * std::min(anchor - left, right - anchor);
    }
    if (room <= 0)
        return;
    report.SetReportFont(Font);
    before(sheet);
    // Set after the before handler has run, so a handler that moves the report's position does not
    // displace the text.
    report.GotoXY(anchor, box.y1);
    report.PrintJustifiedWithin(Alignment, text, room);
    after(sheet);
}

void TRWLabelText::Print(TRWLabels& sheet, TReportWorks& report, const LabelItemBox& box) const
{
    printText(sheet, report, box, Caption);
}

// Without a field name or a data source nothing prints, and the item's handlers do not run either.
void TRWDBLabelText::Print(TRWLabels& sheet, TReportWorks& report, const LabelItemBox& box) const
{
    if (DataField.isEmpty() || !sheet.DataSource())
        return;
    Canvas& canvas = *report.ReportCanvas;
    BrushSpec brush = canvas.brush();
    brush.clear = true;
    canvas.setBrush(brush);
    printText(sheet, report, box, sheet.DataSource()->FieldText(DataField));
    brush.clear = false;
    canvas.setBrush(brush);
}

void TRWLabelShape::Print(TRWLabels& sheet, TReportWorks& report, const LabelItemBox& itemBox) const
{
    // Clipping changes the box, so it works on a copy and the caller's box stays as it was.
    LabelItemBox box = itemBox;
    if (!clipToLabel(box))
        return;
    Canvas& canvas = *report.ReportCanvas;
    // The canvas is shared with the items that follow, so the shape's pen and brush must not
    // outlive it.
    const PenSpec savedPen = canvas.pen();
    const BrushSpec savedBrush = canvas.brush();
    canvas.setPen(Pen);
    canvas.setBrush(Brush);
    report.GotoXY(box.x1, box.y1);
    before(sheet);
    switch (Shape) {
    case lsEllipse: report.Ellipse(box.x1, box.y1, box.x2, box.y2); break;
    case lsRectangle: report.Rectangle(box.x1, box.y1, box.x2, box.y2); break;
    case lsRoundRect: report.RoundRect(box.x1, box.y1, box.x2, box.y2, 0.1f, 0.1f); break;
    // Both line shapes start from the point GotoXY set above: this one follows the top edge of the
    // box, the vertical one its left edge.
    case lsHorzLine: report.LineTo(box.x2, box.y1); break;
    case lsVertLine: report.LineTo(box.x1, box.y2); break;
    }
    after(sheet);
    canvas.setPen(savedPen);
    canvas.setBrush(savedBrush);
}

void TRWLabelImage::SetPicture(const QImage& picture)
{
    m_picture = picture;
    fitToPicture();
}

void TRWLabelImage::SetAutoSize(bool value)
{
    m_autoSize = value;
    fitToPicture();
}

void TRWLabelImage::fitToPicture()
{
    // An empty picture leaves the item's size alone; otherwise it would shrink to nothing before a
    // picture is set.
    if (m_autoSize && m_picture.width() > 0 && m_picture.height() > 0)
        Geometry.setSize(m_picture.size());
}

void TRWLabelImage::Print(TRWLabels& sheet, TReportWorks& report, const LabelItemBox& itemBox) const
{
    LabelItemBox box = itemBox;
    if (!clipToLabel(box))
        return;
    before(sheet);
    report.DrawPicture(m_picture, box.x1, box.y1, box.x2, box.y2);
    after(sheet);
}

// ---- the sheet ----

TRWLabels::TRWLabels() = default;
TRWLabels::~TRWLabels() = default;

void TRWLabels::SetLabelType(TLabelType value)
{
    m_labelType = value;
    // Only the columns, spacing, gap and round flag are reset. Label size, rows and margins keep
    // whatever the previous stock or SetGeometry left.
    if (value == Custom) {
        m_geometry.columns = 2;
        m_geometry.spacing = 0;
        m_geometry.gap = 0;
        m_geometry.round = false;
        return;
    }
    m_geometry = LabelStock::geometry(value).scaled(uInch, m_measure);
}

void TRWLabels::SetMeasure(TUnits value)
{
    if (value == m_measure)
        return;
    // Converted once: a stock's lengths come again from its inches, a custom sheet's from
    // the unit they were told in.
    if (m_labelType == Custom)
        m_geometry = m_geometry.scaled(m_measure, value);
    // Must be set before SetLabelType runs, because that scales the stock's inches to m_measure.
    m_measure = value;
    if (m_labelType != Custom)
        SetLabelType(m_labelType);
}

// Moves to the next label: across the columns, then down the rows, then to a new page. The origin
// is worked out from the row and column each time, so rounding does not add up from label to
// label.
void TRWLabels::advance()
{
    if (++m_column >= m_geometry.columns) {
        m_column = 0;
        if (++m_row >= m_geometry.rows) {
            m_row = 0;
            m_report->NewPage();
            if (Gridlines && m_report->Destination() == dPreview)
                drawOutlines();
        }
    }
    m_originX = (m_geometry.labelWidth + m_geometry.spacing) * static_cast<float>(m_column);
    m_originY = (m_geometry.labelHeight + m_geometry.gap) * static_cast<float>(m_row);
}

// Draws on the report's current page, so it is called after BeginReport for the first page and
// after NewPage for the later ones.
void TRWLabels::drawOutlines()
{
    TReportWorks& report = *m_report;
    report.SetPen(Qt::lightGray, 1, Qt::DotLine, pmCopy);
    const float width = m_geometry.labelWidth;
    const float height = m_geometry.labelHeight;
    for (int row = 0; row < m_geometry.rows; ++row) {
        for (int column = 0; column < m_geometry.columns; ++column) {
            const float x = static_cast<float>(column) * width + static_cast<float>(column) * m_geometry.spacing;
            const float y = static_cast<float>(row) * height + static_cast<float>(row) * m_geometry.gap;
            if (m_geometry.round) {
                report.Ellipse(x, y, x + width, y + height);
                continue;
            }
            report.GotoXY(x, y);
            report.LineTo(x + width, y);
            report.LineTo(x + width, y + height);
            report.LineTo(x, y + height);
            report.LineTo(x, y);
        }
    }
    report.ResetPen();
}

LabelItemBox TRWLabels::boxOf(const TRWLabelItem& item) const
{
    const QRect& g = item.Geometry;
    const float ppu = m_pixelsPerUnit;
    LabelItemBox box;
    box.x1 = m_originX + static_cast<float>(g.x()) / ppu;
    // Only round stock is shifted, by the same amount for every item, so the distances between
    // items stay as designed.
    box.y1 = m_originY + static_cast<float>(g.y()) / ppu + (m_geometry.round ? m_roundShift : 0.0f);
    box.x2 = box.x1 + static_cast<float>(g.width()) / ppu;
    box.y2 = box.y1 + static_cast<float>(g.height()) / ppu;
    box.labelLeft = m_originX;
    box.labelTop = m_originY;
    box.round = m_geometry.round;
    box.labelRight = m_originX + m_geometry.labelWidth;
    box.labelBottom = m_originY + m_geometry.labelHeight;
    box.slack = 0.5f / ppu;
    return box;
}

// The origin is still that of the last label printed, but the box and the label edges move with it
// together, so the answer holds for any label.
std::pair<int, int> TRWLabels::TextLinesThatFit() const
{
    int fit = 0;
    int lines = 0;
    for (const auto& item : m_items) {
        if (dynamic_cast<const TRWLabelText*>(item.get()) == nullptr)
            continue;
        ++lines;
        if (TRWLabelText::textSpan(boxOf(*item)))
            ++fit;
    }
    return {fit, lines};
}

std::vector<QString> TRWLabels::FieldsLeftOff() const
{
    std::vector<QString> fields;
    for (const auto& item : m_items) {
        const auto* text = dynamic_cast<const TRWDBLabelText*>(item.get());
        if (text != nullptr && !TRWLabelText::textSpan(boxOf(*item)))
            fields.push_back(text->DataField);
    }
    return fields;
}

void TRWLabels::PrintLabels()
{
    if (!m_source || !m_report)
        return;
    TReportWorks& report = *m_report;
    const TUnits savedUnits = report.Units();
    const TLineMeasure savedLineMeasure = report.LineMeasure();
    const float savedMargins[] = {report.LeftMargin(), report.RightMargin(), report.TopMargin(),
                                  report.BottomMargin()};

    // The unit goes first, because the margins that follow are given in the sheet's unit.
    report.SetUnits(m_measure);
    report.SetLineMeasure(lmTextHeight);
    report.SetLeftMargin(m_geometry.leftMargin);
    report.SetRightMargin(m_geometry.leftMargin);
    report.SetTopMargin(m_geometry.topMargin);
    report.SetBottomMargin(m_geometry.topMargin);
    m_row = 0;
    m_column = 0;
    m_originX = 0;
    m_originY = 0;
    report.BeginReport();
    if (Gridlines && report.Destination() == dPreview)
        drawOutlines();
    m_pixelsPerUnit = static_cast<float>(ScreenPixelsPerInch / unitsPerInch(m_measure));
    m_roundShift = 0;
    if (!m_items.empty()) {
        // QRect::bottom() is the last row inside the rectangle, so one is added to get the true
        // lower edge.
        int top = m_items.front()->Geometry.top();
        int bottom = m_items.front()->Geometry.bottom() + 1;
        for (const auto& item : m_items) {
            top = std::min(top, item->Geometry.top());
            bottom = std::max(bottom, item->Geometry.bottom() + 1);
        }
        const float block = static_cast<float>(bottom - top) / m_pixelsPerUnit;
        // Moves the block of items to the middle but never upwards. At 100 pixels per unit, items
        // from 20 to 120 on a label 2 high form a block of 1, and the shift is 0.5 - 0.2 = 0.3.
        m_roundShift = std::max(0.0f, (m_geometry.labelHeight - block) * 0.5f
                                          - static_cast<float>(top) / m_pixelsPerUnit);
    }
    // With three columns and StartLabel 4, three advances pass over the first row and printing
    // begins at the first label of the second.
    for (int skipped = 1; skipped < StartLabel; ++skipped)
        advance();

    m_source->First();
    while (!m_source->Eof() && report.Running) {
        // Two passes over the same list put every shape under the texts and pictures, whatever
        // order they were added in.
        for (const auto& item : m_items) {
            if (item->IsShape())
                item->Print(*this, report, boxOf(*item));
        }
        for (const auto& item : m_items) {
            if (!item->IsShape())
                item->Print(*this, report, boxOf(*item));
        }
        m_source->Next();
        // Advancing only when another record follows keeps a last page that is exactly full from
        // being followed by an empty one.
        if (!m_source->Eof())
            advance();
    }
    report.EndReport();

    // The saved margins were read in the old unit, so that unit has to be back before they are
    // set.
    report.SetUnits(savedUnits);
    report.SetLineMeasure(savedLineMeasure);
    report.SetLeftMargin(savedMargins[0]);
    report.SetRightMargin(savedMargins[1]);
    report.SetTopMargin(savedMargins[2]);
    report.SetBottomMargin(savedMargins[3]);
}

} // namespace bexa

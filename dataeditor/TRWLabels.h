#pragma once

#include "dataeditor/LabelRecordSource.h"
#include "dataeditor/LabelStock.h"
#include "report/Canvas.h"
#include "report/FontSpec.h"
#include "report/ReportTypes.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace bexa {

class TReportWorks;
class TRWLabels;

// What an item tells before and after it prints; the sender is the sheet.
using LabelNotifyEvent = std::function<void(TRWLabels& sender)>;

// Where one item prints on the current label, in the report's units from the margin corner.
struct LabelItemBox {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The label's own edges: nothing an item prints goes past them; on round stock nothing
    // goes past the circle inside them.
    float labelLeft = 0, labelTop = 0, labelRight = 0, labelBottom = 0;
    bool round = false;
    // Half a screen pixel in units: what rounding may add to an item's edge.
    float slack = 0;
};

// Something placed on a label: its position and size in screen pixels of one label.
class TRWLabelItem {
public:
    virtual ~TRWLabelItem() = default;

    QRect Geometry;
    LabelNotifyEvent OnBeforePrint;
    LabelNotifyEvent OnAfterPrint;

    // Shapes print under every other item of a label.
    virtual bool IsShape() const { return false; }
    virtual void Print(TRWLabels& sheet, TReportWorks& report, const LabelItemBox& box) const = 0;

protected:
    void before(TRWLabels& sheet) const;
    void after(TRWLabels& sheet) const;
};

// A text on every label.
class TRWLabelText : public TRWLabelItem {
public:
    QString Caption;
    TJustify Alignment = jLeft;
    FontSpec Font;

    void Print(TRWLabels& sheet, TReportWorks& report, const LabelItemBox& box) const override;

    // Where a line in box may print, from left to right; nothing when it does not fit the
    // label at all.
    static std::optional<std::pair<float, float>> textSpan(const LabelItemBox& box);

protected:
    // Prints text in the item's font, fitted into the label's width from its anchor.
    void printText(TRWLabels& sheet, TReportWorks& report, const LabelItemBox& box, const QString& text) const;
};

// The text of a field of the sheet's current record.
class TRWDBLabelText : public TRWLabelText {
public:
    QString DataField;

    void Print(TRWLabels& sheet, TReportWorks& report, const LabelItemBox& box) const override;
};

enum TLabelShape { lsEllipse, lsRectangle, lsRoundRect, lsHorzLine, lsVertLine };

class TRWLabelShape : public TRWLabelItem {
public:
    TRWLabelShape() { Geometry = QRect(0, 0, 65, 65); }

    TLabelShape Shape = lsRectangle;
    PenSpec Pen;
    BrushSpec Brush;

    bool IsShape() const override { return true; }
    void Print(TRWLabels& sheet, TReportWorks& report, const LabelItemBox& box) const override;
};

// A picture stretched over the item's rectangle.
class TRWLabelImage : public TRWLabelItem {
public:
    TRWLabelImage() { Geometry = QRect(0, 0, 105, 105); }

    const QImage& Picture() const { return m_picture; }
    void SetPicture(const QImage& picture);
    bool AutoSize() const { return m_autoSize; }
    // With a picture of some size the item takes the picture's size.
    void SetAutoSize(bool value);

    void Print(TRWLabels& sheet, TReportWorks& report, const LabelItemBox& box) const override;

private:
    void fitToPicture();

    QImage m_picture;
    bool m_autoSize = false;
};

// A sheet of stock labels: one label per record of the data source, printed through a
// report into its preview, onto the printer or into a print file. The items of one label
// repeat on every label, label after label, row after row, page after page; each label's
// items stay within that label.
class TRWLabels {
public:
    TRWLabels();
    ~TRWLabels();
    TRWLabels(const TRWLabels&) = delete;
    TRWLabels& operator=(const TRWLabels&) = delete;

    TLabelType LabelType() const { return m_labelType; }
    // Loads the stock's geometry in the sheet's unit; Custom keeps the label size, rows and
    // margins, with two columns and no spacing or gap.
    void SetLabelType(TLabelType value);
    TUnits Measure() const { return m_measure; }
    // The six lengths are told in the new unit from now on.
    void SetMeasure(TUnits value);

    const LabelGeometry& Geometry() const { return m_geometry; }
    // The geometry of a Custom sheet, in the sheet's unit.
    void SetGeometry(const LabelGeometry& geometry) { m_geometry = geometry; }
    int Columns() const { return m_geometry.columns; }
    int Rows() const { return m_geometry.rows; }
    float LabelWidth() const { return m_geometry.labelWidth; }
    float LabelHeight() const { return m_geometry.labelHeight; }
    float LeftMargin() const { return m_geometry.leftMargin; }
    float TopMargin() const { return m_geometry.topMargin; }
    float Spacing() const { return m_geometry.spacing; }
    float Gap() const { return m_geometry.gap; }

    // The first label of the first sheet to print on; earlier ones are passed over.
    int StartLabel = 1;
    // Label outlines in the preview.
    bool Gridlines = false;

    LabelRecordSource* DataSource() const { return m_source; }
    void SetDataSource(LabelRecordSource* source) { m_source = source; }
    TReportWorks* ReportWorks() const { return m_report; }
    void SetReportWorks(TReportWorks* report) { m_report = report; }

    // The items in the order they print; the sheet owns them.
    template <class Item>
    Item& AddItem()
    {
        auto item = std::make_unique<Item>();
        Item& added = *item;
        m_items.push_back(std::move(item));
        return added;
    }
    const std::vector<std::unique_ptr<TRWLabelItem>>& Items() const { return m_items; }

    // One whole report of the labels to the report's current destination, page range and
    // zoom. The report's units, line measure and margins are as they were afterwards.
    // Without a data source or a report nothing happens.
    void PrintLabels();
    // After PrintLabels: how many of the text lines of a label fit it, and how many there are.
    std::pair<int, int> TextLinesThatFit() const;
    // After PrintLabels: the data fields of the texts that do not fit a label, in item order.
    std::vector<QString> FieldsLeftOff() const;

private:
    void advance();
    void drawOutlines();
    LabelItemBox boxOf(const TRWLabelItem& item) const;

    TLabelType m_labelType = Avery5160;
    TUnits m_measure = uInch;
    LabelGeometry m_geometry;
    LabelRecordSource* m_source = nullptr;
    TReportWorks* m_report = nullptr;
    std::vector<std::unique_ptr<TRWLabelItem>> m_items;

    // While printing.
    int m_row = 0;
    int m_column = 0;
    float m_originX = 0;
    float m_originY = 0;
    // On round stock the items as one block are moved down to the middle of the circle,
    // where its chords are widest.
    float m_roundShift = 0;
    float m_pixelsPerUnit = ScreenPixelsPerInch;
};

} // namespace bexa

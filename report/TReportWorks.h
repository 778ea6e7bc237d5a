#pragma once

#include "report/AbortableReport.h"
#include "report/Canvas.h"
#include "report/FontSpec.h"
#include "report/ReportOutput.h"
#include "report/ReportOutputFactory.h"
#include "report/ReportProgressSink.h"
#include "report/ReportTypes.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace bexa {

// The component every printed document goes through: a caller lays the whole document
// out from BeginReport to EndReport, and the same calls paint the shown page of the
// preview, print a page range on the printer, or write a print file. Positions are in
// Units from the margins; the component converts them to the destination's pixels.
class TReportWorks : public QWidget, public AbortableReport {
    Q_OBJECT

public:
    explicit TReportWorks(QWidget* parent = nullptr);
    ~TReportWorks() override;

    // Public fields other forms read and write.
    bool Running = false;
    Canvas* ReportCanvas = nullptr;
    std::uint8_t HeaderRule = 0;
    bool TableLines = true;
    bool TableHeader = true;
    bool CellWrap = true;

    // Properties.
    bool AutoPage() const { return m_autoPage; }
    void SetAutoPage(bool value) { m_autoPage = value; }
    float BottomMargin() const { return m_bottomMargin; }
    void SetBottomMargin(float value);
    int CurrentPage() const { return m_currentPage; }
    void SetCurrentPage(int n);
    TDestination Destination() const { return m_destination; }
    void SetDestination(TDestination value) { m_destination = value; }
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString& value) { m_fileName = value; }
    float LeftMargin() const { return m_leftMargin; }
    void SetLeftMargin(float value);
    TLineMeasure LineMeasure() const { return m_lineMeasure; }
    void SetLineMeasure(TLineMeasure value) { m_lineMeasure = value; }
    int LineNum() const { return m_lineCounter + 1; }
    int LinesPerInch() const { return m_linesPerInch; }
    void SetLinesPerInch(int value) { m_linesPerInch = value; }
    TLineWidth LineWidth() const { return m_lineWidth; }
    void SetLineWidth(TLineWidth value) { m_lineWidth = value; }
    TPrinterOrientation Orientation() const { return m_orientation; }
    void SetOrientation(TPrinterOrientation value);
    bool PageBorder() const { return m_pageBorder; }
    void SetPageBorder(bool value) { m_pageBorder = value; }
    int PageHeight() const { return m_pageHeight; }
    void SetPageHeight(int value);
    int PageNum() const { return m_pageNum; }
    int PageTotal() const { return m_pageTotal; }
    int PageWidth() const { return m_pageWidth; }
    // The printed page's width in the printer's pixels, whatever the destination.
    int PrintPageWidth() const { return m_printMetrics.pageSize.width(); }
    void SetPageWidth(int value);
    int PrintPageFirst() const { return m_printPageFirst; }
    void SetPrintPageFirst(int value) { m_printPageFirst = value; }
    int PrintPageLast() const { return m_printPageLast; }
    void SetPrintPageLast(int value) { m_printPageLast = value; }
    const FontSpec& ReportFont() const { return m_reportFont; }
    void SetReportFont(const FontSpec& font);
    float RightMargin() const { return m_rightMargin; }
    void SetRightMargin(float value);
    TTextStyle TextStyle() const { return m_textStyle; }
    void SetTextStyle(TTextStyle value) { m_textStyle = value; }
    QString Title() const { return m_title; }
    void SetTitle(const QString& value) { m_title = value; }
    float TopMargin() const { return m_topMargin; }
    void SetTopMargin(float value);
    TUnits Units() const { return m_units; }
    void SetUnits(TUnits value);
    int ZoomPercent() const { return m_zoomPercent; }
    // Below 1 the preview would have no size; it is kept at 1 at least.
    void SetZoomPercent(int value);

    // Fonts.
    void SetFontNameSize(const QString& name, int size);
    void SetFontName(const QString& name);
    void SetFontSize(int size);
    void SetFontColor(const QColor& color);
    void SetFontStyle(FontStyles style);
    void BoldOn();
    void BoldOff();

    // Cursor.
    void GotoTop();
    void GotoBottom();
    void GotoX(float x);
    void GotoXY(float x, float y);
    void NewLine();
    // The cursor in device pixels of the report canvas.
    QPoint Cursor() const { return {m_x, m_y}; }

    // Text.
    void PrintText(const QString& s);
    void PrintJustified(TJustify justify, const QString& s);
    // As PrintJustified, in the report font or the largest smaller size in which s is at
    // most width units wide, so it stays within a box narrower than the margins. On a page
    // that is not shown or printed the cursor stays where it is.
    void PrintJustifiedWithin(TJustify justify, const QString& s, float width);
    void PrintCenter(const QString& s);
    void PrintRight(const QString& s);
    // The width of s in the report font, in Units.
    float TextWidth(const QString& s) const;

    // Tab stops.
    void ClearTabs();
    int SetTab(TJustify justify, float position);
    void PrintTab(int n, const QString& s);

    // Tables.
    struct ATable {
        int Number = 0;
        int Left = 0;
        int Width = 0;
        TJustify Justify = jLeft;
        QString Title;
    };
    void CreateTable(int n);
    void SetColumnWidth(int n, float width);
    void SetColumnTitle(int n, const QString& title);
    void SetColumnJustify(int n, TJustify justify);
    void BeginTable();
    void PrintCell(int n, const QString& s);
    // Where a row of these cells (columns 1, 2, ... in order) would end if printed now:
    // layouts that page by the space left ask before they print it.
    int RowBottom(const QStringList& cells) const;
    void FinishRow();
    void EndRow();
    const std::vector<ATable>& Columns() const { return m_columns; }
    int TableWidth() const { return m_tableWidth; }

    // Rules, pen, pictures, shapes.
    void HorzLine();
    void DoubleLine();
    void ResetPen();
    void ResetBrush();
    void PrintPicture(const QImage& picture);
    void PrintPicture(const MetafilePicture& picture);
    void PrintPictureJustified(TJustify justify, const QImage& picture);
    void SetPen(const QColor& color, int width, Qt::PenStyle style, TPenMode mode);
    void DrawPicture(const QImage& picture, float x1, float y1, float x2, float y2);
    void LineTo(float x, float y);
    void Rectangle(float x1, float y1, float x2, float y2);
    void RoundRect(float x1, float y1, float x2, float y2, float cornerWidth, float cornerHeight);
    void Ellipse(float x1, float y1, float x2, float y2);

    // Pages.
    void BeginReport();
    void NewPage();
    void EndReport();
    bool PageVisible() const;

    // Lays the document out without output: nothing reaches the device or the preview and
    // the progress window is left alone; PageTotal then tells how many pages it takes.
    bool Counting() const { return m_counting; }
    void SetCounting(bool value) { m_counting = value; }

    // Preview.
    void NextPage();
    void PriorPage();
    void FirstPage();
    void LastPage();
    // The page bitmap of the preview.
    const QImage& PreviewPage() const;

    // The progress window's view of the report: Abort stops drawing and discards the job.
    bool isRunning() const override { return Running; }
    void abortReport() override;

    // Utilities.
    void ShowError(const std::exception& error);
    void PenToCursor();
    void CursorFromPen();
    int ZoomScale(int v) const;
    static int AddPercent(int v, int p);

    // The margin box in device pixels of the report canvas.
    QRect MarginBox() const { return QRect(QPoint(m_left, m_top), QPoint(m_right, m_bottom)); }

    // Where the outputs come from; the default paints with Qt.
    void SetOutputFactory(std::unique_ptr<ReportOutputFactory> factory);
    // The progress window of the running report, if any; not owned.
    void SetProgressSink(ReportProgressSink* sink) override { m_progress = sink; }
    // Shows a message box text; the default is a plain box with an OK button.
    void SetMessageHandler(std::function<void(const QString&)> handler);

signals:
    void OnPrint();
    void OnFirstPage();
    void OnNewPage();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    template <class Call>
    void guarded(Call&& call);

    ReportOutput& output() const;
    void MeasurePage();
    void ApplyReportFont();
    // The report font as the printer prints it, whatever the destination.
    DeviceFont printFont(const FontSpec& font) const;
    int textWidth(const DeviceFont& font, const QString& s) const;
    // The report font, or the largest smaller size of it in which s is at most width wide.
    DeviceFont fittingFont(const QString& s, int width) const;
    // Draws s at the cursor in the given font and leaves the cursor after it.
    void printIn(const DeviceFont& font, const QString& s);
    void reMeasure();
    int resolutionX() const;
    int resolutionY() const;
    int unitsToX(float x) const;
    int unitsToY(float y) const;
    QPoint unitPoint(float x, float y) const;
    void moveCursor(int x, int y);
    int textWidth(const QString& s) const;
    int textHeight() const;
    void showMessage(const QString& text);
    void startVisibleSheet();
    // Opens the job, or clears the preview's page.
    void beginOutput();
    void reportPageStarted();

    // A cell's text as it prints: in the report font, or smaller where one of its words
    // would not fit the column, broken into lines within wrapWidth (cellWrapWidth).
    struct CellText {
        DeviceFont font;
        QStringList lines;
    };
    CellText cellText(const QString& s, int wrapWidth) const;
    // The cell's text as cellText breaks it, kept per column: a row measured by RowBottom
    // prints without being broken again.
    const CellText& wrappedCell(std::size_t column, const QString& s) const;
    int cellWrapWidth(const ATable& column) const;
    int cellBottom(const CellText& cell) const;

    void CellNewLine();
    void PrintHeaderRow();
    void drawColumnRules();
    void drawTableRule(int x1, int x2, int y);
    void startRow(int top);
    QSize pictureSize(QSize screenSize) const;
    template <class Picture> void printPictureAtCursor(const Picture& picture);
    std::filesystem::path printFilePath() const;

    // Properties.
    bool m_autoPage = false;
    float m_bottomMargin = 1.0f;
    int m_currentPage = 1;
    TDestination m_destination = dPreview;
    QString m_fileName;
    float m_leftMargin = 1.0f;
    TLineMeasure m_lineMeasure = lmTextHeight;
    int m_linesPerInch = 0;
    TLineWidth m_lineWidth = lwDefault;
    TPrinterOrientation m_orientation = poPortrait;
    bool m_pageBorder = false;
    int m_pageHeight = 1056;
    int m_pageNum = 1;
    int m_pageTotal = 1;
    int m_pageWidth = 816;
    int m_printPageFirst = 1;
    int m_printPageLast = 999;
    FontSpec m_reportFont;
    float m_rightMargin = 1.0f;
    TTextStyle m_textStyle = tsDefault;
    QString m_title;
    float m_topMargin = 1.0f;
    TUnits m_units = uInch;
    int m_zoomPercent = 100;

    // Device.
    // The printed page: the job's device, or for the preview the printer it shows.
    DeviceMetrics m_printMetrics;
    float m_ppuX = ScreenPixelsPerInch;
    float m_ppuY = ScreenPixelsPerInch;
    int m_offsetX = 0;
    int m_offsetY = 0;
    int m_left = 96;
    int m_top = 96;
    int m_right = 720;
    int m_bottom = 960;
    int m_x = 96;
    int m_y = 96;
    int m_lineCounter = 0;

    struct TabStop {
        int position = 0;
        TJustify justify = jLeft;
    };
    std::vector<TabStop> m_tabs;
    std::vector<ATable> m_columns;
    int m_tableLeft = 0;
    int m_tableWidth = 0;
    int m_cellMarginX = 0;
    int m_cellMarginY = 0;
    int m_rowTop = 0;
    int m_rowTextTop = 0;
    int m_rowBottom = 0;
    bool m_rowHasText = false;
    struct WrappedCell {
        QString text;
        FontSpec font;
        int wrapWidth = 0;
        CellText cell;
    };
    mutable std::vector<std::optional<WrappedCell>> m_wrappedCells;

    std::unique_ptr<ReportOutputFactory> m_factory;
    std::unique_ptr<ReportOutput> m_preview;
    std::unique_ptr<ReportOutput> m_job;
    ReportProgressSink* m_progress = nullptr;
    std::function<void(const QString&)> m_messageHandler;
    bool m_inReport = false;
    bool m_counting = false;
    bool m_errorShown = false;
};

} // namespace bexa

#pragma once

#include "dataeditor/LabelTable.h"
#include "dataeditor/TRWLabels.h"
#include "records/DataFile.h"

#include <QDialog>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QScrollArea;
class QStatusBar;

namespace bexa {

class PreviewToolPanel;
class TReportWorks;
class TRWProgress;

// The label window: previews the open customer file's mailing labels on a chosen stock
// and zoom, page by page, and prints them.
class TLabelForm : public QDialog {
    Q_OBJECT

public:
    static inline const QString captionPrefix = QStringLiteral("Customer Labels from ");
    // The stock list's items in the order of TLabelType.
    static const QStringList stockItems;

    explicit TLabelForm(QWidget* parent = nullptr);
    ~TLabelForm() override;

    // Fills the label table from the customers; shownPath names the file in the caption.
    void LoadCustomers(const CustomerFile& customers, const std::filesystem::path& shownPath);
    const LabelTable& Table() const { return m_table; }
    // The contact names of the labels that lose lines on the stock laid out last, in label
    // order: a line the stock has no room for, or the sixth address line.
    std::vector<std::string> LosingLines() const;

    // Lays the labels out on the report's destination; tells the page and the time, and what
    // a label of the stock holds when some customer loses lines on it.
    void FormActivate();
    void ComboBox1Change(int index);
    void ComboBox2Change(int index);
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void btnPrintSetupClick();
    void btnPrintClick();

    PreviewToolPanel* Panel1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLabel* labelDropped = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    TReportWorks* ReportWorks1 = nullptr;
    TRWLabels RWLabels1;
    TRWProgress* RWProgress1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, 2> statusPanels{};

protected:
    bool event(QEvent* event) override;

private:
    void buildPanel();
    void buildStatusBar();
    void showLosingLines();
    void turnPage(void (TReportWorks::*turn)());

    LabelTable m_table;
    // Rows of the customers whose sixth address line is on no label.
    std::vector<std::size_t> m_sixthLeftOff;
    // Laying out lets the progress window answer; an activation then must not lay out again.
    bool m_layingOut = false;
};

} // namespace bexa

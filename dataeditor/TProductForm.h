#pragma once

#include "dataeditor/ProductListReport.h"
#include "records/DataFile.h"
#include "records/SettingsCatalogue.h"

#include <QDialog>

#include <filesystem>
#include <optional>

class QLabel;
class QScrollArea;
class QStatusBar;

namespace bexa {

class PreviewToolPanel;
class TReportWorks;
class TRWProgress;

// The product list window: the list of a product file as a zoomable preview, page by
// page, printed to a printer or a PDF print file. Headings and tax names come from the
// settings file of the main window.
class TProductForm : public QDialog {
    Q_OBJECT

public:
    static inline const QString caption = QStringLiteral("Product List");
    static constexpr int DefaultZoomIndex = 2;

    explicit TProductForm(SettingsCatalogue settings, QWidget* parent = nullptr);
    ~TProductForm() override;

    // Opens the product file the list shows (a missing one is created empty); file
    // failures throw IoError.
    void SetDataFile(const std::filesystem::path& file);
    // Lays the whole list out to the report's destination.
    void BuildReport();

    void ComboBox2Change(int index);
    void btnPrintSetupClick();
    void btnPrintClick();

    PreviewToolPanel* Panel1 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    TReportWorks* const ReportWorks1;
    TRWProgress* const RWProgress1;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* statusPage = nullptr;
    QLabel* statusTime = nullptr;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildPanel();
    void FormActivate();
    // A page button: turns the preview's page and lays the list out again.
    void turnPage(void (TReportWorks::*turn)());
    void showCurrentPage();

    SettingsCatalogue m_settings;
    std::filesystem::path m_file;
    std::optional<ProductFile> m_products;
    ProductListReport m_layout;
    bool m_building = false;
    bool m_buildAgain = false;
};

} // namespace bexa

/*
 * Shows a product file as a paged list in a preview window and prints it. SetDataFile opens the
 * file, and BuildReport lets m_layout write the list onto ReportWorks1. Resizing, zooming, turning
 * a page, an accepted setup dialog and printing all end in BuildReport, while activating the
 * window only refreshes the page number and the time. m_building and m_buildAgain turn requests
 * that arrive during a build into one further pass.
 */
#include "dataeditor/TProductForm.h"

#include "dataeditor/PreviewToolPanel.h"
#include "platform/core/Clock.h"
#include "platform/core/Formatting.h"
#include "report/ReportPrintDialog.h"
#include "report/TRWProgress.h"
#include "report/TReportWorks.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>

namespace bexa {

namespace {

constexpr QSize DesignSize(695, 599);

} // namespace

// m_layout is given *ReportWorks1 and RWProgress1, so both members have to be declared before it.
// The report has no parent at first; the scroll area becomes its owner in setWidget.
TProductForm::TProductForm(SettingsCatalogue settings, QWidget* parent)
    : QDialog(parent)
    , ReportWorks1(new TReportWorks)
    , RWProgress1(new TRWProgress(this))
    , m_settings(std::move(settings))
    , m_layout(*ReportWorks1, RWProgress1)
{
    setWindowTitle(caption);
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);

    ReportWorks1->SetAutoPage(true);
    ReportWorks1->SetTopMargin(0.5f);
    ReportWorks1->SetBottomMargin(1.0f);
    ReportWorks1->SetLeftMargin(1.0f);
    ReportWorks1->SetRightMargin(1.0f);
    ReportWorks1->SetDestination(dPreview);
    ReportWorks1->SetLineMeasure(lmTextHeight);
    ReportWorks1->SetOrientation(poPortrait);
    ReportWorks1->SetPageBorder(true);
    ReportWorks1->SetPageWidth(816);
    ReportWorks1->SetPageHeight(1056);
    ReportWorks1->SetReportFont(FontSpec{QStringLiteral("MS Sans Serif"), 8});
    ReportWorks1->SetTitle(QStringLiteral("Product Listings"));
    // By the rule in ComboBox2Change, 80 percent belongs to row 2 of the zoom list.
    // DefaultZoomIndex has to name the same row, so change the two together.
    ReportWorks1->SetZoomPercent(80);
    RWProgress1->SetReportWorks(ReportWorks1);

    buildPanel();
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    ScrollBox1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ScrollBox1->setWidget(ReportWorks1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    statusPage = new QLabel(StatusBar1);
    statusPage->setFixedWidth(350);
    statusTime = new QLabel(StatusBar1);
    statusTime->setMinimumWidth(50);
    statusTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StatusBar1->addWidget(statusPage);
    StatusBar1->addWidget(statusTime);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(ScrollBox1, 1);
    layout->addWidget(StatusBar1);
    // The window is still hidden, so Qt holds the resize event back until it is first shown.
    resize(DesignSize);
}

TProductForm::~TProductForm() = default;

void TProductForm::buildPanel()
{
    Panel1 = new PreviewToolPanel(this, PreviewToolPanel::ZoomPlace::BeforePages);
    // This does not emit activated, so it only sets what the list shows; the zoom itself comes
    // from the constructor.
    Panel1->ComboBox2->setCurrentIndex(DefaultZoomIndex);

    connect(Panel1->ComboBox2, &QComboBox::activated, this, &TProductForm::ComboBox2Change);
    connect(Panel1->BitBtn1, &QPushButton::clicked, this, [this] { turnPage(&TReportWorks::FirstPage); });
    connect(Panel1->BitBtn2, &QPushButton::clicked, this, [this] { turnPage(&TReportWorks::PriorPage); });
    connect(Panel1->BitBtn3, &QPushButton::clicked, this, [this] { turnPage(&TReportWorks::NextPage); });
    connect(Panel1->BitBtn4, &QPushButton::clicked, this, [this] { turnPage(&TReportWorks::LastPage); });
    connect(Panel1->btnPrintSetup, &QPushButton::clicked, this, &TProductForm::btnPrintSetupClick);
    connect(Panel1->btnPrint, &QPushButton::clicked, this, &TProductForm::btnPrintClick);
    connect(Panel1->bbtnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TProductForm::SetDataFile(const std::filesystem::path& file)
{
    // The old file object goes before the new one is made. If opening throws, m_products stays
    // empty and BuildReport does nothing.
    m_products.reset();
    m_file = file;
    m_products.emplace(file);
}

void TProductForm::BuildReport()
{
    // A resize can come before a file has been set; there is nothing to list then.
    if (!m_products)
        return;
    // The progress window lets events through between pages; a layout they ask for runs
    // once this one ends, never inside it.
    if (m_building) {
        m_buildAgain = true;
        return;
    }
    m_building = true;
    // The request flag is cleared before each pass, so several requests during one pass cost a
    // single extra pass. Only a preview is repeated: on another destination a second pass would
    // put the list out twice.
    do {
        m_buildAgain = false;
        m_layout.BuildReport(*m_products, ProductListReport::TitlesOf(m_settings, m_file));
    } while (m_buildAgain && ReportWorks1->Destination() == dPreview);
    m_building = false;
    // Read after the last pass, so the number matches the pages just built.
    showCurrentPage();
}

void TProductForm::showCurrentPage()
{
    statusPage->setText(QStringLiteral("Page ") + QString::number(ReportWorks1->CurrentPage()));
}

bool TProductForm::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return handled;
}

void TProductForm::FormActivate()
{
    showCurrentPage();
    statusTime->setText(QString::fromStdString(Format::formatDateTime("mm/dd/yyyy  hh:nn:ss", Clock::now())));
}

// Qt sends a resize event when the window is first shown, which builds the first report if
// SetDataFile has been called by then.
void TProductForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    BuildReport();
}

void TProductForm::ComboBox2Change(int index)
{
    // Each row takes off 10 percent: row 0 gives 100, row 2 gives 80.
    ReportWorks1->SetZoomPercent(100 - 10 * index);
    BuildReport();
}

// Turns first and builds afterwards, so the report and the page number follow the new page.
void TProductForm::turnPage(void (TReportWorks::*turn)())
{
    (ReportWorks1->*turn)();
    BuildReport();
}

void TProductForm::btnPrintSetupClick()
{
    if (ReportPrintDialog::setup(this))
        BuildReport();
}

void TProductForm::btnPrintClick()
{
    ReportWorks1->update();
    const std::optional<ReportPrintDialog::Choice> choice =
        ReportPrintDialog::ask(this, ReportWorks1->PageTotal());
    // The callback uses the same BuildReport as the preview. The call after it runs on Cancel as
    // well and brings the preview up to date once printing is over.
    if (choice)
        ReportPrintDialog::print(*ReportWorks1, *choice, [this] { BuildReport(); });
    BuildReport();
}

} // namespace bexa

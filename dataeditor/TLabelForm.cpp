/*
 * Previews a customer file's mailing labels page by page and prints them through the same layout
 * code. LoadCustomers fills m_table, the data source from which RWLabels1 lays labels out on
 * ReportWorks1 when PrintLabels runs. Window activation, a new stock, a page turn and an accepted
 * setup dialog go through FormActivate, which lays out first and then refreshes the status bar and
 * the notice about lines left off. While m_layingOut is set, FormActivate returns at once, so
 * neither its own layout nor a print run is entered a second time. LoadCustomers does no layout
 * itself; its rows show at the next one.
 */
#include "dataeditor/TLabelForm.h"

#include "platform/core/Clock.h"
#include "platform/core/Formatting.h"
#include "dataeditor/MailingLabels.h"
#include "dataeditor/PreviewToolPanel.h"
#include "platform/gui/AnsiText.h"
#include "platform/gui/WaitCursor.h"
#include "report/ReportPrintDialog.h"
#include "report/TRWProgress.h"
#include "report/TReportWorks.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>

namespace bexa {

namespace {

// Longer lists are cut here and the rest counted: 13 customers give ten names and "and 3 more".
constexpr int ShownDroppedNames = 10;

// The name has to stay first: showLosingLines looks for element 0 as the name and counts the
// others as address lines.
const char* const labelFields[] = {"Cust Name", "Address1", "Address2", "Address3", "Address4", "Address5"};

} // namespace

// ComboBox1Change casts the chosen row straight to TLabelType, so an item added, removed or moved
// here needs the same change in the enum, with Custom kept last.
const QStringList TLabelForm::stockItems{
    QStringLiteral("Avery5095"), QStringLiteral("Avery5160"), QStringLiteral("Avery5161"),
    QStringLiteral("Avery5162"), QStringLiteral("Avery5163"), QStringLiteral("Avery5164"),
    QStringLiteral("Avery5165"), QStringLiteral("Avery5196"), QStringLiteral("Avery5197"),
    QStringLiteral("Avery5198"), QStringLiteral("Avery5199"), QStringLiteral("Avery5266"),
    QStringLiteral("Avery5267"), QStringLiteral("Avery5293"), QStringLiteral("Avery5294"),
    QStringLiteral("Avery5295"), QStringLiteral("Avery5383"), QStringLiteral("Avery5384"),
    QStringLiteral("Avery5385"), QStringLiteral("Avery5386"), QStringLiteral("Avery5388"),
    QStringLiteral("Avery5389"), QStringLiteral("Avery5395"), QStringLiteral("Avery5660"),
    QStringLiteral("Avery5662"), QStringLiteral("Avery5663 "), QStringLiteral("Custom"),
};

TLabelForm::TLabelForm(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    resize(640, 599);

    ReportWorks1 = new TReportWorks(this);
    ReportWorks1->SetAutoPage(true);
    ReportWorks1->SetTopMargin(1.0f);
    ReportWorks1->SetBottomMargin(1.0f);
    ReportWorks1->SetLeftMargin(1.0f);
    ReportWorks1->SetRightMargin(1.0f);
    ReportWorks1->SetDestination(dPreview);
    ReportWorks1->SetLineMeasure(lmTextHeight);
    ReportWorks1->SetOrientation(poPortrait);
    ReportWorks1->SetPageBorder(false);
    ReportWorks1->SetPageWidth(816);
    ReportWorks1->SetPageHeight(1056);
    ReportWorks1->SetReportFont(FontSpec{QStringLiteral("MS Sans Serif"), 8, Qt::black, 0});
    ReportWorks1->SetTitle(QStringLiteral("Address Labels"));
    ReportWorks1->SetZoomPercent(100);

    RWProgress1 = new TRWProgress(this);
    RWProgress1->SetReportWorks(ReportWorks1);

    RWLabels1.SetLabelType(Avery5160);
    RWLabels1.Gridlines = true;
    // The table is bound once by address; LoadCustomers refills the same object, so no new binding
    // is needed.
    RWLabels1.SetDataSource(&m_table);
    RWLabels1.SetReportWorks(ReportWorks1);
    // Tops run 6, 20, 34, 48, 62 and 76. Each box is 15 high but the step is 14, so neighbours
    // share one unit and the last box ends at 91.
    int top = 6;
    for (const char* field : labelFields) {
        TRWDBLabelText& text = RWLabels1.AddItem<TRWDBLabelText>();
        text.Geometry = QRect(33, top, 185, 15);
        text.DataField = QString::fromLatin1(field);
        top += 14;
    }

    buildPanel();
    labelDropped = new QLabel(this);
    labelDropped->setWordWrap(true);
    labelDropped->setContentsMargins(6, 2, 6, 2);
    // Stays hidden until showLosingLines finds a customer who loses lines.
    labelDropped->setVisible(false);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    ScrollBox1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The scroll area takes over ownership of the report widget here.
    ScrollBox1->setWidget(ReportWorks1);
    buildStatusBar();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(labelDropped);
    layout->addWidget(ScrollBox1, 1);
    layout->addWidget(StatusBar1);

    setWindowState(Qt::WindowMaximized);
}

TLabelForm::~TLabelForm() = default;

void TLabelForm::buildPanel()
{
    ComboBox1 = new QComboBox;
    ComboBox1->setEditable(true);
    // Text typed into the editable box never becomes a new item, so the row numbers keep matching
    // stockItems.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems(stockItems);
    // Setting the index in code does not emit activated, so this only shows the stock that the
    // constructor has already given to RWLabels1.
    ComboBox1->setCurrentIndex(Avery5160);
    ComboBox1->setMinimumContentsLength(11);
    Panel1 = new PreviewToolPanel(this, PreviewToolPanel::ZoomPlace::AfterPages, ComboBox1);

    connect(ComboBox1, &QComboBox::activated, this, &TLabelForm::ComboBox1Change);
    connect(Panel1->ComboBox2, &QComboBox::activated, this, &TLabelForm::ComboBox2Change);
    connect(Panel1->BitBtn1, &QPushButton::clicked, this, &TLabelForm::BitBtn1Click);
    connect(Panel1->BitBtn2, &QPushButton::clicked, this, &TLabelForm::BitBtn2Click);
    connect(Panel1->BitBtn3, &QPushButton::clicked, this, &TLabelForm::BitBtn3Click);
    connect(Panel1->BitBtn4, &QPushButton::clicked, this, &TLabelForm::BitBtn4Click);
    connect(Panel1->btnPrintSetup, &QPushButton::clicked, this, &TLabelForm::btnPrintSetupClick);
    connect(Panel1->btnPrint, &QPushButton::clicked, this, &TLabelForm::btnPrintClick);
    connect(Panel1->bbtnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TLabelForm::buildStatusBar()
{
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    statusPanels[0] = new QLabel(StatusBar1);
    statusPanels[0]->setFixedWidth(350);
    statusPanels[1] = new QLabel(StatusBar1);
    statusPanels[1]->setMinimumWidth(50);
    statusPanels[1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StatusBar1->addWidget(statusPanels[0]);
    StatusBar1->addWidget(statusPanels[1], 1);
}

void TLabelForm::LoadCustomers(const CustomerFile& customers, const std::filesystem::path& shownPath)
{
    setWindowTitle(captionPrefix + QString::fromStdString(shownPath.string()));
    RWProgress1->SetText(QStringLiteral("Loading ") + QString::fromStdString(shownPath.filename().string()));
    RWProgress1->SetMax(static_cast<int>(customers.count()));
    RWProgress1->SetProgress(0);
    RWProgress1->Show();
    // Hides the progress window however the function is left, also when Fill throws.
    struct HideProgress {
        TRWProgress& progress;
        ~HideProgress() { progress.Hide(); }
    } hide{*RWProgress1};
    // Fill also returns the rows whose sixth address line found no place in the table; LosingLines
    // needs them later, so they are kept with the table they belong to.
    m_sixthLeftOff = MailingLabels::Fill(m_table, customers, [this](std::size_t done) {
        RWProgress1->SetProgress(static_cast<int>(done));
    });
}

// Joins two causes of loss: fields the current stock has no room for, which RWLabels1 knows from
// its layout, and the sixth lines noted while loading. The first depends on the stock, so the
// answer is current only after PrintLabels.
std::vector<std::string> TLabelForm::LosingLines() const
{
    std::vector<std::string> fieldsLeftOff;
    for (const QString& field : RWLabels1.FieldsLeftOff())
        fieldsLeftOff.push_back(field.toStdString());
    std::vector<std::string> names;
    for (std::size_t row : MailingLabels::RowsLosingLines(m_table, m_sixthLeftOff, fieldsLeftOff))
        names.emplace_back(m_table.Value(row, "Cust Name"));
    return names;
}

void TLabelForm::showLosingLines()
{
    const std::vector<std::string> losing = LosingLines();
    labelDropped->setVisible(!losing.empty());
    if (losing.empty())
        return;
    const std::vector<QString> leftOff = RWLabels1.FieldsLeftOff();
    const bool nameFits = std::ranges::find(leftOff, QString::fromLatin1(labelFields[0])) == leftOff.end();
    // Starts from the five address fields and takes off the fields left off, adding one back if
    // the name is among them, since it is no address line. With Address4 and Address5 left off
    // this is 5 - 2 = 3; with the name gone too it is 5 - 3 + 1 = 3.
    const auto addressLines = static_cast<int>(std::size(labelFields) - 1)
                              - static_cast<int>(leftOff.size()) + (nameFits ? 0 : 1);
    QStringList held;
    if (nameFits)
        held << QStringLiteral("the name");
    if (addressLines > 0)
        held << QString::number(addressLines)
                    + (addressLines == 1 ? QStringLiteral(" address line") : QStringLiteral(" address lines"));
    QStringList names;
    for (std::size_t i = 0; i < losing.size() && i < ShownDroppedNames; ++i)
        names << AnsiText::toQString(losing[i]);
    // With the name and three address lines fitting, the text begins "A label of this stock holds
    // the name and 3 address lines". If nothing fits, it says "no line".
    QString text = QStringLiteral("A label of this stock holds ")
                   + (held.isEmpty() ? QStringLiteral("no line") : held.join(QStringLiteral(" and ")))
                   + QStringLiteral("; lines are left off for: ") + names.join(QStringLiteral(", "));
    if (losing.size() > ShownDroppedNames)
        text += QStringLiteral(" and %1 more").arg(losing.size() - ShownDroppedNames);
    labelDropped->setText(text + QLatin1Char('.'));
}

// Each activation lays the labels out anew, including the one that follows when another window in
// front of this one closes.
bool TLabelForm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

void TLabelForm::FormActivate()
{
    // A call that arrives during a layout is dropped, not queued.
    if (m_layingOut)
        return;
    const WaitCursor wait;
    {
        // The flag falls back at the end of this block, even if PrintLabels throws, so a failed
        // layout does not block later ones.
        const QScopedValueRollback layingOut(m_layingOut, true);
        RWLabels1.PrintLabels();
    }
    QString page = QStringLiteral("Page ") + QString::number(ReportWorks1->CurrentPage());
    // Read after PrintLabels, so the counts belong to the stock just laid out. If 4 of 6 lines
    // fit, the page text gains "(a label of this stock holds 4 of its 6 lines)".
    const auto [fit, lines] = RWLabels1.TextLinesThatFit();
    if (fit < lines)
        page += QStringLiteral("   (a label of this stock holds ") + QString::number(fit) + QStringLiteral(" of its ")
                + QString::number(lines) + QStringLiteral(" lines)");
    statusPanels[0]->setText(page);
    showLosingLines();
    statusPanels[1]->setText(
        QString::fromStdString(Format::formatDateTime("mm/dd/yyyy  hh:nn:ss", Clock::now())));
}

void TLabelForm::ComboBox1Change(int index)
{
    // Keeps the cast below within the enum; -1 means that no row is chosen.
    if (index < 0 || index > Custom)
        return;
    RWLabels1.SetLabelType(static_cast<TLabelType>(index));
    FormActivate();
}

void TLabelForm::ComboBox2Change(int index)
{
    if (index < 0)
        return;
    // Row 0 is 100 percent and each further row takes off 10, so row 3 gives 70. The zoom has no
    // bearing on which lines fit, so the labels are drawn again without refreshing the status bar
    // or the notice.
    ReportWorks1->SetZoomPercent(100 - 10 * index);
    RWLabels1.PrintLabels();
}

// The page is changed first, so that the layout and the page number in the status bar follow the
// new page.
void TLabelForm::turnPage(void (TReportWorks::*turn)())
{
    (ReportWorks1->*turn)();
    FormActivate();
}

void TLabelForm::BitBtn1Click()
{
    turnPage(&TReportWorks::FirstPage);
}

void TLabelForm::BitBtn2Click()
{
    turnPage(&TReportWorks::PriorPage);
}

void TLabelForm::BitBtn3Click()
{
    turnPage(&TReportWorks::NextPage);
}

void TLabelForm::BitBtn4Click()
{
    turnPage(&TReportWorks::LastPage);
}

void TLabelForm::btnPrintSetupClick()
{
    // Cancelling the setup dialog leaves the present layout as it is.
    if (ReportPrintDialog::setup(this))
        FormActivate();
}

void TLabelForm::btnPrintClick()
{
    ReportWorks1->update();
    const std::optional<ReportPrintDialog::Choice> choice = ReportPrintDialog::ask(this, ReportWorks1->PageTotal());
    if (!choice)
        return;
    {
        // Printing lays out through the callback, on the same report as the preview. Windows
        // opening and closing meanwhile can activate this one, and the flag keeps that from
        // starting another layout. The block must end before FormActivate below, which would
        // otherwise return without doing anything.
        const QScopedValueRollback layingOut(m_layingOut, true);
        ReportPrintDialog::print(*ReportWorks1, *choice, [this] { RWLabels1.PrintLabels(); });
    }
    FormActivate();
}

} // namespace bexa

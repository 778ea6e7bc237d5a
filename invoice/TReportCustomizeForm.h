#pragma once

#include "invoice/CustomizeModel.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTextEdit;

namespace bexa {

class TUpDown;

// "Customize Invoice": the look of the printed invoice, edited while the invoice is on
// screen. Every change the user makes is written to bexawiz.ini at once; filling the
// controls writes nothing. There is no Cancel.
class TReportCustomizeForm : public QDialog {
    Q_OBJECT

public:
    enum class Page { InvoiceHeader, LogoGraphic, InvoiceContents, ItemProperties,
                      PrintSpecifications, Envelopes };

    static inline const QString columnWidthError
        = QStringLiteral("Cannot be less than 0 or greater than 100");
    static inline const QString envelopePositionError
        = QStringLiteral("Not a valid number. Resetting to 0");

    explicit TReportCustomizeForm(QWidget* parent = nullptr);

    // The caller's invoice, before the dialog is shown.
    void SetHeaderLines(const std::vector<std::string>& lines);
    void SetBillToLines(const std::vector<std::string>& lines);
    void SetShipToLines(const std::vector<std::string>& lines);
    void SetSampleLineItem(const ProductRecord& item);
    void SetNotations(const std::string& notations);
    void SetInvoiceNumber(const std::string& number);
    void SetInvoiceDate(const std::string& formattedDate);
    void SetStatementMessage(const std::string& message);
    void SetEditable(bool editable);
    void SetDocumentMode(TDocumentMode mode);
    void ShowPage(Page page);
    // The six header lines, as edited.
    std::vector<std::string> GetHeaderLines() const;

    // Fills the controls from the settings; runs when the dialog is first shown.
    void FormActivate();
    // Takes a picture file as the logo, as the picture dialog does.
    void chooseLogo(const QString& fileName);
    int helpTopic() const { return m_helpTopic; }

    QTabWidget* PageControl1 = nullptr;
    QPushButton* btnClose = nullptr;
    QMenu* PopupMenu1 = nullptr;

    // Invoice Header
    QComboBox* cboxHeaderName = nullptr;
    QLabel* labelHeaderValue = nullptr;
    QLineEdit* Edit1 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QSpinBox* SpinEdit2 = nullptr;
    QComboBox* cboxInvoiceVisible = nullptr;
    QComboBox* cboxEnvelopeVisible = nullptr;
    QPushButton* BitBtn1 = nullptr;

    // Logo Graphic
    QLabel* Image1 = nullptr;
    QLineEdit* editImageFileName = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QSpinBox* SpinEdit3 = nullptr;
    QSpinBox* SpinEdit4 = nullptr;
    QComboBox* cboxLogoInvoiceVisible = nullptr;
    QComboBox* cboxLogoEnvelopeVisible = nullptr;

    // Invoice Contents
    QGroupBox* radiogroupInvContents = nullptr;
    QButtonGroup* invContentsButtons = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QGroupBox* gboxTabPosition = nullptr;
    QSpinBox* SpinEdit5 = nullptr;
    QPushButton* BitBtn4 = nullptr;

    // Item Properties
    QGroupBox* radiogroupColumnNames = nullptr;
    QButtonGroup* columnButtons = nullptr;
    QGroupBox* gboxColumnAlias = nullptr;
    QLineEdit* editColumnAlias = nullptr;
    QGroupBox* gboxColumnWidth = nullptr;
    QLineEdit* Edit3 = nullptr;
    TUpDown* UpDown1 = nullptr;
    QGroupBox* radiogroupHeadings = nullptr;
    QButtonGroup* headingButtons = nullptr;
    QLineEdit* editHeadingAlias = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QRadioButton* radiobtnTop = nullptr;
    QRadioButton* radiobtnBottom = nullptr;
    QSpinBox* SpinEdit6 = nullptr;

    // Print Specifications
    std::array<QCheckBox*, 5> cbSuppress{};
    QGroupBox* gboxReprint = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLineEdit* editDPI = nullptr;
    TUpDown* UpDown3 = nullptr;

    // Envelopes
    QRadioButton* radiobtnLinesFromTop = nullptr;
    QRadioButton* radiobtnPositionFromLeft = nullptr;
    QLineEdit* Edit2 = nullptr;
    TUpDown* UpDown2 = nullptr;
    std::array<QCheckBox*, 7> cbEnvelopeLine{}; // Contact Name, Address Line 1 .. 6
    QRadioButton* radiobtnShippingAddress = nullptr;
    QRadioButton* radiobtnBillingAddress = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Every change the dialog writes goes through here: a failed write is shown as a
    // message and the dialog goes on. True when the write succeeded.
    bool save(const std::function<void()>& write);
    QWidget* buildHeaderPage();
    QWidget* buildLogoPage();
    QWidget* buildContentsPage();
    QWidget* buildItemsPage();
    QWidget* buildPrintPage();
    QWidget* buildEnvelopesPage();

    HeaderLine headerLine() const;
    CustomizeModel::ContentSection contentSection() const;
    Heading column() const;
    Heading heading() const;
    CustomizeModel::Margin margin() const;
    CustomizeModel::EnvelopeAxis envelopeAxis() const;

    void showHeaderLine();
    void showLogo();
    void showSection();
    void showColumn();
    void showHeading();
    void showMargin();
    void showEnvelopePosition();
    void showAliasFont();
    void lockFiledHeader();
    bool loadLogoPicture(const QString& fileName, QString* error);
    int currentPrinterResolution() const;

    void cboxHeaderNameChange();
    void Edit1Change(const QString& text);
    void SpinEdit1Change(int position);
    void SpinEdit2Change(int lineFeeds);
    void cboxInvoiceVisibleChange(int index);
    void cboxEnvelopeVisibleChange(int index);
    void cboxLogoInvoiceVisibleChange(int index);
    void cboxLogoEnvelopeVisibleChange(int index);
    void BitBtn1Click();
    void BitBtn2Click();
    void SpinEdit3Change(int top);
    void SpinEdit4Change(int left);
    void SpinEdit5Change(int quarterInches);
    void BitBtn4Click();
    void editColumnAliasChange(const QString& text);
    void Edit3Change(const QString& text);
    void editHeadingAliasChange(const QString& text);
    void BitBtn5Click();
    void SpinEdit6Change(int value);
    void UpDown3Click(int dpi);
    void Edit2Change(const QString& text);
    void PageControl1Change(int index);
    void showHelp();

    CustomizeModel m_model;
    int m_helpTopic = 0;
    bool m_activated = false;
};

} // namespace bexa

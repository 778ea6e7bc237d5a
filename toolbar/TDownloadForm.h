#pragma once

#include "mail/MailPasswords.h"
#include "toolbar/SupportMessage.h"

#include <QDialog>

#include <exception>
#include <string>
#include <vector>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace bexa {

// The toolbar's support window: open the download page, mail an incident report or the
// suite's system information to the support address, or open a business-related site.
class TDownloadForm : public QDialog {
    Q_OBJECT

public:
    enum Action { CheckNewVersion, IncidentReport, SendInfo, VisitOtherSites };
    static inline const QString missingText = QStringLiteral("Necessary information missing");
    static inline const QString noIncidentText = QStringLiteral("There is no incident message.");
    static inline const QString failedText = QStringLiteral("Check Internet connection.");
    static inline const QString refusedText = QStringLiteral("The server refused the message: %1");
    static inline const QString noAddressText = QStringLiteral(
        "No support address is set, so nothing was sent. Enter the support mail address as "
        "Address in the [Support] section of the settings file %1, then send again.");

    explicit TDownloadForm(QWidget* parent = nullptr);

    void SetVersionText(const QString& text) { m_versionText = text; }
    // The addresses read from urls.txt, one per site caption.
    const std::vector<std::string>& Addresses() const { return m_addresses; }

    QTabWidget* PageControl1;
    QTabWidget* PageControl2;
    QButtonGroup* RadioGroup1;
    QButtonGroup* RadioGroup2;
    QLineEdit* editUserName;
    QLineEdit* editCompanyName;
    QLineEdit* editUserEmailAdd;
    QLineEdit* editComputerManufacturer;
    QLineEdit* editMemory;
    QLineEdit* editHardDriveSpace;
    QLineEdit* editPrinterManufacturer;
    QComboBox* comboboxWindows;
    QLineEdit* editFaxSofware;
    QComboBox* ComboBox1;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    bool CheckRequired(QLineEdit* edit);
    void RadioGroup1Click();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    SupportContact contact() const;
    std::vector<std::string> description() const;
    // Sends what fill puts into the mail client, with the window kept alive meanwhile.
    void send(const std::function<void(TSMTP&)>& fill);
    // What the user is told of a failed send; a refused password is forgotten.
    static QString failureText(std::exception_ptr failure, const MailAccount& account);
    void updateConnect();

    QString m_versionText;
    bool m_placed = false;
    std::vector<std::string> m_addresses;
};

} // namespace bexa

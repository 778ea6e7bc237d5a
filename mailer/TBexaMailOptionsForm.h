#pragma once

#include "platform/core/IniFile.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace bexa {

// "BexaMailer Options": the mailer's six switches of [BMailConfig] in bexawiz.ini.
class TBexaMailOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TBexaMailOptionsForm(IniFile settings, QWidget* parent = nullptr);

    QCheckBox* cboxToolbar = nullptr;
    QCheckBox* cboxStatusBar = nullptr;
    QCheckBox* cBoxShipTo = nullptr;
    QCheckBox* cboxAutoLoad = nullptr;
    QCheckBox* cboxPrintPreview = nullptr;
    QCheckBox* cboxCalcStatementDates = nullptr;
    QPushButton* BitBtn1 = nullptr; // OK
    QPushButton* BitBtn2 = nullptr; // Cancel

    void FormShow();
    // Writes every switch, in the order the mailer always wrote them, and closes.
    void BitBtn1Click();

private:
    IniFile m_settings;
};

} // namespace bexa

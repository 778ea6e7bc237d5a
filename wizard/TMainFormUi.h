#pragma once

#include <QRect>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;
class QTimer;
class QWidget;

namespace bexa {

class SideTextPanel;
class TRotate3DLabel;
class TRUrllabel;
class TWizardLink;

// The wizard window's frame: the picture, the captions, the name box and memo of steps 1 to 4,
// the side text, the buttons and the step link. Each step's own page is placed in stepArea.
struct TMainFormUi {
    static constexpr int pictureWidth = 120;
    static constexpr int pictureHeight = 238;
    static constexpr QRect stepArea{136, 56, 409, 180};
    static inline const QString customerPrompt = QStringLiteral("Customer Contact Name (*required*)");

    QLabel* labelOnTop = nullptr;
    QComboBox* comboSelectFiles = nullptr;
    // The name box from step 5 on, a simple box: the name billed, greyed.
    QLineEdit* simpleNameBox = nullptr;
    QPushButton* btnBrowse = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    // The step's side text and the panel it is on.
    SideTextPanel* Panel5 = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QLabel* Image1 = nullptr;
    TRotate3DLabel* Rotate3DLabelNewInvoice = nullptr;
    TRotate3DLabel* Rotate3DLabelInvoiceFinished = nullptr;
    QPushButton* btnBack = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnFinish = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnOptions = nullptr;
    QPushButton* btnHelp = nullptr;
    TRUrllabel* linkLabel = nullptr;
    TWizardLink* WizardLink1 = nullptr;
    // The first step's picture gives way to the customers' once it has been seen a while.
    QTimer* Timer1 = nullptr;

    void setupUi(QWidget* form);
};

} // namespace bexa

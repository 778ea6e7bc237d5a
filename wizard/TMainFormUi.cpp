/*
 * Creates the widgets of the wizard's window at fixed pixel positions and leaves their pointers in
 * the struct for the form that derives from it. setupUi must run before any of those pointers is
 * used, since they are null until then. The form becomes the Qt parent, directly or through a
 * panel, so it deletes the widgets with itself. Step pages are not built here; they go into
 * stepArea, which the memo partly covers during the address steps.
 */
#include "wizard/TMainFormUi.h"

#include "widgets/TRUrllabel.h"
#include "widgets/TRotate3DLabel.h"
#include "widgets/TWizardLink.h"
#include "wizard/SideTextPanel.h"
#include "wizard/StepRouter.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

namespace bexa {

namespace {

// Milliseconds, so 7.5 seconds. The timer is given this interval below but is not started here.
constexpr int pictureTimeoutMs = 7500;

// Shown as the memo's placeholder, so it disappears once text is entered and is never part of what
// the memo returns.
const QString addressPrompt = QStringLiteral("Customer Company Name (optional)\n"
                                             "Address Line 1 (*required*)\n"
                                             "Address Line 2 (optional)\n"
                                             "Address Line 3 (optional)\n"
                                             "Address Line 4 (optional)\n"
                                             "Address Line 5 (optional)");

} // namespace

void TMainFormUi::setupUi(QWidget* form)
{
    auto* picturePanel = new QFrame(form);
    picturePanel->setFrameShape(QFrame::Panel);
    picturePanel->setFrameShadow(QFrame::Sunken);
    // The frame is 4 pixels larger each way, 124 by 242, and the label starts at 2, 2, which
    // leaves a 2 pixel edge for the sunken border.
    picturePanel->setGeometry(6, 6, pictureWidth + 4, pictureHeight + 4);
    Image1 = new QLabel(picturePanel);
    Image1->setGeometry(2, 2, pictureWidth, pictureHeight);

    Rotate3DLabelNewInvoice = new TRotate3DLabel(form);
    Rotate3DLabelNewInvoice->setGeometry(3, 252, 130, 44);
    // Both captions occupy the same rectangle, so this one starts hidden and the two must be
    // swapped, not shown together.
    Rotate3DLabelInvoiceFinished = new TRotate3DLabel(form);
    Rotate3DLabelInvoiceFinished->setGeometry(3, 252, 130, 44);
    Rotate3DLabelInvoiceFinished->SetCaption(QStringLiteral(" Invoice Completed... "));
    Rotate3DLabelInvoiceFinished->hide();
    for (TRotate3DLabel* label : {Rotate3DLabelNewInvoice, Rotate3DLabelInvoiceFinished}) {
        label->LabelStyle()->SetAStyle3D(T3DEffectShort::A3dShadowed);
        label->SetColor(QColor(20, 40, 110));
    }

    linkLabel = new TRUrllabel(form);
    linkLabel->setText(QStringLiteral("BexaWiz on the web"));
    linkLabel->SetURL(QStringLiteral("www.example.com/bexawiz"));
    linkLabel->setGeometry(8, 330, 124, 18);

    labelOnTop = new QLabel(form);
    labelOnTop->setGeometry(136, 6, 409, 18);
    comboSelectFiles = new QComboBox(form);
    // Has to come before lineEdit() and setCompleter() are used: a combo box has no line edit
    // until it is editable.
    comboSelectFiles->setEditable(true);
    comboSelectFiles->setInsertPolicy(QComboBox::NoInsert);
    // The wizard completes names itself, from the whole customer file.
    comboSelectFiles->setCompleter(nullptr);
    comboSelectFiles->setGeometry(136, 26, 320, 24);
    comboSelectFiles->lineEdit()->setPlaceholderText(customerPrompt);
    simpleNameBox = new QLineEdit(form);
    // Copies the combo's rectangle, so it must follow the combo's setGeometry; swapping the two
    // boxes then moves nothing.
    simpleNameBox->setGeometry(comboSelectFiles->geometry());
    simpleNameBox->setEnabled(false);
    simpleNameBox->hide();
    btnBrowse = new QPushButton(QStringLiteral("Browse..."), form);
    btnBrowse->setGeometry(462, 25, 83, 26);

    Memo1 = new QPlainTextEdit(form);
    // stepArea is 180 high, so the memo is 120 high and ends 60 pixels above the area's lower
    // edge.
    Memo1->setGeometry(stepArea.adjusted(0, 0, 0, -60));
    Memo1->setPlaceholderText(addressPrompt);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);

    Panel5 = new SideTextPanel(form);
    Panel5->setGeometry(136, 240, 409, 116);
    RichEdit1 = Panel5->text();
    RichEdit1->setGeometry(0, 0, 409, 116);

    const auto button = [form](const QString& caption, int x, int width) {
        auto* b = new QPushButton(caption, form);
        b->setGeometry(x, 368, width, 28);
        return b;
    };
    btnNew = button(QStringLiteral("Ne&w"), 6, 60);
    btnExit = button(QStringLiteral("E&xit"), 70, 60);
    btnBack = button(QStringLiteral("< Bac&k"), 136, 72);
    btnNext = button(QStringLiteral("&Next >"), 210, 72);
    btnFinish = button(QStringLiteral("&Finish"), 288, 72);
    btnOptions = button(QStringLiteral("&Options..."), 366, 90);
    btnHelp = button(QStringLiteral("&Help"), 462, 83);
    btnFinish->setEnabled(false);
    btnNext->setDefault(true);

    WizardLink1 = new TWizardLink(form);
    WizardLink1->SetMaxSteps(StepRouter::stepCount);
    // The link is handed the finished buttons, so they are created before it.
    WizardLink1->SetButtonBack(btnBack);
    WizardLink1->SetButtonNext(btnNext);

    Timer1 = new QTimer(form);
    Timer1->setSingleShot(true);
    Timer1->setInterval(pictureTimeoutMs);

    form->setFixedSize(553, 407);
}

} // namespace bexa

// Runs the first-time setup in a program folder as a user would:
//   toolbar_SetupTool FOLDER finish    fills some pages, ticks two steps and finishes
//   toolbar_SetupTool FOLDER service   chooses service invoices and leaves with Not Now
#include "platform/core/ProgramFolder.h"
#include "options/TSelectionListEditor.h"
#include "platform/gui/MessageBoxPort.h"
#include "toolbar/TInitializeForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    QApplication application(argc, argv);
    bexa::ProgramFolder::setForTesting(argv[1]);
    bexa::MessageBoxPort::setResponderForTesting([](const bexa::MessageBoxPort::Message&) { return QMessageBox::Ok; });
    bexa::TInitializeForm form;
    form.show();
    if (std::strcmp(argv[2], "service") == 0) {
        form.radiogroupBusinessTypeChange(1);
        form.BitBtn2->click();
        return 0;
    }
    form.editCompanyName->setText(QString::fromUtf8("Caf\u00e9 Acme"));
    form.editAddress[0]->setText(QStringLiteral("1 Main Street"));
    form.cbStep[4]->click();
    form.cbStep[6]->click();
    form.shipItems->Edit->setText(QStringLiteral("DHL"));
    form.shipItems->Button->click();
    for (int page = 1; page < bexa::TInitializeForm::pageCount - 1; ++page)
        form.btnNext->click();
    form.bbtnFinish->click();
    return form.result() == QDialog::Accepted ? 0 : 1;
}

/*
 * Starts the data editor: the application object comes first, as Qt requires before any widget,
 * then the main form is shown and the event loop runs.
 */
#include "dataeditor/TDataEditorForm.h"
#include "platform/gui/GuardedApplication.h"
#include "platform/gui/HintStyle.h"
#include "platform/gui/SharedFolderNotices.h"

#include <QApplication>

int main(int argc, char** argv)
{
    bexa::GuardedApplication application(argc, argv);
    bexa::SharedFolderNotices::install();
    QApplication::setApplicationName(QStringLiteral("BexaData 98 for BexaWiz 95/98"));
    bexa::HintStyle::apply(application, 500);
    bexa::TDataEditorForm form;
    form.show();
    return QApplication::exec();
}

/*
 * Starts the viewer: notices and hint style are set up before the window is made, and the event
 * loop's result is the exit code.
 */
#include "platform/gui/GuardedApplication.h"
#include "platform/gui/HintStyle.h"
#include "platform/gui/SharedFolderNotices.h"
#include "viewer/TViewerForm.h"

#include <QApplication>

int main(int argc, char** argv)
{
    bexa::GuardedApplication application(argc, argv);
    bexa::SharedFolderNotices::install();
    QApplication::setApplicationName(QStringLiteral("BexaViewer for BexaWiz 98"));
    bexa::HintStyle::apply(application, 1000);
    bexa::TViewerForm form;
    form.show();
    return QApplication::exec();
}

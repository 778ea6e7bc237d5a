#include "platform/gui/GuardedApplication.h"
#include "platform/gui/HintStyle.h"
#include "platform/gui/SharedFolderNotices.h"
#include "platform/gui/SingleInstance.h"
#include "toolbar/FormFont.h"
#include "toolbar/TBexaToolBar.h"

#include <QApplication>

int main(int argc, char** argv)
{
    bexa::GuardedApplication application(argc, argv);
    bexa::SharedFolderNotices::install();
    QApplication::setApplicationName(QStringLiteral("BexaWiz 98 v. 2.0 ToolBar"));
    bexa::SingleInstance instance(QStringLiteral("bwiztbar"), QStringLiteral("BexaWiz 98 ToolBar"));
    if (!instance.claim())
        return 0;
    bexa::HintStyle::apply(application, 500);
    // The hints' style sheet keeps a window's own font from its controls: the toolbar's
    // windows get their font from the application.
    QApplication::setFont(bexa::formFont());
    // While it stays on top the toolbar is a tool window, and Qt ends the application only
    // when a normal window closes last: the toolbar's own close ends it, nothing else.
    QApplication::setQuitOnLastWindowClosed(false);
    auto* toolbar = new bexa::TBexaToolBar;
    toolbar->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(toolbar, &QObject::destroyed, &application, &QCoreApplication::quit);
    instance.setWindow(toolbar);
    toolbar->show();
    return QApplication::exec();
}

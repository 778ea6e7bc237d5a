#include "platform/gui/HintStyle.h"
#include "platform/gui/SingleInstance.h"
#include "toolbar/TBexaToolBar.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("BexaWiz 98 v. 2.0 ToolBar"));
    bexa::SingleInstance instance(QStringLiteral("bwiztbar"));
    if (!instance.claim())
        return 0;
    bexa::HintStyle::apply(application, 500);
    bexa::TBexaToolBar toolbar;
    instance.setWindow(&toolbar);
    toolbar.show();
    return QApplication::exec();
}

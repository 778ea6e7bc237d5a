/*
 * Starts the wizard: prepares the application, its notices and hints, then claims the single
 * instance. If the claim fails, the program ends with 0 before the main form is built.
 */
#include "platform/gui/GuardedApplication.h"
#include "platform/gui/HintStyle.h"
#include "platform/gui/SharedFolderNotices.h"
#include "platform/gui/SingleInstance.h"
#include "wizard/TMainForm.h"

#include <QApplication>

int main(int argc, char** argv)
{
    bexa::GuardedApplication application(argc, argv);
    bexa::SharedFolderNotices::install();
    constexpr int hintDelayMs = 200;
    bexa::HintStyle::apply(application, hintDelayMs);

    bexa::SingleInstance instance(QStringLiteral("bexawiz"), QStringLiteral("BexaWiz 98"));
    if (!instance.claim())
        return 0;
    bexa::TMainForm form;
    instance.setWindow(&form);
    form.show();
    return application.exec();
}

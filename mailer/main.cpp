/*
 * Starts the mailer: the instance is claimed before the main window is built, so a second start
 * ends with 0 and shows no window, while in the running program activationRequested calls HandOff
 * on the form, which is connected before the event loop starts.
 */
#include "mailer/TBexaMailerMainForm.h"
#include "platform/gui/GuardedApplication.h"
#include "platform/gui/HintStyle.h"
#include "platform/gui/SharedFolderNotices.h"
#include "platform/gui/SingleInstance.h"

#include <QApplication>

int main(int argc, char** argv)
{
    bexa::GuardedApplication application(argc, argv);
    bexa::SharedFolderNotices::install();
    QApplication::setApplicationName(QStringLiteral("BexaMailer for BexaWiz 98"));
    bexa::SingleInstance instance(QStringLiteral("bexamail"), QStringLiteral("BexaMailer 98"));
    if (!instance.claim())
        return 0;
    bexa::HintStyle::apply(application, 1000);
    bexa::TBexaMailerMainForm form;
    instance.setWindow(&form);
    // A later start (the wizard handing over another invoice) is carried out here.
    QObject::connect(&instance, &bexa::SingleInstance::activationRequested, &form,
                     &bexa::TBexaMailerMainForm::HandOff);
    form.show();
    return QApplication::exec();
}

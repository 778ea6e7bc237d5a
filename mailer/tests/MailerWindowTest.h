#pragma once

#include "logs/tests/FixtureLogs.h"
#include "mailer/TBexaMailerMainForm.h"
#include "platform/core/IniFile.h"
#include "platform/gui/MessageBoxPort.h"
#include "records/SettingsCatalogue.h"
#include "tests/Patience.h"

#include <QComboBox>
#include <QTest>

#include <vector>

namespace bexa {

// The main window over the viewer's fixture log 12-1998.bwl (written by the independent
// Python encoder); every message box is answered and remembered.
class MailerWindowTest : public FixtureLogs {
protected:
    void SetUp() override
    {
        write("main");
        MessageBoxPort::setResponderForTesting([this](const MessageBoxPort::Message& message) {
            messages.push_back(message.text);
            return QMessageBox::Ok;
        });
    }
    void TearDown() override { MessageBoxPort::setResponderForTesting({}); }

    SettingsCatalogue settings() const
    {
        return SettingsCatalogue(IniFile(SettingsCatalogue::defaultFileName()), SettingsReader::Mailer);
    }

    // Shows the window with the fixture's log listed and its first invoice viewed.
    static void showFirstInvoice(TBexaMailerMainForm& form)
    {
        form.SelectInvoiceTab->OvcComboBoxEdit->setEditText(QStringLiteral("12-1998.bwl"));
        form.GetAllInvoices();
        form.btnViewClick();
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, test::patienceMs));
    }

    std::vector<QString> listed(const TBexaMailerMainForm& form) const
    {
        std::vector<QString> numbers;
        for (int i = 0; i < form.SelectInvoiceTab->cboxLoadedInvoice->count(); ++i)
            numbers.push_back(form.SelectInvoiceTab->cboxLoadedInvoice->itemText(i));
        return numbers;
    }

    std::vector<QString> messages;
};

} // namespace bexa

/*
 * Builds the form for the mail server and message options, keeps its contents between runs and
 * hands them out as one MailServerSettings. The boxes themselves hold the state, as text; nothing
 * is cached beside them. Server, security, port and user pass through MailServerStore, while the
 * remaining values live in the QSettings the caller supplies. Free text in the four choice boxes
 * is tolerated while it is typed and replaced by a fallback when a box is left, after a restore
 * and before the settings are handed out. Port and time-out have checks of their own, tied to
 * their edit signals.
 */
#include "mailer/pages/MailServerPage.h"

#include "mail/MailSecurity.h"
#include "widgets/MailServerStore.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QSettings>
#include <QVBoxLayout>

namespace bexa {

namespace {

// The initial text is set after the items, because adding items to an empty combo box selects the
// first one.
QComboBox* choiceBox(const QStringList& items, const QString& initial, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    // Without this, pressing Enter would add the typed text to the list as a new item.
    box->setInsertPolicy(QComboBox::NoInsert);
    // What is typed stays as typed; it is checked when the box is left.
    box->setCompleter(nullptr);
    box->addItems(items);
    box->setCurrentText(initial);
    return box;
}

} // namespace

MailServerPage::MailServerPage(QWidget* parent)
    : MailerPage(parent)
{
    auto* group = new QGroupBox(QStringLiteral(" Configuration "), this);
    auto* form = new QFormLayout(group);
    editSMTPServer = new QLineEdit(group);
    editSMTPServer->setPlaceholderText(QStringLiteral("mail.example.com"));
    // A default-constructed settings object supplies the first security and port, so the form
    // starts from the same defaults that checkMailServerChoices falls back to for security.
    const MailServerSettings fresh;
    QStringList securities;
    // A string_view need not end in a null character, so its length is passed along.
    for (const std::string_view name : MailSecurity::names)
        securities << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    cboxSecurity = choiceBox(securities, q(fresh.security), group);
    cboxSecurity->setToolTip(QStringLiteral("STARTTLS (port 587) or TLS (port 465) encrypt the connection;\n"
                                            "None (port 25) only for a relay on your own network."));
    editPort = new QLineEdit(q(fresh.port), group);
    editUser = new QLineEdit(group);
    editUser->setToolTip(QStringLiteral("The user name of your mail account; leave it empty when the server\n"
                                        "takes mail without a login. The password is asked for when needed."));
    cboxEncoding = choiceBox({QStringLiteral("MIME"), QStringLiteral("UUENCODE")}, QStringLiteral("MIME"), group);
    cboxPriority = choiceBox({QStringLiteral("High"), QStringLiteral("Normal"), QStringLiteral("Low")},
                             QStringLiteral("Normal"), group);
    editDefaultCC = new QLineEdit(group);
    editDefaultCC->setPlaceholderText(QStringLiteral("office@example.com"));
    editDefaultCC->setToolTip(
        QStringLiteral("Enter a valid email address to send a copy of this invoice to someone else"));
    editTimeOutSeconds = new QLineEdit(q(MailServerSettings::defaultTimeOut), group);
    cboxReceipt = choiceBox({QStringLiteral("True"), QStringLiteral("False")}, QStringLiteral("False"), group);
    form->addRow(QStringLiteral("SMTP Server"), editSMTPServer);
    form->addRow(QStringLiteral("Security"), cboxSecurity);
    form->addRow(QStringLiteral("Port"), editPort);
    form->addRow(QStringLiteral("User"), editUser);
    form->addRow(QStringLiteral("Encoding"), cboxEncoding);
    form->addRow(QStringLiteral("Priority"), cboxPriority);
    form->addRow(QStringLiteral("Default CC"), editDefaultCC);
    form->addRow(QStringLiteral("Time Out (Sec)"), editTimeOutSeconds);
    form->addRow(QStringLiteral("Receipt"), cboxReceipt);
    pageLayout()->addWidget(group);

    // Checked when the box is left, so a choice can be typed letter by letter.
    for (QComboBox* box : {cboxPriority, cboxEncoding, cboxReceipt, cboxSecurity})
        connect(box->lineEdit(), &QLineEdit::editingFinished, this, &MailServerPage::checkMailServerChoices);
    // textEdited is emitted for the user's typing but not for setText, so the handler can reset
    // the text without calling itself again.
    connect(editTimeOutSeconds, &QLineEdit::textEdited, this, &MailServerPage::editTimeOutSecondsChange);
    // activated follows the user's choice, not setCurrentText, so restoring a stored security does
    // not change the port stored with it.
    connect(cboxSecurity, &QComboBox::activated, this, &MailServerPage::cboxSecurityChange);
    connect(editPort, &QLineEdit::editingFinished, this, &MailServerPage::editPortExit);
    addWhatsThis({editSMTPServer, cboxEncoding, cboxPriority, editDefaultCC, editTimeOutSeconds, cboxReceipt});
}

void MailServerPage::restore(const QSettings& store)
{
    restoreText(store, QStringLiteral("editDefaultCC.Text"), [this](const QString& t) { editDefaultCC->setText(t); });
    const MailServerFields server = MailServerStore::read();
    editSMTPServer->setText(server.server);
    cboxSecurity->setCurrentText(server.security);
    editPort->setText(server.port);
    editUser->setText(server.user);
    restoreText(store, QStringLiteral("editTimeOutSeconds.Text"),
                [this](const QString& t) { editTimeOutSeconds->setText(t); });
    restoreText(store, QStringLiteral("cboxEncoding.Text"), [this](const QString& t) { cboxEncoding->setCurrentText(t); });
    restoreText(store, QStringLiteral("cboxPriority.Text"), [this](const QString& t) { cboxPriority->setCurrentText(t); });
    restoreText(store, QStringLiteral("cboxReceipt.Text"), [this](const QString& t) { cboxReceipt->setCurrentText(t); });
    // Setting texts from code emits no editingFinished, so stored choices have to be checked
    // explicitly here.
    checkMailServerChoices();
}

// Writes the texts as they stand, without checking them. The keys must stay the same as those in
// restore, or a value is lost between runs.
void MailServerPage::save(QSettings& store) const
{
    MailServerStore::write(
        {editSMTPServer->text(), cboxSecurity->currentText(), editPort->text(), editUser->text()});
    store.setValue(QStringLiteral("editDefaultCC.Text"), editDefaultCC->text());
    store.setValue(QStringLiteral("editTimeOutSeconds.Text"), editTimeOutSeconds->text());
    store.setValue(QStringLiteral("cboxEncoding.Text"), cboxEncoding->currentText());
    store.setValue(QStringLiteral("cboxPriority.Text"), cboxPriority->currentText());
    store.setValue(QStringLiteral("cboxReceipt.Text"), cboxReceipt->currentText());
}

// Checks the choices first because a box may still have the focus, in which case its
// editingFinished has not come yet. That check can change the boxes, so the method is not const.
// Port and time-out are taken as their boxes hold them.
MailServerSettings MailServerPage::settings()
{
    checkMailServerChoices();
    MailServerSettings settings;
    settings.server = a(editSMTPServer->text());
    settings.security = a(cboxSecurity->currentText());
    settings.port = a(editPort->text());
    settings.user = a(editUser->text());
    settings.encoding = a(cboxEncoding->currentText());
    settings.priority = a(cboxPriority->currentText());
    settings.receipt = a(cboxReceipt->currentText());
    settings.defaultCC = a(editDefaultCC->text());
    settings.timeOutSeconds = a(editTimeOutSeconds->text());
    return settings;
}

void MailServerPage::checkChoice(QComboBox* box, const QString& fallback, bool (*valid)(const std::string&))
{
    if (valid(a(box->currentText())))
        return;
    // Silences the combo box's own signals, such as currentTextChanged, while the fallback goes
    // in. Its line edit is a separate object and is not blocked.
    const QSignalBlocker blocker(box);
    box->setCurrentText(fallback);
}

// PortAfterChoice decides the new port from the security just chosen and the port entered so far.
// Text that names no security leaves the port alone.
void MailServerPage::cboxSecurityChange()
{
    const auto chosen = MailSecurity::Parse(a(cboxSecurity->currentText()));
    if (chosen)
        editPort->setText(QString::number(MailSecurity::PortAfterChoice(*chosen, MailSecurity::ParsePort(a(editPort->text())))));
}

// A port that IsPort accepts stays, even if it is unusual for the security. Anything else becomes
// the standard port of the chosen security: with TLS that is 465, as the tool tip says.
void MailServerPage::editPortExit()
{
    if (MailServerSettings::IsPort(a(editPort->text())))
        return;
    const auto chosen = MailSecurity::Parse(a(cboxSecurity->currentText())).value_or(TSecurity::secSTARTTLS);
    editPort->setText(QString::number(MailSecurity::StandardPort(chosen)));
}

// Leaving one box checks all four, which is harmless because valid text is returned from
// untouched. Each fallback must itself pass its test, since checkChoice does not test it again.
void MailServerPage::checkMailServerChoices()
{
    checkChoice(cboxPriority, QStringLiteral("Normal"), &MailServerSettings::IsPriority);
    checkChoice(cboxEncoding, QStringLiteral("MIME"), &MailServerSettings::IsEncoding);
    checkChoice(cboxReceipt, QStringLiteral("False"), &MailServerSettings::IsReceipt);
    checkChoice(cboxSecurity, q(MailServerSettings().security), &MailServerSettings::IsSecurity);
}

// Runs at each edit, so refused text is replaced as a whole by the default at once, not when the
// box is left.
void MailServerPage::editTimeOutSecondsChange()
{
    if (!MailServerSettings::IsTimeOut(a(editTimeOutSeconds->text())))
        editTimeOutSeconds->setText(q(MailServerSettings::defaultTimeOut));
}

} // namespace bexa

#include "toolbar/SupportMessage.h"

#include "mail/TSMTP.h"
#include "records/SettingsStore.h"
#include "toolbar/SupportSettings.h"
#include "toolbar/VersionText.h"

namespace bexa {
namespace {

void start(TSMTP& smtp, const SupportContact& contact, const std::vector<std::string>& description)
{
    // Providers let a login send only as its own address: the message goes out as the
    // login and support answers the address the user typed.
    const std::string& login = smtp.User();
    if (login.find('@') != std::string::npos) {
        smtp.SetFrom(login + "|" + contact.name);
        smtp.SetReplyTo(contact.email + "|" + contact.name);
    } else {
        smtp.SetFrom(contact.email + "|" + contact.name);
    }
    smtp.Body() = description;
}

// The version text's lines as lines of their own, the first after "Version: ".
void appendVersion(TSMTP& smtp, const std::string& versionText)
{
    std::vector<std::string> lines = VersionText::split(versionText);
    lines.front().insert(0, "Version: ");
    smtp.Body().insert(smtp.Body().end(), lines.begin(), lines.end());
}

} // namespace

void SupportMessage::configure(TSMTP& smtp, const IniFile& settings)
{
    const SettingsStore store(settings, SettingsReader::Toolbar);
    smtp.SetServer(store.read(SupportSettings::server));
    smtp.SetPort(static_cast<std::uint16_t>(store.read(SupportSettings::port)));
    // A security the program does not know is taken for the safe one, never for none.
    smtp.SetSecurity(MailSecurity::Parse(store.read(SupportSettings::security))
                         .value_or(TSecurity::secSTARTTLS));
    smtp.SetUser(std::string(store.read(SupportSettings::user)));
    smtp.SetRecipient(store.read(SupportSettings::address));
    smtp.SetCompleteMsg(completeText);
    smtp.SetCharSet(TCharSet::csUSASCII);
    smtp.SetTimeOut(60);
}

bool SupportMessage::hasAddress(const IniFile& settings)
{
    const std::string address = SettingsStore(settings, SettingsReader::Toolbar).read(SupportSettings::address);
    return address.find_first_not_of(" \t") != std::string::npos;
}

void SupportMessage::incidentReport(TSMTP& smtp, const SupportContact& contact, const std::string& incidentType,
                                    const std::vector<std::string>& description, const std::string& versionText)
{
    smtp.SetSubject(incidentType);
    start(smtp, contact, description);
    // The memory is not part of a report.
    for (const std::string* line : {&contact.computerManufacturer, &contact.printer, &contact.diskSpace,
                                    &contact.windowsVersion, &contact.faxSoftware})
        smtp.Body().push_back(*line);
    appendVersion(smtp, versionText);
}

void SupportMessage::systemInformation(TSMTP& smtp, const SupportContact& contact,
                                       const std::vector<std::string>& description, const std::string& versionText)
{
    smtp.SetSubject("BexaWiz System Information");
    start(smtp, contact, description);
    smtp.Body().push_back("System Info For: " + contact.name + " [" + contact.email + "]");
    smtp.Body().emplace_back();
    smtp.Body().push_back("Company Name: " + contact.company);
    appendVersion(smtp, versionText);
}

} // namespace bexa

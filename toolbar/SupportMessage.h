#pragma once

#include "platform/core/IniFile.h"

#include <string>
#include <vector>

namespace bexa {

class TSMTP;

// What the support form's contact and system pages hold.
struct SupportContact {
    std::string name;
    std::string company;
    std::string email;
    std::string computerManufacturer;
    std::string memory;
    std::string diskSpace;
    std::string printer;
    std::string windowsVersion;
    std::string faxSoftware;
};

// Fills the mail client for the support form's two messages: an incident report and the
// suite's system information, to the server and address of the settings.
class SupportMessage {
public:
    static inline const std::string completeText = "Message sent to HLV Software Support.";

    // Server, port, recipient, completion text, US-ASCII, 60 s time-out.
    static void configure(TSMTP& smtp, const IniFile& settings);
    // Whether the settings name a support address to send to.
    static bool hasAddress(const IniFile& settings);
    static void incidentReport(TSMTP& smtp, const SupportContact& contact, const std::string& incidentType,
                               const std::vector<std::string>& description, const std::string& versionText);
    static void systemInformation(TSMTP& smtp, const SupportContact& contact,
                                  const std::vector<std::string>& description, const std::string& versionText);
};

} // namespace bexa

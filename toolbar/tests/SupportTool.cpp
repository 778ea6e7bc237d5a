// Sends the support form's two messages to a local server:
//   toolbar_SupportTool PORT FOLDER
#include "mail/TSMTP.h"
#include "platform/core/IniFile.h"
#include "toolbar/SupportMessage.h"

#include <cstdio>
#include <exception>

// Returns 0 when both messages went through, 1 when an exception stopped the run and 2 for a wrong
// number of arguments. A failed first message means the second is not tried.
int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    bexa::IniFile settings(std::filesystem::path(argv[2]) / "bexawiz.ini");
    settings.writeString("Support", "Server", "127.0.0.1");
    settings.writeString("Support", "Port", argv[1]);
    settings.writeString("Support", "Address", "support@bexawiz.test");
    // The company name holds the single byte E9, which is not valid UTF-8 before a space.
    const bexa::SupportContact contact{"Jane Doe", "Caf\xE9 Co", "jane@example.test", "", "64 MB", "2 GB",
                                       "LaserJet 4", "Windows 98", ""};
    const std::string version = "Filename: bexawiz\n\rInstalled To: /opt/bexa/\n\rVersion: 2.0.8.0";
    try {
        bexa::TSMTP incident;
        bexa::SupportMessage::configure(incident, settings);
        // SMTP has the sender double a dot that begins a line and the receiver take it off again,
        // so the second line shows whether such text arrives whole.
        bexa::SupportMessage::incidentReport(incident, contact, "Printer Problem", {"It jams.", ".hidden dot"},
                                             version);
        incident.SendMail();
        bexa::TSMTP info;
        bexa::SupportMessage::configure(info, settings);
        bexa::SupportMessage::systemInformation(info, contact, {}, version);
        info.SendMail();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}

// Sends one message with the SMTP client, as the Python round-trip test and the
// benchmark describe it on the command line:
//   --server HOST --port N --from A|N --to A|N --cc A|N... --bcc A|N... --subject S
//   --body-file F --attach F... --encoding uu|mime --charset ascii|iso
//   --priority low|normal|high --receipt --timeout N --cancel-at-quitting
//   --security none|starttls|tls (none unless given) --user U --transcript FILE
// The password is the first line of standard input when --user is given.
// Exit 0 when sent; otherwise 1 and the failure's class and text on standard error.
#include "mail/MailErrors.h"
#include "mail/Mime.h"
#include "mail/TSMTP.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

namespace {

int ToInt(std::string_view text)
{
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::vector<std::string> ReadLines(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

int Fail(const char* kind, const std::exception& error)
{
    std::fputs(kind, stderr);
    std::fputs(": ", stderr);
    std::fputs(error.what(), stderr);
    std::fputs("\n", stderr);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace bexa;
    TSMTP smtp;
    smtp.SetProcessSilently(true);
    smtp.SetServiceName("x-bexa-test-no-such-service");
    smtp.SetSecurity(TSecurity::secNone);
    bool cancelAtQuitting = false;
    smtp.SetOnStatusChange([&](TSMTPStatus status) {
        if (cancelAtQuitting && status == TSMTPStatus::ssQuitting)
            smtp.Cancel();
    });
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--receipt") {
            smtp.SetReturnReceipt(true);
            continue;
        }
        if (option == "--cancel-at-quitting") {
            cancelAtQuitting = true;
            continue;
        }
        if (i + 1 >= argc)
            return 2;
        const std::string value = argv[++i];
        if (option == "--server")
            smtp.SetServer(value);
        else if (option == "--port")
            smtp.SetDefaultPort(static_cast<std::uint16_t>(ToInt(value)));
        else if (option == "--from")
            smtp.SetFrom(value);
        else if (option == "--to")
            smtp.SetRecipient(value);
        else if (option == "--cc")
            smtp.CC().push_back(value);
        else if (option == "--bcc")
            smtp.BCC().push_back(value);
        else if (option == "--subject")
            smtp.SetSubject(value);
        else if (option == "--body-file")
            smtp.Body() = ReadLines(value);
        else if (option == "--attach")
            smtp.Attachments().emplace_back(value);
        else if (option == "--encoding")
            smtp.SetEncoding(value == "uu" ? TEncoding::etUU : TEncoding::etMIME);
        else if (option == "--charset")
            smtp.SetCharSet(value == "iso" ? TCharSet::csISO8859 : TCharSet::csUSASCII);
        else if (option == "--priority")
            smtp.SetPriority(value == "low" ? TPriority::ptLow : value == "high" ? TPriority::ptHigh : TPriority::ptNormal);
        else if (option == "--timeout")
            smtp.SetTimeOut(ToInt(value));
        else if (option == "--security" && MailSecurity::Parse(value))
            smtp.SetSecurity(*MailSecurity::Parse(value));
        else if (option == "--user")
            smtp.SetUser(value);
        else if (option == "--transcript")
            smtp.SetTranscriptFile(value);
        else
            return 2;
    }
    if (!smtp.User().empty()) {
        std::string password;
        std::getline(std::cin, password);
        smtp.SetPassword(password);
    }
    try {
        smtp.SendMail();
    } catch (const EMailError& e) {
        return Fail("EMailError", e);
    } catch (const ESocketError& e) {
        return Fail("ESocketError", e);
    } catch (const ETimedOutError& e) {
        return Fail("ETimedOutError", e);
    } catch (const ECanceledError& e) {
        return Fail("ECanceledError", e);
    } catch (const EMIMEError& e) {
        return Fail("EMIMEError", e);
    } catch (const ESecurityError& e) {
        return Fail("ESecurityError", e);
    } catch (const ELoginError& e) {
        return Fail("ELoginError", e);
    }
    return 0;
}

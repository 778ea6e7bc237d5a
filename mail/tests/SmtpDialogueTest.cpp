/*
 * Holds real SMTP conversations over loopback between TSMTP and a scripted server, partly through
 * MailSendWorker, which sends on another thread. A typical test points the client at the server's
 * port with Configure, sends, turns the way SendMail ended into text with Outcome, and compares
 * that with what the server recorded: its commands, the message data and whether a message was
 * stored. Message data is compared byte for byte once Unstamped has removed the header lines that
 * vary. The server runs alongside the client, so tests that depend on its last steps wait for it
 * before reading its records.
 */
#include "FakeSmtpServer.h"

#include "mail/MailErrors.h"
#include "mail/MailSendWorker.h"
#include "mail/Mime.h"
#include "mail/TSMTP.h"
#include "mail/TUUCode.h"
#include "mail/TextLines.h"
#include "platform/core/ProgramFolder.h"
#include "tests/Patience.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

namespace bexa {
namespace {

using test::FakeSmtpServer;
using Lines = std::vector<std::string>;

constexpr const char* kGreeting = "220 fake.example.net ready\r\n";

// Points the client at a loopback port: the service name is unknown to the system, so
// the default port is used.
void Configure(TSMTP& smtp, std::uint16_t port, int timeOut = 5)
{
    smtp.SetServer("127.0.0.1");
    smtp.SetServiceName("x-bexa-test-no-such-service");
    smtp.SetDefaultPort(port);
    smtp.SetTimeOut(timeOut);
    smtp.SetProcessSilently(true);
    smtp.SetSecurity(TSecurity::secNone);
}

// The most a socket's send buffer grows to here: a message larger than this cannot be
// written whole before the server's close is seen.
std::size_t MostSendBuffered()
{
    // The file holds three sizes in bytes, of which the last is the upper limit. If it is missing
    // or short, 4 MiB (4194304 bytes) is assumed instead.
    std::ifstream limits("/proc/sys/net/ipv4/tcp_wmem");
    std::size_t least = 0;
    std::size_t initial = 0;
    std::size_t most = 0;
    if (limits >> least >> initial >> most)
        return most;
    return std::size_t{4} << 20;
}

// Looks at the start of the line alone, so it works with or without a trailing CRLF. A body line
// that began the same way would be dropped too and upset the count in Unstamped.
bool IsStamp(std::string_view line)
{
    return line.starts_with("Date:     ") || line.starts_with("Message-ID: <");
}

// The lines without the Date and Message-ID header lines, which differ on every send;
// each of them must be there once.
Lines Unstamped(const Lines& lines)
{
    Lines kept;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(kept), [](const std::string& line) { return !IsStamp(line); });
    EXPECT_EQ(lines.size() - kept.size(), 2u);
    return kept;
}

// Cuts the text after each CRLF, filters the pieces with the overload above and joins them again.
// The CRLF stays with its line, so "a\r\nb" becomes "a\r\n" and "b", and a missing final CRLF
// still shows in the result.
std::string Unstamped(const std::string& data)
{
    Lines lines;
    for (std::size_t start = 0; start < data.size();) {
        const std::size_t end = data.find("\r\n", start);
        lines.push_back(data.substr(start, end == std::string::npos ? std::string::npos : end + 2 - start));
        start = end == std::string::npos ? data.size() : end + 2;
    }
    std::string text;
    for (const auto& line : Unstamped(lines))
        text += line;
    return text;
}

// The class and text of the exception SendMail leaves with, or "none".
std::string Outcome(const std::function<void()>& send)
{
    // Putting the class name in front lets one string comparison check both type and text. An
    // exception of a class not caught here passes through and fails the test.
    try {
        send();
    } catch (const EMailError& e) {
        return std::string("EMailError: ") + e.what();
    } catch (const ESocketError& e) {
        return std::string("ESocketError: ") + e.what();
    } catch (const ETimedOutError& e) {
        return std::string("ETimedOutError: ") + e.what();
    } catch (const ECanceledError& e) {
        return std::string("ECanceledError: ") + e.what();
    } catch (const EMIMEError& e) {
        return std::string("EMIMEError: ") + e.what();
    } catch (const ESecurityError& e) {
        return std::string("ESecurityError: ") + e.what();
    } catch (const ELoginError& e) {
        return std::string("ELoginError: ") + e.what();
    }
    return "none";
}

// MailSendWorker hands over a failure as an exception_ptr. Throwing it again inside the other
// overload gives the same strings as a direct SendMail; a null pointer means success and gives
// "none".
std::string Outcome(std::exception_ptr failure)
{
    return Outcome([&] {
        if (failure)
            std::rethrow_exception(failure);
    });
}

// Emptied first, so files left by an earlier run under the same name cannot affect the result.
std::filesystem::path ScratchFolder(const std::string& name)
{
    const auto folder = std::filesystem::temp_directory_path() / ("bexa-mail-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Binary mode keeps CRLF and control bytes as given. The temporary stream is closed at the end of
// the statement, so the file is complete on return.
void WriteFile(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

TEST(TSMTP, DialogueHeadersAndTranscript)
{
    FakeSmtpServer server(kGreeting, FakeSmtpServer::Accepting);
    TSMTP smtp;
    Configure(smtp, server.port());
    smtp.SetProcessSilently(false);
    smtp.SetFrom("sender@example.com|Bexa Sales");
    // Addresses are written as "address|name". The comma in this name calls for quotes in the To
    // line, where a bare comma separates two addresses.
    smtp.SetRecipient("buyer@example.org|Smith, John");
    // An empty name leaves just the bracketed address. The CR and the LF in the third name each
    // become a space, giving "Line  Break", so a name cannot start a new header line; the subject
    // below is treated the same way.
    smtp.CC() = {"cc1@example.org|Ann", "cc2@example.org|", "cc3@example.org|Line\r\nBreak"};
    smtp.BCC() = {"hidden@example.org|Hidden"};
    smtp.SetSubject("Invoice 1001\r\nBcc: injected@example.org");
    smtp.SetReturnReceipt(true);
    smtp.SetPriority(TPriority::ptHigh);
    // One entry may hold several lines: the last is split at its LF and CRLF into "Two", "lines"
    // and ".". Each resulting line that starts with a dot gets a second one, because a lone dot
    // would end the message.
    smtp.Body() = {"Dear John,", ".", ".hidden dot", "Two\nlines\r\n."};
    std::vector<TSMTPStatus> statuses;
    smtp.SetOnStatusChange([&](TSMTPStatus status) { statuses.push_back(status); });
    std::string completion;
    smtp.SetOnComplete([&](const std::string& text) { completion = text; });

    smtp.SendMail();

    // The EHLO name is the domain of the sender address. The BCC recipient gets a RCPT like the
    // others but must not appear in the header below. The final dot is not listed among the
    // commands, although scripts do receive it as ".".
    EXPECT_EQ(server.commands(),
              (Lines{"EHLO example.com", "MAIL FROM:<sender@example.com>", "RCPT TO:<buyer@example.org>",
                     "RCPT TO:<cc1@example.org>", "RCPT TO:<cc2@example.org>", "RCPT TO:<cc3@example.org>",
                     "RCPT TO:<hidden@example.org>", "DATA", "QUIT"}));
    const Lines header{
        "From:     Bexa Sales<sender@example.com>",
        "To:       \"Smith, John\"<buyer@example.org>",
        "CC:       Ann<cc1@example.org>,",
        "          <cc2@example.org>,",
        "          Line  Break<cc3@example.org>",
        "Return-Receipt-To: <sender@example.com>",
        "X-Priority: 1",
        "Subject:  Invoice 1001  Bcc: injected@example.org",
        "Mime-Version: 1.0",
        "Content-Type: text/plain; charset=\"us-ascii\"",
        "Content-Transfer-Encoding: 7bit",
    };
    std::string expectedData;
    for (const auto& line : header)
        expectedData += line + "\r\n";
    expectedData += "\r\nDear John,\r\n..\r\n..hidden dot\r\nTwo\r\nlines\r\n..\r\n";
    EXPECT_EQ(Unstamped(server.data()), expectedData);

    // Of the message, the transcript holds the header but neither the body nor the final dot. The
    // "250 OK" that follows the header is the reply to that dot.
    Lines transcript{"220 fake.example.net ready", "EHLO example.com", "250 OK",
                     "MAIL FROM:<sender@example.com>", "250 OK"};
    for (const char* rcpt : {"buyer", "cc1", "cc2", "cc3", "hidden"})
        transcript.insert(transcript.end(), {std::string("RCPT TO:<") + rcpt + "@example.org>", "250 OK"});
    transcript.insert(transcript.end(), {"DATA", "354 Start mail input; end with <CRLF>.<CRLF>"});
    transcript.insert(transcript.end(), header.begin(), header.end());
    transcript.insert(transcript.end(), {"250 OK", "QUIT", "221 Bye"});
    EXPECT_EQ(Unstamped(smtp.Transcript()), transcript);

    EXPECT_EQ(statuses, (std::vector<TSMTPStatus>{TSMTPStatus::ssConnecting, TSMTPStatus::ssConnected,
                                                  TSMTPStatus::ssSendingEnvelope, TSMTPStatus::ssSendingHeaders,
                                                  TSMTPStatus::ssSendingBody, TSMTPStatus::ssQuitting,
                                                  TSMTPStatus::ssIdle}));
    EXPECT_EQ(completion, "All done.");
    EXPECT_EQ(smtp.Progress(), 0);
    EXPECT_TRUE(server.waitForClientClose());
}

TEST(TSMTP, UuencodedAttachmentsAndDotStuffing)
{
    const auto folder = ScratchFolder("uu");
    // 14 bytes: the length character of the data line is ".", which must be doubled.
    const std::string first = "fourteen bytes";
    // A length character is 32 plus the byte count: 32 + 14 = 46 is the dot above, while 32 + 45 =
    // 77 is "M", so this full line needs no doubling.
    const std::string second(45, '\x01');
    WriteFile(folder / "Report.TXT", first);
    WriteFile(folder / "b.bin", second);

    FakeSmtpServer server(kGreeting, FakeSmtpServer::Accepting);
    TSMTP smtp;
    Configure(smtp, server.port());
    smtp.SetFrom("me@example.com");
    smtp.SetRecipient("you@example.com");
    smtp.SetEncoding(TEncoding::etUU);
    smtp.Body() = {"See the files."};
    smtp.Attachments() = {folder / "Report.TXT", folder / "b.bin"};
    smtp.SendMail();

    // Takes the data lines from TUUCode itself, so the test covers how TSMTP frames, orders and
    // dot-stuffs them, not the encoding.
    const auto uuLines = [](const std::string& bytes) {
        std::istringstream source(bytes);
        TextLines lines;
        TUUCode(source, lines).Encode();
        return Lines(lines.begin(), lines.end());
    };
    // X-Encoding stands in place of the MIME header lines, and Report.TXT is announced in lower
    // case. One blank line comes before the first "begin", two between an "end" and the next
    // "begin".
    std::string expected = "From:     <me@example.com>\r\nTo:       <you@example.com>\r\n"
                           "X-Encoding:      UUENCODE\r\n\r\nSee the files.\r\n\r\nbegin 600 report.txt\r\n";
    for (const auto& line : uuLines(first))
        expected += (line.starts_with('.') ? "." : "") + line + "\r\n";
    expected += "`\r\nend\r\n\r\n\r\nbegin 600 b.bin\r\n";
    for (const auto& line : uuLines(second))
        expected += line + "\r\n";
    expected += "`\r\nend\r\n";
    EXPECT_EQ(Unstamped(server.data()), expected);
    EXPECT_TRUE(expected.find("\r\n..") != std::string::npos);
}

TEST(TSMTP, AReplyToFollowsTheRecipient)
{
    FakeSmtpServer server(kGreeting, FakeSmtpServer::Accepting);
    TSMTP smtp;
    Configure(smtp, server.port());
    smtp.SetFrom("help@provider.example|Jane Doe");
    smtp.SetReplyTo("jane@customer.example|Jane Doe");
    smtp.SetRecipient("support@example.com");
    smtp.SetEncoding(TEncoding::etUU);
    smtp.Body() = {"Hello."};
    smtp.SendMail();
    const std::string data = Unstamped(server.data());
    const std::size_t to = data.find("\r\nTo:       <support@example.com>\r\n");
    const std::size_t replyTo = data.find("\r\nReply-To: ");
    ASSERT_NE(replyTo, std::string::npos) << data;
    // Matching offsets mean adjacent lines, because both searches include the leading CRLF.
    // Starting at to + 2 skips the CRLF before To, so the next one found ends the To line, and
    // Reply-To must begin right there.
    EXPECT_EQ(replyTo, data.find("\r\n", to + 2)) << "right after To: " << data;
    EXPECT_NE(data.find("<jane@customer.example>\r\n", replyTo), std::string::npos) << data;
    const std::vector<std::string> commands = server.commands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), "MAIL FROM:<help@provider.example>"), commands.end());
}

TEST(TSMTP, MimeMultipartStructure)
{
    const auto folder = ScratchFolder("mime");
    // The equals sign must be escaped in quoted-printable as =3D. The three bytes "xyz" fill one
    // base64 group exactly and give "eHl6" without padding.
    WriteFile(folder / "notes.txt", "a=b\r\n");
    WriteFile(folder / "data.bin", "xyz");

    FakeSmtpServer server(kGreeting, FakeSmtpServer::Accepting);
    TSMTP smtp;
    Configure(smtp, server.port());
    smtp.SetFrom("me@example.com");
    smtp.SetRecipient("you@example.com");
    smtp.Body() = {"Body"};
    smtp.Attachments() = {folder / "notes.txt", folder / "data.bin"};
    std::vector<int> progress;
    smtp.SetOnProgress([&](int percent) { progress.push_back(percent); });
    smtp.SendMail();

    const std::string data = Unstamped(server.data());
    const std::string marker = "boundary=\"";
    const auto at = data.find(marker);
    ASSERT_NE(at, std::string::npos);
    // The boundary is read from the message and built into the expected text, which checks that
    // all delimiters use the same one without knowing its value in advance.
    const std::string boundary = data.substr(at + marker.size(), 8);
    // The .txt file travels as quoted-printable text, the .bin file as base64 with a
    // Content-Disposition. The CRLF before a "--" line belongs to the delimiter, not to the part
    // above it.
    EXPECT_EQ(data, "From:     <me@example.com>\r\nTo:       <you@example.com>\r\n"
                    "Mime-Version: 1.0\r\n"
                    "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n"
                    "X-Encoding: MIME\r\n\r\nThis is a multi-part message in MIME format.\r\n\r\n"
                    "--" + boundary + "\r\n"
                    "Content-Type: text/plain; charset=\"us-ascii\"\r\nContent-Transfer-Encoding: 7bit\r\n"
                    "\r\nBody\r\n"
                    "\r\n--" + boundary + "\r\n"
                    "Content-Type: text/plain; name=\"notes.txt\"\r\n"
                    "Content-Transfer-Encoding: quoted-printable\r\n\r\na=3Db\r\n"
                    "\r\n--" + boundary + "\r\n"
                    "Content-Type: application/octet-stream; name=\"data.bin\"\r\n"
                    "Content-Transfer-Encoding: base64\r\n"
                    "Content-Disposition: attachment; filename=\"data.bin\"\r\n\r\neHl6\r\n"
                    "\r\n--" + boundary + "--\r\n");
    EXPECT_EQ(progress.back(), 0);
    EXPECT_TRUE(std::find(progress.begin(), progress.end(), 100) != progress.end());
}

TEST(TSMTP, MimeWithoutAttachmentsLabelsItsCharset)
{
    FakeSmtpServer server(kGreeting, FakeSmtpServer::Accepting);
    TSMTP smtp;
    Configure(smtp, server.port());
    smtp.SetFrom("me@example.com|Me");
    smtp.SetRecipient("you@example.com|You");
    smtp.SetCharSet(TCharSet::csISO8859);
    smtp.Body() = {"Caf\xE9 = 5"};
    smtp.SendMail();

    EXPECT_EQ(Unstamped(server.data()), "From:     Me<me@example.com>\r\nTo:       You<you@example.com>\r\n"
                             "Mime-Version: 1.0\r\n"
                             "Content-Type: text/plain; charset=\"iso-8859-1\"\r\n"
                             "Content-Transfer-Encoding: quoted-printable\r\n"
                             "\r\nCaf=E9 =3D 5\r\n");
    // The encoding is done in Body() itself: after a send the caller finds the encoded lines
    // there, not the original text.
    EXPECT_EQ(smtp.Body().front(), "Caf=E9 =3D 5");
}

TEST(TSMTP, BareCodeRepliesComplete)
{
    // A code alone, with no space or text after it, must count as a complete reply. A client that
    // went on waiting for more would end in the three-second time-out.
    FakeSmtpServer server("220\r\n", [](const std::string& command) {
        return FakeSmtpServer::Action{command == "DATA" ? "354\r\n" : "250\r\n"};
    });
    TSMTP smtp;
    Configure(smtp, server.port(), 3);
    smtp.SetFrom("me@example.com");
    smtp.SetRecipient("you@example.com");
    EXPECT_EQ(Outcome([&] { smtp.SendMail(); }), "none");
    EXPECT_EQ(server.commands().back(), "QUIT");
}

// One way for the server to fail; other commands are accepted as usual. An empty Action sends no
// reply and keeps the connection open, while {"", true} closes it without a reply.
struct FailureCase {
    const char* name;
    const char* greeting;
    const char* failAt;  // the command the server mishandles
    FakeSmtpServer::Action action;
    // Written as Outcome builds it. A refusal loses its reply code, so "550 5.1.1 No such user
    // here" leaves "5.1.1 No such user here".
    const char* outcome;
    // The command that failed, not the refusal, which does not reach the transcript. Empty when no
    // greeting came.
    const char* lastTranscriptLine;
};

TEST(TSMTP, FailuresRaiseAtOnceAndSendNoQuit)
{
    // The first case needs no failAt, since the client sends nothing before it is greeted. A
    // negative code raises even on a continuation line: after "451-try later" the client does not
    // wait for a closing "451 " line, or the outcome would be a time-out.
    const FailureCase cases[] = {
        {"silent greeting", "", "", {}, "ETimedOutError: Operation timed out", ""},
        {"silent after EHLO", kGreeting, "EHLO example.com", {}, "ETimedOutError: Operation timed out",
         "EHLO example.com"},
        {"550 on RCPT", kGreeting, "RCPT TO:<you@example.com>", {"550 5.1.1 No such user here\r\n"},
         "EMailError: 5.1.1 No such user here", "RCPT TO:<you@example.com>"},
        {"negative continuation", kGreeting, "MAIL FROM:<me@example.com>", {"250-fine\r\n451-try later\r\n"},
         "EMailError: try later", "MAIL FROM:<me@example.com>"},
        {"close after greeting", kGreeting, "EHLO example.com", {"", true},
         "ESocketError: Connection closed by remote host", "EHLO example.com"},
        {"close at DATA", kGreeting, "DATA", {"", true}, "ESocketError: Connection closed by remote host", "DATA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSmtpServer server(c.greeting, [&](const std::string& command) {
            return command == c.failAt ? c.action : FakeSmtpServer::Accepting(command);
        });
        TSMTP smtp;
        Configure(smtp, server.port(), 1);
        smtp.SetFrom("me@example.com");
        smtp.SetRecipient("you@example.com");
        EXPECT_EQ(Outcome([&] { smtp.SendMail(); }), c.outcome);
        const Lines commands = server.commands();
        EXPECT_TRUE(std::find(commands.begin(), commands.end(), "QUIT") == commands.end());
        const Lines transcript = smtp.Transcript();
        EXPECT_EQ(transcript.empty() ? "" : transcript.back(), c.lastTranscriptLine);
        if (!c.action.close) {
            EXPECT_TRUE(server.waitForClientClose());
        }
    }
}

// What the client does with what the server offers in the clear: the encrypted cases run
// against a real server in smtp_security_test.py.
TEST(TSMTP, GreetingAndSecurityChoices)
{
    // The commands are all that the server should have received, so an early refusal shows in what
    // is absent, such as MAIL FROM. An empty list means the client gave up before its first
    // command.
    struct Case {
        const char* name;
        TSecurity security;
        const char* user;
        const char* ehloReply;
        Lines commands;
        const char* outcome;
    };
    // A refused EHLO leads to a HELO, whose reply offers no extensions, so chosen STARTTLS fails
    // that way too. In the last case the user name alone is enough for a refusal, although the
    // server offers AUTH.
    const Case cases[] = {
        {"EHLO refused, HELO taken", TSecurity::secNone, "", "500 Command unrecognized\r\n",
         {"EHLO example.com", "HELO example.com", "MAIL FROM:<me@example.com>", "RCPT TO:<you@example.com>", "DATA",
          "QUIT"},
         "none"},
        {"STARTTLS chosen, not offered", TSecurity::secSTARTTLS, "", "250-fake.example.net\r\n250 AUTH PLAIN\r\n",
         {"EHLO example.com"},
         "ESecurityError: The server does not offer STARTTLS, so the connection cannot be encrypted. "
         "Nothing was sent."},
        {"STARTTLS chosen, HELO only", TSecurity::secSTARTTLS, "", "502 Not implemented\r\n",
         {"EHLO example.com", "HELO example.com"},
         "ESecurityError: The server does not offer STARTTLS, so the connection cannot be encrypted. "
         "Nothing was sent."},
        {"login without encryption", TSecurity::secNone, "me", "250-fake.example.net\r\n250 AUTH PLAIN LOGIN\r\n",
         {},
         "ESecurityError: A login is only sent over an encrypted connection: choose STARTTLS or TLS. "
         "Nothing was sent."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSmtpServer server(kGreeting, [&](const std::string& command) {
            if (command.starts_with("EHLO"))
                return FakeSmtpServer::Action{c.ehloReply};
            return FakeSmtpServer::Accepting(command);
        });
        TSMTP smtp;
        Configure(smtp, server.port(), 2);
        smtp.SetSecurity(c.security);
        smtp.SetUser(c.user);
        smtp.SetPassword("secret");
        smtp.SetFrom("me@example.com");
        smtp.SetRecipient("you@example.com");
        EXPECT_EQ(Outcome([&] { smtp.SendMail(); }), c.outcome);
        // With no commands expected there may be no connection whose end could be waited for.
        // Otherwise the wait makes sure that the records compared below are final.
        if (!c.commands.empty()) {
            EXPECT_TRUE(server.waitForEnd());
        }
        EXPECT_EQ(server.commands(), c.commands);
        EXPECT_EQ(server.stored(), std::string(c.outcome) == "none");
    }
}

TEST(TSMTP, RefusedConnectionIsASocketError)
{
    TSMTP smtp;
    Configure(smtp, FakeSmtpServer::closedPort(), 30);
    smtp.SetRecipient("you@example.com");
    EXPECT_EQ(Outcome([&] { smtp.SendMail(); }), "ESocketError: Connection refused");
    EXPECT_TRUE(smtp.Transcript().empty());
}

TEST(TSMTP, UnusableAddressesAreRefusedBeforeConnecting)
{
    // Each of these would break the "<...>" of a RCPT line or add a second command or recipient.
    // The length 16 (3 + 1 + 12) keeps the text after the NUL, which a plain literal would lose.
    const std::string bad[] = {"evil@example.com\r\nRCPT TO:<x@example.com>", "two words@example.com",
                               "<angle@example.com>", std::string("nul\0@example.com", 16), "tab\t@example.com",
                               "one@example.com,two@example.com"};
    for (const auto& address : bad) {
        FakeSmtpServer server(kGreeting, FakeSmtpServer::Accepting);
        TSMTP smtp;
        Configure(smtp, server.port());
        smtp.SetRecipient("you@example.com");
        // The bad address stands behind a good recipient and in the BCC list, which shows that the
        // check covers the hidden recipients too before a connection is opened.
        smtp.BCC() = {address + "|Name"};
        EXPECT_TRUE(Outcome([&] { smtp.SendMail(); }).starts_with("EMailError: Invalid e-mail address")) << address;
        EXPECT_FALSE(server.connected());
    }
}

TEST(TSMTP, EmptyHeloDomainUsesTheHostName)
{
    FakeSmtpServer server(kGreeting, FakeSmtpServer::Accepting);
    TSMTP smtp;
    Configure(smtp, server.port());
    // Without an "@" there is no domain to greet with, and the client uses the machine's name. The
    // test cannot know that name, so it just checks that something follows the five characters of
    // "EHLO ".
    smtp.SetFrom("local-only");
    smtp.SetRecipient("you@example.com");
    smtp.SendMail();
    const std::string helo = server.commands().front();
    EXPECT_TRUE(helo.starts_with("EHLO "));
    EXPECT_GT(helo.size(), 5u);
}

TEST(TSMTP, CancelWhileEncodingSendsNothingOfTheMessage)
{
    const auto folder = ScratchFolder("cancel-encoding");
    WriteFile(folder / "big.bin", std::string(1 << 20, '\x5A'));
    FakeSmtpServer server(kGreeting, FakeSmtpServer::Accepting);
    TSMTP smtp;
    Configure(smtp, server.port());
    smtp.SetFrom("me@example.com");
    smtp.SetRecipient("you@example.com");
    smtp.Attachments() = {folder / "big.bin"};
    // Cancel is called from inside the client's own callback, so it must not wait for the send to
    // end. Encoding comes before connecting, which is why the server sees no connection.
    smtp.SetOnProgress([&](int percent) {
        if (percent >= 50 && smtp.Status() == TSMTPStatus::ssEncoding)
            smtp.Cancel();
    });
    EXPECT_EQ(Outcome([&] { smtp.SendMail(); }), "ECanceledError: Operation has been canceled");
    EXPECT_EQ(smtp.Status(), TSMTPStatus::ssCanceled);
    EXPECT_EQ(smtp.Progress(), 0);
    EXPECT_FALSE(server.connected());
}

TEST(TSMTP, CancelWhileSendingTheBodyNeverEndsTheMessage)
{
    // Set by the script on the server's side while SendMail occupies the test thread, hence
    // atomic.
    std::atomic<bool> messageEnded{false};
    FakeSmtpServer server(kGreeting, [&](const std::string& command) {
        if (command == ".")
            messageEnded = true;
        return FakeSmtpServer::Accepting(command);
    });
    TSMTP smtp;
    Configure(smtp, server.port());
    smtp.SetFrom("me@example.com");
    smtp.SetRecipient("you@example.com");
    smtp.Body().assign(2000, "A body line of the message");
    std::vector<int> reportedAfterCancel;
    // The canceled state is tested first, so a report that arrives after the cancel is recorded
    // instead of leading to another cancel.
    smtp.SetOnProgress([&](int percent) {
        if (smtp.Status() == TSMTPStatus::ssCanceled)
            reportedAfterCancel.push_back(percent);
        else if (percent >= 50 && smtp.Status() == TSMTPStatus::ssSendingBody)
            smtp.Cancel();
    });
    EXPECT_EQ(Outcome([&] { smtp.SendMail(); }), "ECanceledError: Operation has been canceled");
    // Once the client's close has been seen no final dot can still arrive, so the flag is settled
    // when it is read.
    EXPECT_TRUE(server.waitForClientClose());
    EXPECT_FALSE(messageEnded);
    EXPECT_EQ(server.commands().back(), "DATA");
    EXPECT_TRUE(reportedAfterCancel.empty());
    EXPECT_EQ(smtp.Progress(), 0);
}

// A server that drops the connection while a large message is written: the message is
// not delivered, and the failure says so instead of naming a socket error.
TEST(TSMTP, AServerClosingWhileTheMessageIsWrittenLeavesItUndelivered)
{
    FakeSmtpServer server(kGreeting, FakeSmtpServer::Accepting);
    // A small receive buffer leaves unread data on the client's side, so the system cannot take in
    // the whole message before the server closes.
    server.setReceiveBuffer(16384);
    server.closeAfterDataLines(5);
    TSMTP smtp;
    Configure(smtp, server.port());
    smtp.SetFrom("me@example.com");
    smtp.SetRecipient("you@example.com");
    // Three times what the connection can hold on its way, so the close is met while the
    // message is still being written.
    const std::string line(70, 'x');
    // With the fallback of 4194304 bytes this makes 12582912 / 70 = 179755 lines, and the line
    // ends come on top.
    smtp.Body().assign(3 * MostSendBuffered() / line.size(), line);
    EXPECT_EQ(Outcome([&] { smtp.SendMail(); }),
              "ESocketError: The server closed the connection while the message was being sent; it was not delivered.");
    EXPECT_TRUE(server.waitForEnd());
    EXPECT_FALSE(server.stored());
}

TEST(TSMTP, TimeOutBoundsEachWaitNotTheWholeMessage)
{
    // Three replies, each well within the four-second time-out (a busy machine may hold a
    // thread back for a good part of a second), together longer than it.
    FakeSmtpServer server(kGreeting, [](const std::string& command) {
        // EHLO, the single RCPT and the final dot are each held for 1500 ms, 4500 ms together
        // against a limit of 4000 ms. A time-out counted over the whole send would fail here.
        if (command.starts_with("EHLO") || command.starts_with("RCPT") || command == ".")
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        return FakeSmtpServer::Accepting(command);
    });
    TSMTP smtp;
    Configure(smtp, server.port(), 4);
    smtp.SetFrom("me@example.com");
    smtp.SetRecipient("you@example.com");
    smtp.Body() = {"Slow but steady."};
    EXPECT_EQ(Outcome([&] { smtp.SendMail(); }), "none");
    EXPECT_EQ(server.commands().back(), "QUIT");
}

TEST(TSMTP, HostNamesAreResolved)
{
    FakeSmtpServer server(kGreeting, FakeSmtpServer::Accepting);
    TSMTP smtp;
    Configure(smtp, server.port());
    smtp.SetServer("localhost");
    smtp.SetFrom("me@example.com");
    smtp.SetRecipient("you@example.com");
    EXPECT_EQ(Outcome([&] { smtp.SendMail(); }), "none");
}

TEST(TSMTP, UnknownServiceNeedsAName)
{
    TSMTP smtp;
    smtp.SetServer("127.0.0.1");
    // An empty name is an error, unlike the unknown name in Configure, which falls back on the
    // default port.
    smtp.SetServiceName("");
    EXPECT_EQ(Outcome([&] { smtp.SendMail(); }), "EMailError: Service name is not specified");
}

TEST(MailSendWorker, CancelFromAnotherThreadStopsTheWait)
{
    // The EHLO is taken but not answered, which leaves the client waiting. The time-out of sixty
    // seconds is long so that the cancel is what ends this wait.
    FakeSmtpServer server(kGreeting, [](const std::string& command) {
        return command.starts_with("EHLO") ? FakeSmtpServer::Action{} : FakeSmtpServer::Accepting(command);
    });
    TSMTP smtp;
    Configure(smtp, server.port(), 60);
    smtp.SetRecipient("you@example.com");
    std::vector<TSMTPStatus> statuses;
    std::mutex statusMutex;
    // The callback runs on the worker's thread while the list is read by the test, so both sides
    // take the mutex.
    smtp.SetOnStatusChange([&](TSMTPStatus status) {
        const std::lock_guard lock(statusMutex);
        statuses.push_back(status);
    });
    std::promise<std::exception_ptr> finished;
    MailSendWorker worker(smtp);
    ASSERT_TRUE(worker.Start([&](std::exception_ptr failure) { finished.set_value(failure); }));
    EXPECT_FALSE(worker.Start({}));
    const auto patience = std::chrono::steady_clock::now() + std::chrono::milliseconds(test::patienceMs);
    // The cancel has to strike while the client waits for its EHLO reply, so the loop polls until
    // the server has recorded a command. The deadline keeps a client that never connects from
    // hanging the test.
    while (server.commands().empty() && std::chrono::steady_clock::now() < patience)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(server.commands().size(), 1u);
    worker.Cancel();
    auto result = finished.get_future();
    ASSERT_EQ(result.wait_for(std::chrono::milliseconds(test::patienceMs)), std::future_status::ready);
    EXPECT_EQ(Outcome(result.get()), "ECanceledError: Operation has been canceled");
    // The future is ready as soon as the callback has set it, which may be before the worker has
    // finished. Wait closes that gap before IsRunning is checked.
    worker.Wait();
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_TRUE(server.waitForClientClose());
    const std::lock_guard lock(statusMutex);
    EXPECT_EQ(statuses.back(), TSMTPStatus::ssCanceled);
    // No sender is set, so the EHLO name is not known in advance and the line is compared with
    // what the server received.
    EXPECT_EQ(smtp.Transcript().back(), server.commands().back());
}

// When the test steps in while a send runs.
enum class Trigger { None, CancelAtFinalDot, CancelAtQuitting, CancelRightAfterStart, CloseRightAfterStart };

// One send with its disturbance and two results that must agree: what the client reports and what
// the server kept. In the scripts, an Action's third value holds back the reply and its fourth
// stops the server from reading.
struct OutcomeCase {
    const char* name;
    FakeSmtpServer::Script script;
    Trigger trigger;
    int timeOut;
    std::size_t bodyLines;
    std::chrono::milliseconds readDelay;
    std::vector<std::filesystem::path> attachments;
    std::string outcome;
    const char* stored; // "message", "nothing" or "no connection"
};

// The lambda captures copies, because the script is called after these parameters are gone.
FakeSmtpServer::Script AnswerWith(const std::string& command, FakeSmtpServer::Action action)
{
    return [=](const std::string& line) { return line == command ? action : FakeSmtpServer::Accepting(line); };
}

// The reported outcome is what the server did: delivered messages are never reported as
// failures, failures never leave a message behind, and an unknown outcome says so.
TEST(MailSendWorker, ReportedOutcomeIsWhatTheServerStored)
{
    using namespace std::chrono_literals;
    const auto folder = ScratchFolder("outcomes");
    const std::string longLine(30000, 'x');
    WriteFile(folder / "long line.txt", "first\r\n" + longLine + "\r\nlast\r\n");
    // Belongs to failures after the final dot was sent but not answered, when the server may have
    // kept the message. A 554 reply settles the matter and comes without it, as does a time-out
    // while the message is still on its way.
    const std::string unknown = " before the server confirmed the message; it may have been delivered";
    // A cancel gives this result as long as the message has not been ended. After the final dot it
    // comes too late, and the server's answer decides, so those cases expect "none".
    const std::string canceled = "ECanceledError: Operation has been canceled";
    // A delay that must pass a time-out is several times it, and one that must stay within
    // it a small part of it, so a thread a busy machine holds back never turns one into
    // the other.
    const OutcomeCase cases[] = {
        {"cancel after the final dot", AnswerWith(".", {"250 Stored\r\n", false, 300ms}), Trigger::CancelAtFinalDot,
         5, 10, 0ms, {}, "none", "message"},
        {"cancel while quitting", AnswerWith("QUIT", {}), Trigger::CancelAtQuitting, 5, 10, 0ms, {}, "none", "message"},
        {"final dot answered after the time-out", AnswerWith(".", {"250 Stored\r\n", false, 4000ms}), Trigger::None,
         1, 10, 0ms, {}, "ETimedOutError: Operation timed out" + unknown, "message"},
        {"final dot answered by a close", AnswerWith(".", {"", true}), Trigger::None, 5, 10, 0ms, {},
         "ESocketError: Connection closed by remote host" + unknown, "message"},
        {"final dot refused", AnswerWith(".", {"554 Transaction failed\r\n"}), Trigger::None, 5, 10, 0ms, {},
         "EMailError: Transaction failed", "nothing"},
        {"server stops reading while the message is queued",
         AnswerWith("DATA", {"354 Go ahead\r\n", false, 0ms, 4000ms}), Trigger::None, 1, 4000, 0ms, {},
         "ETimedOutError: Operation timed out", "nothing"},
        {"server reads slowly, each line within the time-out", FakeSmtpServer::Accepting, Trigger::None, 2, 4000,
         100ms, {}, "none", "message"},
        {"QUIT answered by a close", AnswerWith("QUIT", {"", true}), Trigger::None, 5, 10, 0ms, {}, "none", "message"},
        {"QUIT answered by silence", AnswerWith("QUIT", {}), Trigger::None, 1, 10, 0ms, {}, "none", "message"},
        {"cancel right after the start", FakeSmtpServer::Accepting, Trigger::CancelRightAfterStart, 5, 10, 0ms, {},
         canceled, "no connection"},
        {"window closed right after the start", FakeSmtpServer::Accepting, Trigger::CloseRightAfterStart, 5, 10, 0ms, {},
         canceled, "no connection"},
        {"missing attachment", FakeSmtpServer::Accepting, Trigger::None, 5, 10, 0ms, {folder / "missing.pdf"},
         "EMIMEError: Cannot attach \"" + (folder / "missing.pdf").string() + "\": the file cannot be read",
         "no connection"},
        {"text attachment with a 30,000-byte line", FakeSmtpServer::Accepting, Trigger::None, 5, 10, 0ms,
         {folder / "long line.txt"},
         "EMIMEError: Cannot attach \"" + (folder / "long line.txt").string() + "\": Paragraph is too large",
         "no connection"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the server, whose script calls into it, so that it is destroyed after
        // the server.
        TSMTP smtp;
        FakeSmtpServer server(kGreeting, [&](const std::string& command) {
            if (c.trigger == Trigger::CancelAtFinalDot && command == ".")
                smtp.Cancel();
            return c.script(command);
        });
        // The largest body here is 4000 lines of 59 characters plus CRLF, 244000 bytes. Against
        // this small buffer, most of it stays queued on the client's side when the server stops
        // reading.
        server.setReceiveBuffer(4096);
        server.setReadDelay(c.readDelay);
        Configure(smtp, server.port(), c.timeOut);
        smtp.SetFrom("me@example.com");
        smtp.SetRecipient("you@example.com");
        smtp.Body().assign(c.bodyLines, "A line of the invoice that the customer must receive whole.");
        smtp.Attachments() = c.attachments;
        smtp.SetOnStatusChange([&](TSMTPStatus status) {
            if (c.trigger == Trigger::CancelAtQuitting && status == TSMTPStatus::ssQuitting)
                smtp.Cancel();
        });
        // Lives outside the block, because the callback may still set it while the worker is being
        // destroyed.
        std::promise<std::exception_ptr> finished;
        {
            MailSendWorker worker(smtp);
            ASSERT_TRUE(worker.Start([&](std::exception_ptr failure) { finished.set_value(failure); }));
            if (c.trigger == Trigger::CancelRightAfterStart)
                worker.Cancel();
            // For the closed window the worker is destroyed without Wait. Its destructor must
            // cancel the send and still let the callback run, or the get below would never return.
            if (c.trigger != Trigger::CloseRightAfterStart)
                worker.Wait();
        }
        EXPECT_EQ(Outcome(finished.get_future().get()), c.outcome);
        // A delivered message must end in ssIdle even when Cancel was called during the send. For
        // the other failures the final status is not checked.
        if (c.outcome == canceled) {
            EXPECT_EQ(smtp.Status(), TSMTPStatus::ssCanceled);
        } else if (c.outcome == "none") {
            EXPECT_EQ(smtp.Status(), TSMTPStatus::ssIdle);
        }
        // The wait has to come before stored is read: a client that timed out returns while the
        // server may still be dealing with the message.
        if (server.connected()) {
            EXPECT_TRUE(server.waitForEnd());
        }
        const char* stored = !server.connected() ? "no connection" : server.stored() ? "message" : "nothing";
        EXPECT_STREQ(stored, c.stored);
    }
}

TEST(TMailBase, TranscriptFileLiesInTheProgramFolder)
{
    const auto folder = ScratchFolder("transcript");
    // The transcript is given a bare file name, which is resolved against this folder.
    ProgramFolder::setForTesting(folder);
    FakeSmtpServer server(kGreeting, FakeSmtpServer::Accepting);
    {
        TSMTP smtp;
        Configure(smtp, server.port());
        smtp.SetFrom("me@example.com");
        smtp.SetRecipient("you@example.com");
        smtp.SetTranscriptFile("session.log");
        smtp.SendMail();
        smtp.SaveTranscript();
        std::ifstream in(folder / "session.log", std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        EXPECT_TRUE(text.starts_with("220 fake.example.net ready\r\nEHLO example.com\r\n250 OK\r\n"));
        EXPECT_TRUE(text.ends_with("QUIT\r\n221 Bye\r\n"));
        // Removed so that the check after the block can succeed only if the client's destructor
        // writes the file again.
        std::filesystem::remove(folder / "session.log");
    }
    // Written once more when the component goes.
    EXPECT_TRUE(std::filesystem::exists(folder / "session.log"));
}

} // namespace
} // namespace bexa

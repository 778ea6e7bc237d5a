/*
 * Sends one e-mail message over SMTP. SendMail wraps Send, which checks and encodes the whole
 * message first, then connects, greets, logs in if a user is set, and passes on envelope, headers,
 * body and attachments. Outgoing lines collect in m_output and leave in large pieces, or when
 * ReceiveReply is about to wait for the server, so command and answer stay in step. Cancel may
 * come from another thread: it reaches a running encoder through pointers guarded by
 * m_encoderMutex, and the dialogue through the canceled flag checked for each line. Once the final
 * dot is out, m_messageWritten makes the send run to its end.
 */
#include "mail/TSMTP.h"

#include "mail/MailErrors.h"
#include "mail/MailUtil.h"
#include "mail/MessageStamp.h"
#include "mail/Mime.h"
#include "mail/MimeHeader.h"
#include "mail/ReplyReader.h"
#include "mail/TBase64.h"
#include "mail/TQuotedPrintable.h"
#include "mail/TUUCode.h"
#include "platform/core/Cp1252.h"
#include "platform/core/Formatting.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include <openssl/crypto.h>
#include <unistd.h>

namespace bexa {

namespace {

// Output is handed to the socket in pieces of about this size.
constexpr std::size_t kFlushSize = 64 * 1024;

// Builds a header address such as "Name <user@host>": the name passes through MimeHeader, while
// the address goes in as split off, which relies on ValidateAddresses having run.
std::string Mailbox(std::string_view addressAndName)
{
    const AddressName parts = SplitAddressName(addressAndName);
    return MimeHeader::DisplayName(parts.name) + "<" + parts.address + ">";
}

// A line break in an address would end its MAIL FROM or RCPT TO line early, and an angle bracket
// would close the path. The length is spelled out because the set contains a NUL, at which a plain
// literal would stop.
bool IsValidAddress(std::string_view address)
{
    // A comma would make a header name two recipients.
    return address.find_first_of(std::string_view("\r\n\0<>, \t\v\f", 11)) == std::string_view::npos;
}

// Entries are split at every line break (CR LF, CR or LF), so each line is dot-stuffed.
std::vector<std::string> SplitLines(const std::vector<std::string>& entries)
{
    // "a\r\nb\n" gives "a", "b" and "": the CR LF is skipped as one break, and what follows the
    // last break is kept even when empty. An empty entry stays one empty line.
    std::vector<std::string> lines;
    lines.reserve(entries.size());
    for (const auto& entry : entries) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = entry.find_first_of("\r\n", start);
            if (end == std::string::npos) {
                lines.push_back(entry.substr(start));
                break;
            }
            lines.push_back(entry.substr(start, end - start));
            start = end + (entry[end] == '\r' && end + 1 < entry.size() && entry[end + 1] == '\n' ? 2 : 1);
        }
    }
    return lines;
}

std::string ThisHostName()
{
    // The array starts zeroed and its last byte is withheld from gethostname, so the name is
    // terminated even if it was cut short.
    std::array<char, 256> name{};
    if (::gethostname(name.data(), name.size() - 1) != 0 || name[0] == '\0')
        return "localhost";
    return name.data();
}

// Overwrites the characters before dropping them; clear alone would only reset the length and
// leave the secret in memory. OPENSSL_cleanse is used because a compiler may remove a plain memset
// whose result is not read.
void Wipe(std::string& text)
{
    OPENSSL_cleanse(text.data(), text.size());
    text.clear();
}

// Base64 of any length, in whole blocks so the pieces join without padding between them.
std::string Base64(std::string_view bytes)
{
    std::string text;
    // The block size has to be a multiple of 3: three bytes make four characters, so only the last
    // piece can end in "=".
    for (std::size_t start = 0; start < bytes.size(); start += TBase64::kBlockSize)
        text += TBase64::Line(bytes.substr(start, TBase64::kBlockSize));
    return text;
}

// The lines come lower-cased from Greet, so the keyword must be lower case too. "size" matches
// "size" and "size 1000" but not "sizes".
bool Offers(const std::vector<std::string>& extensions, std::string_view keyword)
{
    return std::any_of(extensions.begin(), extensions.end(), [&](const std::string& line) {
        return line == keyword || line.starts_with(std::string(keyword) + " ");
    });
}

// The login methods of "AUTH PLAIN LOGIN" or the older "AUTH=PLAIN LOGIN".
std::vector<std::string> LoginMethods(const std::vector<std::string>& extensions)
{
    std::vector<std::string> methods;
    for (const auto& line : extensions) {
        if (!line.starts_with("auth ") && !line.starts_with("auth="))
            continue;
        // Both accepted prefixes are five characters long, so "auth plain login" and "auth=plain
        // login" each give "plain" and "login".
        std::istringstream words(line.substr(5));
        std::string word;
        while (words >> word)
            methods.push_back(word);
    }
    return methods;
}

// Measures against the last index so that the last line counts as complete: of 5 lines, index 2 is
// 2 of 4 and index 4 is 4 of 4. Fewer than two lines give 0, which avoids a total of zero.
int LinePercent(std::size_t index, std::size_t count)
{
    return count < 2 ? 0 : ProgressReporter::roundedPercent(index, count - 1);
}

} // namespace

TSMTP::TSMTP()
    : m_boundary(MakeBoundary())
{
    SetServiceName("smtp");
    SetDefaultPort(25);
}

TSMTP::~TSMTP() = default;

// Uuencoding goes with US-ASCII only, so choosing it overwrites the character set. Going back to
// MIME does not restore the earlier one; SetCharSet has to be called again, after SetEncoding, as
// it is ignored while uuencoding is chosen.
void TSMTP::SetEncoding(TEncoding encoding)
{
    m_encoding = encoding;
    if (encoding == TEncoding::etUU)
        m_charSet = TCharSet::csUSASCII;
}

void TSMTP::SetCharSet(TCharSet charSet)
{
    if (m_encoding == TEncoding::etMIME)
        m_charSet = charSet;
}

void TSMTP::SetPassword(std::string password)
{
    // Wiped first, because the assignment may just release or reuse the old buffer with the
    // previous password still in it.
    Wipe(m_password);
    m_password = std::move(password);
}

// While a cancel is pending, other states are dropped without calling the handler, so the steps
// still unwinding cannot hide ssCanceled.
void TSMTP::SetStatus(TSMTPStatus status)
{
    // A canceled send shows ssCanceled to its end, unless it could no longer be stopped.
    if (IsCanceled() && status != TSMTPStatus::ssCanceled && !m_messageWritten)
        return;
    m_status = status;
    if (m_onStatusChange)
        m_onStatusChange(status);
}

// On failure the connection is reset, not closed in the ordinary way, so queued parts of an
// unfinished message are dropped. EndSend runs on both paths, after the connection is dealt with.
void TSMTP::SendMail()
{
    try {
        Send();
    } catch (...) {
        AbortConnection();
        EndSend();
        throw;
    }
    CloseSocket();
    EndSend();
}

void TSMTP::EndSend()
{
    // The next send starts open to a cancel, and without this one's.
    m_messageWritten = false;
    // The password lasts for one send, successful or not; a caller sets it again before the next
    // one that logs in.
    Wipe(m_password);
    ClearCancel();
}

// The order matters: ChooseBoundary compares encoded lines, so it follows both encoders, and
// ResetState comes before them because it empties m_blocks. A bad address or unreadable file
// therefore ends the send before the server sees anything.
void TSMTP::Send()
{
    ValidateAddresses();
    ValidateLogin();
    ResetState();
    // Everything that can fail without the server is done before connecting.
    EncodeBody();
    EncodeAttachments();
    ChooseBoundary();
    Connect();
    Hello();
    SendEnvelope();
    try {
        SendHeaders();
        SendBody();
    } catch (const EConnectionClosed&) {
        // Raised while the message is written; a close after it is written is told apart
        // by SendFinalDot, as the message may have arrived.
        throw EConnectionClosed(
            "The server closed the connection while the message was being sent; it was not delivered.");
    }
    Goodbye();
}

// Checks the sender, reply address and every recipient in one pass, on the address part alone;
// display names are left to MimeHeader. These same addresses later go unchanged into SMTP
// commands.
void TSMTP::ValidateAddresses() const
{
    std::vector<std::string_view> all{m_from, m_recipient};
    if (!m_replyTo.empty())
        all.push_back(m_replyTo);
    all.insert(all.end(), m_cc.begin(), m_cc.end());
    all.insert(all.end(), m_bcc.begin(), m_bcc.end());
    for (const auto text : all) {
        const std::string address = SplitAddressName(text).address;
        if (!IsValidAddress(address))
            throw EMailError("Invalid e-mail address: " + MimeHeader::Text(address));
    }
}

// An empty user name means no login is wanted, which is allowed on any connection.
void TSMTP::ValidateLogin() const
{
    if (!m_user.empty() && m_security == TSecurity::secNone)
        throw ESecurityError("A login is only sent over an encrypted connection: choose STARTTLS or TLS. "
                             "Nothing was sent.");
}

void TSMTP::Connect()
{
    SetStatus(TSMTPStatus::ssConnecting);
    TMailBase::Connect();
}

void TSMTP::ResetState()
{
    // Drops what an earlier send left behind. After a failure m_output can still hold unsent
    // lines, which would otherwise go out ahead of the new EHLO.
    m_blocks.clear();
    m_output.clear();
    m_loginAccepted = false;
}

// Takes the connection to the point where the envelope can be sent. Any refusal raises an
// exception, so the login is reached only with the encryption that m_security asks for in place.
void TSMTP::Hello()
{
    OpenSocket();
    SetStatus(TSMTPStatus::ssConnected);
    // With secTLS the server expects the handshake before it says anything, so this precedes
    // reading its greeting. With STARTTLS the greeting and the first EHLO travel in the clear.
    if (m_security == TSecurity::secTLS)
        StartTls();
    ReadReply();
    std::vector<std::string> extensions = Greet();
    if (m_security == TSecurity::secSTARTTLS) {
        if (!Offers(extensions, "starttls"))
            throw ESecurityError("The server does not offer STARTTLS, so the connection cannot be encrypted. "
                                 "Nothing was sent.");
        SendLine("STARTTLS");
        // Raises on a refusal, so the handshake starts only after the server has agreed to it.
        ReadReply();
        StartTls();
        // What the server offered in the clear may have been changed on the way.
        extensions = Greet();
    }
    if (!m_user.empty())
        Authenticate(extensions);
}

std::string TSMTP::SenderDomain() const
{
    if (m_useDomainAddress) {
        const std::string address = SplitAddressName(m_from).address;
        const auto at = address.find('@');
        if (at != std::string::npos && at + 1 < address.size())
            return address.substr(at + 1);
    }
    return ThisHostName();
}

std::vector<std::string> TSMTP::Greet()
{
    const std::string domain = SenderDomain();
    SendLine("EHLO " + domain);
    std::vector<std::string> lines;
    try {
        // A server that refuses EHLO is greeted with HELO. That yields no extensions, so a send
        // that needs STARTTLS or a login then stops with ESecurityError.
        lines = ReadReply();
    } catch (const EMailError&) {
        SendLine("HELO " + domain);
        ReadReply();
        return {};
    }
    std::vector<std::string> extensions;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].size() > 4)
            extensions.push_back(AsciiLower(lines[i].substr(4)));
    }
    return extensions;
}

void TSMTP::Authenticate(const std::vector<std::string>& extensions)
{
    const std::vector<std::string> methods = LoginMethods(extensions);
    const auto offered = [&](std::string_view method) {
        return std::find(methods.begin(), methods.end(), method) != methods.end();
    };
    if (offered("plain")) {
        // PLAIN sends NUL, user, NUL, password as one string. The NULs are built with a count
        // because the literal "\0" would convert to an empty string.
        std::string credentials = std::string(1, '\0') + m_user + std::string(1, '\0') + m_password;
        std::string encoded = Base64(credentials);
        Wipe(credentials);
        std::string line = "AUTH PLAIN " + encoded;
        Wipe(encoded);
        SendSecretLine(std::move(line), "AUTH PLAIN ********");
    } else if (offered("login")) {
        // LOGIN asks for user name and password in turn. The answer to the password is left unread
        // here, so that ReadLoginReply judges the outcome for both methods.
        SendLine("AUTH LOGIN");
        ReadReply();
        SendLine(Base64(m_user));
        ReadReply();
        SendSecretLine(Base64(m_password), "********");
    } else {
        throw ESecurityError("The server offers no login this program can use (AUTH PLAIN or LOGIN). "
                             "Nothing was sent.");
    }
    ReadLoginReply();
}

// Reads through ReceiveReply instead of ReadReply to tell the outcomes apart: 535 becomes
// ELoginError, other refusals EMailError. A reply that is no refusal but does not start with 2,
// such as another 334 prompt, is not taken as a login either.
void TSMTP::ReadLoginReply()
{
    const ReplyReader reader = ReceiveReply(Cancelable::Yes);
    const std::string last = reader.Lines().empty() ? std::string() : reader.Lines().back();
    if (last.starts_with("535"))
        throw ELoginError();
    if (reader.Current() == ReplyReader::State::Negative)
        throw EMailError(reader.ErrorCode(), reader.ErrorText());
    if (!last.starts_with("2"))
        throw EMailError("The server did not confirm the login: " + last);
    m_loginAccepted = true;
    for (const auto& line : reader.Lines())
        AddToTranscript(line);
}

// Leaves in m_body the lines as they will travel and in m_text how SendHeaders must label them, so
// both have to be settled before the headers go out.
void TSMTP::EncodeBody()
{
    m_body = SplitLines(m_body);
    m_text = TextPart::Choose(m_body, m_charSet == TCharSet::csISO8859);
    if (!m_text.quotedPrintable)
        return;
    std::string text;
    // Every line gets a CR LF, the last one too: the encoder treats each line as a paragraph, and
    // a last one without a line end would finish in a soft break.
    for (const auto& line : m_body) {
        text += line;
        text += "\r\n";
    }
    std::istringstream source(text);
    TextLines encoded;
    TQuotedPrintable(source, encoded).Encode();
    m_body = std::vector<std::string>(encoded.begin(), encoded.end());
}

void TSMTP::EncodeAttachments()
{
    if (m_attachments.empty())
        return;
    m_blocks.clear();
    // Set before the first encoder runs, because Cancel passes itself on to encoders only in this
    // state.
    SetStatus(TSMTPStatus::ssEncoding);
    for (const auto& file : m_attachments) {
        try {
            m_blocks.push_back(EncodeAttachment(file));
        } catch (const ECanceledError&) {
            m_blocks.clear();
            throw;
        } catch (const std::exception& error) {
            // Nothing half-attached reaches the customer: the send stops here.
            m_blocks.clear();
            throw EMIMEError("Cannot attach \"" + MimeHeader::Text(Cp1252::fromUtf8(file.string())) + "\": "
                             + error.what());
        }
    }
}

// Runs one encoder while `running` points to it, so that Cancel can reach it from another thread.
// The encoder lives on the caller's stack, so the pointer is taken back on every way out; taking
// the lock for that also waits for a Cancel that is just using it.
template <typename Encoder>
void TSMTP::RunEncoder(Encoder& encoder, Encoder*& running)
{
    {
        const std::lock_guard lock(m_encoderMutex);
        running = &encoder;
    }
    try {
        if (!IsCanceled())
            encoder.Encode();
    } catch (...) {
        const std::lock_guard lock(m_encoderMutex);
        running = nullptr;
        throw;
    }
    const std::lock_guard lock(m_encoderMutex);
    running = nullptr;
    // Both flags are needed. TQuotedPrintable::Encode clears its own flag when it starts, so a
    // Cancel arriving between publishing the pointer and that moment shows only in IsCanceled.
    if (encoder.Canceled() || IsCanceled())
        throw ECanceledError();
}

TSMTP::EncodedAttachment TSMTP::EncodeAttachment(const std::filesystem::path& file)
{
    std::ifstream source(file, std::ios::binary);
    // Opening a directory as a stream can succeed on Linux, hence the separate test. The text
    // names no file because EncodeAttachments puts the name in front.
    if (!source || std::filesystem::is_directory(file))
        throw EMIMEError("the file cannot be read");
    EncodedAttachment block;
    block.file = file;
    // A canceled send keeps the 0 that Cancel reported, not the encoder's closing 100.
    const auto forwardProgress = [this](int percent) {
        if (!IsCanceled())
            m_progress.force(percent);
    };
    if (m_encoding == TEncoding::etUU) {
        block.kind = BlockKind::UUEncode;
        TUUCode encoder(source, block.lines);
        encoder.Progress().setCallback(forwardProgress);
        RunEncoder(encoder, m_uuCode);
        return block;
    }
    block.contentType = GetContentType(file);
    // Under MIME, text files stay readable as quoted-printable and everything else becomes base64.
    // The comparison ignores case, so "Text/Plain" counts as text.
    if (AsciiLower(block.contentType.substr(0, 5)) == "text/") {
        block.kind = BlockKind::QuotedPrintable;
        TQuotedPrintable encoder(source, block.lines);
        RunEncoder(encoder, m_quotedPrintable);
    } else {
        block.kind = BlockKind::Base64;
        TBase64 encoder(source, block.lines);
        encoder.Progress().setCallback(forwardProgress);
        RunEncoder(encoder, m_base64);
    }
    return block;
}

void TSMTP::ChooseBoundary()
{
    // A text line that begins like a delimiter would cut the message; pick another.
    const auto collides = [this] {
        const std::string delimiter = "--" + m_boundary;
        const auto clashes = [&](std::string_view line) { return line.starts_with(delimiter); };
        if (std::any_of(m_body.begin(), m_body.end(), clashes))
            return true;
        return std::any_of(m_blocks.begin(), m_blocks.end(), [&](const EncodedAttachment& block) {
            return std::any_of(block.lines.begin(), block.lines.end(), clashes);
        });
    };
    // Repeats until no encoded line starts with the delimiter. Uuencoded messages have no parts,
    // so their boundary is left alone.
    while (m_encoding == TEncoding::etMIME && collides())
        m_boundary = MakeBoundary();
}

// Each command waits for its answer, and a refusal raises from ReadReply. One refused recipient
// therefore ends the send before DATA, and nobody gets the message. Bcc recipients appear here
// only; SendHeaders does not write them.
void TSMTP::SendEnvelope()
{
    SetStatus(TSMTPStatus::ssSendingEnvelope);
    const std::string sender = SplitAddressName(m_from).address;
    if (!sender.empty()) {
        SendLine("MAIL FROM:<" + sender + ">");
        ReadReply();
    }
    std::vector<std::string_view> recipients{m_recipient};
    recipients.insert(recipients.end(), m_cc.begin(), m_cc.end());
    recipients.insert(recipients.end(), m_bcc.begin(), m_bcc.end());
    for (const auto recipient : recipients) {
        SendLine("RCPT TO:<" + SplitAddressName(recipient).address + ">");
        ReadReply();
    }
    SendLine("DATA");
    ReadReply();
}

void TSMTP::SendHeaders()
{
    SetStatus(TSMTPStatus::ssSendingHeaders);
    SendHeader("Date:     " + MessageStamp::Date(std::time(nullptr)));
    SendHeader("From:     " + Mailbox(m_from));
    SendHeader("To:       " + Mailbox(m_recipient));
    if (!m_replyTo.empty())
        SendHeader("Reply-To: " + Mailbox(m_replyTo));
    // One CC header over several lines: the first carries the label, the others start with ten
    // blanks and so continue it, and all but the last end in a comma.
    for (std::size_t i = 0; i < m_cc.size(); ++i) {
        const std::string label = i == 0 ? "CC:       " : std::string(10, ' ');
        SendHeader(label + Mailbox(m_cc[i]) + (i + 1 < m_cc.size() ? "," : ""));
    }
    SendHeader("Message-ID: " + MessageStamp::MessageId(SenderDomain()));
    if (m_returnReceipt)
        SendHeader("Return-Receipt-To: <" + SplitAddressName(m_from).address + ">");
    if (m_priority == TPriority::ptLow)
        SendHeader("X-Priority: 5");
    else if (m_priority == TPriority::ptHigh)
        SendHeader("X-Priority: 1");
    if (!m_subject.empty())
        SendHeader("Subject:  " + MimeHeader::Unstructured(m_subject));
    if (m_encoding == TEncoding::etUU) {
        if (!m_blocks.empty())
            SendHeader("X-Encoding:      UUENCODE");
        // Plain ASCII text needs no MIME header; other text is labelled as a MIME message.
        if (!m_text.quotedPrintable)
            return;
        SendHeader("Mime-Version: 1.0");
    } else {
        SendHeader("Mime-Version: 1.0");
        if (!m_blocks.empty()) {
            SendHeader("Content-Type: multipart/mixed; boundary=\"" + m_boundary + "\"");
            SendHeader("X-Encoding: MIME");
            SendLine("");
            SendLine("This is a multi-part message in MIME format.");
            SendLine("");
            SendLine("--" + m_boundary);
        }
    }
    // In a multipart message these two fields follow the first delimiter and describe the text
    // part; otherwise they belong to the message itself. The empty line that SendBody sends first
    // ends them in both cases.
    SendHeader("Content-Type: text/plain; charset=\"" + m_text.charset + "\"");
    SendHeader(std::string("Content-Transfer-Encoding: ") + (m_text.quotedPrintable ? "quoted-printable" : "7bit"));
}

void TSMTP::SendBody()
{
    // This state also keeps message text out of the transcript, as SendLine checks it.
    SetStatus(TSMTPStatus::ssSendingBody);
    SendDataLine("");
    for (std::size_t i = 0; i < m_body.size(); ++i) {
        SendDataLine(m_body[i]);
        m_progress.set(LinePercent(i, m_body.size()));
    }
    if (!m_attachments.empty()) {
        SetStatus(TSMTPStatus::ssSendingAttachments);
        for (std::size_t i = 0; i < m_blocks.size(); ++i)
            SendAttachment(m_blocks[i], i + 1 == m_blocks.size());
    }
    SendFinalDot();
    m_progress.force(0);
}

// Sends one encoded file as opening lines, content and closing lines. Only the last MIME block
// writes the closing delimiter, so `last` must be true for exactly one block, the final one.
void TSMTP::SendAttachment(const EncodedAttachment& block, bool last)
{
    TextLines head;
    TextLines tail;
    if (block.kind == BlockKind::UUEncode) {
        head = {"begin 600 " + AsciiLower(MimeHeader::Text(Cp1252::fromUtf8(block.file.filename().string())))};
        // A line with a count of zero and then "end" close a uuencoded file; the extra empty line
        // keeps it apart from the next one.
        tail = {std::string(1, TUUCode::Character(0)), "end"};
        if (!last)
            tail.push_back("");
    } else {
        const std::string name = block.file.filename().string();
        head = {"--" + m_boundary};
        for (const auto& line : MimeHeader::Fold("Content-Type: " + block.contentType + "; "
                                                 + MimeHeader::Parameter("name", name)))
            head.push_back(line);
        if (block.kind == BlockKind::Base64) {
            head.push_back("Content-Transfer-Encoding: base64");
            for (const auto& line : MimeHeader::Fold("Content-Disposition: attachment; "
                                                     + MimeHeader::Parameter("filename", name)))
                head.push_back(line);
        } else {
            head.push_back("Content-Transfer-Encoding: quoted-printable");
        }
        head.push_back("");
        // Between two blocks the next block's leading empty line ends this one: a second
        // one would add a line break to a quoted-printable file.
        if (last)
            tail = {"", "--" + m_boundary + "--"};
    }
    // In quoted-printable text a uuencoded block is escaped with it.
    const bool escape = block.kind == BlockKind::UUEncode && m_text.quotedPrintable;
    const std::size_t count = head.size() + block.lines.size() + tail.size();
    std::size_t index = 0;
    const auto send = [&](const TextLines& lines) {
        for (const auto line : lines) {
            if (escape) {
                TextLines escaped;
                // A line of 65 or more characters turns into several pieces: 70 without a blank
                // become 65 plus "=" and then 5. Progress still counts it as one line, to match
                // `count`.
                TQuotedPrintable::SplitParagraph(line, escaped);
                for (const auto piece : escaped)
                    SendDataLine(piece);
            } else {
                SendDataLine(line);
            }
            m_progress.set(LinePercent(index++, count));
        }
    };
    SendDataLine("");
    send(head);
    send(block.lines);
    send(tail);
}

void TSMTP::SendFinalDot()
{
    // Goes through SendLine because SendDataLine would double the dot and the message would not
    // end.
    SendLine(".");
    Flush();
    // Until the dot has left, a cancel can still reset the connection and leave the message
    // incomplete. The flag may therefore be set only after this wait.
    WaitUntilSent();
    // From here on the server decides; its answer is waited for even after a cancel.
    m_messageWritten = true;
    const std::string unknown = " before the server confirmed the message; it may have been delivered";
    // The added words tell the caller that sending again could deliver the message twice.
    try {
        ReadReply(Cancelable::No);
    } catch (const ETimedOutError& error) {
        throw ETimedOutError(error.what() + unknown);
    } catch (const ESocketError& error) {
        throw ESocketError(error.what() + unknown);
    }
}

// Runs after the message is accepted, so the completion handler is called even when QUIT fails,
// unless m_processSilently is set. A late cancel does not hold back ssIdle, as m_messageWritten is
// still set.
void TSMTP::Goodbye()
{
    SetStatus(TSMTPStatus::ssQuitting);
    try {
        SendLine("QUIT");
        ReadReply();
    } catch (const std::runtime_error&) {
        // The server has accepted the message; a goodbye that fails changes nothing.
    }
    if (!m_processSilently && m_onComplete)
        m_onComplete(m_completeMsg);
    SetStatus(TSMTPStatus::ssIdle);
    m_progress.force(0);
}

void TSMTP::Cancel()
{
    // Comes first so that an encoder about to start, or the next SendLine, finds the flag set even
    // if no encoder is registered yet.
    TMailBase::Cancel();
    if (m_messageWritten)
        return;
    {
        // The lock keeps a registered encoder alive during the call, since RunEncoder needs it to
        // take the pointer back. Pointers of encoders not running are null.
        const std::lock_guard lock(m_encoderMutex);
        if (m_status == TSMTPStatus::ssEncoding) {
            if (m_base64)
                m_base64->Cancel();
            if (m_quotedPrintable)
                m_quotedPrintable->Cancel();
            if (m_uuCode)
                m_uuCode->Cancel();
        }
    }
    m_progress.force(0);
    SetStatus(TSMTPStatus::ssCanceled);
}

void TSMTP::SendLine(std::string_view line)
{
    CheckCanceled();
    // Copied once because Cancel can change the state from another thread between the two
    // comparisons.
    const TSMTPStatus status = m_status;
    if (status != TSMTPStatus::ssSendingBody && status != TSMTPStatus::ssSendingAttachments)
        AddToTranscript(std::string(line));
    m_output += line;
    m_output += "\r\n";
    if (m_output.size() >= kFlushSize)
        Flush();
}

void TSMTP::SendHeader(std::string_view field)
{
    for (const auto& line : MimeHeader::Fold(field))
        SendLine(line);
}

// A lone dot ends the message, so a leading dot is doubled and the receiver removes it again: ".x"
// travels as "..x".
void TSMTP::SendDataLine(std::string_view line)
{
    if (line.starts_with('.'))
        m_output += '.';
    SendLine(line);
}

void TSMTP::Flush()
{
    SendBytes(m_output);
    m_output.clear();
}

// Bypasses m_output, so the secret is not left in the shared buffer, and logs `shown` in its
// place. Lines already waiting are flushed first to keep the order, and the line is wiped even
// when sending fails.
void TSMTP::SendSecretLine(std::string line, std::string_view shown)
{
    CheckCanceled();
    AddToTranscript(std::string(shown));
    Flush();
    line += "\r\n";
    try {
        SendBytes(line);
    } catch (...) {
        Wipe(line);
        throw;
    }
    Wipe(line);
}

// Flushes first, as the server cannot answer a command still sitting in m_output. The first wait
// covers the server's thinking time; a fresh deadline then covers the whole reply, so one that
// trickles in cannot extend it.
ReplyReader TSMTP::ReceiveReply(Cancelable cancelable)
{
    Flush();
    WaitReadable(StartTimeOut(), cancelable);
    const Deadline deadline = StartTimeOut();
    ReplyReader reader;
    while (reader.Current() == ReplyReader::State::Incomplete)
        reader.Received(ReceiveBytes(reader.FreeSpace(), deadline, cancelable));
    if (reader.Current() == ReplyReader::State::TooLong)
        throw EMailError("Reply from the server is too long");
    return reader;
}

// The usual way to read an answer: a refusal becomes EMailError, so callers go on only after an
// accepted command. Only accepted replies are added to the transcript here.
std::vector<std::string> TSMTP::ReadReply(Cancelable cancelable)
{
    const ReplyReader reader = ReceiveReply(cancelable);
    if (reader.Current() == ReplyReader::State::Negative)
        throw EMailError(reader.ErrorCode(), reader.ErrorText());
    for (const auto& line : reader.Lines())
        AddToTranscript(line);
    return reader.Lines();
}

} // namespace bexa

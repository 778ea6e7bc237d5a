#include "mail/TSMTP.h"

#include "mail/MailErrors.h"
#include "mail/MailUtil.h"
#include "mail/Mime.h"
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

#include <unistd.h>

namespace bexa {

namespace {

// Output is handed to the socket in pieces of about this size.
constexpr std::size_t kFlushSize = 64 * 1024;

// Header text with line breaks and other control characters made blanks, so a subject or
// a name cannot start a header line of its own.
std::string HeaderText(std::string_view text)
{
    std::string result(text);
    for (char& c : result) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127)
            c = ' ';
    }
    return result;
}

std::string QuotedString(std::string_view text)
{
    std::string result = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            result += '\\';
        result += c;
    }
    result += '"';
    return result;
}

// A display name with specials is quoted, so "Smith, John" stays one address.
std::string DisplayName(std::string_view name)
{
    const std::string text = HeaderText(name);
    if (text.find_first_of("()<>[]:;@\\,.\"") == std::string::npos)
        return text;
    return QuotedString(text);
}

std::string Mailbox(std::string_view addressAndName)
{
    const AddressName parts = SplitAddressName(addressAndName);
    return DisplayName(parts.name) + "<" + parts.address + ">";
}

bool IsValidAddress(std::string_view address)
{
    return address.find_first_of(std::string_view("\r\n\0<> \t\v\f", 10)) == std::string_view::npos;
}

// Entries are split at every line break (CR LF, CR or LF), so each line is dot-stuffed.
std::vector<std::string> SplitLines(const std::vector<std::string>& entries)
{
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

std::string AsciiLower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string ThisHostName()
{
    std::array<char, 256> name{};
    if (::gethostname(name.data(), name.size() - 1) != 0 || name[0] == '\0')
        return "localhost";
    return name.data();
}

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

void TSMTP::SetStatus(TSMTPStatus status)
{
    m_status = status;
    if (m_onStatusChange)
        m_onStatusChange(status);
}

void TSMTP::SendMail()
{
    ValidateAddresses();
    try {
        Connect();
        Hello();
        EncodeBody();
        EncodeAttachments();
        ChooseBoundary();
        SendEnvelope();
        SendHeaders();
        SendBody();
        Goodbye();
    } catch (...) {
        CloseSocket();
        throw;
    }
    CloseSocket();
}

void TSMTP::ValidateAddresses() const
{
    std::vector<std::string_view> all{m_from, m_recipient};
    all.insert(all.end(), m_cc.begin(), m_cc.end());
    all.insert(all.end(), m_bcc.begin(), m_bcc.end());
    for (const auto text : all) {
        const std::string address = SplitAddressName(text).address;
        if (!IsValidAddress(address))
            throw EMailError("Invalid e-mail address: " + HeaderText(address));
    }
}

void TSMTP::Connect()
{
    SetStatus(TSMTPStatus::ssConnecting);
    ResetState();
    TMailBase::Connect();
}

void TSMTP::ResetState()
{
    TMailBase::ResetState();
    m_blocks.clear();
    m_output.clear();
}

void TSMTP::Hello()
{
    OpenSocket();
    SetStatus(TSMTPStatus::ssConnected);
    ReadReply();
    std::string domain;
    if (m_useDomainAddress) {
        const std::string address = SplitAddressName(m_from).address;
        const auto at = address.find('@');
        if (at != std::string::npos)
            domain = address.substr(at + 1);
    }
    SendLine("HELO " + (domain.empty() ? ThisHostName() : domain));
    ReadReply();
}

void TSMTP::EncodeBody()
{
    m_body = SplitLines(m_body);
    if (m_charSet != TCharSet::csISO8859)
        return;
    std::string text;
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
    SetStatus(TSMTPStatus::ssEncoding);
    try {
        for (const auto& file : m_attachments) {
            m_blocks.push_back(EncodeAttachment(file));
            if (IsCanceled())
                throw ECanceledError();
        }
    } catch (const ECanceledError&) {
        m_blocks.clear();
        throw;
    } catch (const std::exception&) {
        // The message still goes out, with a note in place of the attachments.
        m_blocks.clear();
        m_body.emplace_back();
        m_body.push_back("**" + Format::intToStr(static_cast<long long>(m_attachments.size()))
                         + " file(s) were attached to this");
        m_body.emplace_back("**message.  They could not be sent due to error during encoding");
    }
}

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
    if (encoder.Canceled() || IsCanceled())
        throw ECanceledError();
}

TSMTP::EncodedAttachment TSMTP::EncodeAttachment(const std::filesystem::path& file)
{
    std::ifstream source(file, std::ios::binary);
    if (!source)
        throw std::ios_base::failure("Cannot open " + file.string());
    EncodedAttachment block;
    block.fileName = HeaderText(Cp1252::fromUtf8(file.filename().string()));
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
    while (m_encoding == TEncoding::etMIME && collides())
        m_boundary = MakeBoundary();
}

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
    SendLine("From:     " + Mailbox(m_from));
    SendLine("To:       " + Mailbox(m_recipient));
    for (std::size_t i = 0; i < m_cc.size(); ++i) {
        const std::string label = i == 0 ? "CC:       " : std::string(10, ' ');
        SendLine(label + Mailbox(m_cc[i]) + (i + 1 < m_cc.size() ? "," : ""));
    }
    if (m_returnReceipt)
        SendLine("Return-Receipt-To: <" + SplitAddressName(m_from).address + ">");
    if (m_priority == TPriority::ptLow)
        SendLine("X-Priority: 5");
    else if (m_priority == TPriority::ptHigh)
        SendLine("X-Priority: 1");
    if (!m_subject.empty())
        SendLine("Subject:  " + HeaderText(m_subject));
    if (m_encoding == TEncoding::etUU) {
        if (!m_blocks.empty())
            SendLine("X-Encoding:      UUENCODE");
        return;
    }
    SendLine("Mime-Version: 1.0");
    if (!m_blocks.empty()) {
        SendLine("Content-Type: multipart/mixed; boundary=\"" + m_boundary + "\"");
        SendLine("X-Encoding: MIME");
        SendLine("");
        SendLine("This is a multi-part message in MIME format.");
        SendLine("");
        SendLine("--" + m_boundary);
    }
    if (m_charSet == TCharSet::csISO8859) {
        SendLine("Content-Type: text/plain; charset=\"iso-8859-1\"");
        SendLine("Content-Transfer-Encoding: quoted-printable");
    } else {
        SendLine("Content-Type: text/plain; charset=\"us-ascii\"");
        SendLine("Content-Transfer-Encoding: 7bit");
    }
}

void TSMTP::SendBody()
{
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
    SendLine(".");
    ReadReply();
    m_progress.force(0);
}

void TSMTP::SendAttachment(const EncodedAttachment& block, bool last)
{
    TextLines head;
    TextLines tail;
    if (block.kind == BlockKind::UUEncode) {
        head = {"begin 600 " + AsciiLower(block.fileName)};
        tail = {std::string(1, TUUCode::Character(0)), "end"};
        if (!last)
            tail.push_back("");
    } else {
        const std::string name = QuotedString(block.fileName);
        head = {"--" + m_boundary, "Content-Type: " + block.contentType + "; name=" + name};
        if (block.kind == BlockKind::Base64) {
            head.push_back("Content-Transfer-Encoding: base64");
            head.push_back("Content-Disposition: attachment; filename=" + name);
        } else {
            head.push_back("Content-Transfer-Encoding: quoted-printable");
        }
        head.push_back("");
        // Between two blocks the next block's leading empty line ends this one: a second
        // one would add a line break to a quoted-printable file.
        if (last)
            tail = {"", "--" + m_boundary + "--"};
    }
    const std::size_t count = head.size() + block.lines.size() + tail.size();
    std::size_t index = 0;
    const auto send = [&](const TextLines& lines) {
        for (const auto line : lines) {
            SendDataLine(line);
            m_progress.set(LinePercent(index++, count));
        }
    };
    SendDataLine("");
    send(head);
    send(block.lines);
    send(tail);
}

void TSMTP::Goodbye()
{
    SetStatus(TSMTPStatus::ssQuitting);
    SendLine("QUIT");
    ReadReply();
    if (!m_processSilently && m_onComplete)
        m_onComplete(m_completeMsg);
    SetStatus(TSMTPStatus::ssIdle);
    m_progress.force(0);
}

void TSMTP::Cancel()
{
    {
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
    TMailBase::Cancel();
    m_progress.force(0);
    SetStatus(TSMTPStatus::ssCanceled);
}

void TSMTP::SendLine(std::string_view line)
{
    CheckCanceled();
    const TSMTPStatus status = m_status;
    if (status != TSMTPStatus::ssSendingBody && status != TSMTPStatus::ssSendingAttachments)
        AddToTranscript(std::string(line));
    m_output += line;
    m_output += "\r\n";
    if (m_output.size() >= kFlushSize)
        Flush();
}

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

void TSMTP::ReadReply()
{
    Flush();
    WaitReadable(StartTimeOut());
    const Deadline deadline = StartTimeOut();
    ReplyReader reader;
    while (reader.Current() == ReplyReader::State::Incomplete)
        reader.Received(ReceiveBytes(reader.FreeSpace(), deadline));
    if (reader.Current() == ReplyReader::State::Negative)
        throw EMailError(reader.ErrorText());
    if (reader.Current() == ReplyReader::State::TooLong)
        throw EMailError("Reply from the server is too long");
    for (const auto& line : reader.Lines())
        AddToTranscript(line);
}

} // namespace bexa

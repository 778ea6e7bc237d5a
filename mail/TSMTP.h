#pragma once

#include "mail/MailSecurity.h"
#include "mail/ProgressReporter.h"
#include "mail/TMailBase.h"
#include "mail/TextLines.h"
#include "mail/ReplyReader.h"
#include "mail/TextPart.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

class TBase64;
class TQuotedPrintable;
class TUUCode;

enum class TEncoding { etUU, etMIME };
enum class TCharSet { csUSASCII, csISO8859 };
enum class TPriority { ptLow, ptNormal, ptHigh };

enum class TSMTPStatus : std::uint8_t {
    ssIdle,
    ssConnecting,
    ssConnected,
    ssQuitting,
    ssSendingHeaders,
    ssSendingEnvelope,
    ssSendingBody,
    ssSendingAttachments,
    ssCanceled,
    ssEncoding,
};

// Sends one message to an SMTP server: EHLO (HELO where the server knows no EHLO), the
// encryption Security asks for, the login when a User is set, MAIL FROM, RCPT TO for
// every recipient, DATA, the header with Date and Message-ID, the body and the
// attachments (MIME base64 or quoted-printable, or uuencoded), QUIT. Addresses are
// given as the address, "|" and the display name; text (subject, names, body) is
// Windows-1252, file names are the file system's. SendMail blocks its thread; Cancel may
// be called from any other.
class TSMTP : public TMailBase {
public:
    TSMTP();
    ~TSMTP() override;

    // Paths of the files to attach.
    std::vector<std::filesystem::path>& Attachments() { return m_attachments; }
    const std::string& From() const { return m_from; }
    void SetFrom(std::string from) { m_from = std::move(from); }
    // Where answers go instead of the sender, in the same form; empty: no Reply-To header.
    const std::string& ReplyTo() const { return m_replyTo; }
    void SetReplyTo(std::string replyTo) { m_replyTo = std::move(replyTo); }
    const std::string& Recipient() const { return m_recipient; }
    void SetRecipient(std::string recipient) { m_recipient = std::move(recipient); }
    std::vector<std::string>& CC() { return m_cc; }
    std::vector<std::string>& BCC() { return m_bcc; }
    const std::string& Subject() const { return m_subject; }
    void SetSubject(std::string subject) { m_subject = std::move(subject); }
    // The message text, one line an entry; after a send it holds what was sent
    // (quoted-printable where the text needs it).
    std::vector<std::string>& Body() { return m_body; }
    // Handed to OnComplete after a successful send.
    const std::string& CompleteMsg() const { return m_completeMsg; }
    void SetCompleteMsg(std::string text) { m_completeMsg = std::move(text); }
    TEncoding Encoding() const { return m_encoding; }
    // etUU also sets the character set to us-ascii.
    void SetEncoding(TEncoding encoding);
    TCharSet CharSet() const { return m_charSet; }
    // Ignored unless the encoding is etMIME. csISO8859 sends even ASCII text as ISO-8859-1
    // quoted-printable; 8-bit text is labelled with its character set either way.
    void SetCharSet(TCharSet charSet);
    bool ReturnReceipt() const { return m_returnReceipt; }
    void SetReturnReceipt(bool on) { m_returnReceipt = on; }
    // No OnComplete after a successful send.
    bool ProcessSilently() const { return m_processSilently; }
    void SetProcessSilently(bool on) { m_processSilently = on; }
    TPriority Priority() const { return m_priority; }
    void SetPriority(TPriority priority) { m_priority = priority; }
    // STARTTLS must be offered when chosen: there is no fall-back to plain text.
    TSecurity Security() const { return m_security; }
    void SetSecurity(TSecurity security) { m_security = security; }
    // A login (AUTH PLAIN or LOGIN) is made when the user name is not empty, and only
    // over an encrypted connection.
    const std::string& User() const { return m_user; }
    void SetUser(std::string user) { m_user = std::move(user); }
    // Used by the next send only and wiped from memory when it ends; never recorded.
    void SetPassword(std::string password);
    // Whether the server accepted the user name and password of the last send, whatever
    // became of the message.
    bool LoginAccepted() const { return m_loginAccepted; }
    // HELO names the domain of the sender's address, else this machine's name; so does
    // the Message-ID.
    bool UseDomainAddress() const { return m_useDomainAddress; }
    void SetUseDomainAddress(bool on) { m_useDomainAddress = on; }

    // Called on the sending thread (and on the cancelling one for ssCanceled).
    void SetOnStatusChange(std::function<void(TSMTPStatus)> handler) { m_onStatusChange = std::move(handler); }
    void SetOnProgress(std::function<void(int)> handler) { m_progress.setCallback(std::move(handler)); }
    // Where the completion message is shown.
    void SetOnComplete(std::function<void(const std::string&)> handler) { m_onComplete = std::move(handler); }

    // A send walks ssEncoding (with attachments), ssConnecting, ssConnected,
    // ssSendingEnvelope, ssSendingHeaders, ssSendingBody, ssSendingAttachments (with
    // attachments), ssQuitting, ssIdle; after a Cancel that stops it, ssCanceled to its end.
    // After a failure Status keeps the phase that failed.
    TSMTPStatus Status() const { return m_status; }
    int Progress() const { return m_progress.value(); }

    // Sends the message; a failure leaves as an exception after the socket is closed.
    // Before connecting: EMailError for an unusable address, EMIMEError naming an
    // attachment that cannot be encoded, ESecurityError for a login without encryption
    // (nothing is sent then). Before the envelope: ESecurityError when the connection
    // cannot be encrypted as asked or the certificate fails its check, ELoginError when
    // the server refuses the user name or password. Once the final "." is out
    // the server's answer decides: a cancel no longer stops the send, and a failure after
    // the message was accepted (at QUIT) is no failure; ETimedOutError or ESocketError
    // whose text says the message may have been delivered when that answer never came.
    // A cancel or time-out before the "." resets the connection, so nothing is delivered.
    void SendMail();
    // Stops the send under way, or the next one when called before it starts (until the
    // final "." is out); it then raises ECanceledError. Status becomes ssCanceled.
    void Cancel() override;

protected:
    void Connect() override;
    virtual void SendHeaders();

private:
    enum class BlockKind { Base64, QuotedPrintable, UUEncode };
    struct EncodedAttachment {
        std::filesystem::path file;
        std::string contentType;
        BlockKind kind;
        TextLines lines;
    };

    void Send();
    void EndSend();
    void ResetState();
    void ValidateAddresses() const;
    void ValidateLogin() const;
    void Hello();
    // EHLO, or HELO when the server refuses it; the extensions the server offers, in
    // lower case, one a line (none after HELO).
    std::vector<std::string> Greet();
    void Authenticate(const std::vector<std::string>& extensions);
    void ReadLoginReply();
    std::string SenderDomain() const;
    void EncodeBody();
    void EncodeAttachments();
    EncodedAttachment EncodeAttachment(const std::filesystem::path& file);
    void ChooseBoundary();
    void SendEnvelope();
    void SendBody();
    void SendAttachment(const EncodedAttachment& block, bool last);
    void SendFinalDot();
    void Goodbye();

    void SetStatus(TSMTPStatus status);
    void SendLine(std::string_view line);
    // A line holding a secret: the transcript gets shown instead, and the line is wiped.
    void SendSecretLine(std::string line, std::string_view shown);
    // A header field, folded when it is long.
    void SendHeader(std::string_view field);
    // A body or attachment line: a leading "." is doubled.
    void SendDataLine(std::string_view line);
    void Flush();
    // The reply's lines; a negative reply raises EMailError with its text.
    std::vector<std::string> ReadReply(Cancelable cancelable = Cancelable::Yes);
    ReplyReader ReceiveReply(Cancelable cancelable);
    template <typename Encoder>
    void RunEncoder(Encoder& encoder, Encoder*& running);

    std::vector<std::filesystem::path> m_attachments;
    std::string m_from;
    std::string m_recipient;
    std::string m_replyTo;
    std::atomic<bool> m_loginAccepted = false;
    std::vector<std::string> m_cc;
    std::vector<std::string> m_bcc;
    std::string m_subject;
    std::vector<std::string> m_body;
    std::string m_completeMsg = "All done.";
    TEncoding m_encoding = TEncoding::etMIME;
    TCharSet m_charSet = TCharSet::csUSASCII;
    bool m_returnReceipt = false;
    bool m_processSilently = false;
    TPriority m_priority = TPriority::ptNormal;
    bool m_useDomainAddress = true;
    TSecurity m_security = TSecurity::secSTARTTLS;
    std::string m_user;
    std::string m_password;
    std::function<void(TSMTPStatus)> m_onStatusChange;
    std::function<void(const std::string&)> m_onComplete;

    std::atomic<TSMTPStatus> m_status{TSMTPStatus::ssIdle};
    ProgressReporter m_progress;
    std::vector<EncodedAttachment> m_blocks;
    TextPart m_text;
    // The final "." is out: the send can no longer be taken back.
    std::atomic<bool> m_messageWritten{false};
    std::string m_boundary;
    std::string m_output;

    std::mutex m_encoderMutex;
    TBase64* m_base64 = nullptr;
    TQuotedPrintable* m_quotedPrintable = nullptr;
    TUUCode* m_uuCode = nullptr;
};

} // namespace bexa

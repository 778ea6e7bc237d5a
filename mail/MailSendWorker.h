#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

namespace bexa {

class TSMTP;

// Runs TSMTP::SendMail on a thread of its own, so the caller's window stays responsive.
// The component's status, progress and completion callbacks fire on that thread; the
// caller forwards them to its own (the mailer through queued signals). Finished gets
// the failure, or nullptr after a successful send: nullptr means the server accepted the
// message, a failure means it did not, except a time-out or socket error whose text says
// the message may have been delivered (no answer came to its end).
class MailSendWorker {
public:
    using Finished = std::function<void(std::exception_ptr failure)>;

    // The component must outlive the worker and is not touched by others while it sends.
    explicit MailSendWorker(TSMTP& smtp);
    MailSendWorker(const MailSendWorker&) = delete;
    MailSendWorker& operator=(const MailSendWorker&) = delete;
    // Cancels a send under way and waits for its thread (a window closing mid-send).
    ~MailSendWorker();

    // Starts a send; false while one is under way. A Cancel from then on stops it.
    bool Start(Finished finished);
    // Stops the send under way with ECanceledError, unless its final "." is already out:
    // then it ends as the server answers.
    void Cancel();
    // Waits for the send under way to finish.
    void Wait();
    bool IsRunning() const { return m_running; }

private:
    TSMTP& m_smtp;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
};

} // namespace bexa

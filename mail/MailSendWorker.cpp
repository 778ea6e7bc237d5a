#include "mail/MailSendWorker.h"

#include "mail/TSMTP.h"

namespace bexa {

MailSendWorker::MailSendWorker(TSMTP& smtp)
    : m_smtp(smtp)
{
}

MailSendWorker::~MailSendWorker()
{
    if (m_running)
        Cancel();
    Wait();
}

bool MailSendWorker::Start(Finished finished)
{
    // Not from the finished callback of this worker's own thread, which cannot join itself.
    if (m_running || (m_thread.joinable() && m_thread.get_id() == std::this_thread::get_id()))
        return false;
    Wait();
    // A Cancel meant for the send before must not stop this one; one given from now on does.
    m_smtp.ClearCancel();
    m_running = true;
    m_thread = std::thread([this, finished = std::move(finished)] {
        std::exception_ptr failure;
        try {
            m_smtp.SendMail();
        } catch (...) {
            failure = std::current_exception();
        }
        m_running = false;
        if (finished)
            finished(failure);
    });
    return true;
}

void MailSendWorker::Cancel()
{
    if (m_running)
        m_smtp.Cancel();
}

void MailSendWorker::Wait()
{
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

} // namespace bexa

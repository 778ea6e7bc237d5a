#pragma once

#include "mailer/pages/MailerPage.h"

class QPlainTextEdit;

namespace bexa {

// The Sent Invoice Log page: the transcript of this run's mail and each batch's report.
class SentLogPage : public MailerPage {
    Q_OBJECT
public:
    explicit SentLogPage(QWidget* parent);

    void append(const std::vector<std::string>& lines);
    std::vector<std::string> lines() const;
    // File, Save Log...: the lines to a text file the user picks.
    void SaveLog1Click();

    QPlainTextEdit* Memo2 = nullptr;
};

} // namespace bexa

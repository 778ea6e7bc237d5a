#pragma once

#include "logs/LogModel.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bexa {

// The invoice log the mailer works on: the viewer's log model with the mailer's list
// rules (every number once, compared without regard to case; voided invoices left out).
class MailerLog {
public:
    enum class OpenOutcome { Opened, NotFound, NoItemFile, Unrecognized };

    // Opens the log (a bare name lies in the program folder). A name that names no file
    // changes nothing: the log open before stays open. Otherwise only Opened leaves a log
    // open; anything else leaves none, so no earlier log's items stand in.
    OpenOutcome open(const std::string& logName);
    void close();
    bool isOpen() const { return m_model.isOpen(); }
    const LogModel& model() const { return m_model; }
    const std::string& logName() const { return m_model.logName(); }
    bool isRecurring() const { return isOpen() && m_model.isRecurring(); }

    // Lists the invoices matching the term, ignoring case on both sides.
    void listMatching(const std::string& term);
    // Lists every invoice of the log.
    void listAll();
    // Lists these invoices (numbers of the log in file order), each once.
    void listNumbers(const std::vector<std::string>& numbers);
    void clearList() { m_numbers.clear(); }
    const std::vector<std::string>& numbers() const { return m_numbers; }
    std::optional<LoadedInvoice> load(const std::string& number) const { return m_model.load(number); }
    // Reads the files again after a change.
    void refresh() { m_model.refresh(); }

    // The month name of the log's last invoice, the term a listing starts from.
    std::string lastMonthName() const;

private:
    LogModel m_model;
    std::vector<std::string> m_numbers;
};

} // namespace bexa

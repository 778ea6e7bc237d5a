// Files one invoice described on standard input ("key=value" lines) into the program
// folder given as the first argument, through the wizard's own model and filer, and
// prints the path of this month's log.
#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/IniFile.h"
#include "platform/core/LocaleInfo.h"
#include "platform/core/ProgramFolder.h"
#include "records/SettingsCatalogue.h"
#include "records/TextList.h"
#include "wizard/InvoiceDraft.h"
#include "wizard/InvoiceFiler.h"
#include "wizard/InvoiceNumbering.h"

#include <iostream>
#include <map>
#include <string>

namespace {

// Cuts the text at each bar and keeps empty parts: \"a||b\" gives \"a\", \"\" and \"b\". Even an
// empty text gives one part, so front() on the result is valid.
std::vector<std::string> split(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
        parts.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

} // namespace

// Returns 2 for a wrong argument count, 1 when the deposit is refused or filing throws, and 0 once
// the invoice is filed.
int main(int argc, char** argv)
{
    using namespace bexa;
    if (argc != 2)
        return 2;
    ProgramFolder::setForTesting(argv[1]);
    LocaleInfo::setCurrent(LocaleInfo::us());
    std::map<std::string, std::string> in;
    std::vector<std::string> items;
    // Only the first equals sign divides a line, so a value may contain more of them. Item lines
    // add up in their order; for other keys the last line wins.
    for (std::string line; std::getline(std::cin, line);) {
        const std::size_t equals = line.find('=');
        const std::string key = line.substr(0, equals);
        if (key == "item")
            items.push_back(line.substr(equals + 1));
        else
            in[key] = line.substr(equals + 1);
    }
    // The time comes as year|month|day|hour|minute, for example 2026|12|17|14|5. It is pinned
    // before the draft and the filer run, so what they take from Clock is this time.
    const std::vector<std::string> when = split(in["now"]);
    Clock::setForTesting(DateTime::encodeDate(std::stoi(when[0]), std::stoi(when[1]), std::stoi(when[2]))
                         + DateTime::encodeTime(std::stoi(when[3]), std::stoi(when[4]), 0));

    SettingsCatalogue settings(IniFile(SettingsCatalogue::defaultFileName()), SettingsReader::Wizard);
    InvoiceDraft draft(settings);
    draft.setDocumentTypes({"INVOICE", "ESTIMATE", "RECEIPT", "QUOTE", "STATEMENT", "NOT A BILL"});
    draft.setTermsList(TextList::readIfExists(TextList::dueItemsFile));
    draft.applyDefaults(false);
    draft.selectDocumentType(std::stoi(in["type"]));
    // The first part is the name and also stays as the first of the lines.
    draft.customerName = split(in["customer"]).front();
    draft.customerLines = split(in["customer"]);
    draft.billToLines = split(in["billto"]);
    draft.billToName = draft.billToLines.front();
    draft.startItems();
    draft.initials = in["initials"];
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::vector<std::string> cells = split(items[i]);
        // Rows count from 1 and the first is there already, so item 0 fills row 1 and a row is
        // added from the second item on.
        if (i > 0)
            draft.items.addRow();
        LineItemGrid::Row row;
        std::copy(cells.begin(), cells.end(), row.begin());
        draft.items.setRow(static_cast<int>(i) + 1, row);
    }
    draft.selectCarrier(in["shipvia"]);
    draft.editShipping(in["shipping"], false);
    draft.enterCredits();
    if (draft.depositEnabled()) {
        // Anything but AMOUNT, a missing key included, means a percentage. The kind is set before
        // the value is committed.
        draft.changeDepositKind(in["deposit_kind"] == "AMOUNT" ? InvoiceDraft::DepositKind::Amount
                                                               : InvoiceDraft::DepositKind::Percentage);
        // A returned text is the reason for refusal; it ends the run before anything is filed.
        if (const auto problem = draft.commitDeposit(in["deposit"])) {
            std::cerr << *problem << '\n';
            return 1;
        }
    }
    draft.numberText = in["number"];
    draft.notations = in["notations"];
    draft.statement = in["statement"];

    // Has the same five parts as the time above, with seconds set to 0.
    const std::vector<std::string> date = split(in["invoice_date"]);
    const DateTimeValue invoiceDate = DateTime::encodeDate(std::stoi(date[0]), std::stoi(date[1]), std::stoi(date[2]))
        + DateTime::encodeTime(std::stoi(date[3]), std::stoi(date[4]), 0);
    FilingRequest request = draft.filingRequest(split(in["company"]), invoiceDate,
                                                in["annual"] == "1", in["recurring"]);
    request.settingsFile = settings.file().fileName();
    // Refers to settings and draft by reference; both outlive the filing call below. The number is
    // read when the callback runs, not here.
    request.noteNumber = [&] { InvoiceNumbering::noteFiled(settings, draft.number); };
    try {
        // The path goes to standard output only on success. Errors go to standard error, so a
        // caller can read the output as a path.
        std::cout << InvoiceFiler::file(request).log.string() << '\n';
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}

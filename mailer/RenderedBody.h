#pragma once

#include "mailer/OutgoingInvoice.h"
#include "records/Money.h"

#include <string>
#include <vector>

namespace bexa {

// A loaded invoice rendered as the plain text of an e-mail, with what the Address EMail
// page proposes for it.
struct RenderedBody {
    std::vector<std::string> lines;
    // The seller name that heads the body; the first line must stay this.
    std::string companyName;
    std::string subject;
    std::string recipientName;
    std::string recipientAddress;
    // The amount of the last total line, signed as the invoice's balance.
    Money due;

    // The body as it goes out unedited, without attachments.
    OutgoingInvoice outgoing(const std::string& number, DateTimeValue invoiceDate) const
    {
        return {number, lines, recipientAddress, recipientName, subject, {}, invoiceDate};
    }
};

} // namespace bexa

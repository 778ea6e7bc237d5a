#pragma once

#include "platform/core/DateTime.h"

#include <filesystem>
#include <string>
#include <vector>

namespace bexa {

// One invoice as it is mailed: the body as rendered or edited, its recipient and
// subject, and the files attached to it.
struct OutgoingInvoice {
    std::string number;
    std::vector<std::string> body;
    std::string recipientAddress;
    std::string recipientName;
    std::string subject;
    std::vector<std::filesystem::path> attachments;
    // With the number, tells the invoice apart in the sent-invoice record.
    DateTimeValue invoiceDate = 0;
};

} // namespace bexa

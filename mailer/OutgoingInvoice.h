#pragma once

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
};

} // namespace bexa

#pragma once

#include <filesystem>
#include <string_view>

namespace bexa {

class SettingsCatalogue;

// Passes a filed invoice to the mailer: the keys it reads when its window first shows,
// then the mailer started from the program folder.
class MailerHandOff {
public:
    // The mailer's program in the program folder.
    static std::filesystem::path program();
    static bool available();

    // Writes [BMailConfig] AutoLoad, PrintPreview, [Last] OpenLast, FileName and
    // InvoiceNumber, in this order, and starts the mailer. False when it did not start.
    static bool handOff(SettingsCatalogue& settings, std::string_view logFile,
                        std::string_view invoiceNumber);
};

} // namespace bexa

/*
 * Hands an invoice to the mailer through the settings, then starts the program.
 */
#include "wizard/MailerHandOff.h"

#include "platform/core/ProgramFolder.h"
#include "platform/gui/Launcher.h"
#include "records/SettingsCatalogue.h"

namespace bexa {

std::filesystem::path MailerHandOff::program()
{
    return ProgramFolder::resolve("bexamail");
}

bool MailerHandOff::available()
{
    return std::filesystem::exists(program());
}

bool MailerHandOff::handOff(SettingsCatalogue& settings, std::string_view logFile,
                            std::string_view invoiceNumber)
{
    settings.setMailerAutoLoad(true);
    settings.setMailerPrintPreview(false);
    settings.setOpenLast(true);
    settings.setHandOffFileName(logFile);
    settings.setHandOffInvoiceNumber(invoiceNumber);
    // The start comes last, so the keys are written before the mailer can look for them. When it
    // fails, they stay written and are not rolled back.
    return Launcher::startProgram(program(), ProgramFolder::path());
}

} // namespace bexa

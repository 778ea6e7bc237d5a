#pragma once

namespace bexa {

// The program or window that reads a setting. A missing key reads as the default of its
// reader, and readers of one key do not always agree: each keeps its own default.
enum class SettingsReader {
    Wizard,
    Options,
    Setup,
    InvoiceForm,
    // The invoice form's section texts: the font a text item takes from its section.
    InvoiceSectionText,
    InvoiceFinished,
    Customize,
    Instructions,
    Viewer,
    Mailer,
    MailerOptions,
    MailerDigest,
    DataEditor,
    Toolbar,
};

} // namespace bexa

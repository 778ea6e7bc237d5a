#pragma once

#include <initializer_list>

namespace bexa {

// The program or window that reads a setting. A missing key reads as the default of its
// reader, and readers of one key do not always agree: each keeps its own default.
enum class SettingsReader {
    Wizard,
    Options,
    Setup,
    InvoiceForm,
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

template <typename T>
struct ReaderDefault {
    SettingsReader reader;
    T value;
};

// The default of reader: its entry in the table of readers that differ, else common.
template <typename T>
constexpr T defaultFor(SettingsReader reader, T common,
                       std::initializer_list<ReaderDefault<T>> differing = {})
{
    for (const ReaderDefault<T>& entry : differing) {
        if (entry.reader == reader)
            return entry.value;
    }
    return common;
}

} // namespace bexa

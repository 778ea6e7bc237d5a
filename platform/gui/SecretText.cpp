#include "platform/gui/SecretText.h"

#include <sodium.h>

namespace bexa::SecretText {

void wipe(QString& text)
{
    if (!text.isEmpty()) {
        // data() detaches, so only this copy is touched and then released.
        sodium_memzero(text.data(), static_cast<std::size_t>(text.size()) * sizeof(QChar));
    }
    text.clear();
    text.squeeze();
}

void wipe(std::string& text)
{
    if (!text.empty())
        sodium_memzero(text.data(), text.size());
    text.clear();
    text.shrink_to_fit();
}

void wipe(QByteArray& bytes)
{
    if (!bytes.isEmpty())
        sodium_memzero(bytes.data(), static_cast<std::size_t>(bytes.size()));
    bytes.clear();
}

} // namespace bexa::SecretText

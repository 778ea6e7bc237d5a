#pragma once

#include <QByteArray>
#include <QString>

#include <string>

namespace bexa {

// Overwrites a secret in place before its memory is released, so a typed password
// does not linger in freed heap blocks.
namespace SecretText {

void wipe(QString& text);
void wipe(std::string& text);
void wipe(QByteArray& bytes);

} // namespace SecretText
} // namespace bexa

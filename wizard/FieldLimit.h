#pragma once

#include <QString>

#include <cstddef>

class QLineEdit;

namespace bexa {

// A text field that takes no more than the record field it is filed into: typing or
// pasting past that length is refused, and a hint at the field says so.
class FieldLimit {
public:
    static void apply(QLineEdit* field, std::size_t length);
    static QString refusal(int length);
};

} // namespace bexa

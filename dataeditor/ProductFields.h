#pragma once

#include "records/ProductRecord.h"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace bexa {

// The product screen's six texts and the record they make. A number is taken from its
// text only when the user edited that text, so a price shown rounded is never stored
// rounded; a number that cannot be read is never stored as 0.
struct ProductFields {
    enum Field { ID, Name, Description, UnitCost, Tax1, Tax2, FieldCount };

    // A number text that cannot be read, or a price or tax no invoice line could compute;
    // field says which.
    class NumberError : public std::invalid_argument {
    public:
        NumberError(Field field, const std::string& text);
        static NumberError tooLarge(Field field);
        Field field() const noexcept { return m_field; }

    private:
        struct Message {
            std::string text;
        };
        NumberError(Field field, Message message);

        Field m_field;
    };

    std::array<std::string, FieldCount> texts;

    // The texts of a record: the unit cost with 4 decimals (exponent form past 6
    // significant digits), the taxes with 4 decimals (past 4 significant digits).
    static ProductFields Of(const ProductRecord& record);
    // base with the texts put in, each cut to its field; a number text only where edited
    // says so, and an empty one as 0. Throws NumberError for the first number text that
    // is not a number, or for the first edited number with which a line of one of the
    // product could not be computed.
    ProductRecord ToRecord(const ProductRecord& base,
                           const std::array<bool, FieldCount>& edited) const;
};

} // namespace bexa

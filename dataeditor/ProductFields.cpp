/*
 * Converts a product record to the six texts of a screen and back. Of formats the numbers;
 * ToRecord starts from the base record, replaces its three texts and reads only the numbers marked
 * as edited. It then tries an invoice line of one with the result and names an edited field
 * through NumberError when the line does not fit.
 */
#include "dataeditor/ProductFields.h"

#include "platform/core/Formatting.h"
#include "records/InvoiceCalculator.h"
#include "records/RecordBytes.h"

#include <cmath>
#include <limits>
#include <optional>

namespace bexa {

namespace {

// Every digit of the whole part and every stored decimal up to four.
std::string numberText(double value)
{
    return Format::formatMoney(value, 4, MoneyStyle::Plain);
}

double numberOf(ProductFields::Field field, const std::string& text)
{
    if (text.empty())
        return 0;
    const std::optional<long double> value = Format::tryStrToFloat(text);
    // The text is read as a long double, which can hold finite values that a double cannot, so the
    // range is checked before the cast.
    if (!value || !std::isfinite(*value)
        || std::fabs(*value) > std::numeric_limits<double>::max())
        throw ProductFields::NumberError(field, text);
    return static_cast<double>(*value);
}

} // namespace

ProductFields::NumberError::NumberError(Field field, const std::string& text)
    : NumberError(field, Message{text + " is not a number."})
{
}

// Message sets this constructor apart from the public one, which takes a string and adds its own
// words to it.
ProductFields::NumberError::NumberError(Field field, Message message)
    : std::invalid_argument(message.text)
    , m_field(field)
{
}

ProductFields::NumberError ProductFields::NumberError::tooLarge(Field field)
{
    return NumberError(field, Message{std::string(Money::tooLargeText)});
}

ProductFields ProductFields::Of(const ProductRecord& record)
{
    // The order has to be that of the enum Field, which indexes texts.
    return {{record.ProductID, record.ProductName, record.Description,
             numberText(record.UnitCost), numberText(record.Tax1), numberText(record.Tax2)}};
}

ProductRecord ProductFields::ToRecord(const ProductRecord& base,
                                      const std::array<bool, FieldCount>& edited) const
{
    ProductRecord record = base;
    record.ProductID = RecordBytes::cut(texts[ID], ProductRecord::ProductIDLength);
    record.ProductName = RecordBytes::cut(texts[Name], ProductRecord::ProductNameLength);
    record.Description = RecordBytes::cut(texts[Description], ProductRecord::DescriptionLength);
    if (edited[UnitCost])
        record.UnitCost = numberOf(UnitCost, texts[UnitCost]);
    if (edited[Tax1])
        record.Tax1 = numberOf(Tax1, texts[Tax1]);
    if (edited[Tax2])
        record.Tax2 = numberOf(Tax2, texts[Tax2]);
    // Said of the edited number that first takes the line too far, the cost before the
    // taxes on it; a record whose stored numbers are left alone is not checked.
    const std::array<std::pair<Field, bool>, 3> steps{{
        {UnitCost, InvoiceCalculator::lineFits(1, record.UnitCost, 0, 0)},
        {Tax1, InvoiceCalculator::lineFits(1, record.UnitCost, record.Tax1, 0)},
        {Tax2, InvoiceCalculator::lineFits(1, record.UnitCost, record.Tax1, record.Tax2)},
    }};
    if (steps.back().second || !(edited[UnitCost] || edited[Tax1] || edited[Tax2]))
        return record;
    // A failing step whose field was not edited is passed over: with a stored cost already too
    // large and only Tax2 edited, Tax2 is named.
    for (const auto& [field, fits] : steps) {
        if (!fits && edited[field])
            throw NumberError::tooLarge(field);
    }
    // Reached when the failing steps all belong to stored numbers: a new cost that fits until the
    // stored Tax2 is added is put down to UnitCost.
    for (const Field field : {UnitCost, Tax1, Tax2}) {
        if (edited[field])
            throw NumberError::tooLarge(field);
    }
    return record;
}

} // namespace bexa

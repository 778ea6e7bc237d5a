#include "dataeditor/ProductFields.h"

#include "platform/core/Formatting.h"
#include "records/RecordBytes.h"

#include <cmath>
#include <limits>
#include <optional>

namespace bexa {

namespace {

std::string fixed4(double value, int precision)
{
    return Format::floatToStrF(value, FloatFormat::Fixed, precision, 4);
}

std::string unitCostText(double value)
{
    return Format::formatMoney(value, 4, MoneyStyle::Plain);
}

double numberOf(ProductFields::Field field, const std::string& text)
{
    if (text.empty())
        return 0;
    const std::optional<long double> value = Format::tryStrToFloat(text);
    if (!value || !std::isfinite(*value)
        || std::fabs(*value) > std::numeric_limits<double>::max())
        throw ProductFields::NumberError(field, text);
    return static_cast<double>(*value);
}

} // namespace

ProductFields::NumberError::NumberError(Field field, const std::string& text)
    : std::invalid_argument(text + " is not a number.")
    , m_field(field)
{
}

ProductFields ProductFields::Of(const ProductRecord& record)
{
    return {{record.ProductID, record.ProductName, record.Description,
             unitCostText(record.UnitCost), fixed4(record.Tax1, 4), fixed4(record.Tax2, 4)}};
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
    return record;
}

} // namespace bexa

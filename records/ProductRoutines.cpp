#include "records/ProductRoutines.h"

#include "platform/core/Formatting.h"
#include "records/Real48.h"
#include "records/RecordBytes.h"

#include <cmath>

namespace bexa {

namespace {

constexpr std::size_t AmountEntries = 6;
constexpr long double Tolerance = 0.00001L;

double numberOrZero(const std::string& text)
{
    return static_cast<double>(Format::tryStrToFloat(text).value_or(0.0L));
}

bool sameAmount(double stored, const std::string& text)
{
    return std::fabs(stored - Real48::round(Format::strToFloat(text))) < Tolerance;
}

} // namespace

std::vector<std::string> ProductToLines(const ProductRecord& record)
{
    return {record.ProductID,
            record.ProductName,
            record.Description,
            Format::floatToStrF(record.UnitCost, FloatFormat::Fixed, 8, 2),
            Format::floatToStrF(record.Tax1, FloatFormat::Fixed, 3, 0),
            Format::floatToStrF(record.Tax2, FloatFormat::Fixed, 3, 0)};
}

void WriteProductRecord(ProductFile& file, const std::vector<std::string>& lines,
                        std::size_t index)
{
    if (lines.size() < AmountEntries)
        throw std::out_of_range("A product needs six entries");
    ProductRecord record;
    record.ProductID = RecordBytes::cut(lines[0], ProductRecord::ProductIDLength);
    record.ProductName = RecordBytes::cut(lines[1], ProductRecord::ProductNameLength);
    record.Description = RecordBytes::cut(lines[2], ProductRecord::DescriptionLength);
    record.UnitCost = numberOrZero(lines[3]);
    record.Tax1 = numberOrZero(lines[4]);
    record.Tax2 = numberOrZero(lines[5]);
    file.write(index, record);
}

bool ProductChanged(const ProductFile& file, const std::vector<std::string>& lines,
                    std::size_t index)
{
    if (lines.size() < AmountEntries)
        throw std::out_of_range("A product needs six entries");
    const std::optional<ProductRecord> record = file.read(index);
    if (!record)
        return true;
    const bool unchanged = lines[0] == record->ProductID && lines[1] == record->ProductName
        && lines[2] == record->Description && sameAmount(record->UnitCost, lines[3])
        && sameAmount(record->Tax1, lines[4]) && sameAmount(record->Tax2, lines[5]);
    return !unchanged;
}

void AppendProductKeyword(KeywordFile& file, const std::vector<std::string>& lines)
{
    file.append({RecordBytes::cut(lines.at(0), KeywordRecord::ProductIDLength),
                 RecordBytes::cut(lines.at(6), KeywordRecord::KeywordLength)});
}

void SaveProductMemo(MemoFile& file, std::string_view productID, std::string_view text)
{
    ProductMemoRecord memo{RecordBytes::cut(productID, ProductMemoRecord::ProductIDLength),
                           RecordBytes::cut(text, ProductMemoRecord::TextLength)};
    ProductMemoRecord existing;
    const auto found = file.findFirst(
        [&](std::span<const std::byte> bytes) {
            return RecordBytes::viewString(bytes, 0, ProductMemoRecord::ProductIDLength)
                == memo.ProductID;
        },
        existing);
    if (found)
        file.write(*found, memo);
    else
        file.append(memo);
}

std::string ExpandFromRecord(const MemoFile& file, std::string_view productID,
                             std::string_view description)
{
    ProductMemoRecord memo;
    const auto found = file.findFirst(
        [&](std::span<const std::byte> bytes) {
            return RecordBytes::viewString(bytes, 0, ProductMemoRecord::ProductIDLength)
                == productID;
        },
        memo);
    // Only a memo that begins with the description completes it; an empty description
    // was cleared on purpose and stays empty.
    if (!found || description.empty() || !memo.Text.starts_with(description))
        return std::string(description);
    return memo.Text;
}

} // namespace bexa

/*
 * Moves products between the text entries of an editor and the product, keyword and memo files.
 * Entries become a record through productOf, which cuts texts to their fields and turns unusable
 * amounts into 0, while ProductChanged refuses such amounts by throwing. A caller that wants bad
 * input reported therefore asks ProductChanged before writing. Descriptions longer than the
 * product record's field live in the memo file, and are completed from there when the memo begins
 * with the short text.
 */
#include "records/ProductRoutines.h"

#include "platform/core/Formatting.h"
#include "records/Real48.h"
#include "records/RecordBytes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace bexa {

namespace {

constexpr std::size_t AmountEntries = 6;
// Entries 3, 4 and 5 are the amounts, so AmountEntries - FirstAmount gives the 3 that the arrays
// in ProductChanged hold.
constexpr std::size_t FirstAmount = 3;
constexpr long double Tolerance = 0.00001L;

void requireSixEntries(const std::vector<std::string>& lines)
{
    if (lines.size() < AmountEntries)
        throw std::out_of_range("A product needs six entries");
}

// The number of a text that a 6-byte real can hold (amounts go on into the 6-byte reals
// of line items); nothing for any other text, so no amount stored is ever infinite.
std::optional<long double> amountOf(const std::string& text)
{
    const std::optional<long double> value = Format::tryStrToFloat(text);
    if (!value)
        return std::nullopt;
    try {
        // Called only for its range check; the encoded bytes are dropped.
        Real48::encode(*value);
    } catch (const Real48RangeError&) {
        return std::nullopt;
    }
    // Returned as parsed, not rounded to a 6-byte real: the product record keeps doubles, and
    // ProductChanged does its own rounding.
    return value;
}

double amountOrZero(const std::string& text)
{
    return static_cast<double>(amountOf(text).value_or(0.0L));
}

ProductRecord productOf(const std::vector<std::string>& lines)
{
    requireSixEntries(lines);
    ProductRecord record;
    record.ProductID = RecordBytes::cut(lines[0], ProductRecord::ProductIDLength);
    record.ProductName = RecordBytes::cut(lines[1], ProductRecord::ProductNameLength);
    record.Description = RecordBytes::cut(lines[2], ProductRecord::DescriptionLength);
    record.UnitCost = amountOrZero(lines[3]);
    record.Tax1 = amountOrZero(lines[4]);
    record.Tax2 = amountOrZero(lines[5]);
    return record;
}

} // namespace

std::vector<std::string> ProductToLines(const ProductRecord& record)
{
    return {record.ProductID,
            record.ProductName,
            record.Description,
            Format::floatToStr(record.UnitCost),
            Format::floatToStr(record.Tax1),
            Format::floatToStr(record.Tax2)};
}

void WriteProductRecord(ProductFile& file, const std::vector<std::string>& lines,
                        std::size_t index)
{
    file.write(index, productOf(lines));
}

std::size_t AppendProductRecord(ProductFile& file, const std::vector<std::string>& lines)
{
    return file.append(productOf(lines));
}

bool ProductChanged(const ProductFile& file, const std::vector<std::string>& lines,
                    std::size_t index)
{
    // Checked before any indexing, since lines[FirstAmount + i] below has no bounds check of its
    // own.
    requireSixEntries(lines);
    std::array<long double, AmountEntries - FirstAmount> amounts{};
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        const std::optional<long double> amount = amountOf(lines[FirstAmount + i]);
        if (!amount)
            throw ConvertError("Not a valid number.");
        // Rounding moves the amount slightly from the double in the file, which is why the
        // comparison below needs a tolerance: 19.99 shifts by far less than 0.00001.
        amounts[i] = Real48::round(*amount);
    }
    const std::optional<ProductRecord> record = file.read(index);
    if (!record)
        return true;
    // In the order of entries 3 to 5, unit cost first, though the file keeps it after the taxes;
    // another order would compare the wrong pairs.
    const std::array<double, AmountEntries - FirstAmount> stored{record->UnitCost, record->Tax1,
                                                                 record->Tax2};
    const bool sameAmounts = std::equal(stored.begin(), stored.end(), amounts.begin(),
                                        [](double old, long double now) {
                                            // A stored value that is not a number fails this test,
                                            // so the record counts as changed.
                                            return std::fabs(old - now) < Tolerance;
                                        });
    // The entries are compared uncut, so a text longer than its field counts as changed even when
    // its beginning matches.
    const bool unchanged = lines[0] == record->ProductID && lines[1] == record->ProductName
        && lines[2] == record->Description && sameAmounts;
    return !unchanged;
}

// Reads a seventh entry beyond the six of the product, and at() throws std::out_of_range without
// it. Nothing looks for an equal keyword first, so repeated calls append repeated records.
void AppendProductKeyword(KeywordFile& file, const std::vector<std::string>& lines)
{
    file.append({RecordBytes::cut(lines.at(0), KeywordRecord::ProductIDLength),
                 RecordBytes::cut(lines.at(6), KeywordRecord::KeywordLength)});
}

void SaveProductMemo(MemoFile& file, std::string_view productID, std::string_view text)
{
    // The ID is cut before the search, so that it is compared in the form it is stored in; a
    // longer one would never match its own record.
    ProductMemoRecord memo{RecordBytes::cut(productID, ProductMemoRecord::ProductIDLength),
                           RecordBytes::cut(text, ProductMemoRecord::TextLength)};
    ProductMemoRecord existing;
    // The find and the write under one lock: another program saving the same ID meanwhile
    // is found, not appended a second time.
    const RecordFile::Hold hold(file.records());
    const auto found = file.findFirst(
        [&](std::span<const std::byte> bytes) {
            return RecordBytes::viewString(bytes, 0, ProductMemoRecord::ProductIDLength)
                == memo.ProductID;
        },
        existing);
    // Only the index matters here, as the new memo replaces the old one whole. Any later record
    // with the same ID stays as it is.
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
    // The pointer to the local memo is good for this call, because the result is a string of its
    // own.
    return CompletedDescription(found ? &memo.Text : nullptr, description);
}

// "Steel" with the memo "Steel bolt, 5 mm" gives the whole memo; "steel" stays "steel", since case
// counts.
std::string CompletedDescription(const std::string* memo, std::string_view description)
{
    // Only a memo that begins with the description completes it; an empty description
    // was cleared on purpose and stays empty.
    if (!memo || description.empty() || !memo->starts_with(description))
        return std::string(description);
    return *memo;
}

} // namespace bexa

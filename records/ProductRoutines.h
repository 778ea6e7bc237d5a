#pragma once

#include "records/DataFile.h"
#include "records/ProductRecord.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

// ProductID, ProductName, Description, the unit cost with 2 decimals, Tax1 and Tax2
// without decimals.
std::vector<std::string> ProductToLines(const ProductRecord& record);
// Rewrites the record at index with the one of entries 0..5 (ID, name, description, unit
// cost, Tax1, Tax2); an index at or past the end throws IoError. A number that does not
// convert, or that a 6-byte real cannot hold, stores 0. Throws std::out_of_range for
// fewer than six entries.
void WriteProductRecord(ProductFile& file, const std::vector<std::string>& lines,
                        std::size_t index);
// Appends the record of entries 0..5 as WriteProductRecord builds it; returns the index
// it was written at.
std::size_t AppendProductRecord(ProductFile& file, const std::vector<std::string>& lines);
// True when the list differs from the record at index, or there is none. Every amount
// entry is checked first: one that is not a number a 6-byte real can hold throws
// ConvertError "Not a valid number.".
bool ProductChanged(const ProductFile& file, const std::vector<std::string>& lines,
                    std::size_t index);
// Appends ID = entry 0 and Keyword = entry 6, always.
void AppendProductKeyword(KeywordFile& file, const std::vector<std::string>& lines);
// Stores the text under the ID, over the first record with that key or appended.
void SaveProductMemo(MemoFile& file, std::string_view productID, std::string_view text);
// The memo text when there is one and it begins with the (non-empty) description; the
// description otherwise.
std::string CompletedDescription(const std::string* memo, std::string_view description);
// The memo text when it begins with the (non-empty) description; the description otherwise.
std::string ExpandFromRecord(const MemoFile& file, std::string_view productID,
                             std::string_view description);

} // namespace bexa

#pragma once

#include "records/CustomerRecord.h"
#include "records/DataFile.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

// Makes all seven strings of the block empty.
void ClearAddressBlock(CustomerRecord& block);
// Entry 0 to Name, entries 1..6 to the lines, each cut to its field; later entries are
// ignored and a field without an entry keeps its value.
void LinesToAddressBlock(CustomerRecord& block, const std::vector<std::string>& lines);
// The non-empty fields in the order Name, Lines.
std::vector<std::string> AddressBlockToLines(const CustomerRecord& block);
// Rewrites the record at index with one built from the list alone (fields without an
// entry empty); an index at or past the end throws IoError.
void WriteCustomerRecord(CustomerFile& file, const std::vector<std::string>& lines,
                         std::size_t index);
// Appends a record built from the list alone; returns the index it was written at.
std::size_t AppendCustomerRecord(CustomerFile& file, const std::vector<std::string>& lines);
// True when text occurs exactly in any of the seven fields; an empty text occurs nowhere.
bool CustomerContains(const CustomerRecord& record, std::string_view text);
// The contact names of the file ordered by last word, ignoring case; names whose keys are
// equal ignoring case are listed once, the first met in the file.
std::vector<std::string> LoadCustomerNames(const CustomerFile& file);

} // namespace bexa

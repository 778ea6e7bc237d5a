#pragma once

#include "records/DataFile.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace bexa {

// The memos of products.mem by product ID, read in one pass: a document completes all its
// descriptions from it instead of scanning the file for every line.
class MemoIndex {
public:
    explicit MemoIndex(const MemoFile& file);

    // As ExpandFromRecord: the memo when it begins with the (non-empty) description.
    std::string expand(std::string_view productID, std::string_view description) const;

private:
    std::unordered_map<std::string, std::string> m_memos;
};

} // namespace bexa

#include "records/MemoIndex.h"

#include "records/ProductRoutines.h"
#include "records/RecordBytes.h"

namespace bexa {

MemoIndex::MemoIndex(const MemoFile& file)
{
    file.scan([this](std::size_t, std::span<const std::byte> bytes) {
        const std::string id(RecordBytes::viewString(bytes, 0, ProductMemoRecord::ProductIDLength));
        // The first memo of an ID is the one a find by key gives.
        if (!m_memos.contains(id))
            m_memos.emplace(id, ProductMemoRecord::decode(bytes).Text);
        return true;
    });
}

std::string MemoIndex::expand(std::string_view productID, std::string_view description) const
{
    const auto found = m_memos.find(std::string(productID));
    return CompletedDescription(found == m_memos.end() ? nullptr : &found->second, description);
}

} // namespace bexa

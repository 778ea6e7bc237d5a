#pragma once

#include "records/CustomerRecord.h"
#include "records/ProductRecord.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace bexa {

// What the editor does differently for customers and products: the deleted mark, the
// record a pack removes (a backup keeps exactly the others), the text a search looks in,
// and the names in its messages.
template <class Record>
struct EditorRules;

template <>
struct EditorRules<CustomerRecord> {
    static constexpr std::string_view kindName = "Customer";
    // The contact name a deleted customer carries.
    static constexpr std::string_view deletedName = "deleted";

    static bool IsPackedAway(const CustomerRecord& record);
    // The same from the record's bytes as stored, without decoding it.
    static bool IsPackedAway(std::span<const std::byte> bytes);
    static CustomerRecord Marked(const CustomerRecord& record);
    // The contact name and the six lines, each followed by "|", upper-cased (a-z) unless
    // the search is case sensitive.
    static std::string SearchText(const CustomerRecord& record, bool caseSensitive);
};

template <>
struct EditorRules<ProductRecord> {
    static constexpr std::string_view kindName = "Product";
    // Put in front of the ID and the name of a deleted product.
    static constexpr std::string_view deletedMark = "[deleted] ";

    static bool IsPackedAway(const ProductRecord& record);
    static bool IsPackedAway(std::span<const std::byte> bytes);
    static ProductRecord Marked(const ProductRecord& record);
    // ID, "|", name, "|", description, upper-cased (a-z) unless the search is case sensitive.
    static std::string SearchText(const ProductRecord& record, bool caseSensitive);
};

} // namespace bexa

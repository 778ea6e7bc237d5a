#pragma once

#include "records/DataFile.h"
#include "records/KeywordRecord.h"
#include "records/ProductRecord.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

// The product file and its keyword file held in memory for step 5: the ID list, the
// lookup by ID and the search dialog's keyword and product searches, which continue
// after their last match unless asked to start from the beginning.
class ProductIndex {
public:
    ProductIndex() = default;
    ProductIndex(const ProductFile& products, const KeywordFile& keywords);
    // Products without a keyword file (none yet, or none this user may read).
    explicit ProductIndex(const ProductFile& products);

    std::size_t count() const { return m_products.size(); }
    const ProductRecord& record(std::size_t index) const { return m_products.at(index); }

    // Every product ID, sorted.
    std::vector<std::string> sortedIDs() const;
    // The first record whose ID is exactly id.
    std::optional<std::size_t> findByID(std::string_view id) const;
    // An ID made from base that no product has yet: base itself, else base + "-" + n.
    std::string unusedID(const std::string& base) const;
    // The keyword of the oldest keyword record of the ID.
    std::string keywordOf(std::string_view id) const;

    // The term becomes the upper-case ID of the last keyword record whose "ID|keyword"
    // contains it; the keyword search then continues after that record.
    std::string searchKeywords(std::string term, bool fromStart, bool caseSensitive);
    // The next product whose "ID|name|description" contains the term.
    std::optional<std::size_t> searchProducts(std::string_view term, bool fromStart,
                                              bool caseSensitive);

private:
    std::vector<ProductRecord> m_products;
    std::vector<KeywordRecord> m_keywords;
    std::size_t m_keywordPosition = 0;
    std::size_t m_productPosition = 0;
};

} // namespace bexa

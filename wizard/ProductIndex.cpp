/*
 * Loads product and keyword records into vectors once, at construction, and answers lookups and
 * searches from those copies, so later changes to the files do not show here. Indexes handed out
 * are positions in the product vector, in file scan order. The two searches keep separate
 * positions between calls, so continuing one does not disturb the other.
 */
#include "wizard/ProductIndex.h"

#include "records/StringHelpers.h"

#include <algorithm>

namespace bexa {

namespace {

template <class Record>
std::vector<Record> loadAll(const DataFile<Record>& file)
{
    std::vector<Record> records;
    records.reserve(file.count());
    file.scan([&records](std::size_t, std::span<const std::byte> bytes) {
        records.push_back(Record::decode(bytes));
        return true;
    });
    return records;
}

// Folds the record's side of a comparison only. For a search that ignores case, the caller must
// pass a term already in upper case, or its small letters match nothing.
std::string caseFolded(std::string text, bool caseSensitive)
{
    return caseSensitive ? text : UpCaseString(text);
}

} // namespace

ProductIndex::ProductIndex(const ProductFile& products, const KeywordFile& keywords)
    : m_products(loadAll(products))
    , m_keywords(loadAll(keywords))
{
}

ProductIndex::ProductIndex(const ProductFile& products)
    : m_products(loadAll(products))
{
}

std::vector<std::string> ProductIndex::sortedIDs() const
{
    std::vector<std::string> ids;
    ids.reserve(m_products.size());
    for (const ProductRecord& product : m_products)
        ids.push_back(product.ProductID);
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::optional<std::size_t> ProductIndex::findByID(std::string_view id) const
{
    const auto found = std::find_if(m_products.begin(), m_products.end(),
                                    [id](const ProductRecord& p) { return p.ProductID == id; });
    if (found == m_products.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - m_products.begin());
}

std::string ProductIndex::unusedID(const std::string& base) const
{
    std::string id = base;
    // With "A" and "A-1" taken, base "A" gives "A-2". The suffix is added to base each time, not
    // to the last attempt.
    for (int n = 1; findByID(id); ++n)
        id = base + "-" + std::to_string(n);
    return id;
}

std::string ProductIndex::keywordOf(std::string_view id) const
{
    const auto found = std::find_if(m_keywords.begin(), m_keywords.end(),
                                    [id](const KeywordRecord& k) { return k.ProductID == id; });
    return found == m_keywords.end() ? std::string() : found->Keyword;
}

std::string ProductIndex::searchKeywords(std::string term, bool fromStart, bool caseSensitive)
{
    if (fromStart)
        m_keywordPosition = 0;
    // Without a match the position stays at the start of this search and the term is returned
    // unchanged.
    std::size_t after = fromStart ? 0 : m_keywordPosition;
    for (std::size_t i = m_keywordPosition; i < m_keywords.size(); ++i) {
        const std::string entry = UpCaseString(m_keywords[i].ProductID) + "|"
            + caseFolded(m_keywords[i].Keyword, caseSensitive);
        if (!term.empty() && entry.find(term) != std::string::npos) {
            // From here on the records are compared with this ID, not with the typed term. For
            // "BOLT" and the records P1|BOLT and P2|BOLT, the result is "P1" and the next search
            // starts at the second record.
            term = UpCaseString(m_keywords[i].ProductID);
            after = i + 1;
        }
    }
    m_keywordPosition = after;
    return term;
}

std::optional<std::size_t> ProductIndex::searchProducts(std::string_view term, bool fromStart,
                                                       bool caseSensitive)
{
    if (fromStart)
        m_productPosition = 0;
    while (m_productPosition < m_products.size()) {
        // The position moves past a record before it is tested, so a match at index 3 leaves 4 for
        // the next call. After a miss it stands at the end, and only fromStart finds anything
        // again.
        const ProductRecord& product = m_products[m_productPosition++];
        const std::string entry = caseFolded(
            product.ProductID + "|" + product.ProductName + "|" + product.Description, caseSensitive);
        if (!term.empty() && entry.find(term) != std::string::npos)
            return m_productPosition - 1;
    }
    return std::nullopt;
}

} // namespace bexa

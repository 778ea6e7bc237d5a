/*
 * Marks customers and products as deleted, recognizes the mark again and builds the text a search
 * looks in. Marked() and both forms of IsPackedAway() must agree: a change to the mark or its
 * place in one has to be made in the others, or a pack and a backup would disagree about which
 * records are gone.
 */
#include "dataeditor/EditorRules.h"

#include "records/RecordBytes.h"
#include "records/StringHelpers.h"

namespace bexa {

namespace {

std::string searchField(std::string_view field, bool caseSensitive)
{
    return caseSensitive ? std::string(field) : UpCaseString(field);
}

// The contact name of a customer and the ID of a product both come first in the record.
std::string_view firstField(std::span<const std::byte> bytes, std::size_t length)
{
    return RecordBytes::viewString(bytes, 0, length);
}

} // namespace

bool EditorRules<CustomerRecord>::IsPackedAway(const CustomerRecord& record)
{
    // The whole name must be the mark, in the same case; blanks behind it do not matter.
    return TrimRight(record.Name) == deletedName;
}

bool EditorRules<CustomerRecord>::IsPackedAway(std::span<const std::byte> bytes)
{
    return TrimRight(firstField(bytes, CustomerRecord::NameLength)) == deletedName;
}

CustomerRecord EditorRules<CustomerRecord>::Marked(const CustomerRecord& record)
{
    CustomerRecord marked = record;
    // The mark replaces the name, so the copy no longer holds it; the lines stay as they were.
    marked.Name = std::string(deletedName);
    return marked;
}

std::string EditorRules<CustomerRecord>::SearchText(const CustomerRecord& record,
                                                    bool caseSensitive)
{
    std::string text = searchField(record.Name, caseSensitive) + "|";
    for (const std::string& line : record.Lines)
        text += searchField(line, caseSensitive) + "|";
    return text;
}

bool EditorRules<ProductRecord>::IsPackedAway(const ProductRecord& record)
{
    return record.ProductID.starts_with(deletedMark);
}

bool EditorRules<ProductRecord>::IsPackedAway(std::span<const std::byte> bytes)
{
    return firstField(bytes, ProductRecord::ProductIDLength).starts_with(deletedMark);
}

ProductRecord EditorRules<ProductRecord>::Marked(const ProductRecord& record)
{
    ProductRecord marked = record;
    // The mark goes in front and takes ten characters, so the end of a long ID or name is cut off
    // to keep the field's length.
    marked.ProductID = RecordBytes::cut(std::string(deletedMark) + record.ProductID,
                                        ProductRecord::ProductIDLength);
    marked.ProductName = RecordBytes::cut(std::string(deletedMark) + record.ProductName,
                                          ProductRecord::ProductNameLength);
    return marked;
}

std::string EditorRules<ProductRecord>::SearchText(const ProductRecord& record,
                                                   bool caseSensitive)
{
    // The bars keep a search from matching across two fields: an ID ending in AB and a name
    // starting with CD do not answer to ABCD.
    return searchField(record.ProductID, caseSensitive) + "|"
           + searchField(record.ProductName, caseSensitive) + "|"
           + searchField(record.Description, caseSensitive);
}

} // namespace bexa

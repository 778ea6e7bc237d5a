/*
 * Keeps label rows in memory with a cursor over them, and turns a field name into a column by its
 * place in Fields, so Row and Fields must keep the same order.
 */
#include "dataeditor/LabelTable.h"

#include "platform/gui/AnsiText.h"

#include <algorithm>
#include <optional>

namespace bexa {

namespace {

std::optional<std::size_t> fieldIndex(std::string_view name)
{
    const auto found = std::find_if(LabelTable::Fields.begin(), LabelTable::Fields.end(),
                                    [name](const LabelTable::Field& field) { return field.name == name; });
    if (found == LabelTable::Fields.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - LabelTable::Fields.begin());
}

} // namespace

void LabelTable::Empty()
{
    m_rows.clear();
    m_current = 0;
}

void LabelTable::Insert(Row row)
{
    // Lengths count bytes: a Last Name of 30 keeps its first 25.
    for (std::size_t i = 0; i < FieldCount; ++i) {
        if (row[i].size() > Fields[i].length)
            row[i].resize(Fields[i].length);
    }
    m_rows.push_back(std::move(row));
}

std::string_view LabelTable::Value(std::size_t index, std::string_view field) const
{
    const std::optional<std::size_t> column = fieldIndex(field);
    return column ? std::string_view(At(index)[*column]) : std::string_view();
}

void LabelTable::Next()
{
    // The cursor may stand one past the last row but no further, so Eof stays true however often
    // this is called.
    if (m_current < m_rows.size())
        ++m_current;
}

QString LabelTable::FieldText(const QString& field) const
{
    // At would throw for the place past the last row.
    if (Eof())
        return {};
    return AnsiText::toQString(Value(m_current, AnsiText::fromQString(field)));
}

} // namespace bexa

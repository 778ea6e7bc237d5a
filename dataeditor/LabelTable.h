#pragma once

#include "dataeditor/LabelRecordSource.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

// The label table: one row of seven text fields per label, kept in the order the rows were
// added, in memory (nothing else reads it).
class LabelTable : public LabelRecordSource {
public:
    struct Field {
        std::string_view name;
        std::size_t length;
    };
    static constexpr std::size_t FieldCount = 7;
    static constexpr std::array<Field, FieldCount> Fields{{
        {"Last Name", 25},
        {"Cust Name", 30},
        {"Address1", 40},
        {"Address2", 40},
        {"Address3", 40},
        {"Address4", 40},
        {"Address5", 40},
    }};
    // Windows-1252 texts in the order of Fields.
    using Row = std::array<std::string, FieldCount>;

    // Removes every row.
    void Empty();
    void Reserve(std::size_t rows) { m_rows.reserve(rows); }
    // Adds a row after the others; each text is cut to its field's length.
    void Insert(Row row);
    std::size_t RecordCount() const { return m_rows.size(); }
    const Row& At(std::size_t index) const { return m_rows.at(index); }
    // A field's text in a row; empty for a name that is not a field.
    std::string_view Value(std::size_t index, std::string_view field) const;

    void First() override { m_current = 0; }
    void Next() override;
    bool Eof() const override { return m_current >= m_rows.size(); }
    QString FieldText(const QString& field) const override;

private:
    std::vector<Row> m_rows;
    std::size_t m_current = 0;
};

} // namespace bexa

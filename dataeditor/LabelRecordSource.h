#pragma once

#include <QString>

namespace bexa {

// The records a label sheet prints, one label each, walked from the first to the end.
class LabelRecordSource {
public:
    virtual ~LabelRecordSource() = default;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual bool Eof() const = 0;
    // The current record's field as text; empty for a field it does not have.
    virtual QString FieldText(const QString& field) const = 0;
};

} // namespace bexa

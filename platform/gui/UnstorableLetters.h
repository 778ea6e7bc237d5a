#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace bexa {

// Letters typed into fields that the files, which hold Windows-1252 text, cannot keep.
// Asked before anything is written, so no letter becomes "?" without the user knowing.
class UnstorableLetters {
public:
    // Notes the letters of text that cannot be kept, under the field's name.
    void check(const QString& field, const QString& text);
    bool empty() const { return m_lines.isEmpty(); }
    // One line a field: its name and its letters.
    QString text() const;
    // True when every text can be kept, or the user agrees to keep them with "?" in place
    // of those letters; No, the default, leaves the texts to be changed.
    bool confirmed(QWidget* parent) const;

private:
    QStringList m_lines;
};

} // namespace bexa

#pragma once

#include <QGroupBox>

#include <string>
#include <vector>

class QButtonGroup;
class QGridLayout;

namespace bexa {

// A captioned group of radio buttons built from a list of texts, with the chosen
// position as its value (-1 for none).
class TRadioGroup : public QGroupBox {
    Q_OBJECT

public:
    explicit TRadioGroup(const QString& caption, int columns = 1, QWidget* parent = nullptr);

    void SetItems(const std::vector<std::string>& items);
    int count() const;
    QString itemText(int index) const;
    int ItemIndex() const;
    // Selects without emitting Click.
    void SetItemIndex(int index);
    // Keeps the group within a width: a text too wide for it shows on two lines, broken at
    // blanks, in a smaller type where two lines are not enough. 0 shows every text on one line.
    void FitWidth(int width);

signals:
    // The user chose the button at index.
    void Click(int index);

private:
    void showTexts();

    std::vector<QString> m_items;
    int m_fitWidth = 0;
    QButtonGroup* m_buttons;
    QGridLayout* m_layout;
    int m_columns;
};

} // namespace bexa

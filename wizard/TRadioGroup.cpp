/*
 * Builds radio buttons from a list of texts and uses the button's position as its id in a
 * QButtonGroup, so the chosen id is the group's value. The full texts stay in m_items, while the
 * buttons may show them broken over lines or in smaller type. SetItems and FitWidth both end in
 * showTexts, which lays the captions out again from m_items. The column count is used as a divisor
 * and must be above zero.
 */
#include "wizard/TRadioGroup.h"

#include "platform/gui/AnsiText.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QGridLayout>
#include <QRadioButton>

#include <algorithm>

namespace bexa {

TRadioGroup::TRadioGroup(const QString& caption, int columns, QWidget* parent)
    : QGroupBox(caption, parent)
    , m_buttons(new QButtonGroup(this))
    , m_layout(new QGridLayout(this))
    , m_columns(columns)
{
    m_layout->setContentsMargins(6, 2, 6, 2);
    m_layout->setSpacing(0);
    connect(m_buttons, &QButtonGroup::idClicked, this, &TRadioGroup::Click);
}

void TRadioGroup::SetItems(const std::vector<std::string>& items)
{
    // Read before the buttons go, because removing the checked one would lose the selection.
    const int selected = ItemIndex();
    for (QAbstractButton* button : m_buttons->buttons()) {
        m_buttons->removeButton(button);
        delete button;
    }
    m_items.clear();
    // Rounds up, and the buttons then fill column by column: 5 items in 2 columns give (5 + 1) / 2
    // = 3 rows, so index 3 lands in row 0 of column 1.
    const int rows = (static_cast<int>(items.size()) + m_columns - 1) / m_columns;
    for (std::size_t i = 0; i < items.size(); ++i) {
        m_items.push_back(AnsiText::toQString(items[i]));
        auto* button = new QRadioButton(this);
        const int index = static_cast<int>(i);
        m_buttons->addButton(button, index);
        m_layout->addWidget(button, rows > 0 ? index % rows : 0, rows > 0 ? index / rows : 0);
        // Shown now, not when the layout gets to it, so the group measures its new buttons.
        button->show();
    }
    showTexts();
    // The selection is kept by position, not by text; a position past the end of the new list
    // becomes none.
    SetItemIndex(selected < static_cast<int>(items.size()) ? selected : -1);
}

void TRadioGroup::FitWidth(int width)
{
    m_fitWidth = width;
    showTexts();
}

namespace {

// The text in lines no wider than width, broken at blanks; a word wider stays whole.
QString brokenText(const QString& text, const QFontMetrics& metrics, int width)
{
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // A line is closed only when it already holds something, so an overlong word gets its own
        // line and no empty line precedes it.
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    lines << line;
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void TRadioGroup::showTexts()
{
    // Each pass starts from the full text in the group's own font, so earlier breaks and smaller
    // type don't carry over when the width or the items change.
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        QAbstractButton* button = m_buttons->button(static_cast<int>(i));
        button->setFont(font());
        button->setText(m_items[i]);
    }
    if (m_fitWidth <= 0 || m_items.empty())
        return;
    // What the group adds around its widest button, and each button around its text.
    int widest = 0;
    for (QAbstractButton* button : m_buttons->buttons())
        widest = std::max(widest, button->sizeHint().width());
    // With a fit width of 200, a size hint of 180 and a widest button of 150, the surroundings
    // take 30 and a button may be 170 wide.
    const int room = m_fitWidth - (sizeHint().width() - widest);
    // A text too wide takes two lines, in a smaller type where two lines of this one are
    // not enough, so the group keeps its height.
    constexpr int lines = 2;
    constexpr int smallestPoints = 6;
    for (QAbstractButton* button : m_buttons->buttons()) {
        if (button->sizeHint().width() <= room)
            continue;
        const QString text = button->text();
        // Subtracts what the button needs beside its text, such as the indicator, leaving the
        // width for the text alone.
        const int width = room - (button->sizeHint().width() - button->fontMetrics().horizontalAdvance(text));
        QFont smaller = font();
        QString shown = brokenText(text, QFontMetrics(smaller), width);
        // Two line breaks mean three lines, so the type shrinks a point at a time until at most
        // two remain or 6 points is reached; at that size the text may still take more lines.
        while (shown.count(QLatin1Char('\n')) >= lines && smaller.pointSize() > smallestPoints) {
            smaller.setPointSize(smaller.pointSize() - 1);
            shown = brokenText(text, QFontMetrics(smaller), width);
        }
        button->setFont(smaller);
        button->setText(shown);
    }
}

int TRadioGroup::count() const
{
    return static_cast<int>(m_buttons->buttons().size());
}

QString TRadioGroup::itemText(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return {};
    return m_items[static_cast<std::size_t>(index)];
}

int TRadioGroup::ItemIndex() const
{
    return m_buttons->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton* button = m_buttons->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group won't let its checked button be unchecked, so exclusivity is lifted while
    // all are cleared. An index without a button, such as -1, ends up here.
    m_buttons->setExclusive(false);
    for (QAbstractButton* button : m_buttons->buttons())
        button->setChecked(false);
    m_buttons->setExclusive(true);
}

} // namespace bexa

#include "wizard/TRadioGroup.h"

#include "platform/gui/AnsiText.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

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
    const int selected = ItemIndex();
    for (QAbstractButton* button : m_buttons->buttons()) {
        m_buttons->removeButton(button);
        delete button;
    }
    const int rows = (static_cast<int>(items.size()) + m_columns - 1) / m_columns;
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(AnsiText::toQString(items[i]), this);
        const int index = static_cast<int>(i);
        m_buttons->addButton(button, index);
        m_layout->addWidget(button, rows > 0 ? index % rows : 0, rows > 0 ? index / rows : 0);
    }
    SetItemIndex(selected < static_cast<int>(items.size()) ? selected : -1);
}

int TRadioGroup::count() const
{
    return static_cast<int>(m_buttons->buttons().size());
}

QString TRadioGroup::itemText(int index) const
{
    const QAbstractButton* button = m_buttons->button(index);
    return button ? button->text() : QString();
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
    m_buttons->setExclusive(false);
    for (QAbstractButton* button : m_buttons->buttons())
        button->setChecked(false);
    m_buttons->setExclusive(true);
}

} // namespace bexa

/*
 * Caps a line edit at the length of a record field and shows a hint when more is typed or pasted.
 * apply sets the length and hangs one LimitWatcher on the field. The watcher sees key presses
 * before the field does, because a full field drops a key without signalling an edit.
 */
#include "wizard/FieldLimit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>

namespace bexa {

namespace {

// Watches a field's typing and pasting: when the field is full and more comes, it says so.
class LimitWatcher : public QObject {
public:
    static constexpr const char* name = "FieldLimitWatcher";

    // The field is the parent, so the watcher is deleted together with it.
    explicit LimitWatcher(QLineEdit* field)
        : QObject(field)
        , m_field(field)
    {
        setObjectName(QString::fromLatin1(name));
        field->installEventFilter(this);
        // A paste longer than the field arrives cut to its length.
        connect(field, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (text.size() >= m_field->maxLength())
                showRefusal();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            // Only a printable key counts, and a key that replaces a selection still finds room.
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!key->text().isEmpty() && key->text().front().isPrint() && !m_field->hasSelectedText()
                && m_field->text().size() >= m_field->maxLength())
                showRefusal();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void showRefusal() const
    {
        QToolTip::showText(m_field->mapToGlobal(QPoint(0, m_field->height())),
                           FieldLimit::refusal(m_field->maxLength()), m_field);
    }

    QLineEdit* m_field;
};

} // namespace

void FieldLimit::apply(QLineEdit* field, std::size_t length)
{
    field->setMaxLength(static_cast<int>(length));
    // apply may run again for the same field: the object name finds the watcher already there,
    // which reads the current length when it needs it.
    if (!field->findChild<QObject*>(QString::fromLatin1(LimitWatcher::name), Qt::FindDirectChildrenOnly))
        new LimitWatcher(field);
}

QString FieldLimit::refusal(int length)
{
    return QStringLiteral("This field holds at most %1 characters: the rest is not taken.").arg(length);
}

} // namespace bexa

#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace bexa {

// A pair of arrows that steps a number shown in an associated edit, within Min..Max.
// The arrow keys in the edit step it too.
class TUpDown : public QWidget {
    Q_OBJECT

public:
    TUpDown(int minimum, int maximum, int increment, QWidget* parent = nullptr);

    // The edit shows the position; typing a number there moves the position. The arrows
    // take the edit's height.
    void SetAssociate(QLineEdit* edit);
    // The edit with the arrows at its right, associated, in one box for a layout.
    static QWidget* besideEdit(QLineEdit* edit, TUpDown* upDown, QWidget* parent);
    int Position() const { return m_position; }
    // Shows the position in the edit without a click.
    void SetPosition(int position);
    int Min() const { return m_min; }
    int Max() const { return m_max; }

    QToolButton* btnUp = nullptr;
    QToolButton* btnDown = nullptr;

signals:
    // An arrow was pressed; the edit already shows the new position.
    void OnClick(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step(int direction);
    int clamped(int position) const;

    QLineEdit* m_associate = nullptr;
    int m_min;
    int m_max;
    int m_increment;
    int m_position;
};

} // namespace bexa

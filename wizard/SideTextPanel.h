#pragma once

#include <QFrame>

class QTextEdit;

namespace bexa {

// The step's side text on its panel: moving the mouse over them shows the text's first lines
// as a hint, and near their right edge the text takes the window colour until the mouse moves
// on over the window.
class SideTextPanel : public QFrame {
    Q_OBJECT

public:
    explicit SideTextPanel(QWidget* window);

    QTextEdit* text() const { return m_text; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showHint(const QWidget& over, QPoint position);

    QTextEdit* m_text;
};

} // namespace bexa

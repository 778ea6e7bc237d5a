#pragma once

#include <QLabel>
#include <QString>

namespace bexa {

// A one-line label whose text never runs past its edge: a text too long for its width ends
// in an ellipsis, and the whole text is the label's tooltip.
class SqueezedLabel : public QLabel {
    Q_OBJECT
public:
    explicit SqueezedLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const noexcept { return m_fullText; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void squeeze();

    QString m_fullText;
};

} // namespace bexa

#pragma once

#include <QProxyStyle>

class QApplication;

namespace bexa {

// The suite's hint look: yellow tool tips with a dark border and rounded corners, shown
// after the delay the window asks for.
class HintStyle : public QProxyStyle {
    Q_OBJECT

public:
    explicit HintStyle(int delayMs);

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;

    // Installs the look on the application.
    static void apply(QApplication& application, int delayMs);

private:
    int m_delayMs;
};

} // namespace bexa

#pragma once

#include <QWidget>

namespace bexa {

class AdvertisingPanel;
class SetupWizard;
class TRotate3DLabel;

// The installer's main form: a full-screen backdrop of the suite's pictures under the
// caption "BexaWiz 98 Pro Installation", over which the setup wizard runs; while the
// wizard copies, the advertising panel turns its pages.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    static inline const QString caption = QStringLiteral("BexaWiz 98 Pro 2.0.8");

    explicit TForm1(QWidget* parent = nullptr);

    // Shows the advertising panel while the wizard copies and closes when it closes.
    void Follow(SetupWizard& wizard);

    TRotate3DLabel* Rotate3DLabel1 = nullptr;
    AdvertisingPanel* AdvertisePanel = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QPixmap> m_pictures;
};

} // namespace bexa

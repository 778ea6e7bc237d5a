#pragma once

#include <QDialog>

class QPushButton;
class QSpinBox;

namespace bexa {

// "Zoom": picks the preview's zoom. Closes only through its buttons: Accept (OK),
// Zoom Out (997) or Zoom In (992).
class TZoomButtonForm : public QDialog {
    Q_OBJECT

public:
    static constexpr int ZoomOutResult = 997;
    static constexpr int ZoomInResult = 992;
    static constexpr int MinimumZoom = 20;
    static constexpr int MaximumZoom = 100;

    explicit TZoomButtonForm(QWidget* parent = nullptr);

    void SetZoom(int percent);
    int GetZoom() const;
    // The zoom after the dialog closed with result, from the current zoom and step.
    int ZoomAfter(int result, int currentZoom, int zoomStep) const;

    QSpinBox* SpinEdit1 = nullptr;
    QPushButton* btnAccept = nullptr;
    QPushButton* btnZoomOut = nullptr;
    QPushButton* btnZoomIn = nullptr;

public slots:
    // Escape and the window manager's close do nothing: the buttons decide.
    void reject() override;
};

} // namespace bexa

/*
 * Builds a small fixed-size dialog that offers a typed zoom or one step in or out. Each button
 * closes it with its own result code, which ZoomAfter turns into the new zoom.
 */
#include "widgets/TZoomButtonForm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace bexa {

TZoomButtonForm::TZoomButtonForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Zoom"));
    // Customised hints leave a title bar without a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::MSWindowsFixedSizeDialogHint);

    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setRange(MinimumZoom, MaximumZoom);
    SpinEdit1->setSuffix(QStringLiteral(" %"));
    btnAccept = new QPushButton(QStringLiteral("Accept"), this);
    btnAccept->setDefault(true);
    btnZoomOut = new QPushButton(QStringLiteral("Zoom &Out"), this);
    btnZoomIn = new QPushButton(QStringLiteral("Zoom &In"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnZoomOut);
    buttons->addWidget(btnZoomIn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SpinEdit1);
    layout->addWidget(btnAccept);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnAccept, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnZoomOut, &QPushButton::clicked, this, [this] { done(ZoomOutResult); });
    connect(btnZoomIn, &QPushButton::clicked, this, [this] { done(ZoomInResult); });
    SpinEdit1->setFocus();
}

void TZoomButtonForm::SetZoom(int percent)
{
    // The spin box holds the value to its range, so 5 becomes 20.
    SpinEdit1->setValue(percent);
}

int TZoomButtonForm::GetZoom() const
{
    return SpinEdit1->value();
}

int TZoomButtonForm::ZoomAfter(int result, int currentZoom, int zoomStep) const
{
    // Stepping starts from currentZoom, not from the spin box: with a step of 10, 25 goes out to
    // 20 and 95 goes in to 100.
    switch (result) {
    case ZoomOutResult:
        return std::max(MinimumZoom, currentZoom - zoomStep);
    case ZoomInResult:
        return std::min(MaximumZoom, currentZoom + zoomStep);
    case QDialog::Accepted:
        return GetZoom();
    default:
        return currentZoom;
    }
}

// The base version is deliberately not called, as it would close the dialog.
void TZoomButtonForm::reject()
{
}

} // namespace bexa

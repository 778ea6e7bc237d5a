/*
 * Builds a one-row panel of zoom list, page buttons and command buttons in its constructor, and
 * leaves the widgets in public fields without connecting them to anything.
 */
#include "dataeditor/PreviewToolPanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace bexa {

namespace {

constexpr int PanelHeight = 34;

} // namespace

PreviewToolPanel::PreviewToolPanel(QWidget* parent, ZoomPlace zoomPlace, QWidget* leading)
    : QWidget(parent)
{
    setFixedHeight(PanelHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    // Made in the order they stand, which is the order Tab goes through them.
    if (leading) {
        // Reparenting makes the panel the owner, so the control is deleted with it.
        leading->setParent(this);
        layout->addWidget(leading);
    }
    const auto addZoom = [this, layout] {
        ComboBox2 = new QComboBox(this);
        // Gives seven entries, so entry i stands for 100 - 10 * i percent: entry 2 is 80%. The
        // width of 3 pads 90 to the length of 100.
        for (int percent = 100; percent >= 40; percent -= 10)
            ComboBox2->addItem(QStringLiteral("Zoom %1%").arg(percent, 3));
        layout->addWidget(ComboBox2);
    };
    const auto addButton = [this, layout](const QString& text) {
        auto* button = new QPushButton(text, this);
        // Inside a dialog a push button is auto-default unless told otherwise, and Enter could
        // press it.
        button->setAutoDefault(false);
        layout->addWidget(button);
        return button;
    };
    if (zoomPlace == ZoomPlace::BeforePages)
        addZoom();
    BitBtn1 = addButton(QStringLiteral("<<"));
    BitBtn2 = addButton(QStringLiteral("<"));
    BitBtn3 = addButton(QStringLiteral(">"));
    BitBtn4 = addButton(QStringLiteral(">>"));
    for (QPushButton* button : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        button->setFixedWidth(32);
    if (zoomPlace == ZoomPlace::AfterPages)
        addZoom();
    layout->addStretch();
    btnPrintSetup = addButton(QStringLiteral("&Setup..."));
    btnPrint = addButton(QStringLiteral("&Print..."));
    bbtnClose = addButton(QStringLiteral("&Close"));
}

} // namespace bexa

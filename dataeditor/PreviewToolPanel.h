#pragma once

#include <QWidget>

class QComboBox;
class QPushButton;

namespace bexa {

// The tool panel above a report preview: the zoom list from 100% down to 40% in steps of
// ten, the page buttons (first, prior, next, last) and, at the right, Setup..., Print...
// and Close. None of its buttons is a default button, so Enter never prints or closes.
class PreviewToolPanel : public QWidget {
    Q_OBJECT
public:
    enum class ZoomPlace { BeforePages, AfterPages };

    // leading: a control of the window's own for the panel's left; the panel takes it.
    PreviewToolPanel(QWidget* parent, ZoomPlace zoomPlace, QWidget* leading = nullptr);

    QComboBox* ComboBox2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* btnPrintSetup = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* bbtnClose = nullptr;
};

} // namespace bexa

#pragma once

#include "records/LayoutSettings.h"

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QFontDialog;

namespace bexa {

// Chooses a font and its colour together, as the stored settings keep them.
class FontColorDialog : public QDialog {
    Q_OBJECT

public:
    using Chooser = std::function<std::optional<FontSetting>(const FontSetting& current)>;

    FontColorDialog(const FontSetting& current, QWidget* parent = nullptr);

    FontSetting chosen() const;

    // Shows the dialog; nothing when the user cancels.
    static std::optional<FontSetting> choose(QWidget* parent, const FontSetting& current);
    // While set, the chooser answers instead of the user; an empty one shows the dialog.
    static void setChooserForTesting(Chooser chooser);

    QFontDialog* fontPicker = nullptr;
    QComboBox* comboColor = nullptr;

private:
    void selectColor(int windowsColor);
};

} // namespace bexa

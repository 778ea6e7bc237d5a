/*
 * Lets the user pick a font and one of sixteen named colours in a single dialog, and turns the
 * result back into a stored setting. The constructor embeds Qt's font picker above a colour list
 * and preselects both from the current setting; chosen() reads them back. Callers normally go
 * through choose(), which runs the dialog modally unless a replacement chooser is installed.
 */
#include "invoice/FontColorDialog.h"

#include "invoice/SettingFont.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace bexa {

namespace {

struct NamedColor {
    const char* name;
    // Red is in the low byte and blue in the high one, so 0x0000FF is red and 0xFF0000 is blue.
    int value; // Windows colour value
};

// The colours a font could take in the original font dialog.
constexpr std::array<NamedColor, 16> kColors{{
    {"Black", 0x000000},   {"Maroon", 0x000080}, {"Green", 0x008000},  {"Olive", 0x008080},
    {"Navy", 0x800000},    {"Purple", 0x800080}, {"Teal", 0x808000},   {"Gray", 0x808080},
    {"Silver", 0xC0C0C0},  {"Red", 0x0000FF},    {"Lime", 0x00FF00},   {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},    {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},  {"White", 0xFFFFFF},
}};

// Returns a reference to the one static chooser, so the setter can assign to it and choose() sees
// the change.
FontColorDialog::Chooser& testingChooser()
{
    static FontColorDialog::Chooser chooser;
    return chooser;
}

QPixmap swatch(int windowsColor)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(SettingFont::colorOf(windowsColor));
    return pixmap;
}

} // namespace

FontColorDialog::FontColorDialog(const FontSetting& current, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Font"));

    fontPicker = new QFontDialog(this);
    // The picker is a child widget here: a native dialog could not be embedded, and the buttons
    // come from the outer dialog.
    fontPicker->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fontPicker->setWindowFlags(Qt::Widget);
    fontPicker->setCurrentFont(SettingFont::fontOf(current));

    comboColor = new QComboBox(this);
    for (const NamedColor& color : kColors)
        comboColor->addItem(swatch(color.value), QString::fromLatin1(color.name), color.value);
    selectColor(current.color);

    auto* colorRow = new QFormLayout;
    colorRow->addRow(QStringLiteral("&Color:"), comboColor);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fontPicker);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);
}

void FontColorDialog::selectColor(int windowsColor)
{
    // A colour outside the list is kept, not rounded to a near one: 0x123456 is not found, becomes
    // a seventeenth entry at index 16 and is selected, so accepting unchanged returns it.
    int index = comboColor->findData(windowsColor);
    if (index < 0) {
        comboColor->addItem(swatch(windowsColor), QStringLiteral("Custom"), windowsColor);
        index = comboColor->count() - 1;
    }
    comboColor->setCurrentIndex(index);
}

FontSetting FontColorDialog::chosen() const
{
    // Reads currentFont() because the embedded picker is never accepted itself, and selectedFont()
    // is filled only by that.
    return SettingFont::settingOf(fontPicker->currentFont(),
                                  SettingFont::colorOf(comboColor->currentData().toInt()));
}

std::optional<FontSetting> FontColorDialog::choose(QWidget* parent, const FontSetting& current)
{
    if (testingChooser())
        return testingChooser()(current);
    FontColorDialog dialog(current, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosen();
}

void FontColorDialog::setChooserForTesting(Chooser chooser)
{
    testingChooser() = std::move(chooser);
}

} // namespace bexa

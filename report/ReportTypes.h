#pragma once

namespace bexa {

enum TDestination { dPreview, dPrinter, dFile };
enum TUnits { uInch, uMM, uPoint };
enum TLineMeasure { lmTextHeight, lmLinesPerInch };
enum TJustify { jLeft, jRight, jCenter };
enum TLineWidth { lwDefault, lwFine, lwNormal, lwDouble, lwThick, lwHeavy };
enum TTextStyle { tsDefault, tsTransparent };
enum TPrinterOrientation { poPortrait, poLandscape };

// How many of a unit make an inch.
constexpr long double unitsPerInch(TUnits units)
{
    switch (units) {
    case uInch: return 1.0L;
    case uMM: return 25.4L;
    case uPoint: return 72.0L;
    }
    return 1.0L;
}

// Pixels per inch of the preview at 100 %; fixed so layouts do not depend on the display.
inline constexpr int ScreenPixelsPerInch = 96;

} // namespace bexa

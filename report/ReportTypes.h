#pragma once

namespace bexa {

enum TDestination { dPreview, dPrinter, dFile };
enum TUnits { uInch, uMM, uPoint };
enum TLineMeasure { lmTextHeight, lmLinesPerInch };
enum TJustify { jLeft, jRight, jCenter };
enum TLineWidth { lwDefault, lwFine, lwNormal, lwDouble, lwThick, lwHeavy };
enum TTextStyle { tsDefault, tsTransparent };
enum TPrinterOrientation { poPortrait, poLandscape };

// Pixels per inch of the preview at 100 %; fixed so layouts do not depend on the display.
inline constexpr int ScreenPixelsPerInch = 96;

} // namespace bexa

/*
 * Looks papers up in a fixed table, by code or by size, and fills a DeviceMode's size fields from
 * it. The units differ along the way: findBySize takes hundredths of a millimetre, the table holds
 * whole millimetres and a DeviceMode holds tenths. Both searches run from the top and return a
 * copy of the first match, or nothing.
 */
#include "report/PaperTable.h"

#include <algorithm>
#include <iterator>

namespace bexa {
namespace {

// Row order decides what findBySize returns for sizes that occur more than once: 216 x 279 gives
// Letter, not Letter Small or Note. The codes have gaps, 48 and 49 for instance, so a code is no
// index into the array.
constexpr PaperTable::Paper papers[] = {
    {1, "Letter", 216, 279},
    {2, "Letter Small", 216, 279},
    {3, "Tabloid", 279, 432},
    {4, "Ledger", 432, 279},
    {5, "Legal", 216, 356},
    {6, "Statement", 140, 216},
    {7, "Executive", 190, 267},
    {8, "A3", 297, 420},
    {9, "A4", 210, 297},
    {10, "A4 small", 210, 297},
    {11, "A5", 148, 210},
    {12, "B4", 250, 354},
    {13, "B5", 182, 257},
    {14, "Folio", 203, 330},
    {15, "Quarto", 215, 275},
    {16, "10x14", 254, 356},
    {17, "11x17", 279, 432},
    {18, "Note", 216, 279},
    {19, "Envelope 9", 98, 225},
    {20, "Envelope 10", 105, 241},
    {21, "Envelope 11", 114, 264},
    {22, "Envelope 12", 121, 279},
    {23, "Envelope 14", 127, 292},
    {24, "C", 432, 559},
    {25, "D", 559, 864},
    {26, "E", 864, 1118},
    {27, "DL Envelope", 110, 220},
    {28, "C5 Envelope", 162, 229},
    {29, "C3 Envelope", 324, 458},
    {30, "C4 Envelope", 229, 324},
    {31, "C6 Envelope", 114, 162},
    {32, "C65 Envelope", 114, 229},
    {33, "B4 Envelope", 250, 353},
    {34, "B5 Envelope", 176, 250},
    {35, "B6 Envelope", 176, 125},
    {36, "Italy Envelope", 110, 230},
    {37, "Monarch Envelope", 98, 190},
    {38, "6 3/4 Envelope", 92, 165},
    {39, "US Std Fanfold", 378, 279},
    {40, "German Std Fanfold", 216, 305},
    {41, "German Legal Fanfold", 216, 330},
    {42, "B4 (ISO)", 250, 353},
    {43, "Japanese Postcard", 100, 148},
    {44, "9x11", 229, 279},
    {45, "10x11", 254, 279},
    {46, "15x11", 381, 279},
    {47, "Envelope Invite", 220, 220},
    {50, "Letter Extra", 235, 305},
    {51, "Legal Extra", 235, 381},
    {52, "Tabloid Extra", 297, 645},
    {53, "A4 Extra", 235, 322},
    {57, "SuperASuperAA4", 227, 356},
    {58, "SuperBSuperBA3", 305, 487},
    {59, "Letter Plus", 216, 322},
    {60, "A4 Plus", 210, 330},
    {63, "A3 Extra", 322, 445},
    {64, "A5 Extra", 174, 235},
    {65, "B5 (ISO) Extra", 201, 276},
    {66, "A2", 420, 594},
};

// Rounds to nearest for sizes of zero and up: 21590 gives 21640 / 100 = 216, 27940 gives 279.
int wholeMillimetres(int hundredths)
{
    return (hundredths + 50) / 100;
}

} // namespace

std::optional<PaperTable::Paper> PaperTable::find(int code)
{
    const auto paper = std::find_if(std::begin(papers), std::end(papers), [code](const Paper& p) { return p.code == code; });
    if (paper == std::end(papers))
        return std::nullopt;
    return *paper;
}

std::optional<PaperTable::Paper> PaperTable::findBySize(int width, int length)
{
    const int widthMm = wholeMillimetres(width);
    const int lengthMm = wholeMillimetres(length);
    // Width and length must both match in this order: a size turned on its side, 297 x 210, finds
    // no A4.
    const auto paper = std::find_if(std::begin(papers), std::end(papers), [&](const Paper& p) {
        return p.widthMm == widthMm && p.lengthMm == lengthMm;
    });
    if (paper == std::end(papers))
        return std::nullopt;
    return *paper;
}

void PaperTable::completeSize(DeviceMode& mode)
{
    if (mode.paperDimensionsGiven)
        return;
    if (const std::optional<Paper> paper = find(mode.paperSize)) {
        // Tenths of a millimetre: A4 becomes 2100 x 2970.
        mode.paperWidth = paper->widthMm * 10;
        mode.paperLength = paper->lengthMm * 10;
        mode.formName = QString::fromLatin1(paper->name.data(), static_cast<qsizetype>(paper->name.size()));
    } else {
        // Clears what an earlier paper code may have left in the record.
        mode.paperWidth = 0;
        mode.paperLength = 0;
        mode.formName = QStringLiteral("Unknown");
    }
}

} // namespace bexa

#pragma once

#include "report/DeviceMode.h"

#include <optional>
#include <string_view>

namespace bexa {

// The paper sizes known by their paper code, as printers report them.
class PaperTable {
public:
    struct Paper {
        int code;
        std::string_view name;
        int widthMm;
        int lengthMm;
    };

    static std::optional<Paper> find(int code);
    // The first paper whose size, rounded to whole millimetres, is the given one
    // (width and length in hundredths of a millimetre).
    static std::optional<Paper> findBySize(int width, int length);
    // Fills in width, length and form name from the paper code unless the driver gave the size:
    // a code the table lacks gives 0 x 0 and "Unknown".
    static void completeSize(DeviceMode& mode);
};

} // namespace bexa

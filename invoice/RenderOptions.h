#pragma once

namespace bexa {

// How one layout is made: the format (index into InvoiceFormats), item rows per page and
// whether zero tax and shipping lines still print.
struct RenderOptions {
    int format = 0;
    int maxLineItems = 10;
    bool showTax1 = false;
    bool showTax2 = false;
    bool showShipping = false;
};

} // namespace bexa

#pragma once

#include <QImage>

namespace bexa {

// The scissors at the cut line of the pay coupon, 40 x 38 pixels.
const QImage& ScissorsPicture();

} // namespace bexa

#pragma once

#include <QIcon>

namespace bexa {

// The viewer's window icons: a sheet while invoices are viewed, a chart while the chart
// pages are shown.
namespace ViewerIcons {

QIcon view();
QIcon chart();

} // namespace ViewerIcons
} // namespace bexa

#pragma once

#include <QTabWidget>

namespace bexa {

// The mailer's page control: compact tabs that all stay in sight at the window's fixed
// width, and a height that fits the page shown.
class MailerPageControl : public QTabWidget {
    Q_OBJECT
public:
    // The height on the pages that show the picture below, when their fields need no more.
    static constexpr int PageControlHeight = 185;

    explicit MailerPageControl(QWidget* parent);

    // fill: the page takes all the height the window gives it; otherwise at least the
    // classic height, and as much as the page's fields need to be read.
    void fitCurrentPage(bool fill);
};

} // namespace bexa

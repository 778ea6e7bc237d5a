#pragma once

#include <QMenu>

class QAction;

namespace bexa {

// The Search menu's Statement Dates submenu: fixed horizons that never reach beyond the
// month's end, and a date picked in the calendar. Asks for the due list; the window
// decides whether it may be made now.
class StatementDatesMenu : public QMenu {
    Q_OBJECT
public:
    // parent: the window the calendar is shown over.
    explicit StatementDatesMenu(QWidget* parent);

    // The submenu is opened: enables the horizons the month still holds.
    void menuLoadInvoicesDueClick();
    void menuDueClick(int tag);
    void menuCustomDueClick();

    QAction* actionDueToday = nullptr;
    QAction* actionDue3 = nullptr;
    QAction* actionDue7 = nullptr;
    QAction* actionDue10 = nullptr;
    QAction* actionDue30 = nullptr;
    QAction* actionDueSpecial = nullptr;

signals:
    // The invoices due within days are asked for; toMonthsEnd: the horizon asked for was
    // cut at the month's end.
    void dueAsked(long long days, bool toMonthsEnd);
};

} // namespace bexa

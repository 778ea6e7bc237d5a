/*
 * Offers horizons for the list of due invoices and turns a choice into the dueAsked signal,
 * without touching a log itself. Captions and enabled states depend on today's date, so they are
 * worked out again each time the menu opens, and the days are worked out once more at the click.
 */
#include "mailer/StatementDatesMenu.h"

#include "mailer/StatementDates.h"
#include "mailer/TCalendarForm.h"
#include "platform/core/Clock.h"

#include <cmath>
#include <utility>

namespace bexa {

StatementDatesMenu::StatementDatesMenu(QWidget* parent)
    : QMenu(QStringLiteral("&Statement Dates"), parent)
{
    const auto horizon = [this](const QString& text, int tag) {
        QAction* action = addAction(text);
        connect(action, &QAction::triggered, this, [this, tag] { menuDueClick(tag); });
        return action;
    };
    actionDueToday = horizon(QStringLiteral("&Today"), 0);
    actionDue3 = horizon(QStringLiteral("Next &3 Days"), 3);
    actionDue7 = horizon(QStringLiteral("Next &7 Days"), 7);
    actionDue10 = horizon(QStringLiteral("Next &10 Days"), 10);
    actionDue30 = horizon(QStringLiteral("Next &30 Days"), 30);
    addSeparator();
    actionDueSpecial = addAction(QStringLiteral("&Special..."));
    connect(actionDueSpecial, &QAction::triggered, this, &StatementDatesMenu::menuCustomDueClick);
    connect(this, &QMenu::aboutToShow, this, &StatementDatesMenu::menuLoadInvoicesDueClick);
}

void StatementDatesMenu::menuLoadInvoicesDueClick()
{
    const DateTimeValue today = Clock::today();
    const int left = StatementDates::DaysLeftInMonth(today);
    // From 7 days on, a horizon is enabled only if the month reaches past the next shorter one.
    // With 5 days left, 3 and 7 are enabled, 10 and 30 are not, and the 7 reads as cut to 5.
    actionDue3->setEnabled(left > 1);
    actionDue7->setEnabled(left > 3);
    actionDue10->setEnabled(left > 7);
    actionDue30->setEnabled(left > 10);
    // A horizon that the month's end cuts says so, and how far it reaches.
    const std::pair<QAction*, int> horizons[] = {{actionDue3, 3}, {actionDue7, 7}, {actionDue10, 10}, {actionDue30, 30}};
    for (const auto& [action, tag] : horizons) {
        const int days = StatementDates::HorizonFor(tag, today);
        // The caption is rebuilt from the tag, so a remark added at an earlier opening does not
        // linger.
        QString text = QStringLiteral("Next &") + QString::number(tag) + QStringLiteral(" Days");
        if (days < tag && action->isEnabled())
            text += QStringLiteral(" (to the month's end: ") + QString::number(days) + QStringLiteral(")");
        action->setText(text);
    }
}

void StatementDatesMenu::menuDueClick(int tag)
{
    const int days = StatementDates::HorizonFor(tag, Clock::today());
    emit dueAsked(days, days < tag);
}

void StatementDatesMenu::menuCustomDueClick()
{
    TCalendarForm calendar(parentWidget());
    calendar.exec();
    // A picked date is not cut at the month's end, hence the false. Truncation leaves whole days.
    emit dueAsked(static_cast<long long>(std::trunc(calendar.GetDueDate() - Clock::today())), false);
}

} // namespace bexa

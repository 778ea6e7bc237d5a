/*
 * Drives the search dialog as a user would, with key and mouse events, in its full and its reduced
 * kind. Tests cover how the edit, the option boxes and the buttons depend on each other, what term
 * is handed back and with which dialog result. The expected texts take today to be 17 December
 * 2026, so the data dates in the tables are chosen around that day. Modal runs go through one
 * helper that queues the user's actions before the dialog starts its own event loop.
 */
#include "widgets/TSearchForm.h"

#include "platform/gui/tests/ProgramFolderTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <limits>

namespace bexa {
namespace {

using TSearchFormTest = testsupport::ProgramFolderTest;

// Runs the dialog modally while act plays the user.
template <typename Act>
int runModal(TSearchForm& form, Act act)
{
    // exec blocks until the dialog closes, so the actions are queued first and run once its event
    // loop turns. act is copied into the timer's lambda and has to end by closing the dialog, or
    // the test would hang.
    QTimer::singleShot(0, &form, [&form, act] { act(form); });
    return form.exec();
}

TEST_F(TSearchFormTest, FullDialogStartsAsDesigned)
{
    TSearchForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Search Datafile"));
    EXPECT_EQ(form.height(), 144);
    EXPECT_GE(form.width(), 203);
    EXPECT_TRUE(form.SearchFromBeginning());
    EXPECT_TRUE(form.CaseSensitive());
    EXPECT_FALSE(form.CheckBox3->isChecked());
    EXPECT_EQ(form.Button1->text(), QStringLiteral("&Locate"));
    EXPECT_FALSE(form.Button1->isEnabled());
    EXPECT_EQ(form.Button2->text(), QStringLiteral("&Cancel"));
    // Tab must lead from the edit straight to the Locate button.
    EXPECT_EQ(form.Edit1->nextInFocusChain(), form.Button1);
}

TEST_F(TSearchFormTest, EveryCaptionShowsWholeBesideThePicture)
{
    for (const TSearchForm::Kind kind : {TSearchForm::Kind::Full, TSearchForm::Kind::Reduced}) {
        TSearchForm form(kind);
        for (const QCheckBox* box : form.findChildren<QCheckBox*>()) {
            // A box narrower than its size hint would cut off its caption. This depends on the
            // font in use, so the test compares with the hint instead of fixed pixels.
            EXPECT_GE(box->width(), box->sizeHint().width()) << box->text().toStdString();
            EXPECT_FALSE(box->geometry().intersects(form.Image1->geometry())) << box->text().toStdString();
        }
        EXPECT_TRUE(form.rect().contains(form.Image1->geometry()));
    }
}

TEST_F(TSearchFormTest, LocateIsEnabledExactlyWhileTheEditHoldsText)
{
    TSearchForm form;
    form.show();
    QTest::keyClick(form.Edit1, Qt::Key_A);
    EXPECT_TRUE(form.Button1->isEnabled());
    // Going back to an empty edit must disable the button again, so both directions of the change
    // are tested.
    QTest::keyClick(form.Edit1, Qt::Key_Backspace);
    EXPECT_FALSE(form.Button1->isEnabled());
}

TEST_F(TSearchFormTest, PresetsReopenTheDialogAsItWasLeft)
{
    TSearchForm form;
    form.SetSearchValues(false, false, QStringLiteral("Acme"));
    EXPECT_FALSE(form.SearchFromBeginning());
    EXPECT_FALSE(form.CaseSensitive());
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("Acme"));
    EXPECT_TRUE(form.Button1->isEnabled());
    // Without case sensitivity the term is handed back in upper case, "Acme" as "ACME", while the
    // edit keeps what was typed. Checking the box returns the term unchanged.
    QString term;
    form.GetSearchTerm(term);
    EXPECT_EQ(term, QStringLiteral("ACME"));
    form.CheckBox1->setChecked(true);
    form.GetSearchTerm(term);
    EXPECT_EQ(term, QStringLiteral("Acme"));
}

TEST_F(TSearchFormTest, TodayIsOfferedOnlyForDataOfThisMonth)
{
    // Month and year both have to match: 2 December 2026 is offered although the day differs, 17
    // November 2026 fails on the month and 17 December 2025 on the year. With no date set, nothing
    // is offered.
    const struct {
        std::optional<CalendarDate> dataDate;
        bool offered;
    } cases[] = {{std::nullopt, false},
                 {CalendarDate{2026, 12, 2}, true},
                 {CalendarDate{2026, 11, 17}, false},
                 {CalendarDate{2025, 12, 17}, false}};
    for (const auto& [dataDate, offered] : cases) {
        TSearchForm form;
        if (dataDate)
            form.SetDataDate(DateTime::encodeDate(dataDate->year, dataDate->month, dataDate->day));
        form.show();
        EXPECT_EQ(form.CheckBox3->isEnabled(), offered);
    }
}

TEST_F(TSearchFormTest, ImpossibleDataDateDoesNotOfferToday)
{
    // Values that are no usable date: not a number, far beyond the calendar in both directions,
    // and infinite. They must leave the box disabled rather than be turned into a date.
    for (const DateTimeValue dataDate : {std::numeric_limits<double>::quiet_NaN(), 1e12, -1e12,
                                         std::numeric_limits<double>::infinity()}) {
        TSearchForm form;
        form.SetDataDate(dataDate);
        // The date is kept, so every later showing decides again.
        form.show();
        form.hide();
        form.show();
        EXPECT_FALSE(form.CheckBox3->isEnabled()) << dataDate;
    }
}

TEST_F(TSearchFormTest, TodayFillsTheDateAndOnlyTypingUnchecksIt)
{
    TSearchForm form;
    form.SetDataDate(DateTime::encodeDate(2026, 12, 1));
    form.show();
    // Checking the box writes today's date into the edit, which in turn enables Locate.
    QTest::mouseClick(form.CheckBox3, Qt::LeftButton);
    EXPECT_TRUE(form.CheckBox3->isChecked());
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("Dec 17, 2026"));
    EXPECT_TRUE(form.Button1->isEnabled());

    // A program fill is not typing.
    form.SetSearchValues(true, true, QStringLiteral("Dec 17, 2026"));
    EXPECT_TRUE(form.CheckBox3->isChecked());

    // Moves the caret to the end without selecting, so the typed characters are appended instead
    // of replacing the date.
    form.Edit1->end(false);
    QTest::keyClicks(form.Edit1, QStringLiteral(" x"));
    EXPECT_FALSE(form.CheckBox3->isChecked());
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("Dec 17, 2026 x"));

    // Unchecking leaves the text.
    QTest::mouseClick(form.CheckBox3, Qt::LeftButton);
    QTest::mouseClick(form.CheckBox3, Qt::LeftButton);
    EXPECT_FALSE(form.CheckBox3->isChecked());
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("Dec 17, 2026"));
}

TEST_F(TSearchFormTest, TodayUsesTheConfiguredDateFormat)
{
    // Written before the form is created, so the setting is in place whenever the form reads it.
    // The same day then appears as 12/17/2026 instead of "Dec 17, 2026".
    settings().writeString("Formats", "Date", "mm/dd/yyyy");
    TSearchForm form;
    form.SetDataDate(DateTime::encodeDate(2026, 12, 31));
    form.show();
    QTest::mouseClick(form.CheckBox3, Qt::LeftButton);
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("12/17/2026"));
}

TEST_F(TSearchFormTest, ClickingAnOptionPutsTheCaretBackInTheEdit)
{
    TSearchForm form;
    form.SetSearchValues(true, true, QStringLiteral("x"));
    form.show();
    QApplication::setActiveWindow(&form);
    // Keyboard focus is given only in an active window, so hasFocus below would fail without this
    // wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    for (QCheckBox* box : {form.CheckBox1, form.CheckBox2}) {
        // Takes the focus away from the edit first; otherwise the check would pass even if the
        // click did nothing.
        form.Button2->setFocus();
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_TRUE(form.Edit1->hasFocus());
    }
}

TEST_F(TSearchFormTest, LocateAcceptsAndCancelRejects)
{
    TSearchForm located;
    EXPECT_EQ(runModal(located,
                       [](TSearchForm& form) {
                           QTest::keyClicks(form.Edit1, QStringLiteral("Smith"));
                           QTest::mouseClick(form.Button1, Qt::LeftButton);
                       }),
              QDialog::Accepted);
    QString term;
    located.GetSearchTerm(term);
    EXPECT_EQ(term, QStringLiteral("Smith"));

    TSearchForm cancelled;
    EXPECT_EQ(runModal(cancelled,
                       [](TSearchForm& form) { QTest::mouseClick(form.Button2, Qt::LeftButton); }),
              QDialog::Rejected);
    // Closing the window counts as cancelling, the same result as the Cancel button.
    TSearchForm closed;
    EXPECT_EQ(runModal(closed, [](TSearchForm& form) { form.close(); }), QDialog::Rejected);
}

TEST_F(TSearchFormTest, ReducedDialogHandsBackTheTermAfterFindOrClose)
{
    // In the reduced kind Find and closing the window both end with Rejected, so the result code
    // cannot tell them apart. Callers have to read the term itself, which survives either way.
    for (const bool useFind : {true, false}) {
        TSearchForm form(TSearchForm::Kind::Reduced);
        EXPECT_EQ(form.CheckBox3, nullptr);
        EXPECT_EQ(form.Button2, nullptr);
        EXPECT_EQ(form.Button1->text(), QStringLiteral("&Find"));
        EXPECT_FALSE(form.CaseSensitive());
        EXPECT_FALSE(form.SearchFromBeginning());
        const int result = runModal(form, [useFind](TSearchForm& dialog) {
            QTest::keyClicks(dialog.Edit1, QStringLiteral("Widget"));
            if (useFind)
                QTest::mouseClick(dialog.Button1, Qt::LeftButton);
            else
                dialog.close();
        });
        EXPECT_EQ(result, QDialog::Rejected);
        QString term;
        form.GetSearchTerm(term);
        // The reduced dialog starts without case sensitivity, so "Widget" comes back in upper
        // case.
        EXPECT_EQ(term, QStringLiteral("WIDGET"));
    }
}

} // namespace
} // namespace bexa

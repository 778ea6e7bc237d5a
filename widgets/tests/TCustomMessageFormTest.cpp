/*
 * Exercises a message window with a Yes and a No button and a box to suppress it in future: lines
 * are added to its text, it is shown or run modally, and the answer and the box are read
 * afterwards. exec() does not return until the window is answered, so the modal tests queue the
 * click or the close with a zero timer beforehand.
 */
#include "widgets/TCustomMessageForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace bexa {
namespace {

TEST(TCustomMessageForm, ShowsTheLinesInOrder)
{
    TCustomMessageForm form;
    form.setWindowTitle(QStringLiteral("Printer Resolution Conflict"));
    form.AddLine(QStringLiteral("First line"));
    // An empty line has to appear as a blank one, hence the two line breaks in a row in the
    // expected text.
    form.AddLine(QString());
    form.AddLine(QStringLiteral("If you answer \"NO\" you will be required to set the resolution manually."));
    EXPECT_EQ(form.Memo1->toPlainText(),
              QStringLiteral("First line\n\nIf you answer \"NO\" you will be required to set the "
                             "resolution manually."));
    EXPECT_TRUE(form.Memo1->isReadOnly());
    EXPECT_EQ(form.CheckBox1->text(), QStringLiteral("Do not show this message again."));
}

TEST(TCustomMessageForm, EveryLineAddedIsShownEvenEmptyOnesAtTheStart)
{
    // Leading empty lines are the delicate case, because the text is still empty after the first
    // one is added. Two empty lines and "after two" must give three blocks and the text "\n\nafter
    // two".
    const QStringList cases[] = {{QString()},
                                 {QString(), QStringLiteral("after one empty line")},
                                 {QString(), QString(), QStringLiteral("after two")},
                                 {QStringLiteral("text"), QString(), QString()}};
    for (const QStringList& lines : cases) {
        TCustomMessageForm form;
        for (const QString& line : lines)
            form.AddLine(line);
        EXPECT_EQ(form.Memo1->document()->blockCount(), lines.size()) << lines.join('|').toStdString();
        EXPECT_EQ(form.Memo1->toPlainText(), lines.join(QLatin1Char('\n')));
    }
}

TEST(TCustomMessageForm, NoHasTheFocusAndTheTextNeverKeepsIt)
{
    TCustomMessageForm form;
    form.show();
    QApplication::setActiveWindow(&form);
    // A widget has the keyboard focus only in an active window, so the test waits for activation
    // before it looks at the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_TRUE(form.BitBtn2->hasFocus());
    // Giving the focus to the text has no lasting effect: the No button still has it afterwards.
    form.Memo1->setFocus();
    EXPECT_TRUE(form.BitBtn2->hasFocus());
}

TEST(TCustomMessageForm, ReportsTheAnswerAndTheBox)
{
    const struct {
        bool check;
        bool yes;
        int result;
    } cases[] = {{true, false, TCustomMessageForm::ResultNo},
                 {false, true, TCustomMessageForm::ResultYes},
                 {true, true, TCustomMessageForm::ResultYes}};
    for (const auto& [check, yes, result] : cases) {
        TCustomMessageForm form;
        // The init-captures copy the values because structured bindings cannot be captured by name
        // before C++20.
        QTimer::singleShot(0, &form, [&form, check = check, yes = yes] {
            if (check)
                QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
            QTest::mouseClick(yes ? form.BitBtn1 : form.BitBtn2, Qt::LeftButton);
        });
        EXPECT_EQ(form.exec(), result);
        // The box is reported whichever button was pressed, so ticking it and answering No still
        // counts.
        EXPECT_EQ(form.DontShowAgain(), check);
    }
}

TEST(TCustomMessageForm, ClosingTheWindowAnswersNo)
{
    TCustomMessageForm form;
    QTimer::singleShot(0, &form, [&form] { form.close(); });
    EXPECT_EQ(form.exec(), TCustomMessageForm::ResultNo);
}

} // namespace
} // namespace bexa

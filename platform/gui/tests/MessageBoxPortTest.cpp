/*
 * Checks the message port on both of its paths: with a responder that answers in place of a box,
 * and with a real modal box. On both, the text has to arrive with its line breaks already
 * normalised.
 */
#include "platform/gui/MessageBoxPort.h"

#include "platform/gui/tests/MessageRecorder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace bexa {
namespace {

TEST(MessageBoxPort, LineBreaksOfEitherOrderShowAsOne)
{
    // A pair in either order counts as one break. The last run is a lone \n followed by the pair
    // \n\r, so it gives two breaks and the empty line stays.
    EXPECT_EQ(MessageBoxPort::displayText(QStringLiteral("One\n\rTwo\r\nThree\n\n\rFour")),
              QStringLiteral("One\nTwo\nThree\n\nFour"));
}

TEST(MessageBoxPort, ResponderSeesTheExactMessageAndAnswers)
{
    testsupport::MessageRecorder recorder(QMessageBox::No);
    const auto answer = MessageBoxPort::show(
        nullptr, {QStringLiteral("Confirm"), QStringLiteral("Save changes?\n\rNow?"),
                  QMessageBox::Question, QMessageBox::Yes | QMessageBox::No});
    MessageBoxPort::error(nullptr, QStringLiteral("Wrong Password!"));
    const std::vector<MessageBoxPort::Message>& seen = recorder.messages;

    EXPECT_EQ(answer, QMessageBox::No);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].caption, QStringLiteral("Confirm"));
    EXPECT_EQ(seen[0].text, QStringLiteral("Save changes?\nNow?"));
    EXPECT_EQ(seen[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(seen[1].caption, QStringLiteral("Error"));
    EXPECT_EQ(seen[1].text, QStringLiteral("Wrong Password!"));
    EXPECT_EQ(seen[1].icon, QMessageBox::Critical);
    EXPECT_EQ(seen[1].buttons, QMessageBox::Ok);
}

TEST(MessageBoxPort, WithoutResponderShowsARealBoxWithTheShownText)
{
    QString shownText;
    // show() does not return until the box is answered, so the click is queued first and runs from
    // the box's own event loop.
    QTimer::singleShot(0, [&shownText] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Read before the click, which closes the box.
        shownText = box->text();
        box->button(QMessageBox::Yes)->click();
    });
    const auto answer = MessageBoxPort::show(
        nullptr, {QStringLiteral("Question"), QStringLiteral("A\n\rB"), QMessageBox::Question,
                  QMessageBox::Yes | QMessageBox::No});
    EXPECT_EQ(answer, QMessageBox::Yes);
    EXPECT_EQ(shownText, QStringLiteral("A\nB"));
}

} // namespace
} // namespace bexa

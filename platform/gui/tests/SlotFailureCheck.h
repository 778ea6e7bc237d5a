#pragma once

#include "platform/gui/GuardedApplication.h"
#include "platform/gui/tests/MessageRecorder.h"
#include "tests/Patience.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace bexa::testsupport {

// Replaces the handler of one of a program's buttons by one that throws, as a handler
// that fails would, clicks it and checks that the program's guard shows the failure
// naming the button and that the window is still there. The handler runs queued, as
// the button's own event: unwinding through Qt's mouse handling itself would leave
// objects of Qt's behind that the leak checker reports.
template <typename Button, typename Signal>
void expectSlotFailureIsShownAndWindowStays(QWidget& window, Button& button, Signal clicked)
{
    ASSERT_NE(qobject_cast<GuardedApplication*>(QCoreApplication::instance()), nullptr);
    window.show();
    window.raise();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    button.setEnabled(true);
    button.setVisible(true);
    const QString operation = GuardedApplication::operationName(&button, nullptr);
    ASSERT_FALSE(operation.isEmpty());
    QObject::disconnect(&button, clicked, nullptr, nullptr);
    const auto connection = QObject::connect(
        &button, clicked, &button, [] { throw std::runtime_error("the share went away"); },
        Qt::QueuedConnection);
    MessageRecorder recorder;
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&recorder] { return !recorder.messages.empty(); }, test::patienceMs));
    QObject::disconnect(connection);

    ASSERT_EQ(recorder.messages.size(), 1u) << recorder.texts().join(u'|').toStdString();
    EXPECT_EQ(recorder.messages[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(recorder.messages[0].text,
              GuardedApplication::failureText(operation, QStringLiteral("the share went away")));
    EXPECT_TRUE(recorder.messages[0].text.contains(operation));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(button.isVisible());
}

} // namespace bexa::testsupport

/*
 * Checks how failures in event handlers reach the user: which name the failed operation gets, what
 * the message says, and that the window and event loop carry on. The naming rules are tested by
 * calling operationName() directly; the other tests throw from real handlers run by a click, a
 * shortcut and timers. Messages are collected by a recorder and compared with failureText(), so
 * the wording is kept in one place.
 */
#include "platform/gui/GuardedApplication.h"

#include "platform/gui/tests/MessageRecorder.h"
#include "tests/Patience.h"
#include "platform/gui/tests/SlotFailureCheck.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcutEvent>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>

namespace bexa {
namespace {

TEST(GuardedApplication, OperationIsNamedAsTheUserSeesIt)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("BexaViewer 98"));
    QPushButton finish(QStringLiteral("&Finish"), &window);
    // This button has no text, so its tool tip has to serve as the name; the next one has neither
    // and falls back to its window's title.
    QPushButton glyph(&window);
    glyph.setToolTip(QStringLiteral("Next invoice"));
    QPushButton bare(&window);
    QAction digest(QStringLiteral("&Digest Summary..."));
    // The doubled ampersand stands for a real one and must survive, while the single one only
    // marks the access key and goes.
    QAction ampersand(QStringLiteral("Save && &Close"));
    QObject named;
    named.setObjectName(QStringLiteral("mailQueue"));
    QKeySequence keys(Qt::CTRL | Qt::Key_P);
    QShortcutEvent shortcut(keys, 1);

    // The shortcut event matters only where the receiver has no better name: the action keeps its
    // own text, but the window is then named by the keys pressed instead of its title.
    const struct {
        const QObject* receiver;
        const QEvent* event;
        QString expected;
    } cases[] = {
        {&finish, nullptr, QStringLiteral("Finish")},
        {&glyph, nullptr, QStringLiteral("Next invoice")},
        {&bare, nullptr, QStringLiteral("BexaViewer 98")},
        {&window, nullptr, QStringLiteral("BexaViewer 98")},
        {&digest, nullptr, QStringLiteral("Digest Summary")},
        {&digest, &shortcut, QStringLiteral("Digest Summary")},
        {&ampersand, nullptr, QStringLiteral("Save & Close")},
        {&named, nullptr, QStringLiteral("mailQueue")},
        {&window, &shortcut, keys.toString(QKeySequence::NativeText)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GuardedApplication::operationName(c.receiver, c.event), c.expected)
            << c.expected.toStdString();
}

TEST(GuardedApplication, ExceptionFromAClickedHandlerIsShownAndTheWindowStays)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* finish = new QPushButton(QStringLiteral("&Finish"));
    layout->addWidget(finish);
    testsupport::expectSlotFailureIsShownAndWindowStays(window, *finish, &QPushButton::clicked);
}

TEST(GuardedApplication, MenuCommandAndQueuedCallFailuresAreShownAndTheLoopGoesOn)
{
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("BexaMailer 98"));
    QMenu* menu = window.menuBar()->addMenu(QStringLiteral("&File"));
    QAction* summary = menu->addAction(QStringLiteral("&Digest Summary..."));
    // The shortcut lets the test trigger the command by a key press, without opening the menu.
    summary->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    // Queued, so the failure unwinds through the action's own event only (see SlotFailureCheck.h).
    QObject::connect(
        summary, &QAction::triggered, summary, [] { throw std::runtime_error("log is read-only"); },
        Qt::QueuedConnection);
    window.show();
    // Shortcuts act only in the active window, so the key press below would be lost before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    testsupport::MessageRecorder recorder;
    QTest::keyClick(&window, Qt::Key_D, Qt::ControlModifier);
    // An int is no std::exception and carries no text, hence "an unknown error" below. The timer's
    // receiver is the window, so its title names the operation.
    QTimer::singleShot(0, &window, [] { throw 42; });
    bool laterRan = false;
    // Set up after both failures, so its run shows that the loop went on past them.
    QTimer::singleShot(0, &window, [&laterRan] { laterRan = true; });
    ASSERT_TRUE(QTest::qWaitFor([&laterRan] { return laterRan; }, test::patienceMs));

    // Stops here on a wrong count, since the checks below index both messages.
    ASSERT_EQ(recorder.messages.size(), 2u) << recorder.texts().join(u'|').toStdString();
    EXPECT_EQ(recorder.messages[0].text,
              GuardedApplication::failureText(QStringLiteral("Digest Summary"),
                                              QStringLiteral("log is read-only")));
    EXPECT_EQ(recorder.messages[1].text,
              GuardedApplication::failureText(QStringLiteral("BexaMailer 98"),
                                              QStringLiteral("an unknown error")));
    EXPECT_TRUE(window.isVisible());
}

} // namespace
} // namespace bexa

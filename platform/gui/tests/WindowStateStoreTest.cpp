/*
 * Saves a window's place through the store and restores it into a second window, as the next run
 * of a program would. The tests cover a normal return, a form with nothing stored, centring as the
 * fallback, and places that lie off the screen. Each uses a form name of its own, under which the
 * values are kept.
 */
#include "platform/gui/WindowStateStore.h"

#include "platform/gui/tests/EmptyUserSettings.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QSettings>
#include <QStandardPaths>
#include <QToolBar>

#include <gtest/gtest.h>

namespace bexa {
namespace {

TEST(WindowStateStore, RestoresGeometryAndBarsOfTheLastRun)
{
    const WindowStateStore store(WindowStateStore::wizardApplication, QStringLiteral("StoreTestForm"));
    {
        QMainWindow window;
        auto* bar = window.addToolBar(QStringLiteral("Main"));
        // Qt's saved window state finds a toolbar by its object name, so both windows have to use
        // the same one.
        bar->setObjectName(QStringLiteral("MainBar"));
        window.setGeometry(120, 80, 553, 407);
        window.show();
        // A new toolbar shows with its window, so a hidden one after the restore can only come
        // from the stored state.
        bar->hide();
        store.save(window);
    }
    QMainWindow restored;
    auto* bar = restored.addToolBar(QStringLiteral("Main"));
    bar->setObjectName(QStringLiteral("MainBar"));
    ASSERT_TRUE(store.restore(restored));
    restored.show();
    EXPECT_EQ(restored.geometry().size(), QSize(553, 407));
    EXPECT_EQ(restored.geometry().topLeft(), QPoint(120, 80));
    EXPECT_FALSE(bar->isVisible());

    // The values live in the user's configuration under HLV/BexaWiz 98.
    QSettings settings(QStringLiteral("HLV"), QStringLiteral("BexaWiz 98"));
    EXPECT_TRUE(settings.contains(QStringLiteral("StoreTestForm/Geometry")));
    EXPECT_TRUE(settings.fileName().endsWith(QStringLiteral("HLV/BexaWiz 98.conf")))
        << settings.fileName().toStdString();
}

TEST(WindowStateStore, NothingStoredLeavesTheWindowAsItIs)
{
    const WindowStateStore store(WindowStateStore::mailerApplication, QStringLiteral("NeverSavedForm"));
    QWidget window;
    window.setGeometry(10, 20, 300, 200);
    // False tells the caller that nothing was stored, and the geometry set before must be
    // untouched.
    EXPECT_FALSE(store.restore(window));
    EXPECT_EQ(window.geometry(), QRect(10, 20, 300, 200));
}

TEST(WindowStateStore, AWindowWithNoStoredPlaceOpensInTheMiddleOfTheScreen)
{
    const testsupport::EmptyUserSettings empty;
    const WindowStateStore store(WindowStateStore::wizardApplication, QStringLiteral("CentredForm"));
    QWidget window;
    window.resize(400, 300);
    store.restoreOrCentre(window);
    // One pixel is allowed for rounding when the space left over is odd.
    EXPECT_LE(testsupport::distanceFromScreenCentre(window), 1);

    window.move(10, 20);
    store.save(window);
    QWidget again;
    again.resize(400, 300);
    // Now a place is stored, and it has to win over the centre.
    store.restoreOrCentre(again);
    EXPECT_EQ(again.pos(), QPoint(10, 20));
}

TEST(WindowStateStore, APlaceOffTheScreenComesBackWhole)
{
    const testsupport::EmptyUserSettings empty;
    const WindowStateStore store(WindowStateStore::wizardApplication, QStringLiteral("OffScreenForm"));
    QWidget window;
    window.resize(400, 300);
    // The area without panels and docks, which is smaller than the screen where there are such.
    const QRect free = window.screen()->availableGeometry();
    // The first place is cut off at the top, the second lies past the bottom right corner. In the
    // third, the window of width 400 starts 500 left of the edge and so ends 100 short of it.
    for (const QPoint stored : {QPoint(116, free.top() - 20), QPoint(free.right() + 50, free.bottom() + 50),
                                QPoint(free.left() - 500, 40)}) {
        window.move(stored);
        store.save(window);
        QWidget again;
        again.resize(400, 300);
        ASSERT_TRUE(store.restore(again));
        // The whole window has to fit, not just its corner.
        EXPECT_TRUE(free.contains(QRect(again.pos(), again.size()))) << stored.x() << "," << stored.y();
    }
}

} // namespace
} // namespace bexa

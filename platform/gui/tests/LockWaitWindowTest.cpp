/*
 * Starts a real second process that holds a lock, then runs a journaled append that has to wait
 * for it, and checks the window shown during that wait. The append blocks the test's own thread,
 * so each test first arms whenShown(), whose timer fires inside the wait and releases the holder,
 * clicks or types. The tests then compare the text read at that moment and the number of records
 * left in the file.
 */
#include "platform/gui/LockWaitWindow.h"

#include "platform/core/OperationJournal.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/RecordFile.h"
#include "tests/Patience.h"
#include "tests/TestCaseFolder.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSysInfo>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <pwd.h>
#include <unistd.h>

namespace bexa {
namespace {

// The literal "new" with its terminating zero is four bytes, which fills exactly one record in
// operate().
constexpr std::size_t recordSize = 4;

// A window that exists but is hidden is skipped, so null means that none is on the screen; the
// tests rely on this to see that it closed.
LockWaitWindow* shownWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<LockWaitWindow*>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

// Another program in the middle of an operation: it holds the program folder's operation
// lock until released; or, given a file, that file's write lock.
class LockWaitWindowTest : public ::testing::Test {
protected:
    explicit LockWaitWindowTest(const QStringList& heldFile = {})
    {
        ProgramFolder::setForTesting(m_folder.path());
        LockWait::setWaiter(LockWaitWindow::wait, std::chrono::milliseconds(0));
        m_holder.start(QStringLiteral(BEXA_LOCK_HOLDER),
                       QStringList{QString::fromStdString(m_folder.path().string())} + heldFile);
        // Waits for a whole line, so that the lock is already held when a test starts its
        // operation. A timeout ends the loop too, and the check below then fails.
        while (!m_holder.canReadLine() && m_holder.waitForReadyRead(test::patienceMs)) {
        }
        EXPECT_EQ(m_holder.readLine().trimmed(), QByteArray("held"));
        m_holderPid = m_holder.processId();
    }
    ~LockWaitWindowTest() override
    {
        // Needed even after a test that released the lock itself, because after a cancelled wait
        // the holder still has it and goes on waiting for the line.
        release();
        m_holder.waitForFinished(test::patienceMs);
        LockWait::setWaiter(LockWait::waitOnStandardError, std::chrono::milliseconds(1000));
        ProgramFolder::setForTesting(m_programFolder);
    }

    void release() { m_holder.write("\n"); }

    // Appends one record under an operation, as every program's operations begin.
    void operate() const
    {
        RecordFile file(m_folder.path() / "a.bwl", recordSize);
        OperationJournal journal("Test operation");
        journal.hold({&file});
        journal.noteSize(file);
        journal.apply([&] { file.append(std::as_bytes(std::span("new", recordSize))); });
    }

    // Opens the file anew, so the count comes from what was stored and not from the object
    // operate() used.
    std::size_t records() const { return RecordFile(m_folder.path() / "a.bwl", recordSize).count(); }

    // Once the window shows, reads its text and then does what the user or the other
    // program does.
    void whenShown(const std::function<void(LockWaitWindow&)>& then)
    {
        // Owned by the application, because the timer must outlive this call and tick while
        // operate() waits.
        auto* poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, then] {
            LockWaitWindow* window = shownWindow();
            if (!window)
                return;
            // Stopped before the action runs, since the action may process events and a further
            // tick would run it twice. The deletion is deferred because the timer's own signal is
            // still being delivered.
            poll->deleteLater();
            poll->stop();
            m_shownText = window->labelWaiting->text();
            then(*window);
        });
        poll->start(10);
    }

    // What the window says while the holder holds the lock.
    QString holderText() const
    {
        // The holder runs as the test's own user on the same machine. User ann on host desk with
        // pid 4711 gives "Waiting for lock_holder (ann@desk, pid 4711) to finish …".
        return QStringLiteral("Waiting for lock_holder (%1@%2, pid %3) to finish \u2026")
            .arg(QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name), QSysInfo::machineHostName())
            .arg(m_holderPid);
    }

    // Initialised before the constructor's body switches the folder, so it keeps the earlier one
    // for the destructor.
    const std::filesystem::path m_programFolder = ProgramFolder::path();
    test::TestCaseFolder m_folder{"bexa-lockwait"};
    QProcess m_holder;
    qint64 m_holderPid = 0;
    QString m_shownText;
};

TEST_F(LockWaitWindowTest, TheWindowNamesTheHolderAndClosesOnceTheLockIsReleased)
{
    whenShown([this](LockWaitWindow&) { release(); });
    operate();
    EXPECT_EQ(m_shownText.toStdString(), holderText().toStdString());
    EXPECT_EQ(shownWindow(), nullptr);
    EXPECT_EQ(records(), 1u);
}

TEST_F(LockWaitWindowTest, CancelGivesTheOperationUpWithNothingWritten)
{
    // The holder is not released here, so the exception is the only way out of operate().
    whenShown([](LockWaitWindow& window) { QTest::mouseClick(window.btnCancel, Qt::LeftButton); });
    EXPECT_THROW(operate(), WaitCancelled);
    EXPECT_FALSE(m_shownText.isEmpty());
    EXPECT_EQ(shownWindow(), nullptr);
    EXPECT_EQ(records(), 0u);
    EXPECT_FALSE(OperationJournal::isLeft());
}

TEST_F(LockWaitWindowTest, EnterDoesNotGiveTheWaitUp)
{
    bool stillWaiting = false;
    whenShown([this, &stillWaiting](LockWaitWindow& window) {
        // With the focus on Cancel, a key press is most likely to trigger it.
        window.btnCancel->setFocus();
        QTest::keyClick(window.btnCancel, Qt::Key_Return);
        QTest::keyClick(&window, Qt::Key_Enter);
        // Read before the release, after which the window closes anyway.
        stillWaiting = window.isVisible();
        release();
    });
    operate();
    EXPECT_TRUE(stillWaiting);
    EXPECT_EQ(records(), 1u);
}

// A program that hangs while it holds a data file's write lock, outside any operation.
class DataFileLockWaitWindowTest : public LockWaitWindowTest {
protected:
    // This is the file operate() appends to, so its wait is for the file's write lock and not for
    // the operation lock.
    DataFileLockWaitWindowTest()
        : LockWaitWindowTest({QStringLiteral("a.bwl")})
    {
    }
};

TEST_F(DataFileLockWaitWindowTest, TheWindowNamesTheProgramHoldingTheFile)
{
    whenShown([this](LockWaitWindow&) { release(); });
    operate();
    EXPECT_EQ(m_shownText.toStdString(), holderText().toStdString());
    EXPECT_EQ(shownWindow(), nullptr);
    EXPECT_EQ(records(), 1u);
}

} // namespace
} // namespace bexa

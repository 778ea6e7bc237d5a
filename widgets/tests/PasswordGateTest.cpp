/*
 * Runs the start-up password gate on a scratch program folder, in this process and, where the
 * program really has to end, in the separate probe program. In this process a callback that only
 * records the window takes the place of ending the program. Run() blocks while the password form
 * is open, so the answer is queued before Run() is called. The counted prompts, the messages and
 * the recorded endings together show which way the gate went.
 */
#include "widgets/PasswordGate.h"

#include "platform/gui/tests/MessageRecorder.h"
#include "widgets/TPasswordForm.h"
#include "widgets/tests/PasswordFolderTest.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace bexa {
namespace {

class PasswordGateTest : public testsupport::PasswordFolderTest {
protected:
    PasswordGate gate()
    {
        // The default lock works on this test's program folder. The callback captures this, so a
        // gate must not outlive the fixture.
        return PasswordGate(PasswordLock(), [this](QWidget* window) { m_ended.push_back(window); });
    }

    // Answers the next prompt: types text and presses OK, or closes it when text is empty.
    void answerPrompt(const QString& text)
    {
        // The timer fires once an event loop runs, which is the one the modal form starts inside
        // Run(). answerPrompt() therefore has to be called before Run(), and it answers a single
        // prompt.
        QTimer::singleShot(0, [this, text] {
            auto* form = qobject_cast<TPasswordForm*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            ++m_prompts;
            if (text.isEmpty()) {
                form->close();
                return;
            }
            QTest::keyClicks(form->Edit1, text);
            QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        });
    }

    QWidget m_mainWindow;
    testsupport::MessageRecorder m_messages;
    // The windows handed to the ending callback; the size tells how often the gate ended the
    // program.
    std::vector<QWidget*> m_ended;
    // Counts answered prompts, not opened ones: a prompt for which no answer was queued would not
    // raise it but leave Run() waiting in the form.
    int m_prompts = 0;
};

TEST_F(PasswordGateTest, WithoutPasswordTheWindowOpensWithoutAsking)
{
    PasswordGate noPassword = gate();
    EXPECT_TRUE(noPassword.Run(&m_mainWindow));
    // A later activation runs the gate again. No answer is queued in this test, so a prompt in
    // either call would block.
    EXPECT_TRUE(noPassword.Run(&m_mainWindow));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(m_messages.messages.empty());
    EXPECT_TRUE(m_ended.empty());
}

TEST_F(PasswordGateTest, RightPasswordStartsAndLaterActivationsDoNotAsk)
{
    PasswordLock().Store(QStringLiteral("Secret-42"));
    PasswordGate protectedStart = gate();
    answerPrompt(QStringLiteral("Secret-42"));
    EXPECT_TRUE(protectedStart.Run(&m_mainWindow));
    // One answer was queued for three calls: a gate that was passed once remembers it.
    EXPECT_TRUE(protectedStart.Run(&m_mainWindow));
    EXPECT_TRUE(protectedStart.Run(&m_mainWindow));
    EXPECT_EQ(m_prompts, 1);
    EXPECT_TRUE(m_messages.messages.empty());
    EXPECT_TRUE(m_ended.empty());
}

TEST_F(PasswordGateTest, WrongOrMissingPasswordEndsTheProgram)
{
    PasswordLock().Store(QStringLiteral("Secret-42"));
    // The first text differs from the stored password only in letter case; the empty one makes
    // answerPrompt() close the form. Both must end in the same message and the same single ending.
    for (const QString& typed : {QStringLiteral("SECRET-42"), QString()}) {
        // The recorders belong to the fixture and outlive one pass, so they are emptied to let
        // each pass expect exactly one entry.
        m_messages.messages.clear();
        m_ended.clear();
        m_prompts = 0;
        PasswordGate protectedStart = gate();
        answerPrompt(typed);
        EXPECT_FALSE(protectedStart.Run(&m_mainWindow));
        EXPECT_EQ(m_prompts, 1);
        EXPECT_EQ(m_messages.texts(), QStringList{QStringLiteral("Wrong Password!")});
        EXPECT_EQ(m_ended, std::vector<QWidget*>{&m_mainWindow});
        // The activation after the message asks no more and stays shut.
        EXPECT_FALSE(protectedStart.Run(&m_mainWindow));
        EXPECT_EQ(m_prompts, 1);
        EXPECT_EQ(m_ended.size(), 1u);
    }
}

TEST_F(PasswordGateTest, UnreadableSettingsEndTheProgramSayingWhy)
{
    // A directory under the settings file's name makes reading fail. Without readable settings
    // there is nothing to check a password against, so the gate ends the program without a prompt,
    // and its message names the path.
    std::filesystem::create_directory(settingsFile());
    PasswordGate lockedStart = gate();
    EXPECT_FALSE(lockedStart.Run(&m_mainWindow));
    EXPECT_EQ(m_prompts, 0);
    ASSERT_EQ(m_messages.texts().size(), 1);
    EXPECT_TRUE(m_messages.texts().front().startsWith(PasswordGate::unreadableSettingsText));
    EXPECT_TRUE(m_messages.texts().front().contains(QString::fromStdString(settingsFile().string())));
    EXPECT_EQ(m_ended, std::vector<QWidget*>{&m_mainWindow});
    EXPECT_FALSE(lockedStart.Run(&m_mainWindow));
    EXPECT_EQ(m_ended.size(), 1u);
}

TEST_F(PasswordGateTest, DamagedVerifierEndsTheProgram)
{
    // A verifier that is present but cannot be parsed must not count as "no password": whatever is
    // typed is refused, and the program is ended once.
    settings().writeString("Password", "Verifier", "$argon2id$broken");
    PasswordGate protectedStart = gate();
    answerPrompt(QStringLiteral("whatever1"));
    EXPECT_FALSE(protectedStart.Run(&m_mainWindow));
    EXPECT_EQ(m_ended.size(), 1u);
}

TEST_F(PasswordGateTest, GateEndsTheProgramWhateverItsWindowAnswers)
{
    PasswordLock().Store(QStringLiteral("Secret-42"));
    const QString refused = QStringLiteral("message Wrong Password!\nrefused\n");
    // Each answer is tried with a window that accepts its close and with one that refuses it, and
    // both must give the same exit code and output. An empty text makes the probe close the form
    // instead of pressing OK.
    const struct {
        QString window;
        QString typed;
        int exitCode;
        QString output;
    } cases[] = {{QStringLiteral("accept"), QStringLiteral("Secret-42"), 0, QStringLiteral("passed\n")},
                 {QStringLiteral("refuse"), QStringLiteral("Secret-42"), 0, QStringLiteral("passed\n")},
                 {QStringLiteral("accept"), QStringLiteral("secret-42"), PasswordGate::refusedExitCode, refused},
                 {QStringLiteral("refuse"), QStringLiteral("secret-42"), PasswordGate::refusedExitCode, refused},
                 {QStringLiteral("accept"), QString(), PasswordGate::refusedExitCode, refused},
                 {QStringLiteral("refuse"), QString(), PasswordGate::refusedExitCode, refused}};
    for (const auto& [window, typed, exitCode, expected] : cases) {
        QString output;
        EXPECT_EQ(probe({QStringLiteral("gate"), window, typed}, &output), exitCode)
            << window.toStdString() << " " << typed.toStdString();
        // The window is never asked to close, so it has no chance to write anything.
        EXPECT_EQ(output.toStdString(), expected.toStdString())
            << window.toStdString() << " " << typed.toStdString();
    }
}

TEST(TPasswordForm, HoldsTheTypedCandidateOnlyUntilChecked)
{
    TPasswordForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Password Protected"));
    EXPECT_EQ(form.GroupBox1->title(), QStringLiteral(" Enter Password "));
    EXPECT_EQ(form.Edit1->echoMode(), QLineEdit::Password);
    form.show();
    QTest::keyClicks(form.Edit1, QStringLiteral("typed-text"));
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Pressing OK moves the text out of the line edit: the edit is empty, but the form still holds
    // the candidate.
    EXPECT_TRUE(form.HasCandidate());
    EXPECT_TRUE(form.Edit1->text().isEmpty());

    QTemporaryDir folder;
    // The path is given explicitly because this test has no program folder fixture behind it.
    PasswordLock lock(folder.filePath(QStringLiteral("bexawiz.ini")).toStdString());
    lock.Store(QStringLiteral("typed-text"));
    // The check uses up the candidate. The first call matches and drops it, so the second returns
    // false although the right password had been typed.
    EXPECT_TRUE(form.VerifyCandidate(lock));
    EXPECT_FALSE(form.HasCandidate());
    EXPECT_FALSE(form.VerifyCandidate(lock));
}

} // namespace
} // namespace bexa

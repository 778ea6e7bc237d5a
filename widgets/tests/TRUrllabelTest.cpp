/*
 * Checks a link label: how its address is built from a type, a URL and an optional mail subject,
 * how its colour answers the mouse, and how opening it goes through Launcher. The opener is
 * swapped through a static Launcher hook, so these tests start a recorder or a small system
 * program instead of a browser. Messages raised on the way land in a recorder held by the fixture,
 * which lets a test assert silence as well as a text.
 */
#include "widgets/TRUrllabel.h"

#include "platform/gui/Launcher.h"
#include "platform/gui/tests/LaunchRecord.h"
#include "platform/gui/tests/MessageRecorder.h"

#include "tests/Patience.h"

#include <QEnterEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace bexa {
namespace {

class TRUrllabelTest : public ::testing::Test {
protected:
    // The opener is static state shared by the whole test program, so it is cleared after each
    // test; otherwise a later test would launch through the opener left here.
    void TearDown() override { Launcher::setOpenerForTesting({}); }

    static QColor textColour(const TRUrllabel& label) { return label.palette().color(QPalette::WindowText); }

    // Sends the enter or leave event straight to the label, so the result does not depend on where
    // the real pointer is.
    static void hover(TRUrllabel& label, bool enter)
    {
        if (enter) {
            QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
            QCoreApplication::sendEvent(&label, &event);
        } else {
            QEvent event(QEvent::Leave);
            QCoreApplication::sendEvent(&label, &event);
        }
    }

    testsupport::MessageRecorder m_messages;
};

TEST_F(TRUrllabelTest, AddressByKind)
{
    TRUrllabel label;
    label.SetURL(QStringLiteral("www.example.com/bexawiz"));
    EXPECT_EQ(label.Address(), QStringLiteral("http://www.example.com/bexawiz"));
    label.SetUrlType(TRUrllabel::TUrlType::Ftp);
    EXPECT_EQ(label.Address(), QStringLiteral("ftp://www.example.com/bexawiz"));
    label.SetUrlType(TRUrllabel::TUrlType::Custom);
    // The custom prefix is joined to the URL as it stands: "news:" and "comp.lang" give
    // "news:comp.lang", with no slashes added.
    label.SetCustomUrlType(QStringLiteral("news:"));
    label.SetURL(QStringLiteral("comp.lang"));
    EXPECT_EQ(label.Address(), QStringLiteral("news:comp.lang"));

    label.SetUrlType(TRUrllabel::TUrlType::Mail);
    label.SetURL(QStringLiteral("sales"));
    label.SetMailSubject(QStringLiteral("Order"));
    EXPECT_EQ(label.Address(), QStringLiteral("mailto:sales?Subject=Order"));
    // Characters with a meaning in a URL must be escaped in the subject, or they would end it
    // early: space becomes %20, # %23, & %26, = %3D and ? %3F.
    label.SetMailSubject(QStringLiteral("Order #12 & more=?"));
    EXPECT_EQ(label.Address(), QStringLiteral("mailto:sales?Subject=Order%20%2312%20%26%20more%3D%3F"));
    EXPECT_TRUE(m_messages.messages.empty());
}

TEST_F(TRUrllabelTest, SubjectOnlyOnAMailLabel)
{
    TRUrllabel label;
    // The label still has its initial type, which is not Mail, so the subject is refused with a
    // message and stays empty.
    label.SetMailSubject(QStringLiteral("Order"));
    EXPECT_EQ(m_messages.texts(), QStringList{QStringLiteral("Must be only on MAIL type")});
    EXPECT_TRUE(label.MailSubject().isEmpty());
}

TEST_F(TRUrllabelTest, LooksLikeALinkAndLightsUpUnderTheMouse)
{
    TRUrllabel label;
    EXPECT_TRUE(label.font().underline());
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(textColour(label), QColor(Qt::blue));
    QSignalSpy entered(&label, &TRUrllabel::OnMouseEnter);
    QSignalSpy left(&label, &TRUrllabel::OnMouseLeave);
    hover(label, true);
    EXPECT_EQ(textColour(label), QColor(Qt::red));
    hover(label, false);
    EXPECT_EQ(textColour(label), QColor(Qt::blue));

    // Turning detection off stops the colour change but not the signals, which is why both spies
    // count 2 after the second hover.
    label.SetDetectMouse(false);
    label.SetActiveColor(Qt::green);
    hover(label, true);
    EXPECT_EQ(textColour(label), QColor(Qt::blue));
    hover(label, false);
    EXPECT_EQ(entered.count(), 2);
    EXPECT_EQ(left.count(), 2);
}

TEST_F(TRUrllabelTest, ClickOpensTheAddressThroughTheLauncher)
{
    testsupport::LaunchRecord record;
    Launcher::setOpenerForTesting(testsupport::LaunchRecord::recorder());
    TRUrllabel label;
    label.setText(QStringLiteral("Write to us"));
    label.resize(100, 20);
    label.SetUrlType(TRUrllabel::TUrlType::Mail);
    label.SetURL(QStringLiteral("sales@example.com"));
    label.SetMailSubject(QStringLiteral("Order now"));
    label.show();
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(5, 5));
    const QStringList lines = record.lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], QStringLiteral("arg=mailto:sales@example.com?Subject=Order%20now"));
}

TEST_F(TRUrllabelTest, OpenerThatFailsToStartOrEndsInErrorSaysSo)
{
    // Two ways to fail: the first path cannot be started at all, while /bin/false starts and then
    // exits with a non-zero code. Both must lead to the same message.
    for (const QString& opener : {QStringLiteral("/nonexistent/opener"), QStringLiteral("/bin/false")}) {
        // The recorder outlives one pass of the loop, so the first opener's message would end the
        // second wait at once.
        m_messages.messages.clear();
        Launcher::setOpenerForTesting(opener);
        TRUrllabel label;
        label.SetURL(QStringLiteral("www.example.com"));
        label.Open();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !m_messages.messages.empty(); }, test::patienceMs))
            << opener.toStdString();
        EXPECT_EQ(m_messages.texts(), QStringList{QStringLiteral("Searching for alternate browser.")});
    }
}

TEST_F(TRUrllabelTest, OpenerThatSucceedsSaysNothing)
{
    Launcher::setOpenerForTesting(QStringLiteral("/bin/true"));
    TRUrllabel label;
    label.SetURL(QStringLiteral("www.example.com"));
    label.Open();
    // Silence cannot be waited for, so the opener gets a fixed time in which a wrong message could
    // still arrive.
    QTest::qWait(300);
    EXPECT_TRUE(m_messages.messages.empty());
}

} // namespace
} // namespace bexa

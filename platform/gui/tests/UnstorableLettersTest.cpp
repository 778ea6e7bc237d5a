/*
 * Checks how letters that cannot be stored are collected field by field and then put to the user
 * in one question. Each check() may add a line to the text, and confirmed() asks only if there is
 * such a line.
 */
#include "platform/gui/UnstorableLetters.h"

#include "platform/gui/tests/MessageRecorder.h"

#include <gtest/gtest.h>

namespace bexa {
namespace {

using testsupport::MessageRecorder;

TEST(UnstorableLettersTest, EachFieldIsNamedWithTheLettersItCannotKeep)
{
    UnstorableLetters letters;
    letters.check(QStringLiteral("Contact Name"), QStringLiteral(u"Zofia Łukasiewicz"));
    // All of these letters can be kept, accents, curly quotes and euro sign included, so the field
    // is missing from the text below.
    letters.check(QStringLiteral("Company"), QStringLiteral(u"Café “Müller” €"));
    letters.check(QStringLiteral("Address Line 1"), QStringLiteral(u"Gdańsk ul. Długa 😀"));
    // The emoji takes two UTF-16 units but has to appear as one letter.
    EXPECT_EQ(letters.text(), QStringLiteral(u"Contact Name: Ł\n\rAddress Line 1: ń ł 😀"));
}

TEST(UnstorableLettersTest, OnlyYesStoresTheTextWithQuestionMarks)
{
    struct Case {
        QString text;
        QMessageBox::StandardButton answer;
        bool confirmed;
        bool asked;
    };
    // In the last case nothing is lost, so the result is true without a question, although the
    // recorder would answer No.
    const Case cases[] = {
        {QStringLiteral(u"Łódź"), QMessageBox::Yes, true, true},
        {QStringLiteral(u"Łódź"), QMessageBox::No, false, true},
        {QStringLiteral(u"Köln"), QMessageBox::No, true, false},
    };
    for (const Case& c : cases) {
        const MessageRecorder recorder(c.answer);
        UnstorableLetters letters;
        letters.check(QStringLiteral("City"), c.text);
        EXPECT_EQ(letters.confirmed(nullptr), c.confirmed) << c.text.toStdString();
        ASSERT_EQ(recorder.messages.size(), c.asked ? 1U : 0U);
        if (c.asked) {
            EXPECT_TRUE(recorder.messages[0].text.contains(QStringLiteral(u"City: Ł ź")));
            EXPECT_EQ(recorder.messages[0].defaultButton, QMessageBox::No);
        }
    }
}

} // namespace
} // namespace bexa

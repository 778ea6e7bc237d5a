/*
 * Checks that each line of the merge warning fits the width of Memo1, so no text block wraps onto
 * a second row.
 */
#include "viewer/TMergeForm.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace bexa {
namespace {

TEST(TMergeFormTest, TheWarningIsShownLineForLine)
{
    TMergeForm form({QStringLiteral("A-1006"), QStringLiteral("A-1007")}, QStringLiteral("12-1998.bwl"));
    form.show();
    // The line counts come from the laid-out text, so the pending show and resize events are
    // handled first.
    QApplication::processEvents();
    const QTextDocument* text = form.Memo1->document();
    ASSERT_GT(text->blockCount(), 7);
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next())
        EXPECT_EQ(block.layout()->lineCount(), 1) << block.text().toStdString();
}

} // namespace
} // namespace bexa

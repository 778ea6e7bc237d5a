#include "invoice/InvoicePreviewWindow.h"
#include "invoice/TInvoiceForm.h"
#include "invoice/tests/windows/PreviewFixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <cstdlib>
#include <iostream>

namespace bexa {
namespace {

using PreviewScreenshot = testsupport::ProgramFolderTest;

// The preview of a three-page invoice on a real X server, saved for a person to look at.
TEST_F(PreviewScreenshot, ThreePageInvoice)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X server (xvfb-run)";
    const char* binary = std::getenv("BEXA_BINARY_DIR");
    ASSERT_NE(binary, nullptr);

    TInvoiceForm form;
    testsupport::fillInvoice(form, 25);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::qWait(200);
    const std::filesystem::path shot = std::filesystem::path(binary) / "invoice-preview.png";
    ASSERT_TRUE(form.grab().save(QString::fromStdString(shot.string())));
    EXPECT_GT(std::filesystem::file_size(shot), 0u);
    std::cout << "screenshot: " << shot << '\n';
}

} // namespace
} // namespace bexa

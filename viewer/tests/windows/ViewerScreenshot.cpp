/*
 * Drives the viewer's main form through opening a log, listing its invoices and showing its
 * charts, and saves a picture of each of four pages. The pictures are not compared with anything;
 * the test checks that each was saved and is not empty.
 */
#include "logs/tests/FixtureLogs.h"
#include "viewer/SalesCharts.h"
#include "viewer/TViewerForm.h"

#include "platform/gui/MessageBoxPort.h"

#include <QChartView>
#include <QComboBox>
#include <QGuiApplication>
#include <QTabWidget>
#include <QTest>

#include <cstdlib>

namespace bexa {
namespace {

using ViewerScreenshot = FixtureLogs;

// The main form with a listed log and each chart page on a real X server, saved into the
// build folder for a person to look at.
TEST_F(ViewerScreenshot, MainFormAndCharts)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X server (xvfb-run)";
    const char* binary = std::getenv("BEXA_BINARY_DIR");
    // Stops here when the variable is unset, because a path cannot be built from a null pointer.
    ASSERT_NE(binary, nullptr);
    write("main");
    // Answers message boxes with No, so none waits for a click.
    MessageBoxPort::setResponderForTesting([](const MessageBoxPort::Message&) { return QMessageBox::No; });

    TViewerForm form;
    form.resize(800, 560);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.OvcComboBoxEdit->setEditText(QStringLiteral("12-1998.bwl"));
    form.OvcComboBoxReady();
    form.GetAllInvoices();
    form.btnGraphicsClick();
    const char* names[] = {"viewer-main.png", "viewer-sales-by-date.png", "viewer-sales-by-product.png",
                           "viewer-sales-by-customer.png"};
    for (int page = 0; page < 4; ++page) {
        form.PageControl1->setCurrentIndex(page);
        // Runs the event loop for 200 ms, so the page just chosen can be laid out and painted
        // before it is grabbed.
        QTest::qWait(200);
        const std::filesystem::path shot = std::filesystem::path(binary) / names[page];
        ASSERT_TRUE(form.grab().save(QString::fromStdString(shot.string())));
        EXPECT_GT(std::filesystem::file_size(shot), 0u);
    }
    MessageBoxPort::setResponderForTesting({});
}

} // namespace
} // namespace bexa

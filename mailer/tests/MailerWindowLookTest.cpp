/*
 * Drives a real TBexaMailerMainForm and checks how it looks and responds: whether fields, tabs and
 * panels fit, what the status panel says, and what typing in the log box does. A test builds its
 * own form, brings it to the state it needs, lets Qt process events so that the layout settles,
 * and then reads geometry or text. Positions are mapped to a common ancestor before they are
 * compared, because a widget's own coordinates start at its parent. Several tests also save a
 * picture of the window in the folder named by BEXA_BINARY_DIR, which must be set.
 */
#include "mailer/tests/MailerWindowTest.h"
#include "tests/Patience.h"
#include "widgets/TTransparentButton.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTest>

#include <cstdlib>
#include <filesystem>

namespace bexa {
namespace {

// A field counts as whole when it is visible, tall enough for a line of its own font, and inside
// the page's rectangle on all four sides.
TEST_F(MailerWindowTest, ScreenshotsOfTheAddressAndMailServerPagesShowEveryFieldWhole)
{
    TBexaMailerMainForm form;
    ASSERT_NO_FATAL_FAILURE(showFirstInvoice(form));
    // The list type is spelled out because the two pages are pointers to different classes, from
    // which no common element type could be deduced.
    for (QWidget* page : std::initializer_list<QWidget*>{form.AddressEmailTab, form.MailServerTab}) {
        form.PageControl1->setCurrentWidget(page);
        // A page that has just become current gets its final geometry while events are processed;
        // measuring before this could read stale sizes.
        QApplication::processEvents();
        const QString name = page == form.AddressEmailTab ? QStringLiteral("address") : QStringLiteral("server");
        const std::filesystem::path shot =
            std::filesystem::path(std::getenv("BEXA_BINARY_DIR")) / ("mailer-" + name.toStdString() + "-page.png");
        EXPECT_TRUE(form.grab().save(QString::fromStdString(shot.string())));
        std::vector<QWidget*> fields;
        // The search goes through all levels, so fields nested in group boxes are found, and so
        // are the inner widgets Qt makes for itself.
        for (QWidget* field : page->findChildren<QWidget*>()) {
            if (qobject_cast<QLineEdit*>(field) || qobject_cast<QComboBox*>(field) || qobject_cast<QListWidget*>(field))
                fields.push_back(field);
        }
        // Without a minimum, a page on which the search found nothing would pass the loop below
        // unchecked.
        ASSERT_GE(fields.size(), 6u);
        for (QWidget* field : fields) {
            // An editable combo box holds a line edit of its own, which the search also finds. It
            // is smaller than the box around it, and the box is measured in its own right.
            if (qobject_cast<QLineEdit*>(field) && qobject_cast<QComboBox*>(field->parentWidget()))
                continue;
            const QString what = name + QLatin1Char(' ') + field->objectName() + QLatin1Char(' ')
                + QString::fromLatin1(field->metaObject()->className());
            EXPECT_TRUE(field->isVisible()) << what.toStdString();
            // The 4 pixels leave room above and below the text: a font 15 pixels high needs a
            // field of at least 19.
            EXPECT_GE(field->height(), field->fontMetrics().height() + 4) << what.toStdString();
            const QRect onPage(field->mapTo(page, QPoint(0, 0)), field->size());
            EXPECT_TRUE(page->rect().contains(onPage)) << what.toStdString();
        }
    }
}

// Each name and address field of the Address EMail page shows a 40-character address
// whole: the text ends where it would end unscrolled, so nothing of it is cut.
TEST_F(MailerWindowTest, AFortyCharacterAddressShowsWholeInEachNameAndAddressField)
{
    const QString address = QStringLiteral("alexandra.montgomery@adamsfamily.example");
    // Pins the length the test's name promises, so that an edit to the address cannot quietly make
    // the test easier.
    ASSERT_EQ(address.size(), 40);
    TBexaMailerMainForm form;
    ASSERT_NO_FATAL_FAILURE(showFirstInvoice(form));
    form.PageControl1->setCurrentWidget(form.AddressEmailTab);
    for (QLineEdit* field : {form.AddressEmailTab->editEmailBillName, form.AddressEmailTab->editBillEmailAddress, form.AddressEmailTab->editFromName,
                             form.AddressEmailTab->editFromEmailAddress})
        field->setText(address);
    QApplication::processEvents();
    const std::filesystem::path shot =
        std::filesystem::path(std::getenv("BEXA_BINARY_DIR")) / "mailer-address-page-long-address.png";
    EXPECT_TRUE(form.grab().save(QString::fromStdString(shot.string())));
    for (QLineEdit* field : {form.AddressEmailTab->editEmailBillName, form.AddressEmailTab->editBillEmailAddress,
                             form.AddressEmailTab->editFromName, form.AddressEmailTab->editFromEmailAddress}) {
        // The width the text is drawn in: the contents inside the frame and the text margins,
        // less the 2-pixel margin a line edit keeps on each side.
        QStyleOptionFrame option;
        // This rebuilds the option a line edit hands to its style when it is drawn, so that the
        // style itself answers how much room is left for text. The frame width is set by hand
        // because initFrom fills in only what all widgets share.
        option.initFrom(field);
        option.rect = field->rect();
        option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
        option.state |= QStyle::State_Sunken;
        const QRect contents = field->style()
                                   ->subElementRect(QStyle::SE_LineEditContents, &option, field)
                                   .marginsRemoved(field->textMargins());
        // Both side margins come off, 2 + 2 = 4 pixels: contents 300 pixels wide take a text of up
        // to 296.
        EXPECT_LE(field->fontMetrics().horizontalAdvance(address), contents.width() - 4)
            << field->objectName().toStdString() << " cuts the address, " << field->width() << " pixels wide";
        // The field itself lies inside the window, where it can be seen.
        const QRect inWindow(field->mapTo(&form, QPoint(0, 0)), field->size());
        EXPECT_TRUE(form.rect().contains(inWindow)) << field->objectName().toStdString() << " lies outside the window";
    }
}

// Enter in the log box opens the typed log as File, Open... does; a name that is not there
// says so and keeps the open log.
TEST_F(MailerWindowTest, EnterInTheLogBoxOpensTheTypedLog)
{
    TBexaMailerMainForm form;
    form.show();
    // Key events need a window that is really on screen, so the test stops here if it does not
    // appear in time.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, test::patienceMs));
    QLineEdit* box = form.SelectInvoiceTab->OvcComboBoxEdit->lineEdit();
    box->setFocus();
    const QString path = QString::fromStdString(folder.file("12-1998.bwl").string());
    QTest::keyClicks(box, path);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(form.ToolBar->tbtnLoadAllInvoices->isEnabled());
    EXPECT_TRUE(form.ToolBar->tbtnSearchInvoices->isEnabled());
    EXPECT_EQ(form.SelectInvoiceTab->log().model().logPath(), folder.file("12-1998.bwl"));
    // Enter opens the log but this test lists its invoices in a separate step, so the count is
    // checked only after this call.
    form.GetAllInvoices();
    EXPECT_GT(form.SelectInvoiceTab->cboxLoadedInvoice->count(), 0);

    // With the old path selected, the first key typed replaces it; otherwise the new name would be
    // added to the path.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("nosuch.bwl"));
    QTest::keyClick(box, Qt::Key_Return);
    // Reading the last message of an empty list is undefined, so this has to stop the test and not
    // merely record a failure.
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), QStringLiteral("nosuch.bwl not found."));
    // After the failed open the box goes back to the path of the log still open, so box and model
    // agree.
    EXPECT_EQ(form.SelectInvoiceTab->OvcComboBoxEdit->currentText(), path);
    EXPECT_EQ(form.SelectInvoiceTab->log().model().logPath(), folder.file("12-1998.bwl"));
    EXPECT_TRUE(form.ToolBar->tbtnLoadAllInvoices->isEnabled());
}

// The picture panel takes only the room the page leaves: it never lies over a field, and it
// does not hide the last rows of the Mail Server page.
TEST_F(MailerWindowTest, ThePicturePanelNeverCoversAFieldOfThePage)
{
    TBexaMailerMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, test::patienceMs));
    // The panel is measured again for each page, since changing the page can change the layout.
    for (QWidget* page : std::initializer_list<QWidget*>{form.SelectInvoiceTab, form.AddressEmailTab, form.MailServerTab}) {
        form.PageControl1->setCurrentWidget(page);
        QApplication::processEvents();
        ASSERT_TRUE(form.picturePanel->isVisible());
        const int pictureTop = form.picturePanel->mapTo(&form, QPoint(0, 0)).y();
        // The point at y = height lies one row below the last row of the page control, so equality
        // means that the two touch without overlapping.
        EXPECT_LE(form.PageControl1->mapTo(&form, QPoint(0, form.PageControl1->height())).y(), pictureTop);
        for (QWidget* field : page->findChildren<QWidget*>()) {
            // Visibility is asked relative to the page, so a field hidden on purpose is skipped
            // and its leftover position does not count.
            if (!field->isVisibleTo(page) || !(qobject_cast<QLineEdit*>(field) || qobject_cast<QComboBox*>(field)))
                continue;
            EXPECT_LE(field->mapTo(&form, QPoint(0, field->height())).y(), pictureTop)
                << field->objectName().toStdString() << " lies under the picture";
        }
    }
}

// A status text longer than panel 0 (a long hint, a log's "... Invoices created between ..."
// line) ends in an ellipsis inside the panel instead of running under panel 1, and the whole
// text is the panel's tooltip; a text that fits is shown as it is.
TEST_F(MailerWindowTest, AStatusTextTooLongForPanelZeroEndsInAnEllipsisWithTheWholeTextAsTooltip)
{
    TBexaMailerMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, test::patienceMs));
    // Stands in for the mouse: it sends the control an enter event and returns the whole hint, not
    // the shortened text the panel may be drawing.
    const auto hover = [&](QWidget* control) {
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(control, &enter);
        QApplication::processEvents();
        return form.statusPanel0->fullText();
    };
    const SqueezedLabel& panel = *form.statusPanel0;
    for (QWidget* control : {static_cast<QWidget*>(form.SelectInvoiceTab->OvcComboBoxEdit), static_cast<QWidget*>(form.ToolBar->tbtnExit)}) {
        const QString text = hover(control);
        ASSERT_FALSE(text.isEmpty());
        EXPECT_LE(panel.fontMetrics().horizontalAdvance(panel.text()), panel.contentsRect().width()) << text.toStdString();
        // Compares the right edge of panel 0 with the left edge of panel 1 in window coordinates;
        // equal values mean side by side.
        EXPECT_LE(panel.mapTo(&form, QPoint(panel.width(), 0)).x(), form.statusPanel1->mapTo(&form, QPoint(0, 0)).x());
    }
    // The loop ended on the Exit button, so the long hint has to be brought back before its
    // shortened form can be examined.
    const QString longHint = hover(form.SelectInvoiceTab->OvcComboBoxEdit);
    EXPECT_TRUE(panel.text().endsWith(QChar(0x2026)));
    EXPECT_EQ(panel.toolTip(), longHint);
    const QString shortHint = hover(form.ToolBar->tbtnExit);
    EXPECT_EQ(panel.text(), shortHint);
    // The long hint came just before, so this also proves that its tooltip is cleared and does not
    // linger over a text that fits.
    EXPECT_TRUE(panel.toolTip().isEmpty());
}

TEST_F(MailerWindowTest, AFixedWindowShowsEveryTabWhole)
{
    TBexaMailerMainForm form;
    ASSERT_NO_FATAL_FAILURE(showFirstInvoice(form));
    // Equal minimum and maximum sizes are what fixes a Qt window; the missing maximize button
    // alone would still let its edges be dragged.
    EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "the window can be resized";
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    QTabBar* tabs = form.PageControl1->tabBar();
    ASSERT_EQ(tabs->count(), 5);
    for (int tab = 0; tab < tabs->count(); ++tab) {
        ASSERT_TRUE(tabs->isTabVisible(tab));
        const QRect rect = tabs->tabRect(tab);
        // The ampersand marks the shortcut letter and is not drawn as such, so it must not count
        // towards the width.
        const QString text = tabs->tabText(tab).remove(QLatin1Char('&'));
        // Tab rectangles are relative to the tab bar. Mapped to the page control, a tab pushed
        // past its edge shows up as lying outside.
        EXPECT_TRUE(form.PageControl1->rect().contains(QRect(tabs->mapTo(form.PageControl1, rect.topLeft()), rect.size())))
            << text.toStdString();
        EXPECT_GE(rect.width(), tabs->fontMetrics().horizontalAdvance(text)) << text.toStdString();
    }
    const std::filesystem::path shot = std::filesystem::path(std::getenv("BEXA_BINARY_DIR")) / "mailer-tabs.png";
    EXPECT_TRUE(form.grab().save(QString::fromStdString(shot.string())));
}

TEST_F(MailerWindowTest, HintsOfControlsAndMenuItemsShowInStatusPanelZero)
{
    TBexaMailerMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, test::patienceMs));
    const std::pair<QWidget*, QString> controls[] = {
        {form.MailServerTab->editDefaultCC, QStringLiteral("Enter a valid email address to send a copy of this invoice to someone else")},
        {form.SelectInvoiceTab->cboxLoadedInvoice, QStringLiteral("Select the invoice of interest from this list.")},
        {form.SelectInvoiceTab->OvcComboBoxEdit, QStringLiteral("Select the invoice log file for the month you wish to view "
                                              "Click File | Open... in order to obtain a list of log files to choose from.")},
    };
    for (const auto& [control, hint] : controls) {
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(control, &enter);
        // The full text is compared because the panel may draw a long hint shortened.
        EXPECT_EQ(form.statusPanel0->fullText(), hint);
    }
    // Sends the form the status tip event that Qt sends when a menu item is highlighted, so no
    // menu has to be opened.
    form.actionLoadAll->showStatusText(&form);
    EXPECT_EQ(form.statusPanel0->fullText(), QStringLiteral("Load all invoices in the current invoice log into the buffer"));
}

TEST_F(MailerWindowTest, ScreenshotOfAListedLog)
{
    TBexaMailerMainForm form;
    form.SelectInvoiceTab->OvcComboBoxEdit->setEditText(QStringLiteral("12-1998.bwl"));
    form.GetAllInvoices();
    form.show();
    // Runs the event loop for a moment so that the window is laid out and painted before it is
    // grabbed.
    QTest::qWait(50);
    const std::filesystem::path shot = std::filesystem::path(std::getenv("BEXA_BINARY_DIR")) / "mailer-main-window.png";
    EXPECT_TRUE(form.grab().save(QString::fromStdString(shot.string())));
    // The second picture needs the invoice viewed; the first shows the log listed with nothing
    // viewed yet.
    form.btnViewClick();
    QTest::qWait(50);
    const std::filesystem::path body = std::filesystem::path(std::getenv("BEXA_BINARY_DIR")) / "mailer-invoice-body.png";
    EXPECT_TRUE(form.grab().save(QString::fromStdString(body.string())));
}

} // namespace
} // namespace bexa

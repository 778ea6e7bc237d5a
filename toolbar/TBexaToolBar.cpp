/*
 * Runs the suite's toolbar window, a fixed row of buttons that start programs, open pages or show
 * dialogs. Program buttons share one path, Launch: it offers to minimize, shows the setup if that
 * is still due, starts the program and reports a failure. The splash, setup and support windows go
 * through m_runModal, so a test can replace them. The version text is rebuilt when the toolbar is
 * shown or activated, and is used by both the version box and the support form.
 */
#include "toolbar/TBexaToolBar.h"

#include "platform/core/ProgramFolder.h"
#include "platform/gui/AnsiText.h"
#include "platform/gui/HelpOpener.h"
#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/SettingsWriteGuard.h"
#include "platform/gui/WaitCursor.h"
#include "platform/gui/WindowStateStore.h"
#include "toolbar/FormFont.h"
#include "toolbar/TDownloadForm.h"
#include "toolbar/TForm_Splash.h"
#include "toolbar/TInitializeForm.h"
#include "toolbar/ToolbarGlyphs.h"
#include "toolbar/VersionText.h"
#include "widgets/TTransparentButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QTimer>

namespace bexa {
namespace {

using Glyph = ToolbarGlyphs::Glyph;

// Each hint tells what the next click will do: while the toolbar is on top, the button says
// "Toolbar not on top".
const QString onTopHint = QStringLiteral("Toolbar not on top");
const QString normalHint = QStringLiteral("Toolbar always on top");

// The constructor restores from this store and closeEvent saves to it, so both have to use the
// same application and form name.
WindowStateStore toolbarPlacement()
{
    return WindowStateStore(WindowStateStore::wizardApplication, QStringLiteral("ToolBarForm"));
}

} // namespace

TBexaToolBar::TBexaToolBar(int splashSeconds, QWidget* parent)
    : QWidget(parent)
    , m_settings(IniFile(SettingsCatalogue::defaultFileName()), SettingsReader::Toolbar)
    , m_coolBar(new QFrame(this))
    , m_runModal([](QDialog& dialog) { return dialog.exec(); })
    , m_splashSeconds(splashSeconds)
{
    setWindowTitle(QStringLiteral("BexaWiz 98 Toolbar"));
    setFixedSize(433, 37);
    setFont(formFont());
    m_coolBar->setGeometry(0, 0, 433, 37);
    m_coolBar->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    // Within a group the left edges step by 29, one more than the button width of 28; wider steps
    // such as 91 to 164 separate the groups.
    tBtnBexaWiz = addButton(4, int(Glyph::Wizard), QStringLiteral("Open BexaWiz 98 - Quick Invoice Generation Wizard"), &TBexaToolBar::BexaWiz951Click);
    tbtnBexaData = addButton(33, int(Glyph::Data), QStringLiteral("Open BexaData 98 - Data Processing Utility"), &TBexaToolBar::BexaData1Click);
    tbtnBexaView = addButton(62, int(Glyph::Viewer), QStringLiteral("Open BexaViewer 98 - Archived Invoice Utility"), &TBexaToolBar::BexaViewer1Click);
    tbtnBexaMail = addButton(91, int(Glyph::Mailer), QStringLiteral("Open BexaMailer 98 - Invoice by Email Utility"), &TBexaToolBar::BexaMailer1Click);
    tbtnBexaHelp = addButton(164, int(Glyph::Help), QStringLiteral("Open BexaWiz 98 Windows Help File"), &TBexaToolBar::tbtnBexaHelpClick);
    tbtnBexaDocs = addButton(193, int(Glyph::Docs), QStringLiteral("Open BexaWiz 98 Documentation Files"), &TBexaToolBar::tbtnBexaDocsClick);
    tbtnVersionInfo = addButton(222, int(Glyph::VersionInfo), QStringLiteral("Show BexaWiz 98 Toolbar version information"), &TBexaToolBar::tbtnVersionInfoClick);
    tbtnDownload = addButton(267, int(Glyph::Support), QStringLiteral("BexaWiz 98 Internet Support"), &TBexaToolBar::tbtnDownloadClick);
    tbtnBexaWeb = addButton(296, int(Glyph::Web), QStringLiteral("Go to BexaWiz 98 Web Page"), &TBexaToolBar::tbtnBexaWebClick);
    tbtnSponsorSite = addButton(325, int(Glyph::Sponsor), QStringLiteral("Recommended Small Business Sites"), &TBexaToolBar::tbtnSponsorSiteClick);
    tbtnStayOnTop = addButton(354, int(Glyph::StayOnTop), normalHint, &TBexaToolBar::tbtnStayOnTopClick);
    tbtnExit = addButton(397, int(Glyph::Exit), QStringLiteral("Close BexaWiz 98 Toolbar"), &TBexaToolBar::tbtnExitClick);

    // The screen corner is set first, so that a restored placement can replace it.
    move(0, 0);
    toolbarPlacement().restore(*this);
    m_verInfo.SetFilename(TJDJVerInfo::RunningProgram());
    // A stored true starts as a normal window and the toggle below makes it stay on top,
    // writing the state back.
    m_staysOnTop = !m_settings.toolbarStaysOnTop();
    // The handler changes the button's hint and down state as well as the window flags, so it can
    // run only after the buttons have been made.
    tbtnStayOnTopClick();
}

TBexaToolBar::~TBexaToolBar() = default;

void TBexaToolBar::setModalRunnerForTesting(ModalRunner runner)
{
    m_runModal = std::move(runner);
}

// Buttons differ in left edge, picture, hint and handler; top and size are the same for the whole
// row. The button is a child of m_coolBar, which deletes it.
TTransparentButton* TBexaToolBar::addButton(int left, int glyph, const QString& hint,
                                            void (TBexaToolBar::*handler)())
{
    auto* button = new TTransparentButton(m_coolBar);
    button->setGeometry(left, 3, 28, 28);
    // The picture travels as an int because the class declaration does not know the Glyph type;
    // here it is turned back.
    button->SetGlyph(ToolbarGlyphs::glyph(static_cast<Glyph>(glyph)));
    button->setToolTip(hint);
    connect(button, &TTransparentButton::OnClick, this, handler);
    return button;
}

void TBexaToolBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormActivate();
    // The window is shown again after each change of its flags and after being hidden, so the flag
    // keeps the start-up to the first time. The zero timer lets this event finish before FirstShow
    // opens modal windows.
    if (!m_firstShown) {
        m_firstShown = true;
        QTimer::singleShot(0, this, &TBexaToolBar::FirstShow);
    }
}

void TBexaToolBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Losing activation raises the same event, hence the second test. Refreshing on return picks
    // up a wizard program replaced in the meantime.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TBexaToolBar::closeEvent(QCloseEvent* event)
{
    // The exit button also ends here through close(), so both ways of closing store the position.
    toolbarPlacement().save(*this);
    event->accept();
}

void TBexaToolBar::FormActivate()
{
    m_verInfo.SetFilename(SuiteLauncher::fileName(SuiteLauncher::Program::Wizard));
    m_versionText = AnsiText::toQString(
        VersionText::joined(VersionText::lines(m_verInfo, ProgramFolder::path())));
}

void TBexaToolBar::FirstShow()
{
    // Zero or a negative number of seconds skips the splash. Otherwise the setup waits until the
    // splash has ended, as m_runModal returns only then.
    if (m_splashSeconds > 0) {
        TForm_Splash splash(m_splashSeconds);
        m_runModal(splash);
    }
    // A first start asks for the business's details at once.
    CheckFirstTimeSetup();
}

void TBexaToolBar::AskMinimize()
{
    // A toolbar that stays on top is meant to remain visible, and applyStaysOnTop gives it no
    // minimize button, so there is nothing to ask.
    if (m_staysOnTop)
        return;
    const auto answer = MessageBoxPort::show(
        this, {QStringLiteral("Confirm"), minimizeQuestion, QMessageBox::Question,
               QMessageBox::Yes | QMessageBox::No});
    if (answer == QMessageBox::Yes)
        showMinimized();
}

void TBexaToolBar::CheckFirstTimeSetup()
{
    if (m_settings.companyModified())
        return;
    TInitializeForm setup(this);
    // The dialog's result is not used: Launch goes on to start the program whatever the user did
    // in the setup.
    m_runModal(setup);
}

void TBexaToolBar::Launch(SuiteLauncher::Program program)
{
    AskMinimize();
    CheckFirstTimeSetup();
    bool started = false;
    {
        // The inner block ends the wait cursor before a failure message asks for a click.
        WaitCursor hourglass;
        started = SuiteLauncher::start(program);
    }
    if (!started) {
        MessageBoxPort::information(this, SuiteLauncher::notInstalledText(program));
        // The user may have agreed to minimize before the start failed; this brings the toolbar
        // back.
        showNormal();
    }
}

void TBexaToolBar::BexaWiz951Click()
{
    Launch(SuiteLauncher::Program::Wizard);
}

void TBexaToolBar::BexaData1Click()
{
    Launch(SuiteLauncher::Program::DataEditor);
}

void TBexaToolBar::BexaViewer1Click()
{
    Launch(SuiteLauncher::Program::Viewer);
}

void TBexaToolBar::BexaMailer1Click()
{
    Launch(SuiteLauncher::Program::Mailer);
}

void TBexaToolBar::tbtnSponsorSiteClick()
{
    Launch(SuiteLauncher::Program::SponsorSites);
}

void TBexaToolBar::tbtnBexaDocsClick()
{
    WaitCursor hourglass;
    SuiteLauncher::open(SuiteLauncher::Page::Readme, this);
}

void TBexaToolBar::tbtnBexaHelpClick()
{
    HelpOpener::suiteHelp().showContents(this);
}

void TBexaToolBar::tbtnBexaWebClick()
{
    SuiteLauncher::open(SuiteLauncher::Page::WebPage, this);
}

void TBexaToolBar::tbtnDownloadClick()
{
    TDownloadForm support(this);
    // Has to come before the dialog runs, since its mails carry this text.
    support.SetVersionText(m_versionText);
    m_runModal(support);
}

void TBexaToolBar::tbtnVersionInfoClick()
{
    MessageBoxPort::show(this, {windowTitle(), m_versionText});
}

void TBexaToolBar::tbtnStayOnTopClick()
{
    const bool onTop = !m_staysOnTop;
    SettingsWriteGuard::attempt(this, [&] { m_settings.setToolbarStaysOnTop(onTop); });
    applyStaysOnTop(onTop);
}

void TBexaToolBar::applyStaysOnTop(bool onTop)
{
    m_staysOnTop = onTop;
    tbtnStayOnTop->setToolTip(onTop ? onTopHint : normalHint);
    tbtnStayOnTop->SetDown(onTop);
    // Read before the flags change, because setWindowFlags hides the window. During construction
    // it is false, so the toolbar is not shown too early.
    const bool visible = isVisible();
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    flags |= onTop ? Qt::Tool | Qt::WindowStaysOnTopHint : Qt::WindowMinimizeButtonHint;
    // New flags make a new native window, placed by its inside: keep the frame where it was.
    const QPoint place = pos();
    setWindowFlags(flags);
    move(place);
    if (visible)
        show();
}

void TBexaToolBar::tbtnExitClick()
{
    close();
}

} // namespace bexa

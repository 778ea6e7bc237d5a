/*
 * Builds the setup wizard's seven pages and runs the installation from the last of them. The
 * constructor looks for a stopped or an existing installation first, because the welcome text and
 * the offered folder depend on the answer. The pages leave the user's choices in shared widgets,
 * which nextId() and install() read later. install() runs on the user interface's own thread and
 * handles waiting events from its progress callback, which is how a Cancel click reaches reject()
 * during the copy. The flags m_copying and m_cancelRequested carry that request back to the
 * installer.
 */
#include "setup/SetupWizard.h"

#include "platform/core/XdgFolders.h"
#include "platform/gui/HelpOpener.h"
#include "platform/gui/MessageBoxPort.h"
#include "setup/InstallCancelled.h"
#include "setup/InstalledSuite.h"
#include "setup/PendingInstall.h"
#include "setup/SuiteUninstaller.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <exception>
#include <functional>

namespace bexa {

namespace {

namespace fs = std::filesystem;

const QString kProduct = QStringLiteral("BexaWiz 98 Pro");

// Help pages and documents are optional groups; everything else is the programs' group.
bool inGroup(const std::string& name, std::string_view group)
{
    // The group is the first folder of the entry's name, compared without regard to case:
    // "help/index.html" is in "Help". A name without a slash, such as "readme.txt", is in no group
    // and so counts as part of the programs.
    const std::size_t slash = name.find('/');
    return slash != std::string::npos &&
           QString::fromStdString(name.substr(0, slash))
                   .compare(QLatin1String(group.data(), qsizetype(group.size())),
                            Qt::CaseInsensitive) == 0;
}

// A page whose mandatory fields ("name*") gate its Next button, and whose entries may be
// refused when the user goes on.
class FieldPage : public QWizardPage {
public:
    using QWizardPage::registerField;
    // Asked when the user presses Next or the commit button; false keeps the wizard on the page. A
    // page that sets no function is left freely once its mandatory fields are complete.
    std::function<bool()> validate;
    bool validatePage() override { return !validate || validate(); }
};

// The name must match exactly, case included. An archive without that entry gives an empty text,
// so the licence page still appears, with nothing to read above its check box.
std::string licenceText(const SuiteInstaller& installer)
{
    for (const ArchiveEntry& entry : installer.entries()) {
        if (entry.name == "Docs/License.txt")
            return installer.content(entry);
    }
    return {};
}

} // namespace

// The order matters: m_unfinished must be set before makeWelcomePage() reads it, and
// makeDestinationPage() must have created m_folder before its text is set at the end. The pages
// are shown in the numeric order of their ids, apart from the jump in nextId().
SetupWizard::SetupWizard(SuiteInstaller installer, SuiteInstaller::Options options,
                         QWidget* parent)
    : QWizard(parent)
    , m_installer(std::move(installer))
    , m_options(std::move(options))
{
    setWindowTitle(QStringLiteral("BexaWiz 98 Pro Install"));
    setWizardStyle(QWizard::ModernStyle);
    // Going back keeps what was chosen on a page, the folder above all.
    setOption(QWizard::IndependentPages);
    // An installation stopped half-way comes first: it has no menu entry yet.
    m_unfinished = m_options.menu ? PendingInstall::find(*m_options.menu) : std::nullopt;
    // A stopped installation hides an installed one, so the welcome page speaks of one folder
    // only. Without menu folders in the options neither is looked for, and the default folder is
    // offered.
    const std::optional<fs::path> installedFolder =
        m_options.menu && !m_unfinished ? InstalledSuite::find(*m_options.menu) : std::nullopt;
    setPage(Welcome, makeWelcomePage(installedFolder));
    setPage(Licence, makeLicencePage());
    setPage(Readme, makeTextPage(QStringLiteral("Readme"),
        QStringLiteral("%1 holds these modules:\n\n"
                       "  BexaWiz 98 Wizard: makes invoices step by step\n"
                       "  BexaViewer: views, reprints and charts filed invoices\n"
                       "  BexaMailer: sends invoices and statements by e-mail\n"
                       "  BexaData: edits customer and product files\n"
                       "  ToolBar: starts the programs and sets up your company").arg(kProduct)));
    setPage(InstallType, makeTypePage());
    setPage(FileGroups, makeGroupsPage());
    setPage(Destination, makeDestinationPage());
    setPage(Copying, makeCopyingPage());
    // A mandatory field is complete when it differs from its value when its page joined the
    // wizard: empty, so the offered folder installs and an emptied one does not.
    const std::optional<fs::path> offered = m_unfinished ? m_unfinished : installedFolder;
    m_folder->setText(offered ? QString::fromStdString(offered->string()) : defaultFolder());
}

QWizardPage* SetupWizard::makeWelcomePage(const std::optional<fs::path>& installedFolder)
{
    // makeTextPage() puts one label on the page, so findChild() can only find that one. It is kept
    // because the text changes here and again after a removal.
    QWizardPage* page = makeTextPage(QStringLiteral("Welcome"), welcomeText(installedFolder));
    m_welcome = page->findChild<QLabel*>();
    if (!m_unfinished)
        return page;
    // Both values go into one arg() call, which replaces the markers in a single pass. Chained
    // calls would also replace a "%1" that happened to be part of the folder's name.
    m_welcome->setText(
        QStringLiteral("This program installs %1 version 2.0.8 on this computer.\n\n"
                       "An installation of %1 into %2 was stopped before it ended. Click Next to "
                       "finish it there, or Remove to take away what it left there; settings "
                       "and data files stay.")
            .arg(kProduct, QString::fromStdString(m_unfinished->string())));
    m_removeLeft = new QPushButton(QStringLiteral("Remove"));
    connect(m_removeLeft, &QPushButton::clicked, this, &SetupWizard::removeUnfinished);
    auto* row = new QHBoxLayout;
    row->addWidget(m_removeLeft);
    row->addStretch();
    // Index 1 places the button row between the label and the stretch that makeTextPage() added.
    // The cast relies on that method giving the page a QVBoxLayout.
    static_cast<QVBoxLayout*>(page->layout())->insertLayout(1, row);
    return page;
}

// Runs from a button that exists only when m_unfinished was set, so the value can be read
// unchecked. When the removal fails nothing in the wizard changes, and the user can press the
// button again or finish the installation instead.
void SetupWizard::removeUnfinished()
{
    // A copy, because m_unfinished is reset below while the folder is still needed for the new
    // text.
    const fs::path folder = *m_unfinished;
    try {
        SuiteUninstaller::uninstall(folder, m_options.menu);
    } catch (const std::exception& error) {
        MessageBoxPort::error(this, QStringLiteral("What setup left in %1 could not be removed: %2")
                                        .arg(QString::fromStdString(folder.string()),
                                             QString::fromLocal8Bit(error.what())));
        return;
    }
    m_unfinished.reset();
    m_removeLeft->hide();
    m_welcome->setText(QStringLiteral("This program installs %1 version 2.0.8 on this computer.\n\n"
                                      "What the stopped installation left in %2 was removed.")
                           .arg(kProduct, QString::fromStdString(folder.string())));
    // The folder offered so far was the one just removed. This also replaces anything the user had
    // typed on the destination page before coming back here.
    m_folder->setText(defaultFolder());
}

// Spaces around the text are dropped first. With /home/ann as the home folder, " ~/Bexa " gives
// /home/ann/Bexa and "/opt/bexa" stays as it is. "bexa", "~ann/bexa" and an empty text give
// nothing, since none of them is an absolute path.
std::optional<fs::path> SetupWizard::destinationOf(const QString& typed)
{
    const QString text = typed.trimmed();
    if (text == QLatin1String("~"))
        return XdgFolders::home();
    // relative_path() drops any further leading slash. Joining an absolute path would replace the
    // home folder altogether: "~//opt" would become /opt instead of opt inside the home folder.
    if (text.startsWith(QLatin1String("~/")))
        return XdgFolders::home() / fs::path(text.mid(2).toStdString()).relative_path();
    const fs::path folder = text.toStdString();
    return folder.is_absolute() ? std::optional(folder) : std::nullopt;
}

QString SetupWizard::welcomeText(const std::optional<fs::path>& installedFolder)
{
    QString text = QStringLiteral("This program installs %1 version 2.0.8 on this computer.")
                       .arg(kProduct);
    if (!installedFolder) {
        return text + QStringLiteral("\n\nClose your other BexaWiz 98 programs before you go on.");
    }
    text += QStringLiteral("\n\n%1 is already installed in %2. Setup updates it there; your "
                           "settings, lists, customers and invoices are kept.")
                .arg(kProduct, QString::fromStdString(installedFolder->string()));
    // The running programs are looked up once, while the wizard is being built. The list informs
    // the user and does not hold back the Next button, and a program closed afterwards stays named
    // in it.
    const std::vector<std::string> running = InstalledSuite::runningPrograms(*installedFolder);
    if (running.empty())
        return text + QStringLiteral("\n\nNo BexaWiz 98 program is running.");
    QStringList names;
    for (const std::string& name : running)
        names << QString::fromStdString(name);
    return text + QStringLiteral("\n\nThese BexaWiz 98 programs are running: %1. Close them "
                                 "before you go on.").arg(names.join(QStringLiteral(", ")));
}

void SetupWizard::reject()
{
    // Cancel while copying stops the copy; the install undoes what it wrote and then the
    // wizard closes.
    if (m_copying) {
        // The progress callback in install() returns this flag to the installer right after it has
        // handled waiting events. The dialog has to stay open until then, because install() is
        // still running on its pages.
        m_cancelRequested = true;
        m_status->setText(QStringLiteral("Cancelling: removing the files copied so far..."));
        return;
    }
    QWizard::reject();
}

QString SetupWizard::defaultFolder()
{
    return QString::fromStdString((XdgFolders::dataHome() / "HLV" / "Bexawiz 98").string());
}

int SetupWizard::nextId() const
{
    // Complete skips the File Groups page. Ticks cleared there before the user went back and chose
    // Complete have no effect either, as install() looks at them only for Custom.
    if (currentId() == InstallType && !m_custom->isChecked())
        return Destination;
    return QWizard::nextId();
}

// The layout hands the label to the page, and the wizard owns the page once setPage() has taken
// it. Keep this to a single label: makeWelcomePage() looks it up by type.
QWizardPage* SetupWizard::makeTextPage(const QString& title, const QString& text)
{
    auto* page = new QWizardPage;
    page->setTitle(title);
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(label);
    layout->addStretch();
    return page;
}

QWizardPage* SetupWizard::makeLicencePage()
{
    auto* page = new FieldPage;
    page->setTitle(QStringLiteral("Licence Agreement"));
    auto* text = new QTextBrowser;
    text->setPlainText(QString::fromUtf8(licenceText(m_installer)));
    auto* accept = new QCheckBox(QStringLiteral("I accept the terms of the licence agreement"));
    // The "*" makes the field mandatory. The box starts unticked, so Next stays disabled until it
    // is ticked.
    page->registerField(QStringLiteral("accepted*"), accept);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(text);
    layout->addWidget(accept);
    return page;
}

QWizardPage* SetupWizard::makeTypePage()
{
    auto* page = new QWizardPage;
    page->setTitle(QStringLiteral("Install Type"));
    auto* complete = new QRadioButton(QStringLiteral("Complete: the programs, help and documents"));
    // Radio buttons under one parent exclude each other, so m_custom alone tells which type was
    // chosen.
    complete->setChecked(true);
    m_custom = new QRadioButton(QStringLiteral("Custom: choose the file groups"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(complete);
    layout->addWidget(m_custom);
    layout->addStretch();
    return page;
}

QWizardPage* SetupWizard::makeGroupsPage()
{
    auto* page = new QWizardPage;
    page->setTitle(QStringLiteral("File Groups"));
    auto* programs = new QCheckBox(QStringLiteral("Programs, data files and settings"));
    programs->setChecked(true);
    // Shown ticked and greyed out because this group cannot be left out: install() filters the
    // Help and Docs groups and nothing else.
    programs->setEnabled(false);
    m_help = new QCheckBox(QStringLiteral("Help"));
    m_help->setChecked(true);
    m_docs = new QCheckBox(QStringLiteral("Docs"));
    m_docs->setChecked(true);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(programs);
    layout->addWidget(m_help);
    layout->addWidget(m_docs);
    layout->addStretch();
    return page;
}

QWizardPage* SetupWizard::makeDestinationPage()
{
    auto* page = new FieldPage;
    page->setTitle(QStringLiteral("Destination Folder"));
    page->setSubTitle(QStringLiteral("Setup installs %1 in this folder.").arg(kProduct));
    m_folder = new QLineEdit;
    page->registerField(QStringLiteral("folder*"), m_folder);
    // A relative folder would land wherever setup was started from.
    page->validate = [this] {
        // Only the form of the text is judged here. Whether the folder can be written and has room
        // is found out by the installer, whose error then appears on the copying page.
        if (destinationOf(m_folder->text()))
            return true;
        MessageBoxPort::error(this, relativeFolderText);
        return false;
    };
    auto* browse = new QPushButton(QStringLiteral("Browse..."));
    connect(browse, &QPushButton::clicked, this, [this] {
        // A cancelled dialog returns an empty string, and the folder typed before is kept.
        const QString folder = QFileDialog::getExistingDirectory(this, QString(), m_folder->text());
        if (!folder.isEmpty())
            m_folder->setText(folder);
    });
    auto* row = new QHBoxLayout;
    row->addWidget(m_folder);
    row->addWidget(browse);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(row);
    layout->addStretch();
    setButtonText(QWizard::CommitButton, QStringLiteral("Install"));
    // A commit page shows the Install button in place of Next, and Qt does not let the user go
    // back past it. install() therefore sets the Back button itself when it ends.
    page->setCommitPage(true);
    return page;
}

QWizardPage* SetupWizard::makeCopyingPage()
{
    auto* page = new QWizardPage;
    page->setTitle(QStringLiteral("Copying Files"));
    m_status = new QLabel;
    m_progress = new QProgressBar;
    m_result = new QLabel;
    m_result->setWordWrap(true);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    layout->addWidget(m_result);
    layout->addStretch();
    // The signal comes after the wizard has switched pages, so the label and the bar are in view
    // while files are copied. Each arrival on the page starts an installation, which is how a
    // second try after going back works.
    connect(this, &QWizard::currentIdChanged, this, [this](int id) {
        if (id == Copying)
            install();
    });
    return page;
}

// Does the whole installation before it returns. Every outcome, good or bad, passes through the
// lines after the catch blocks, which reset the flag and the buttons. The order of the handlers
// matters too: InstallUnfinished is a std::exception, so the general handler must come after it.
void SetupWizard::install()
{
    const SuiteInstaller chosen = m_installer.only([this](const ArchiveEntry& entry) {
        return !(m_custom->isChecked() &&
                 ((!m_help->isChecked() && inGroup(entry.name, "Help")) ||
                  (!m_docs->isChecked() && inGroup(entry.name, "Docs"))));
    });
    const std::filesystem::path folder = destinationOf(m_folder->text()).value_or(fs::path());
    button(QWizard::FinishButton)->setEnabled(false);
    // Set before the first event can be handled, so that Cancel goes to the branch in reject()
    // that waits. The request is cleared as well, since an earlier try may have left it set.
    m_copying = true;
    m_cancelRequested = false;
    emit copyingStarted();
    bool cancelled = false;
    bool leftInstalled = false;
    try {
        chosen.install(folder, m_options,
            [this](const std::string& name, std::size_t number, std::size_t count) {
                // The installer's last call before it commits has an empty name, and the label
                // then keeps the last file's name. A large file is reported many times with the
                // same number.
                if (!name.empty())
                    m_status->setText(QString::fromStdString(name));
                m_progress->setRange(0, int(count));
                m_progress->setValue(int(number));
                // The copy keeps this thread busy, so clicks and repainting are handled here or
                // not at all until it ends.
                QCoreApplication::processEvents();
                return !m_cancelRequested;
            });
        m_installed = true;
        m_result->setText(QStringLiteral("%1 is installed in %2. Start it from the menu "
                                         "HLV Software, BexaWiz 98, ToolBar.")
                              .arg(kProduct, QString::fromStdString(folder.string())));
        // The readme opens as the toolbar opens it, when the Docs group was installed.
        if (const fs::path readme = folder / "Docs" / "readme.html"; fs::exists(readme))
            HelpOpener::showPage(readme, this);
    } catch (const InstallCancelled&) {
        cancelled = true;
    } catch (const InstallUnfinished& error) {
        // The files are in place although a later step failed. Back stays disabled, so that the
        // user does not choose a second folder with the first one still installed.
        leftInstalled = true;
        m_result->setText(QString::fromLocal8Bit(error.what()));
    } catch (const std::exception& error) {
        m_result->setText(QStringLiteral("%1 could not be installed: %2")
                              .arg(kProduct, QString::fromLocal8Bit(error.what())));
    }
    m_copying = false;
    emit copyingFinished();
    button(QWizard::FinishButton)->setEnabled(true);
    // Only where nothing was installed may the user go back and choose another folder.
    button(QWizard::BackButton)->setEnabled(!m_installed && !leftInstalled);
    // The wizard closes last, after the flag is reset and copyingFinished has been emitted.
    if (cancelled)
        QWizard::reject();
}

} // namespace bexa

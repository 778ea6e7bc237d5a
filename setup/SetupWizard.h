#pragma once

#include "setup/SuiteInstaller.h"

#include <QWizard>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace bexa {

// "BexaWiz 98 Pro Install": welcome, licence agreement, readme, install type, file groups
// and destination folder, then the copying page that installs and reports a good or a bad
// installation; after a good one the installed readme opens.
class SetupWizard : public QWizard {
    Q_OBJECT

public:
    enum PageId { Welcome, Licence, Readme, InstallType, FileGroups, Destination, Copying };

    SetupWizard(SuiteInstaller installer, SuiteInstaller::Options options,
                QWidget* parent = nullptr);

    static inline const QString relativeFolderText = QStringLiteral(
        "Type the whole path of the folder: one that begins with \"/\", or with \"~/\" for a "
        "folder in your home folder.");

    // The per-user folder offered first: the program folder must be writable.
    static QString defaultFolder();
    // The folder a typed destination names: "~" and a leading "~/" stand for the home
    // folder; nothing for a relative path.
    static std::optional<std::filesystem::path> destinationOf(const QString& typed);

    QLineEdit* folderEdit() const { return m_folder; }
    QRadioButton* customType() const { return m_custom; }
    QCheckBox* helpGroup() const { return m_help; }
    QCheckBox* docsGroup() const { return m_docs; }
    QLabel* resultLabel() const { return m_result; }
    QPushButton* removeLeftButton() const { return m_removeLeft; }
    bool installed() const { return m_installed; }

    int nextId() const override;
    void reject() override;

signals:
    void copyingStarted();
    void copyingFinished();

private:
    QWizardPage* makeTextPage(const QString& title, const QString& text);
    QWizardPage* makeWelcomePage(const std::optional<std::filesystem::path>& installedFolder);
    // Removes what a stopped installation left, at the user's asking.
    void removeUnfinished();
    QWizardPage* makeLicencePage();
    QWizardPage* makeTypePage();
    QWizardPage* makeGroupsPage();
    QWizardPage* makeDestinationPage();
    QWizardPage* makeCopyingPage();
    void install();
    static QString welcomeText(const std::optional<std::filesystem::path>& installedFolder);

    SuiteInstaller m_installer;
    SuiteInstaller::Options m_options;
    QRadioButton* m_custom = nullptr;
    QCheckBox* m_help = nullptr;
    QCheckBox* m_docs = nullptr;
    QLineEdit* m_folder = nullptr;
    QLabel* m_welcome = nullptr;
    QPushButton* m_removeLeft = nullptr;
    std::optional<std::filesystem::path> m_unfinished;
    QProgressBar* m_progress = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_result = nullptr;
    bool m_installed = false;
    bool m_copying = false;
    bool m_cancelRequested = false;
};

} // namespace bexa

#pragma once

#include "records/RecentFileList.h"
#include "wizard/steps/WizardStep.h"

#include <cstddef>
#include <string>

class QComboBox;
class QFileDialog;
class QPushButton;

namespace bexa {

class MissingFileReporter;

// Steps 1 and 2: the name box names the data file the invoice reads its customers or
// its products from; the box lists the recent files of the step's kind.
class DataFileStep : public WizardStep {
    Q_OBJECT

public:
    // What the step's kind of file is.
    struct Kind {
        int step;
        RecentFileList recent;
        std::size_t recordSize;
        std::string word;
        QString browseHint;
    };

    DataFileStep(Kind kind, QComboBox* nameBox, QPushButton* browse, MissingFileReporter& reporter,
                 QWidget* form);

    QWidget* Page() const override;
    const std::string& fileName() const { return m_fileName; }
    // The file's name without its folder.
    std::string shortName() const;
    // A new invoice: the file the settings name.
    void reset(const std::string& fileName);
    void enter();
    // A file name the settings cannot hold is refused.
    bool readyToLeave() override;
    bool nextAllowed() const override;
    // The file the step names as a usable file of its kind, created where the user agrees
    // to it, and opened; false after saying why not.
    bool openChecked();
    // The file goes to the top of the recent files.
    void rememberRecent();
    void nameEdited(const QString& text);
    void btnBrowseClick();
    // The file's records read again, after the filing wrote to them.
    void reopen();

    // The file dialog of the step: the step's kind of file, its extension added to a bare name.
    static void prepareFileDialog(QFileDialog& dialog, int step);

protected:
    // The steps only read the data files, so a file others keep and this user may only read
    // serves as well; a missing one is created (the user agreed to that at its step).
    virtual void open() = 0;
    virtual bool isOpen() const = 0;

private:
    Kind m_kind;
    QComboBox* m_nameBox;
    QPushButton* m_browse;
    MissingFileReporter& m_reporter;
    std::string m_fileName;
};

} // namespace bexa

/*
 * Lets the user name a data file by typing, picking a recent one or browsing, and opens it once it
 * has been checked. The name lives in m_fileName: enter copies it to the box, while nameEdited and
 * btnBrowseClick bring the user's choice back. The derived step supplies the kind of file and the
 * open and isOpen calls, so the checks, questions and error messages here serve either kind.
 * openChecked works on m_fileName, which has to be current before the call.
 */
#include "wizard/steps/DataFileStep.h"

#include "platform/core/AnsiPath.h"
#include "platform/core/IoError.h"
#include "platform/core/ProgramFolder.h"
#include "platform/gui/MessageBoxPort.h"
#include "records/DataFile.h"
#include "records/StringHelpers.h"
#include "wizard/DataFileCheck.h"
#include "wizard/MissingFileReporter.h"

#include <QComboBox>
#include <QFileDialog>
#include <QPushButton>

#include <filesystem>

namespace bexa {

DataFileStep::DataFileStep(Kind kind, QComboBox* nameBox, QPushButton* browse, MissingFileReporter& reporter,
                           QWidget* form)
    : WizardStep(form)
    , m_kind(std::move(kind))
    , m_nameBox(nameBox)
    , m_browse(browse)
    , m_reporter(reporter)
{
}

QWidget* DataFileStep::Page() const
{
    return m_nameBox;
}

std::string DataFileStep::shortName() const
{
    return std::filesystem::path(m_fileName).filename().string();
}

void DataFileStep::reset(const std::string& fileName)
{
    m_fileName = fileName;
}

void DataFileStep::enter()
{
    const QSignalBlocker blocker(m_nameBox);
    m_nameBox->clear();
    for (const std::string& entry : m_kind.recent.entries())
        m_nameBox->addItem(qs(entry));
    m_browse->setText(QStringLiteral("Browse..."));
    m_browse->setToolTip(m_kind.browseHint);
    // Comes last because adding entries to the emptied box puts the first recent name into its
    // edit field; the step's own name replaces it.
    m_nameBox->setEditText(qs(m_fileName));
}

bool DataFileStep::readyToLeave()
{
    const std::optional<std::string> why = AnsiPath::refusal(m_nameBox->currentText().toStdString());
    if (why)
        MessageBoxPort::error(dialogParent(), QString::fromStdString(*why));
    return !why;
}

bool DataFileStep::nextAllowed() const
{
    return LowerCaseString(ansi(m_nameBox->currentText())).find(m_kind.recent.extension()) != std::string::npos;
}

bool DataFileStep::openChecked()
{
    const DataFileCheck check(ExpandDataFileName(AnsiPath::toPath(m_fileName)), m_kind.recordSize, m_kind.word);
    switch (check.state()) {
    case DataFileCheck::State::Usable:
        break;
    case DataFileCheck::State::WrongKind:
        MessageBoxPort::error(dialogParent(), qs(check.problem()));
        return false;
    case DataFileCheck::State::Missing:
        // Nothing is created at this point: Yes lets control go on to open(), which makes the
        // file, and another answer ends with false.
        if (MessageBoxPort::show(dialogParent(), {QStringLiteral("Confirm"), qs(check.createQuestion()),
                                                  QMessageBox::Question, QMessageBox::Yes | QMessageBox::No})
            != QMessageBox::Yes)
            return false;
        break;
    }
    // open() can still fail after a good check, for instance when the file cannot be created; the
    // IoError becomes a message and false.
    try {
        open();
    } catch (const IoError& error) {
        MessageBoxPort::error(dialogParent(), QString::fromStdString(error.what()));
        return false;
    }
    return true;
}

void DataFileStep::rememberRecent()
{
    m_reporter.attempt(ProgramFolder::resolve(m_kind.recent.file()), [&] { m_kind.recent.remember(m_fileName); });
}

void DataFileStep::nameEdited(const QString& text)
{
    m_fileName = ansi(text);
}

void DataFileStep::btnBrowseClick()
{
    QFileDialog dialog(dialogParent(), QStringLiteral("Open or Create BexaWiz Data File"),
                       QString::fromStdString(ProgramFolder::path().string()));
    prepareFileDialog(dialog, m_kind.step);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().front();
    if (const std::optional<std::string> why = AnsiPath::refusal(path.toStdString())) {
        MessageBoxPort::error(dialogParent(), QString::fromStdString(*why));
        return;
    }
    m_nameBox->setEditText(path);
    // Called directly so that m_fileName takes the path without depending on a signal from the
    // box; a refused path has returned above and leaves the old name.
    nameEdited(path);
    emit changed();
}

void DataFileStep::reopen()
{
    // A step whose file is not open yet has nothing to refresh. Unlike in openChecked, an IoError
    // goes on to the caller.
    if (isOpen())
        open();
}

void DataFileStep::prepareFileDialog(QFileDialog& dialog, int step)
{
    const QStringList filters{QStringLiteral("BexaWiz Customer Files (*.bwc)"),
                              QStringLiteral("BexaWiz Product Files (*.bwp)")};
    // Save mode accepts a name that does not exist yet, and the overwrite question is off because
    // choosing an existing file means using it, not replacing it.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters[step == 1 ? 0 : 1]);
    // A name typed without an extension gets the one of the step's files.
    dialog.setDefaultSuffix(step == 1 ? QStringLiteral("bwc") : QStringLiteral("bwp"));
}

} // namespace bexa

/*
 * Opens the customer file read-only for the wizard and keeps an index of it, on top of the name
 * handling done by the base step.
 */
#include "wizard/steps/CustomerFileStep.h"

#include "platform/core/AnsiPath.h"
#include "platform/core/ProgramFolder.h"

namespace bexa {

CustomerFileStep::CustomerFileStep(QComboBox* nameBox, QPushButton* browse, MissingFileReporter& reporter,
                                   QWidget* form)
    : DataFileStep({1, RecentFileList::customerFiles(), CustomerRecord::Size, "customer",
                    QStringLiteral("Click Browse... to select the datafile containing customer names.")},
                   nameBox, browse, reporter, form)
{
}

void CustomerFileStep::open()
{
    const std::filesystem::path name = AnsiPath::toPath(fileName());
    // A missing file goes through OpenCustomerFile first, because the read-only open below needs
    // one that exists.
    if (!std::filesystem::exists(ProgramFolder::resolve(ExpandDataFileName(name))))
        OpenCustomerFile(name);
    m_file.emplace(name, CustomerFile::Access::ReadOnly);
    m_customers = CustomerIndex(*m_file);
}

} // namespace bexa

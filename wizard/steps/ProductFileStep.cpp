/*
 * Opens the chosen product file read-only and builds the product index over it, joined by the
 * keyword file when that can be read. Naming and browsing come from the shared data file step.
 */
#include "wizard/steps/ProductFileStep.h"

#include "platform/core/AnsiPath.h"
#include "platform/core/ProgramFolder.h"
#include "records/DataFileNames.h"

namespace bexa {

ProductFileStep::ProductFileStep(QComboBox* nameBox, QPushButton* browse, MissingFileReporter& reporter,
                                 QWidget* form)
    : DataFileStep({2, RecentFileList::productFiles(), ProductRecord::Size, "product",
                    QStringLiteral("Click Browse... to select the datafile containing products or services.")},
                   nameBox, browse, reporter, form)
{
}

void ProductFileStep::open()
{
    const std::filesystem::path name = AnsiPath::toPath(fileName());
    // What OpenProductFile returns is dropped at once; the file the step keeps is the one opened
    // read-only below.
    if (!std::filesystem::exists(ProgramFolder::resolve(ExpandDataFileName(name))))
        OpenProductFile(name);
    m_file.emplace(name, ProductFile::Access::ReadOnly);
    // Keywords only add to the search: without a keyword file there are none.
    const std::optional<KeywordFile> keywords = KeywordFile::openIfReadable(DataFileNames::keywordFileOf(m_file->file()));
    // The index is replaced along with the file, so a search does not go on answering from the
    // file opened before.
    m_products = keywords ? ProductIndex(*m_file, *keywords) : ProductIndex(*m_file);
}

} // namespace bexa

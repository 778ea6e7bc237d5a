/*
 * Picks the output class for a destination and hands its ownership to the caller; the file path
 * matters to the PDF output alone.
 */
#include "report/ReportOutputFactory.h"

#include "report/PdfFileOutput.h"
#include "report/PreviewOutput.h"
#include "report/PrinterOutput.h"

namespace bexa {

std::unique_ptr<ReportOutput> QtOutputFactory::create(TDestination destination, const std::filesystem::path& file)
{
    switch (destination) {
    case dPreview: return std::make_unique<PreviewOutput>();
    case dPrinter: return std::make_unique<PrinterOutput>();
    case dFile: return std::make_unique<PdfFileOutput>(file);
    }
    // A value that matches no case gets the preview.
    return std::make_unique<PreviewOutput>();
}

} // namespace bexa

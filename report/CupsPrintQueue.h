#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bexa {

// The CUPS print queues of this machine (or of the server named by CUPS_SERVER).
// Names are UTF-8 as CUPS gives them. Failures throw std::runtime_error with CUPS's text.
namespace CupsPrintQueue {

std::vector<std::string> printerNames();
// The default queue; std::nullopt when CUPS names none.
std::optional<std::string> defaultPrinter();
// The queue's printer-resolution-default in dots per inch (the larger of x and y), else 600.
int defaultResolution(const std::string& printer);
// Hands a finished PDF file to the queue as one job with the given title; returns the job id.
int submitPdf(const std::string& printer, const std::string& pdfFile, const std::string& title);

} // namespace CupsPrintQueue
} // namespace bexa

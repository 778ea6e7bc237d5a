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
// How many copies a job prints and whether each copy is printed whole before the next.
struct JobCopies {
    int copies = 1;
    bool collate = true;
};

// Hands a finished PDF file to the queue as one job with the given title; returns the job id.
int submitPdf(const std::string& printer, const std::string& pdfFile, const std::string& title,
              const JobCopies& copies = {});

// What the queue reports of itself and its defaults.
struct PrinterAttributes {
    int state = 0; // printer-state: 3 idle, 4 processing, 5 stopped
    std::string stateReasons; // printer-state-reasons, comma-separated
    int resolution = 600; // printer-resolution-default in dots per inch
    std::string media; // media-default, a PWG media name; empty when none
    int mediaWidth = 0; // of the default media, in hundredths of a millimetre
    int mediaLength = 0;
    bool landscape = false; // orientation-requested-default
};
// std::nullopt when the server cannot be reached or does not know the queue.
std::optional<PrinterAttributes> printerAttributes(const std::string& printer);

struct Job {
    int id = 0;
    int state = 0; // job-state: 3 pending .. 9 completed
    std::string title;
};
// The queue's jobs that are not finished yet, oldest first.
std::vector<Job> activeJobs(const std::string& printer);

} // namespace CupsPrintQueue
} // namespace bexa

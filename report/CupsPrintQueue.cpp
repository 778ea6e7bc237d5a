/*
 * Asks CUPS for its queues, their defaults and their unfinished jobs, and hands PDF files over for
 * printing. Lists and responses allocated by CUPS are held in small owning types, so they are
 * released even when an exception leaves a function. CUPS reports errors through a last-error
 * state, which is therefore read right after the request it belongs to. Results are copied into
 * standard strings and plain structs before the CUPS memory goes.
 */
#include "report/CupsPrintQueue.h"

#include <cups/cups.h>
#include <cups/pwg.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace bexa::CupsPrintQueue {
namespace {

// Stands in when printerAttributes returns nothing. PrinterAttributes::resolution starts at the
// same number for a queue that reports no resolution, so change both together.
constexpr int fallbackResolution = 600;

// Call it before any further CUPS request, which would replace the error text.
[[noreturn]] void throwCupsError(const std::string& what)
{
    const char* reason = cupsLastErrorString();
    throw std::runtime_error(what + ": " + (reason ? reason : "unknown CUPS error"));
}

bool failed(ipp_status_t status)
{
    // IPP success codes run from 0 up to this one, so a success with a remark, such as ignored
    // attributes, does not count as failure.
    return status > IPP_STATUS_OK_EVENTS_COMPLETE;
}

struct IppDeleter {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using IppResponse = std::unique_ptr<ipp_t, IppDeleter>;

// Owns the array CUPS allocates; copying is disabled because two owners would free it twice.
class DestList {
public:
    DestList() { count_ = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests_); }
    ~DestList() { cupsFreeDests(count_, dests_); }
    DestList(const DestList&) = delete;
    DestList& operator=(const DestList&) = delete;

    int count() const { return count_; }
    const cups_dest_t* begin() const { return dests_; }
    const cups_dest_t* end() const { return dests_ + count_; }

private:
    cups_dest_t* dests_ = nullptr;
    int count_ = 0;
};

class JobList {
public:
    explicit JobList(const std::string& printer)
    {
        // The 0 asks for the jobs of all users, not just the current one. A failure gives a count
        // of -1, which ok() reports and the other members treat as an empty list.
        count_ = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs_, printer.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
    }
    ~JobList() { cupsFreeJobs(std::max(count_, 0), jobs_); }
    JobList(const JobList&) = delete;
    JobList& operator=(const JobList&) = delete;

    bool ok() const { return count_ >= 0; }
    const cups_job_t* begin() const { return jobs_; }
    const cups_job_t* end() const { return jobs_ + std::max(count_, 0); }

private:
    cups_job_t* jobs_ = nullptr;
    int count_ = 0;
};

// 600 by 1200 per inch gives 1200; 240 per centimetre gives 609.6, rounded to 610.
int dotsPerInch(ipp_attribute_t* resolution)
{
    int y = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    const int x = ippGetResolution(resolution, 0, &y, &units);
    const int larger = std::max(x, y);
    if (units == IPP_RES_PER_CM)
        return static_cast<int>(std::lround(larger * 2.54));
    return larger;
}

std::string joinedStrings(ipp_attribute_t* attribute)
{
    std::string joined;
    for (int i = 0; i < ippGetCount(attribute); ++i) {
        if (i > 0)
            joined += ',';
        joined += ippGetString(attribute, i, nullptr);
    }
    return joined;
}

// An attribute that is absent, or has another value type than the one asked for, is not found and
// leaves its field at the default.
PrinterAttributes attributesFrom(ipp_t* response)
{
    PrinterAttributes attributes;
    if (ipp_attribute_t* state = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
        attributes.state = ippGetInteger(state, 0);
    if (ipp_attribute_t* reasons = ippFindAttribute(response, "printer-state-reasons", IPP_TAG_KEYWORD))
        attributes.stateReasons = joinedStrings(reasons);
    if (ipp_attribute_t* resolution = ippFindAttribute(response, "printer-resolution-default", IPP_TAG_RESOLUTION)) {
        const int dpi = dotsPerInch(resolution);
        if (dpi > 0)
            attributes.resolution = dpi;
    }
    if (ipp_attribute_t* media = ippFindAttribute(response, "media-default", IPP_TAG_KEYWORD)) {
        attributes.media = ippGetString(media, 0, nullptr);
        // PWG sizes are in hundredths of a millimetre: iso_a4_210x297mm gives 21000 by 29700. For
        // a name CUPS cannot resolve, the name is kept and both sizes stay 0.
        if (const pwg_media_t* size = pwgMediaForPWG(attributes.media.c_str())) {
            attributes.mediaWidth = size->width;
            attributes.mediaLength = size->length;
        }
    }
    if (ipp_attribute_t* orientation = ippFindAttribute(response, "orientation-requested-default", IPP_TAG_ENUM)) {
        const int value = ippGetInteger(orientation, 0);
        attributes.landscape = value == IPP_ORIENT_LANDSCAPE || value == IPP_ORIENT_REVERSE_LANDSCAPE;
    }
    return attributes;
}

} // namespace

std::vector<std::string> printerNames()
{
    const DestList dests;
    const ipp_status_t status = cupsLastError();
    // An empty list is an error only if the request failed for another reason than "not found",
    // which simply means there are no queues.
    if (dests.count() == 0 && failed(status) && status != IPP_STATUS_ERROR_NOT_FOUND)
        throwCupsError("Unable to list the printers");
    std::vector<std::string> names;
    for (const cups_dest_t& dest : dests) {
        // Instances are saved option sets of a queue under the same name; listing them would
        // repeat that name.
        if (!dest.instance)
            names.emplace_back(dest.name);
    }
    return names;
}

std::optional<std::string> defaultPrinter()
{
    const char* name = cupsGetDefault2(CUPS_HTTP_DEFAULT);
    if (!name || !*name)
        return std::nullopt;
    return std::string(name);
}

int defaultResolution(const std::string& printer)
{
    // Only a missing result leads to the fallback; an exception from printerAttributes passes on
    // to the caller.
    const std::optional<PrinterAttributes> attributes = printerAttributes(printer);
    return attributes ? attributes->resolution : fallbackResolution;
}

int submitPdf(const std::string& printer, const std::string& pdfFile, const std::string& title,
              const JobCopies& copies)
{
    cups_option_t* options = nullptr;
    // A count below 1 is raised to 1. Each add call may reallocate the options and returns the new
    // count, which the next call needs.
    int count = cupsAddIntegerOption("copies", std::max(1, copies.copies), 0, &options);
    count = cupsAddOption("collate", copies.collate ? "true" : "false", count, &options);
    const int job =
        cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.c_str(), pdfFile.c_str(), title.c_str(), count, options);
    // Freed before the result is tested, so the throw below leaks nothing. Job id 0 is how CUPS
    // signals failure.
    cupsFreeOptions(count, options);
    if (job == 0)
        throwCupsError("Unable to print on \"" + printer + "\"");
    return job;
}

std::optional<PrinterAttributes> printerAttributes(const std::string& printer)
{
    char uri[HTTP_MAX_URI];
    // Assembling the URI percent-encodes the queue name, so "Front Desk" becomes Front%20Desk.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     printer.c_str());
    static const char* const requested[] = {
        "printer-state", "printer-state-reasons", "printer-resolution-default",
        "media-default", "orientation-requested-default",
    };
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(requested)), nullptr, requested);
    // cupsDoRequest frees the request itself, so only the response gets an owner.
    const IppResponse response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
    const ipp_status_t status = cupsLastError();
    // Tested before the response, which may be null when the server cannot be reached; that case
    // is an empty result, not an exception.
    if (status == IPP_STATUS_ERROR_NOT_FOUND || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
        return std::nullopt;
    if (!response || failed(status))
        throwCupsError("Unable to read the settings of \"" + printer + "\"");
    return attributesFrom(response.get());
}

std::vector<Job> activeJobs(const std::string& printer)
{
    const JobList list(printer);
    if (!list.ok())
        throwCupsError("Unable to list the jobs of \"" + printer + "\"");
    std::vector<Job> jobs;
    // CUPS may give a job no title; it becomes an empty string.
    for (const cups_job_t& job : list)
        jobs.push_back({job.id, static_cast<int>(job.state), job.title ? job.title : ""});
    return jobs;
}

} // namespace bexa::CupsPrintQueue

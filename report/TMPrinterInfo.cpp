/*
 * Keeps the list of CUPS printers and one chosen printer, and turns that printer's attributes into
 * device settings. Every choice, made by the constructor or a setter, ends in choose(), which also
 * passes the name to ReportPrinter and sends the change signals. From then on a timer re-reads
 * status and jobs and signals only what differs from the stored copies. The timer runs while a
 * status or job signal has a listener and a printer is chosen, so connecting and disconnecting
 * both lead to updatePolling().
 */
#include "report/TMPrinterInfo.h"

#include "platform/core/Formatting.h"
#include "platform/gui/MessageBoxPort.h"
#include "report/InvalidPrinterError.h"
#include "report/PaperTable.h"
#include "report/ReportPrinter.h"

#include <QMetaMethod>

#include <algorithm>
#include <stdexcept>

namespace bexa {
namespace {

// Jobs are compared pairwise in list order by id and state, so the same jobs in another order
// count as a change.
bool sameJobs(const std::vector<CupsPrintQueue::Job>& a, const std::vector<CupsPrintQueue::Job>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const CupsPrintQueue::Job& x, const CupsPrintQueue::Job& y) {
                          return x.id == y.id && x.state == y.state;
                      });
}

} // namespace

TMPrinterInfo::TMPrinterInfo(QObject* parent)
    : QObject(parent)
{
    pollTimer_.setInterval(pollInterval);
    connect(&pollTimer_, &QTimer::timeout, this, &TMPrinterInfo::poll);
    if (!readPrinterList()) {
        // Nobody can listen yet inside the constructor: tell them once they can.
        QMetaObject::invokeMethod(this, &TMPrinterInfo::OnNoPrinter, Qt::QueuedConnection);
        // No name is chosen, so updatePolling() keeps the timer stopped, and the setters return
        // early on the empty list.
        return;
    }
    choose(defaultPrinterIndex());
}

bool TMPrinterInfo::readPrinterList()
{
    QStringList names;
    try {
        for (const std::string& name : CupsPrintQueue::printerNames())
            names.append(QString::fromStdString(name));
    } catch (const std::runtime_error&) {
        // A spooler that cannot be reached offers no printers.
    }
    // The list is replaced even after a failed read, so a lost spooler empties it instead of
    // leaving old names behind.
    printers_ = names;
    return !printers_.isEmpty();
}

// A default that the list lacks (a stale user setting, a vanished queue) gives the first printer.
int TMPrinterInfo::defaultPrinterIndex() const
{
    // indexOf() gives -1 for a name that is not listed, and max() lifts that to 0.
    if (const std::optional<std::string> name = CupsPrintQueue::defaultPrinter())
        return static_cast<int>(std::max<qsizetype>(printers_.indexOf(QString::fromStdString(*name)), 0));
    return 0;
}

void TMPrinterInfo::SetPrinterIndex(int value)
{
    if (printers_.isEmpty() || value == printerIndex_)
        return;
    // When the printers have vanished the signal goes out first; the range check below then throws
    // for every value.
    if (!readPrinterList())
        emit OnNoPrinter();
    // Checked against the list just read: with three printers 0 to 2 pass, while -1 and 3 throw.
    if (value < 0 || value >= printers_.size())
        throw InvalidPrinterError("Invalid printer index: " + Format::intToStr(value));
    choose(value);
}

void TMPrinterInfo::SetPrinterName(const QString& value)
{
    if (printers_.isEmpty() || value == printerName_)
        return;
    if (!readPrinterList())
        emit OnNoPrinter();
    const qsizetype index = printers_.indexOf(value);
    if (index < 0)
        throw InvalidPrinterError("Invalid printer name: " + value.toStdString());
    choose(static_cast<int>(index));
}

// The index must be valid in printers_. Name, index and jobs are stored before the signals go out,
// so a slot that asks for them gets those of the new printer.
void TMPrinterInfo::choose(int index)
{
    printerIndex_ = index;
    printerName_ = printers_.at(index);
    ReportPrinter::instance().setPrinterName(printerName_);
    // The result does not matter here: with another printer the job signal is sent in any case.
    readJobs();
    emit OnChangePrinter();
    emit OnJobStatusChange();
    emit OnPrinterStatusChange();
    updatePolling();
}

// A query that throws shows a message and resets devMode to a default DeviceMode, whereas a query
// that returns no attributes leaves devMode untouched.
void TMPrinterInfo::GetDevMode(DeviceMode& devMode)
{
    if (printers_.isEmpty())
        return;
    std::optional<CupsPrintQueue::PrinterAttributes> attributes;
    try {
        attributes = CupsPrintQueue::printerAttributes(printerName_.toStdString());
    } catch (const std::runtime_error&) {
        MessageBoxPort::show(nullptr, {QStringLiteral("Error"), QStringLiteral("Unable to get devmode info"),
                                       QMessageBox::Critical});
        devMode = DeviceMode{};
        return;
    }
    if (attributes)
        devMode = deviceModeFrom(*attributes);
}

// The queue's defaults in the form a driver reports them: a paper of the table by its code,
// any other size by its dimensions.
DeviceMode TMPrinterInfo::deviceModeFrom(const CupsPrintQueue::PrinterAttributes& attributes) const
{
    DeviceMode mode;
    mode.deviceName = printerName_;
    mode.printQuality = attributes.resolution;
    mode.orientation = attributes.landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (const std::optional<PaperTable::Paper> paper = PaperTable::findBySize(attributes.mediaWidth,
                                                                                attributes.mediaLength)) {
        mode.paperSize = paper->code;
    } else if (attributes.mediaWidth > 0 && attributes.mediaLength > 0) {
        // A width or length of 0 or less does not get here, so the paper fields then keep their
        // defaults until completeSize() runs.
        mode.paperSize = DeviceMode::customPaperSize;
        mode.paperDimensionsGiven = true;
        // Adding 5 before the integer division rounds to the nearest tenth part: 21594 gives 2159
        // and 21595 gives 2160.
        mode.paperWidth = (attributes.mediaWidth + 5) / 10;
        mode.paperLength = (attributes.mediaLength + 5) / 10;
        mode.formName = QString::fromStdString(attributes.media);
    }
    PaperTable::completeSize(mode);
    return mode;
}

// Qt calls this for each new connection, so the first listener starts the timer without waiting
// for another event.
void TMPrinterInfo::connectNotify(const QMetaMethod&)
{
    updatePolling();
}

// Qt holds its connection lock here, so look at the listeners once it is released.
void TMPrinterInfo::disconnectNotify(const QMetaMethod&)
{
    QMetaObject::invokeMethod(this, &TMPrinterInfo::updatePolling, Qt::QueuedConnection);
}

void TMPrinterInfo::updatePolling()
{
    const bool listened = isSignalConnected(QMetaMethod::fromSignal(&TMPrinterInfo::OnPrinterStatusChange))
        || isSignalConnected(QMetaMethod::fromSignal(&TMPrinterInfo::OnJobStatusChange));
    if (listened && !printerName_.isEmpty()) {
        // A running timer is left alone, because start() would begin its interval again and
        // repeated connects could keep putting off the next poll.
        if (!pollTimer_.isActive())
            pollTimer_.start();
    } else {
        pollTimer_.stop();
    }
}

void TMPrinterInfo::poll()
{
    // If the listeners have left, this stops the timer, but the current round is still finished.
    updatePolling();
    if (printers_.isEmpty())
        return;
    pollPrinterStatus();
    if (readJobs())
        emit OnJobStatusChange();
}

// A printer that cannot be reached is skipped until the next poll.
void TMPrinterInfo::pollPrinterStatus()
{
    std::optional<CupsPrintQueue::PrinterAttributes> attributes;
    try {
        attributes = CupsPrintQueue::printerAttributes(printerName_.toStdString());
    } catch (const std::runtime_error&) {
        return;
    }
    if (!attributes)
        return;
    Status status{attributes->state, attributes->stateReasons};
    // State and reasons both count, so a new reason in an unchanged state is signalled too.
    if (status == status_)
        return;
    // Stored before the signal, so a slot that calls PrinterState() reads the new value.
    status_ = std::move(status);
    emit OnPrinterStatusChange();
}

// True only when the jobs could be read and differ from the stored ones. A failed read keeps the
// old list and counts as no change.
bool TMPrinterInfo::readJobs()
{
    std::vector<CupsPrintQueue::Job> jobs;
    try {
        jobs = CupsPrintQueue::activeJobs(printerName_.toStdString());
    } catch (const std::runtime_error&) {
        return false;
    }
    if (sameJobs(jobs, jobs_))
        return false;
    jobs_ = std::move(jobs);
    return true;
}

} // namespace bexa

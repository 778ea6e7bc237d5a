#pragma once

#include "report/CupsPrintQueue.h"
#include "report/DeviceMode.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <vector>

namespace bexa {

// Knows the printers, follows the chosen printer's status and jobs, and hands out its device
// settings. Status and jobs are polled only while someone listens to their signals.
class TMPrinterInfo : public QObject {
    Q_OBJECT

public:
    static constexpr int pollInterval = 1500; // milliseconds

    explicit TMPrinterInfo(QObject* parent = nullptr);

    const QString& PrinterName() const { return printerName_; }
    int PrinterIndex() const { return printerIndex_; }
    // Choosing a printer makes it the application's printer (ReportPrinter) as well.
    // Both throw InvalidPrinterError for a printer the list does not hold, changing nothing.
    void SetPrinterIndex(int value);
    void SetPrinterName(const QString& value);

    // Leaves devMode as it is without printers or when the printer cannot be reached.
    void GetDevMode(DeviceMode& devMode);

    const QStringList& Printers() const { return printers_; }
    // printer-state of the last poll: 3 idle, 4 processing, 5 stopped; 0 before the first.
    int PrinterState() const { return status_.state; }
    const std::string& PrinterStateReasons() const { return status_.reasons; }
    const std::vector<CupsPrintQueue::Job>& Jobs() const { return jobs_; }
    int JobCount() const { return static_cast<int>(jobs_.size()); }

signals:
    void OnChangePrinter();
    void OnPrinterStatusChange();
    void OnJobStatusChange();
    void OnNoPrinter();

protected:
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private slots:
    void poll();

private:
    struct Status {
        int state = 0;
        std::string reasons;
        bool operator==(const Status&) const = default;
    };

    bool readPrinterList();
    int defaultPrinterIndex() const;
    void choose(int index);
    void updatePolling();
    void pollPrinterStatus();
    bool readJobs();
    DeviceMode deviceModeFrom(const CupsPrintQueue::PrinterAttributes& attributes) const;

    QStringList printers_;
    QString printerName_;
    int printerIndex_ = 0;
    Status status_;
    std::vector<CupsPrintQueue::Job> jobs_;
    QTimer pollTimer_{this};
};

} // namespace bexa

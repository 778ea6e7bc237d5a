/*
 * Logs job steps as text and numbers the sheets, passing each number to the canvas so that its
 * drawing calls carry it.
 */
#include "report/RecordingOutput.h"

namespace bexa {

void RecordingOutput::beginJob(const QString& title)
{
    m_events << QStringLiteral("begin ") + title;
    // Sheet numbers restart with each job, while events and drawing calls accumulate.
    m_sheets = 0;
    m_canvas.setSheet(0);
}

void RecordingOutput::beginSheet()
{
    ++m_sheets;
    m_canvas.setSheet(m_sheets);
    m_events << QStringLiteral("sheet %1").arg(m_sheets);
}

void RecordingOutput::endJob()
{
    m_events << QStringLiteral("end");
}

void RecordingOutput::abortJob()
{
    m_events << QStringLiteral("abort");
}

} // namespace bexa

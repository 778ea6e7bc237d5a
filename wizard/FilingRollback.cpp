#include "wizard/FilingRollback.h"

#include "platform/core/RecordFile.h"

#include <algorithm>

namespace bexa {

FilingRollback::~FilingRollback()
{
    for (auto undo = m_undo.rbegin(); undo != m_undo.rend(); ++undo) {
        try {
            (*undo)();
        } catch (...) {
            // The next undo still runs: as much as possible is put back.
        }
    }
}

void FilingRollback::beforeAppend(const std::filesystem::path& file, std::size_t recordSize)
{
    if (std::any_of(m_cuts.begin(), m_cuts.end(), [&](const Cut& cut) { return cut.file == file; }))
        return;
    const std::size_t count = RecordFile(file, recordSize).count();
    m_cuts.push_back({file, recordSize, count});
    m_undo.emplace_back([file, recordSize, count] {
        RecordFile records(file, recordSize);
        records.truncate(count);
        records.flush();
    });
}

void FilingRollback::beforeRewrite(std::function<void()> restore)
{
    m_undo.push_back(std::move(restore));
}

} // namespace bexa

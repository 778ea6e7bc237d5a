#pragma once

#include "records/DataFile.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace bexa {

// In-place record changes across several files made all or nothing: each change keeps the
// bytes it replaced, and unless commit() is called every change is put back, last first,
// when the undo ends (also when a later change threw). The caller holds the files' write
// locks for the whole run, so no other program sees a half-made change.
class RecordUndo {
public:
    RecordUndo() = default;
    RecordUndo(const RecordUndo&) = delete;
    RecordUndo& operator=(const RecordUndo&) = delete;
    ~RecordUndo()
    {
        for (auto undo = m_undo.rbegin(); undo != m_undo.rend(); ++undo) {
            try {
                (*undo)();
            } catch (...) {
                // The others are still put back; the caller reports the failure that
                // started the undo.
            }
        }
    }

    // DataFile::update, remembered for the undo.
    template <class Record, class Change>
    bool update(DataFile<Record>& file, std::size_t index, Change&& change)
    {
        std::vector<std::byte> before;
        const bool changed = file.update(index, [&](std::span<std::byte> bytes) {
            before.assign(bytes.begin(), bytes.end());
            return change(bytes);
        });
        if (changed) {
            m_undo.push_back([&file, index, before = std::move(before)] {
                file.update(index, [&](std::span<std::byte> bytes) {
                    std::ranges::copy(before, bytes.begin());
                    return true;
                });
            });
        }
        return changed;
    }

    void commit() { m_undo.clear(); }

private:
    std::vector<std::function<void()>> m_undo;
};

} // namespace bexa

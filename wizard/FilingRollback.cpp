#include "wizard/FilingRollback.h"

namespace bexa {

FilingRollback::~FilingRollback()
{
    for (auto undo = m_undo.rbegin(); undo != m_undo.rend(); ++undo) {
        try {
            (*undo)();
        } catch (...) {
            // The next step still runs: as much as possible is put back.
        }
    }
}

void FilingRollback::add(std::function<void()> undo)
{
    m_undo.push_back(std::move(undo));
}

} // namespace bexa

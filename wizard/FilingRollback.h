#pragma once

#include <functional>
#include <vector>

namespace bexa {

// What a filing has to undo when one of its writes fails: appends cut back, records
// rewritten in place given their old bytes back. Unless committed, the undo steps run in
// reverse order when the rollback ends; a failing step does not stop the others.
class FilingRollback {
public:
    FilingRollback() = default;
    ~FilingRollback();
    FilingRollback(const FilingRollback&) = delete;
    FilingRollback& operator=(const FilingRollback&) = delete;

    void add(std::function<void()> undo);
    void commit() { m_undo.clear(); }

private:
    std::vector<std::function<void()>> m_undo;
};

} // namespace bexa

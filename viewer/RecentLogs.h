#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace bexa {

// The logs the viewer offers in its log box: the most recently opened first (five at
// most), then every log ever opened, sorted, as bviewmru.txt keeps them.
class RecentLogs {
public:
    static constexpr std::size_t RecentCount = 5;

    RecentLogs(std::vector<std::string> all, std::vector<std::string> recent);

    // The log opened now goes to the top of the recent ones and, when new (ignoring
    // case), into the whole list.
    void add(const std::string& log);

    const std::vector<std::string>& all() const { return m_all; }
    const std::vector<std::string>& recent() const { return m_recent; }
    // The recent logs, then the whole list.
    std::vector<std::string> entries() const;

private:
    std::vector<std::string> m_all;
    std::vector<std::string> m_recent;
};

} // namespace bexa

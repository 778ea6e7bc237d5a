/*
 * Keeps the short recent list and the full list of logs in step, treating names that differ just
 * in case as the same log.
 */
#include "viewer/RecentLogs.h"

#include "records/StringHelpers.h"

#include <algorithm>

namespace bexa {

namespace {

bool sameLog(const std::string& a, const std::string& b)
{
    return SameTextIgnoringCase(a, b);
}

} // namespace

RecentLogs::RecentLogs(std::vector<std::string> all, std::vector<std::string> recent)
    : m_all(std::move(all))
{
    // Of names that repeat, the first is kept, and those beyond RecentCount are dropped; the full
    // list is taken as given.
    for (const std::string& log : recent) {
        if (m_recent.size() < RecentCount
            && std::ranges::none_of(m_recent, [&](const std::string& kept) { return sameLog(kept, log); }))
            m_recent.push_back(log);
    }
}

void RecentLogs::add(const std::string& log)
{
    // Removed before the insert, so a reopened log moves to the top in its new spelling instead of
    // appearing twice.
    std::erase_if(m_recent, [&](const std::string& kept) { return sameLog(kept, log); });
    m_recent.insert(m_recent.begin(), log);
    if (m_recent.size() > RecentCount)
        m_recent.resize(RecentCount);
    if (std::ranges::none_of(m_all, [&](const std::string& kept) { return sameLog(kept, log); })) {
        m_all.push_back(log);
        std::ranges::sort(m_all, [](const std::string& a, const std::string& b) {
            return CompareTextIgnoringCase(a, b) < 0;
        });
    }
}

std::vector<std::string> RecentLogs::entries() const
{
    std::vector<std::string> entries = m_recent;
    entries.insert(entries.end(), m_all.begin(), m_all.end());
    return entries;
}

} // namespace bexa

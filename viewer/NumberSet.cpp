/*
 * Numbers places from 0, skipping repeats: "A", "B", "A" gives A place 0, B place 1.
 */
#include "viewer/NumberSet.h"

namespace bexa {

NumberSet::NumberSet(const std::vector<std::string>& numbers)
{
    m_places.reserve(numbers.size());
    for (const std::string& number : numbers) {
        if (m_places.try_emplace(number, m_places.size()).second)
            m_filter.set(slot(number));
    }
}

} // namespace bexa

/*
 * Fills the table and the bit filter together.
 */
#include "records/NumberSet.h"

namespace bexa {

NumberSet::NumberSet(std::span<const std::string> numbers)
{
    m_places.reserve(numbers.size());
    for (const std::string& number : numbers) {
        // Size is taken before inserting and duplicates add nothing: A, B, A gives places 0, 1.
        if (m_places.try_emplace(number, m_places.size()).second) {
            const std::size_t hash = Hash{}(number);
            m_filter.set(firstSlot(hash));
            m_filter.set(secondSlot(hash));
        }
    }
}

} // namespace bexa

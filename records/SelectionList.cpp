/*
 * Edits a list of texts in memory beside a copy of what the file last held; save() compares the
 * two to decide whether to write.
 */
#include "records/SelectionList.h"

#include "records/TextList.h"

namespace bexa {

SelectionList::SelectionList(std::filesystem::path file)
    : m_file(std::move(file))
{
}

void SelectionList::load()
{
    // Reset before the read, so that if it throws, m_loaded stays false and save() does nothing.
    m_entries.clear();
    m_saved.clear();
    m_loaded = false;
    m_entries = TextList::readIfExists(m_file);
    m_saved = m_entries;
    m_loaded = true;
}

SelectionList::Action SelectionList::actionFor(std::string_view text) const
{
    return TextList::indexOf(m_entries, text) ? Action::Delete : Action::Add;
}

bool SelectionList::add(std::string_view text)
{
    if (text.empty() || TextList::indexOf(m_entries, text))
        return false;
    m_entries.emplace_back(text);
    return true;
}

bool SelectionList::remove(std::size_t index)
{
    if (index >= m_entries.size())
        return false;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

void SelectionList::save()
{
    if (!m_loaded || m_entries == m_saved)
        return;
    TextList::write(m_file, m_entries);
    // Reached only when the write did not throw, so after a failed save the change still counts as
    // unsaved.
    m_saved = m_entries;
}

} // namespace bexa

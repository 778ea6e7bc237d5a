#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

// A list of text lines kept in one buffer with the offsets where each line ends, so an
// encoded attachment of many short lines costs two allocations rather than one a line.
class TextLines {
public:
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using iterator_concept = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        const_iterator(const TextLines* lines, std::size_t index) : m_lines(lines), m_index(index) {}

        std::string_view operator*() const { return (*m_lines)[m_index]; }
        const_iterator& operator++()
        {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int)
        {
            const const_iterator before = *this;
            ++m_index;
            return before;
        }
        bool operator==(const const_iterator& other) const { return m_index == other.m_index; }

    private:
        const TextLines* m_lines = nullptr;
        std::size_t m_index = 0;
    };
    using iterator = const_iterator;
    using value_type = std::string_view;

    TextLines() = default;
    TextLines(std::initializer_list<std::string_view> lines);

    std::size_t size() const { return m_ends.size(); }
    bool empty() const { return m_ends.empty(); }
    std::string_view operator[](std::size_t index) const
    {
        const std::size_t start = index == 0 ? 0 : m_ends[index - 1];
        return std::string_view(m_text).substr(start, m_ends[index] - start);
    }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    void push_back(std::string_view line)
    {
        m_text.append(line);
        m_ends.push_back(m_text.size());
    }
    // Room for the given number of lines and characters in all, beyond those held.
    void reserve(std::size_t lines, std::size_t characters);
    void clear();

    bool operator==(const TextLines& other) const = default;

private:
    std::string m_text;
    std::vector<std::size_t> m_ends;
};

} // namespace bexa

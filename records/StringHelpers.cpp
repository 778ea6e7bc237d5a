#include "records/StringHelpers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace bexa {

namespace {

char upperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// How often a byte turns up in record bytes, from padding and blanks down to punctuation:
// lower is rarer.
int commonness(char c)
{
    if (c == '\0' || c == ' ')
        return 4;
    if (c >= 'a' && c <= 'z')
        return 3;
    if (c >= '0' && c <= '9')
        return 2;
    if (c >= 'A' && c <= 'Z')
        return 1;
    return 0;
}

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Lower-case fold of every Windows-1252 letter, for comparisons ignoring case.
constexpr std::array<unsigned char, 256> makeFoldTable()
{
    std::array<unsigned char, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<unsigned char>(i);
    for (int c = 'A'; c <= 'Z'; ++c)
        table[c] = static_cast<unsigned char>(c + 32);
    for (int c = 0xC0; c <= 0xDE; ++c) {
        if (c != 0xD7)
            table[c] = static_cast<unsigned char>(c + 32);
    }
    table[0x8A] = 0x9A; // S caron
    table[0x8C] = 0x9C; // OE
    table[0x8E] = 0x9E; // Z caron
    table[0x9F] = 0xFF; // Y diaeresis
    return table;
}

constexpr auto FoldTable = makeFoldTable();

// Upper-case form of every Windows-1252 letter: the inverse of the fold.
constexpr std::array<unsigned char, 256> makeUpperTable()
{
    std::array<unsigned char, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<unsigned char>(i);
    for (int i = 0; i < 256; ++i) {
        if (FoldTable[i] != i)
            table[FoldTable[i]] = static_cast<unsigned char>(i);
    }
    return table;
}

constexpr auto UpperTable = makeUpperTable();

char upperLetter(char c)
{
    return static_cast<char>(UpperTable[static_cast<unsigned char>(c)]);
}

// The byte stands for another letter too when case is ignored: a capital of the rule.
bool hasCasePartner(char c, bool allLetters)
{
    if (allLetters)
        return FoldTable[static_cast<unsigned char>(c)] != static_cast<unsigned char>(c);
    return c >= 'A' && c <= 'Z';
}

// The position of the rarest byte of text, leaving out capitals when case is ignored
// (they stand for their lower-case forms too); npos when none is left.
std::size_t anchorOf(std::string_view text, bool ignoringCase, bool allLetters)
{
    std::size_t anchor = std::string_view::npos;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (ignoringCase && hasCasePartner(text[at], allLetters))
            continue;
        if (anchor == std::string_view::npos || commonness(text[at]) < commonness(text[anchor]))
            anchor = at;
    }
    return anchor;
}

// A byte of text as a match must hold it: the byte itself and, for a capital when case is
// ignored, its lower-case form.
struct Sieve {
    std::size_t place = 0;
    unsigned char form = 0;
    unsigned char otherForm = 0;
};

Sieve sieveAt(std::string_view text, std::size_t place, bool ignoringCase, bool allLetters)
{
    const auto form = static_cast<unsigned char>(text[place]);
    const bool cased = ignoringCase && hasCasePartner(text[place], allLetters);
    return {place, form, cased ? FoldTable[form] : form};
}

// How often a match's byte turns up, both of its forms counted.
int commonnessOf(const Sieve& sieve)
{
    return std::max(commonness(static_cast<char>(sieve.form)), commonness(static_cast<char>(sieve.otherForm)));
}

// Two places of text whose bytes a match must hold: the rarest byte, and the last byte (the
// first where the rarest is the last; the same place twice for a text of one byte).
std::pair<Sieve, Sieve> siftedPlaces(std::string_view text, bool ignoringCase, bool allLetters)
{
    Sieve rarest = sieveAt(text, 0, ignoringCase, allLetters);
    for (std::size_t at = 1; at < text.size(); ++at) {
        const Sieve candidate = sieveAt(text, at, ignoringCase, allLetters);
        if (commonnessOf(candidate) < commonnessOf(rarest))
            rarest = candidate;
    }
    const std::size_t last = text.size() - 1;
    return {rarest, sieveAt(text, rarest.place == last ? 0 : last, ignoringCase, allLetters)};
}

// Sixteen bytes at a time, in the vector registers every x86-64 has.
using Lanes = unsigned char __attribute__((vector_size(16)));
constexpr std::size_t LaneCount = sizeof(Lanes);

Lanes lanesOf(unsigned char byte)
{
    Lanes lanes;
    std::memset(&lanes, byte, sizeof lanes);
    return lanes;
}

Lanes lanesAt(const char* bytes)
{
    Lanes lanes;
    std::memcpy(&lanes, bytes, sizeof lanes);
    return lanes;
}

bool anyLane(Lanes lanes)
{
    std::uint64_t halves[2];
    std::memcpy(halves, &lanes, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

// Where text first matches in s at or after from, found by sifting sixteen starts at a
// time for two bytes of text (in both forms where case is ignored), one of them its rarest, and comparing
// the whole text only where both stand: common bytes such as digits or letters of either
// case stop the search far less often than any one of them would.
template <class Matches>
std::size_t siftFor(std::string_view s, std::string_view text, std::size_t from, bool ignoringCase, bool allLetters,
                    Matches&& matchesAt)
{
    const auto [first, second] = siftedPlaces(text, ignoringCase, allLetters);
    const Lanes firstForm = lanesOf(first.form);
    const Lanes firstOther = lanesOf(first.otherForm);
    const Lanes secondForm = lanesOf(second.form);
    const Lanes secondOther = lanesOf(second.otherForm);
    const std::size_t lastStart = s.size() - text.size();
    std::size_t start = from;
    for (; start + LaneCount - 1 <= lastStart; start += LaneCount) {
        const Lanes atFirst = lanesAt(s.data() + start + first.place);
        const Lanes atSecond = lanesAt(s.data() + start + second.place);
        const Lanes both = reinterpret_cast<Lanes>(((atFirst == firstForm) | (atFirst == firstOther))
                                                   & ((atSecond == secondForm) | (atSecond == secondOther)));
        if (!anyLane(both))
            continue;
        for (std::size_t lane = 0; lane < LaneCount; ++lane) {
            if (both[lane] != 0 && matchesAt(start + lane))
                return start + lane;
        }
    }
    for (; start <= lastStart; ++start) {
        if (matchesAt(start))
            return start;
    }
    return std::string_view::npos;
}

bool isBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

} // namespace

std::string ProperCase(std::string_view s)
{
    std::string result = LowerCaseString(s);
    if (!result.empty())
        result[0] = upperAscii(result[0]);
    return result;
}

std::string UpCaseString(std::string_view s)
{
    std::string result(s);
    std::transform(result.begin(), result.end(), result.begin(), upperAscii);
    return result;
}

std::string LowerCaseString(std::string_view s)
{
    std::string result(s);
    std::transform(result.begin(), result.end(), result.begin(), lowerAscii);
    return result;
}

std::string MakeInitials(std::string_view s)
{
    std::string capitals;
    std::copy_if(s.begin(), s.end(), std::back_inserter(capitals),
                 [](char c) { return c >= 'A' && c <= 'Z'; });
    if (capitals.size() >= 2)
        return capitals.substr(0, 3);
    return std::string(s.substr(0, 3));
}

std::string RemoveSpaces(std::string_view s)
{
    std::string result;
    std::copy_if(s.begin(), s.end(), std::back_inserter(result), [](char c) { return c != ' '; });
    return result;
}

std::string LastWord(std::string_view s)
{
    if (s.size() < 2)
        return std::string(s);
    // The last character is never taken as the blank; the first one is never reached.
    for (std::size_t i = s.size() - 2; i >= 1; --i) {
        if (s[i] == ' ')
            return std::string(s.substr(i));
    }
    return std::string(s);
}

int LastPos(std::string_view sub, std::string_view s)
{
    if (sub.empty())
        return -1;
    const std::size_t at = s.rfind(sub);
    return at == std::string_view::npos ? -1 : static_cast<int>(at) + 1;
}

std::string DoubleAmpersand(std::string_view s)
{
    std::string result(s);
    const std::size_t at = result.find('&');
    if (at != std::string::npos)
        result.insert(at, 1, '&');
    return result;
}

bool SameLines(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    if (a.empty() || b.size() < a.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto first = std::find_if(a.begin(), a.end(), [&](const std::string& entry) {
            return SameTextIgnoringCase(entry, b[i]);
        });
        if (first == a.end() || static_cast<std::size_t>(first - a.begin()) != i)
            return false;
    }
    return true;
}

int CompareTextIgnoringCase(std::string_view a, std::string_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int left = FoldTable[static_cast<unsigned char>(a[i])];
        const int right = FoldTable[static_cast<unsigned char>(b[i])];
        if (left != right)
            return left - right;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && CompareTextIgnoringCase(a, b) == 0;
}

bool Contains(std::string_view s, std::string_view text)
{
    return !text.empty() && s.find(text) != std::string_view::npos;
}

namespace {
std::size_t findText(std::string_view s, std::string_view text, std::size_t from, bool ignoringCase, bool allLetters);
} // namespace

std::string UpCaseLetters(std::string_view s)
{
    std::string result(s);
    std::transform(result.begin(), result.end(), result.begin(), upperLetter);
    return result;
}

std::size_t FindText(std::string_view s, std::string_view text, std::size_t from, bool ignoringCase)
{
    return findText(s, text, from, ignoringCase, false);
}

std::size_t FindLetters(std::string_view s, std::string_view text, std::size_t from)
{
    return findText(s, text, from, true, true);
}

namespace {

std::size_t findText(std::string_view s, std::string_view text, std::size_t from, bool ignoringCase, bool allLetters)
{
    const std::size_t length = text.size();
    if (length == 0 || from >= s.size() || s.size() - from < length)
        return std::string_view::npos;
    const auto sameLetter = [allLetters](char a, char b) { return (allLetters ? upperLetter(a) : upperAscii(a)) == b; };
    const auto matchesAt = [&](std::size_t start) {
        const std::string_view candidate = s.substr(start, length);
        return ignoringCase ? std::equal(candidate.begin(), candidate.end(), text.begin(), sameLetter)
                            : candidate == text;
    };
    const std::size_t anchor = anchorOf(text, ignoringCase, allLetters);
    if (anchor == std::string_view::npos)
        return siftFor(s, text, from, ignoringCase, allLetters, matchesAt);
    // memchr for the rarest byte alone, and the whole text compared only where it stands,
    // while that byte stays rare in s; where it turns up every few records, sifting for two
    // bytes at once stops far less often.
    constexpr std::size_t MissesBeforeCheck = 32;
    constexpr std::size_t RareEnoughDistance = 128;
    std::size_t misses = 0;
    const std::size_t lastAnchor = s.size() - length + anchor;
    for (std::size_t at = from + anchor; at <= lastAnchor;) {
        const void* hit = std::memchr(s.data() + at, text[anchor], lastAnchor + 1 - at);
        if (hit == nullptr)
            break;
        const std::size_t start = static_cast<std::size_t>(static_cast<const char*>(hit) - s.data()) - anchor;
        if (matchesAt(start))
            return start;
        if (++misses % MissesBeforeCheck == 0 && start - from < misses * RareEnoughDistance)
            return siftFor(s, text, start + 1, ignoringCase, allLetters, matchesAt);
        at = start + anchor + 1;
    }
    return std::string_view::npos;
}

} // namespace

std::string_view TrimLeft(std::string_view s)
{
    const auto first = std::find_if_not(s.begin(), s.end(), isBlankOrControl);
    return s.substr(static_cast<std::size_t>(first - s.begin()));
}

std::string_view TrimRight(std::string_view s)
{
    const auto last = std::find_if_not(s.rbegin(), s.rend(), isBlankOrControl);
    return s.substr(0, static_cast<std::size_t>(s.rend() - last));
}

std::string_view Trim(std::string_view s)
{
    return TrimRight(TrimLeft(s));
}

} // namespace bexa

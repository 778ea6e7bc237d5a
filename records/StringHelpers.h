#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bexa {

// Text helpers shared by the programs. Texts are Windows-1252 bytes; upper and lower case
// change only the letters a-z and A-Z.

// The first character upper case, the others lower case.
std::string ProperCase(std::string_view s);
std::string UpCaseString(std::string_view s);
std::string LowerCaseString(std::string_view s);
// The capitals A-Z of s, the first three of them when there are two or more; otherwise
// the first three characters of s.
std::string MakeInitials(std::string_view s);
// s without any blank (other white space stays).
std::string RemoveSpaces(std::string_view s);
// The tail of s from its last blank (included), not counting a blank in the last place;
// s itself when it has no such blank.
std::string LastWord(std::string_view s);
// Position (from 1) of the last occurrence of sub in s; -1 when absent or sub is empty.
int LastPos(std::string_view sub, std::string_view s);
// A second "&" before the first one, so a caption shows it; later ones stay single.
std::string DoubleAmpersand(std::string_view s);
// True when a is not empty, b has at least as many entries, and the first entry of a
// equal to b[i] (ignoring case) stands at i for every position i of a.
bool SameLines(const std::vector<std::string>& a, const std::vector<std::string>& b);

// Comparison ignoring the case of Windows-1252 letters, as the list sorts of the
// original did: < 0, 0 or > 0.
int CompareTextIgnoringCase(std::string_view a, std::string_view b);
bool SameTextIgnoringCase(std::string_view a, std::string_view b);
// True when text occurs in s; an empty text occurs nowhere.
bool Contains(std::string_view s, std::string_view text);
// Where text first occurs in s at or after from; npos when it does not or text is empty.
// With ignoringCase, text is given upper-cased and compared with s upper-cased (a-z).
// Fast over large blocks of records: it stops only where the rarest byte of text stands.
std::size_t FindText(std::string_view s, std::string_view text, std::size_t from, bool ignoringCase);
// Every Windows-1252 letter upper-cased ("müller" gives "MÜLLER"), as a comparison that
// ignores case sees it.
std::string UpCaseLetters(std::string_view s);
// FindText ignoring the case of every Windows-1252 letter: text is given UpCaseLetters.
std::size_t FindLetters(std::string_view s, std::string_view text, std::size_t from);
// s without characters up to blank (controls included) at the ends.
std::string_view Trim(std::string_view s);
std::string_view TrimLeft(std::string_view s);
std::string_view TrimRight(std::string_view s);

} // namespace bexa

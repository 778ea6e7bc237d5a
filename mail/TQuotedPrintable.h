#pragma once

#include "mail/TextLines.h"

#include <atomic>
#include <istream>
#include <string_view>

namespace bexa {

// Quoted-printable for the text of a message or a text attachment. The source is read as
// paragraphs (CR LF is one line end, a lone CR or LF one each; a line end that closes the
// source ends the last paragraph, so a text file gains no extra line, and a last paragraph
// without one ends with a soft break, so it gains no line end either); each paragraph is
// cut into lines of at most 65 source characters at a blank where one lies, with "=" as
// the soft break, and escaped.
class TQuotedPrintable {
public:
    // Reads the source from its current position; neither argument is owned.
    TQuotedPrintable(std::istream& source, TextLines& target);

    // Appends to the target; EMIMEError "Paragraph is too large" for a paragraph longer
    // than kMaxParagraph bytes, after the lines of the earlier paragraphs.
    void Encode();
    // May be called from another thread; the encoder stops after the current paragraph.
    void Cancel() { m_canceled = true; }
    bool Canceled() const { return m_canceled; }

    // Appends the lines of one paragraph; without lineEnd its last line ends with a soft break.
    static void SplitParagraph(std::string_view paragraph, TextLines& target, bool lineEnd = true);

    static constexpr std::size_t kMaxParagraph = 24575;
    static constexpr std::size_t kMaxLine = 65;

private:
    std::istream& m_source;
    TextLines& m_target;
    std::atomic<bool> m_canceled{false};
};

} // namespace bexa

#pragma once

#include "mail/BlockEncoder.h"

#include "mail/TextLines.h"

#include <istream>

namespace bexa {

// Classic uuencode with the backquote for the value 0: blocks of 45 bytes, each line the
// character for its byte count followed by the data characters. Only the data lines: the
// "begin" and "end" lines belong to the message.
class TUUCode {
public:
    // Reads the source from its current position; neither argument is owned.
    TUUCode(std::istream& source, TextLines& target);

    void Encode() { m_encoder.Encode(); }
    // May be called from another thread; the encoder stops after the current block.
    void Cancel() { m_encoder.Cancel(); }
    bool Canceled() const { return m_encoder.Canceled(); }
    ProgressReporter& Progress() { return m_encoder.Progress(); }

    static constexpr std::size_t kBlockSize = 45;
    // The character for a value of 0 to 63.
    static char Character(unsigned value) { return value == 0 ? '`' : static_cast<char>(32 + value); }

private:
    BlockEncoder m_encoder;
};

} // namespace bexa

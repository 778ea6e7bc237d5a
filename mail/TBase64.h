#pragma once

#include "mail/BlockEncoder.h"

#include "mail/TextLines.h"

#include <istream>
#include <string>
#include <string_view>

namespace bexa {

// Base64 for a MIME part: lines of 76 characters from blocks of 57 bytes; a source whose
// size is a multiple of 57 (also an empty one) ends with an empty line.
class TBase64 {
public:
    // Reads the source from its current position; neither argument is owned.
    TBase64(std::istream& source, TextLines& target);

    void Encode() { m_encoder.Encode(); }
    // May be called from another thread; the encoder stops after the current block.
    void Cancel() { m_encoder.Cancel(); }
    bool Canceled() const { return m_encoder.Canceled(); }
    ProgressReporter& Progress() { return m_encoder.Progress(); }

    static constexpr std::size_t kBlockSize = 57;
    // The base64 text of up to kBlockSize bytes, padded with "=".
    static std::string Line(std::string_view bytes);

private:
    BlockEncoder m_encoder;
};

} // namespace bexa

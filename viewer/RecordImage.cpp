#include "viewer/RecordImage.h"

#include "platform/core/IoError.h"
#include "records/InvoiceItemRecord.h"
#include "records/InvoiceRecord.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bexa {

namespace {

// Read-only, so a file that is only looked at is never created or changed.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::filesystem::path& file)
        : m_file(file)
        , m_fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC))
    {
        if (m_fd < 0)
            throw IoError("Cannot open", file, errno);
    }
    ~ReadOnlyFile() { ::close(m_fd); }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    std::uintmax_t size() const
    {
        struct stat status {};
        if (::fstat(m_fd, &status) != 0)
            throw IoError("Cannot read", m_file, errno);
        return static_cast<std::uintmax_t>(status.st_size);
    }

    // Fills buffer from the start of the file; returns the bytes read (fewer at its end).
    std::size_t readInto(std::span<std::byte> buffer) const
    {
        std::size_t done = 0;
        while (done < buffer.size()) {
            const ssize_t got = ::pread(m_fd, buffer.data() + done, buffer.size() - done,
                                        static_cast<off_t>(done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throw IoError("Cannot read", m_file, errno);
            if (got == 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

private:
    std::filesystem::path m_file;
    int m_fd;
};

} // namespace

template <class Record>
RecordImage<Record>::RecordImage(const std::filesystem::path& file)
{
    const ReadOnlyFile input(file);
    const std::uintmax_t size = input.size();
    const std::size_t whole = size / Record::Size;
    // Not value-initialised: zeroing a large log first would cost a second pass.
    m_data = std::make_unique_for_overwrite<std::byte[]>(whole * Record::Size);
    m_count = input.readInto({m_data.get(), whole * Record::Size}) / Record::Size;
    m_skippedBytes = size - m_count * Record::Size;
}

template class RecordImage<InvoiceRecord>;
template class RecordImage<InvoiceItemRecord>;

} // namespace bexa

#include "logs/RecordImage.h"

#include "platform/core/IoError.h"
#include "records/InvoiceItemRecord.h"
#include "records/InvoiceRecord.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bexa {

namespace {

// Fresh pages for a large image, in huge pages where the system has them: faulting in and
// clearing hundreds of megabytes page by page costs more than reading the file.
std::byte* freshPages(std::size_t bytes, const std::filesystem::path& file)
{
    void* pages = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        throw IoError("Not enough memory to read", file, errno);
    ::madvise(pages, bytes, MADV_HUGEPAGE);
    return static_cast<std::byte*>(pages);
}

// Reads bytes from offset at into data; fewer only where the file ends first.
std::size_t readAt(int input, std::byte* data, std::size_t bytes, std::size_t at, const std::filesystem::path& file)
{
    std::size_t done = 0;
    while (done < bytes) {
        const ssize_t got = ::pread(input, data + done, bytes - done, static_cast<off_t>(at + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw IoError("Cannot read", file, errno);
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

} // namespace

template <class Record>
void RecordImage<Record>::Unmap::operator()(std::byte* data) const noexcept
{
    ::munmap(data, bytes);
}

template <class Record>
RecordImage<Record>::RecordImage(const std::filesystem::path& file)
    : m_file(file)
    // Read-only, so a file that is only looked at is never created or changed.
    , m_input(openWithoutAccessTime(file.c_str(), O_RDONLY | O_CLOEXEC))
{
    if (!m_input.isOpen())
        throw IoError("Cannot open", file, errno);
    struct stat status {};
    if (::fstat(m_input.get(), &status) != 0)
        throw IoError("Cannot read", file, errno);
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    m_count = size / Record::Size;
    m_skippedBytes = size % Record::Size;
}

template <class Record>
void RecordImage<Record>::readRecords() const
{
    const std::size_t wanted = m_count * Record::Size;
    std::unique_ptr<std::byte[], Unmap> data(wanted != 0 ? freshPages(wanted, m_file) : nullptr, Unmap{wanted});
    const std::size_t done = readAt(m_input.get(), data.get(), wanted, 0, m_file);
    // A file cut short since it was opened holds fewer whole records.
    const std::uintmax_t size = m_count * Record::Size + m_skippedBytes;
    m_count = done / Record::Size;
    m_skippedBytes = size - m_count * Record::Size;
    m_data = std::move(data);
    m_input.close();
}

template <class Record>
std::size_t RecordImage<Record>::readBlock(std::size_t index, std::size_t records, std::byte* block) const
{
    return readAt(m_input.get(), block, records * Record::Size, index * Record::Size, m_file) / Record::Size;
}

template class RecordImage<InvoiceRecord>;
template class RecordImage<InvoiceItemRecord>;

} // namespace bexa

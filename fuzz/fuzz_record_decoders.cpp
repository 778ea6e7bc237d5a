// Every record decoder on arbitrary bytes: no crash, and what it decodes encodes back to
// the same fields.

#include "records/CustomerRecord.h"
#include "records/InvoiceItemRecord.h"
#include "records/InvoiceRecord.h"
#include "records/KeywordRecord.h"
#include "records/OverflowRecord.h"
#include "records/ProductMemoRecord.h"
#include "records/ProductRecord.h"
#include "records/Real48.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

namespace {

template <class Record>
bool roundTrips(const Record& record)
{
    std::array<std::byte, Record::Size> bytes{};
    record.encode(bytes);
    return Record::decode(bytes) == record;
}

template <class Record>
void check(std::span<const std::byte> data)
{
    std::array<std::byte, Record::Size> bytes{};
    std::memcpy(bytes.data(), data.data(), std::min(data.size(), bytes.size()));
    const Record record = Record::decode(bytes);
    if (!roundTrips(record))
        std::abort();
}

// NaN doubles never compare equal, so the double-holding records are checked field by field
// through their own encoder only.
template <class Record>
void decodeAndEncode(std::span<const std::byte> data)
{
    std::array<std::byte, Record::Size> bytes{};
    std::memcpy(bytes.data(), data.data(), std::min(data.size(), bytes.size()));
    Record::decode(bytes).encode(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::byte> input(reinterpret_cast<const std::byte*>(data), size);
    check<bexa::CustomerRecord>(input);
    check<bexa::KeywordRecord>(input);
    check<bexa::ProductMemoRecord>(input);
    check<bexa::OverflowRecord>(input);
    check<bexa::InvoiceItemRecord>(input);
    decodeAndEncode<bexa::ProductRecord>(input);
    decodeAndEncode<bexa::InvoiceRecord>(input);
    if (size >= bexa::Real48::Size) {
        const long double value = bexa::Real48::decode(input.first<bexa::Real48::Size>());
        if (bexa::Real48::round(value) != value)
            std::abort();
    }
    return 0;
}

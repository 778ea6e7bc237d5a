/*
 * Tests how LogSnapshot gathers the item lines of chosen invoice numbers, and how an item file is
 * read after it became shorter. itemBytes() builds the bytes of an item file, and
 * expectSameAsIndex() asks for the lines of several numbers at once and compares them with what
 * the index of a second snapshot gives for each number. It repeats this with the item file unread,
 * read and indexed, since the lines must not depend on what was done to the snapshot before.
 */
#include "logs/LogSnapshot.h"

#include "records/tests/RecordTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace bexa {
namespace {

struct Item {
    std::string number;
    // Bytes left behind the number in its field by an earlier, longer number.
    std::string stale = {};
};

// Item records numbered as given, told apart by their product ids ("P0", "P1", ...).
std::string itemBytes(const std::vector<Item>& items)
{
    std::string bytes;
    for (std::size_t i = 0; i < items.size(); ++i) {
        InvoiceItemRecord record;
        record.InvoiceNumber = items[i].number;
        // The product id records the position in the file, so comparing ids shows both which lines
        // were gathered and in what order.
        record.ProductID = "P" + std::to_string(i);
        record.Quantity = static_cast<long double>(i % 7);
        std::string encoded(InvoiceItemRecord::Size, '\0');
        record.encode(std::as_writable_bytes(std::span(encoded)));
        // The number is stored as a length byte followed by its text, so the stale bytes go right
        // after the live text and the length stays as it was. For {"B-2", "9X"} they land at
        // offsets 4 and 5 while the length still says 3. Number and stale text together must fit
        // the number's field, or the next field would be overwritten.
        encoded.replace(1 + items[i].number.size(), items[i].stale.size(), items[i].stale);
        bytes += encoded;
    }
    return bytes;
}

std::vector<InvoiceItemRecord> decoded(const std::vector<ItemBytes>& records)
{
    std::vector<InvoiceItemRecord> items;
    for (const ItemBytes& record : records)
        items.push_back(InvoiceItemRecord::decode(record));
    return items;
}

std::vector<std::string> productIds(const std::vector<InvoiceItemRecord>& records)
{
    std::vector<std::string> ids;
    for (const InvoiceItemRecord& record : records)
        ids.push_back(record.ProductID);
    return ids;
}

enum class ItemState { Unread, Read, Indexed };

// The lines gathered for a set of numbers are those the full item index gives each number,
// whether the item file is still unread, read, or indexed already.
void expectSameAsIndex(const RecordTestFolder& folder, const std::vector<std::string>& asked)
{
    const NumberSet numbers(asked);
    for (const ItemState state : {ItemState::Unread, ItemState::Read, ItemState::Indexed}) {
        // Each state needs a new snapshot, because reading or indexing the items changes the state
        // for later calls.
        const LogSnapshot snapshot(folder.file("log.bwl"), folder.file("log.bwi"));
        // The scan is run only for its effect of getting the file read; its callback picks no
        // record.
        if (state == ItemState::Read)
            snapshot.items().scan([](std::size_t, std::span<const std::byte>) { return false; });
        if (state == ItemState::Indexed)
            snapshot.itemIndexesOf("");
        const std::vector<std::vector<ItemBytes>> lines = snapshot.itemBytesOfEach(numbers);
        ASSERT_EQ(lines.size(), numbers.size());

        // The expected lines come from a snapshot of their own, so the one under test is not used
        // to check itself.
        const LogSnapshot indexed(folder.file("log.bwl"), folder.file("log.bwi"));
        for (const std::string& number : asked) {
            // The result holds one list per number at the place NumberSet gives it, which need not
            // be the position in asked.
            const std::optional<std::size_t> place = numbers.find(number);
            ASSERT_TRUE(place) << number;
            EXPECT_EQ(productIds(decoded(lines[*place])), productIds(indexed.itemsOf(number)))
                << "\"" << number << "\" state " << static_cast<int>(state);
            EXPECT_EQ(decoded(lines[*place]), indexed.itemsOf(number)) << number;
        }
    }
}

TEST(LogSnapshotTest, LinesOfChosenInvoicesMatchTheFullIndex)
{
    RecordTestFolder folder;
    folder.write("log.bwl", "");
    // Several numbers differ only by case, by a trailing space or by stale bytes. A search that
    // compares raw bytes beyond the stored length would lose items 6 and 8.
    folder.write("log.bwi", itemBytes({{"A-1"}, {"B-2"}, {"A-1 "}, {"A-1"}, {"a-1"}, {"B-2"}, {"B-2", "9X"},
                                       {"A-1"}, {"A-1", "7"}, {"A-1"}, {"C-3"}, {""}, {"A-1"}}));
    // Also asks for a number no item has, the empty number, a mere prefix of other numbers, and
    // "A-1" a second time.
    expectSameAsIndex(folder, {"A-1", "B-2", "a-1", "A-1 ", "D-4", "", "A-1", "A-"});
    // A number no item has gets a place and no lines.
    const NumberSet numbers(std::vector<std::string>{"D-4"});
    const LogSnapshot snapshot(folder.file("log.bwl"), folder.file("log.bwi"));
    EXPECT_EQ(snapshot.itemBytesOfEach(numbers), std::vector<std::vector<ItemBytes>>(1));
}

TEST(LogSnapshotTest, LinesOverSeveralReadBlocksMatchTheFullIndex)
{
    // Runs of lines cross the blocks the file is read in (about 1 MiB, 5,350 items).
    std::vector<Item> items;
    // Each number fills seven lines in a row and the 40 numbers start over every 280 items, so
    // item 280 is N-0 again. The lines of one number are thus spread over the whole file and must
    // be joined across blocks in file order.
    for (int i = 0; i < 12000; ++i)
        items.push_back({"N-" + std::to_string((i / 7) % 40)});
    RecordTestFolder folder;
    folder.write("log.bwl", "");
    folder.write("log.bwi", itemBytes(items));
    // N-40 is one past the highest number written and must come back with no lines.
    expectSameAsIndex(folder, {"N-0", "N-3", "N-17", "N-39", "N-40"});
}

TEST(LogSnapshotTest, AMissingItemFileGivesNoLines)
{
    RecordTestFolder folder;
    folder.write("log.bwl", "");
    const LogSnapshot snapshot(folder.file("log.bwl"), folder.file("log.bwi"));
    // The item file was never written. Each of the two numbers still gets its place, holding an
    // empty list, and nothing is thrown.
    EXPECT_EQ(snapshot.itemBytesOfEach(NumberSet(std::vector<std::string>{"A-1", "B-2"})), std::vector<std::vector<ItemBytes>>(2));
}

TEST(RecordImageTest, APassOverAFileCutShortSinceItWasOpenedSeesTheWholeRecordsLeft)
{
    RecordTestFolder folder;
    folder.write("log.bwi", itemBytes({{"A-1"}, {"A-2"}, {"A-3"}, {"A-4"}}));
    const ItemImage image(folder.file("log.bwi"));
    // The image was opened on four records; now two whole ones and 50 bytes of a third are left.
    // Those 50 bytes must not be handed out as a record.
    std::filesystem::resize_file(folder.file("log.bwi"), InvoiceItemRecord::Size * 2 + 50);
    std::vector<std::string> seen;
    const std::size_t end = image.passBlocks([&](std::size_t first, std::span<const std::byte> block) {
        EXPECT_EQ(first, 0u);
        // Stepping by the record size relies on blocks of whole records; with a partial one at the
        // end, subspan would reach past the block.
        for (std::size_t at = 0; at < block.size(); at += InvoiceItemRecord::Size)
            seen.emplace_back(InvoiceItemRecord::numberOf(block.subspan(at, InvoiceItemRecord::Size)));
        return true;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"A-1", "A-2"}));
    // The pass returns the index after the last whole record it saw, not the count from when the
    // file was opened.
    EXPECT_EQ(end, 2u);
}

} // namespace
} // namespace bexa

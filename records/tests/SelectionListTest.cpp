/*
 * Checks the editable lists kept in text files of the program folder: load reads the entries, add
 * and remove change them in memory, and save writes them back if they were loaded and differ from
 * the file.
 */
#include "records/SelectionList.h"

#include "platform/core/IoError.h"
#include "records/TextList.h"
#include "records/tests/RecordTestFolder.h"

#include <gtest/gtest.h>

namespace bexa {
namespace {

using Lines = std::vector<std::string>;

TEST(SelectionList, AddsAndDeletesAsTheListButtonDoes)
{
    RecordTestFolder folder;
    folder.write("dueItems.txt", "NET 30\r\nPAID\r\n");
    SelectionList list(TextList::dueItemsFile);
    list.load();
    // Entries match without regard to case, so "net 30" is found and offered for deletion, and
    // "paid" below is refused as a duplicate.
    EXPECT_EQ(list.actionFor("net 30"), SelectionList::Action::Delete);
    EXPECT_EQ(list.actionFor("NET 60"), SelectionList::Action::Add);
    EXPECT_FALSE(list.add(""));
    EXPECT_FALSE(list.add("paid"));
    EXPECT_TRUE(list.add("NET 60"));
    // Three entries are left at this point, so index 3 is one past the last.
    EXPECT_FALSE(list.remove(3));
    EXPECT_TRUE(list.remove(0));
    EXPECT_EQ(list.entries(), (Lines{"PAID", "NET 60"}));
    // The file keeps its old content until save is called.
    EXPECT_EQ(folder.bytes("dueItems.txt"), "NET 30\r\nPAID\r\n");
    list.save();
    EXPECT_EQ(folder.bytes("dueItems.txt"), "PAID\r\nNET 60\r\n");
}

TEST(SelectionList, AnUnchangedListIsLeftOnDiskAsItIs)
{
    RecordTestFolder folder;
    folder.write("shipItms.txt", "UPS\nFEDEX");
    SelectionList list(TextList::shipItemsFile);
    list.load();
    // Adding an entry and removing it again restores the loaded list. The bare LF and the missing
    // last line end show that save wrote nothing, since a written list ends its lines with CRLF.
    list.add("DHL");
    list.remove(2);
    list.save();
    EXPECT_EQ(folder.bytes("shipItms.txt"), "UPS\nFEDEX");

    SelectionList missing(TextList::dueItemsFile);
    // A missing file counts as an empty list that was loaded, so a later add can be saved.
    missing.load();
    EXPECT_TRUE(missing.isLoaded());
    EXPECT_TRUE(missing.entries().empty());
    missing.save();
    EXPECT_FALSE(std::filesystem::exists(folder.file("dueItems.txt")));
    missing.add("NET 10");
    missing.save();
    EXPECT_EQ(folder.bytes("dueItems.txt"), "NET 10\r\n");
}

TEST(SelectionList, AListThatCannotBeReadIsNeverSavedOver)
{
    RecordTestFolder folder;
    // A directory under the file's name makes reading fail whatever rights the account has.
    std::filesystem::create_directory(folder.file("dueItems.txt"));
    SelectionList list(TextList::dueItemsFile);
    EXPECT_THROW(list.load(), IoError);
    EXPECT_FALSE(list.isLoaded());
    // The entry is accepted in memory, but save does nothing because the list was never loaded.
    EXPECT_TRUE(list.add("NET 30"));
    list.save();
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("dueItems.txt")));
}

} // namespace
} // namespace bexa

/*
 * Checks the lookup of a content type by file extension, against a small table written for the
 * test and then the default one, and the form of the MIME boundary.
 */
#include "mail/Mime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace bexa {
namespace {

TEST(Mime, ContentTypeFromTable)
{
    // The block closes the stream, so the table is on disk before it is read. Its comment line
    // ends in "txt" and must not be taken for an entry.
    const auto table = std::filesystem::temp_directory_path() / "bexa-mail-mime.types";
    {
        std::ofstream out(table);
        out << "# comment txt\n\ntext/plain\t\ttxt text\napplication/x-thing  thg\n";
    }
    EXPECT_EQ(GetContentType("notes.txt", table), "text/plain");
    EXPECT_EQ(GetContentType("/some/folder/NOTES.TXT", table), "text/plain");
    EXPECT_EQ(GetContentType("a.thg", table), "application/x-thing");
    EXPECT_EQ(GetContentType("a.xyz", table), "application/octet-stream");
    EXPECT_EQ(GetContentType("noextension", table), "application/octet-stream");
    EXPECT_EQ(GetContentType("a.txt", table.string() + ".missing"), "application/octet-stream");
    std::filesystem::remove(table);

    EXPECT_EQ(GetContentType("invoice.pdf"), "application/pdf");
    EXPECT_EQ(GetContentType("readme.txt"), "text/plain");
}

TEST(Mime, BoundaryIsEightDigitsFromZeroToEight)
{
    // 200 boundaries give 1600 digits, so missing one of the nine by chance is practically
    // impossible.
    std::set<char> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string boundary = MakeBoundary();
        ASSERT_EQ(boundary.size(), 8u);
        for (const char c : boundary) {
            ASSERT_GE(c, '0');
            ASSERT_LE(c, '8');
            seen.insert(c);
        }
    }
    EXPECT_EQ(seen.size(), 9u);
}

} // namespace
} // namespace bexa

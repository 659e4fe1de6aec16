/*
 * Checks two readers of semicolon-separated text. CTable takes the whole text at once and keeps
 * two cells per line, the key and one chosen column, which the parameterised cases compare row by
 * row. CExcelParse reads cell by cell from a file, so its tests depend on call order: each read or
 * skip begins where the previous one stopped. Both groups concentrate on the edges, such as
 * missing cells, carriage returns and input without a final line feed.
 */
#include "engine/foundation/localisationtable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"

namespace
{
// One text with the column to pick, and the key and cell expected for each resulting row.
struct SRowCase
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    char const* name;
    char const* text;
    int column;
    std::vector<std::pair<std::string, std::string> > rows;
};

class TableRows : public ::testing::TestWithParam<SRowCase>
{
};

TEST_P(TableRows, KeepKeyAndChosenCell)
{
    SRowCase const& c = GetParam();
    CTable const table(c.text, c.column);
    // Stops the test on a wrong row count, because the loop below indexes the expected rows by
    // table row.
    ASSERT_EQ(table.GetNoOfRows(), static_cast<int>(c.rows.size()));
    for (int row = 0; row < table.GetNoOfRows(); ++row)
    {
        EXPECT_EQ(table.Get(0, row).GetString(), c.rows[row].first) << "row " << row;
        EXPECT_EQ(table.Get(1, row).GetString(), c.rows[row].second) << "row " << row;
    }
}

// Columns count from zero with the key as column 0, so column 2 of "K1;a;b" is "b". Only the line
// feed ends a line: "A;1\r\n" keeps the carriage return in its cell, while in "B;2;\r\n" it falls
// into the next cell and column 1 is a plain "2".
INSTANTIATE_TEST_SUITE_P(
    Cases, TableRows,
    ::testing::Values(
        SRowCase{"column_two", "K1;a;b\nK2;c;d\n", 2, {{"K1", "b"}, {"K2", "d"}}},
        SRowCase{"column_beyond_cells_is_empty", "K1;a;b\nK2;c;d\n", 5, {{"K1", ""}, {"K2", ""}}},
        SRowCase{"column_zero_selects_no_text", "K1;a;b\n", 0, {{"K1", ""}}},
        SRowCase{"negative_column_selects_no_text", "K1;a;b\n", -3, {{"K1", ""}}},
        SRowCase{"line_without_separator", "K3\nK4;x\n", 1, {{"K3", ""}, {"K4", "x"}}},
        SRowCase{"last_line_without_line_feed", "A;1\nB;2", 1, {{"A", "1"}, {"B", "2"}}},
        SRowCase{"empty_lines_make_no_rows", "A;1\n\n\nB;2\n\n", 1, {{"A", "1"}, {"B", "2"}}},
        SRowCase{"carriage_return_stays_in_last_cell", "A;1\r\nB;2;\r\n", 1, {{"A", "1\r"}, {"B", "2"}}},
        SRowCase{"empty_cells_count", "A;;;c\n", 3, {{"A", "c"}}},
        SRowCase{"bytes_above_127_pass", "\xC9t\xE9;\xE9t\xE9\n", 1, {{"\xC9t\xE9", "\xE9t\xE9"}}},
        SRowCase{"cells_after_thirteen_ignored_but_reachable", "K;1;2;3;4;5;6;7;8;9;10;11;12;13;14\n", 13,
                 {{"K", "13"}}}),
    [](auto const& info) { return std::string(info.param.name); });

TEST(Table, CellsOutsideTheTableAreEmpty)
{
    CTable const table("K1;a;b\nK2;c;d\n", 1);
    // A row has just cells 0 and 1, whatever the number of cells in the text, so cell 2 is already
    // outside.
    EXPECT_TRUE(table.Get(2, 0).IsEmpty());
    EXPECT_TRUE(table.Get(0, -1).IsEmpty());
    EXPECT_TRUE(table.Get(1, 2).IsEmpty());
    CArray<CString> const row = table.GetRow(1);
    ASSERT_EQ(row.GetSize(), 2);
    EXPECT_EQ(row[0], CString("K2"));
    EXPECT_EQ(row[1], CString("c"));
    EXPECT_EQ(CTable("", 1).GetRow(0).GetSize(), 0);
}

// The file is given the blob by address. The tests declare the blob before the parser, so it is
// destroyed after it.
CExcelParse* Parser(CBlob& blob, std::string const& bytes)
{
    blob.Append(bytes.data(), static_cast<unsigned long>(bytes.size()));
    return new CExcelParse(new CMemoryFile(&blob, false, FILE_TYPE_BINARY));
}

TEST(ExcelParse, CellsEndAtSeparatorLineFeedOrEnd)
{
    CBlob blob;
    std::unique_ptr<CExcelParse> parse(Parser(blob, "ab;c"));
    CString cell;
    EXPECT_TRUE(parse->ReadString(cell));
    EXPECT_EQ(cell, CString("ab"));
    // False means that the input ended before a separator; the cell is still filled in.
    EXPECT_FALSE(parse->ReadString(cell));
    // The last cell carries one extra zero character, which is why its size is 2 for the single
    // letter "c".
    EXPECT_EQ(cell, CString("c", 1) + CString('\0'));
    EXPECT_EQ(cell.GetSize(), 2);
}

TEST(ExcelParse, IntsAndRows)
{
    CBlob blob;
    std::unique_ptr<CExcelParse> parse(Parser(blob, "header;x\n 12;-7abc;\r\nskip\n5"));
    EXPECT_TRUE(parse->SkipRows(1));
    int value = 99;
    EXPECT_TRUE(parse->ReadInt(value));
    // The leading space is skipped, and in the next cell reading stops at the first character that
    // is no digit, so "-7abc" gives -7.
    EXPECT_EQ(value, 12);
    EXPECT_TRUE(parse->ReadInt(value));
    EXPECT_EQ(value, -7);
    // Skipping no rows succeeds and leaves the position unchanged.
    EXPECT_TRUE(parse->SkipRows(0));
    EXPECT_TRUE(parse->SkipRows(2)); // rest of this line, then "skip"
    // A number with nothing after it counts as a failed read, and the variable keeps its earlier
    // -7.
    EXPECT_FALSE(parse->ReadInt(value)); // "5" at the very end of the input
    EXPECT_EQ(value, -7);
    EXPECT_FALSE(parse->SkipRows(1));
}

TEST(ExcelParse, SkipRowsWithoutLineFeedFails)
{
    CBlob blob;
    std::unique_ptr<CExcelParse> parse(Parser(blob, "a;b;c"));
    // A row counts as skipped only once its line feed has been read.
    EXPECT_FALSE(parse->SkipRows(1));
}
} // namespace

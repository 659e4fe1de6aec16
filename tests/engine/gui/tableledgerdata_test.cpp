// Ledger tables as plain data: headers, rows by key, sorting by a named column, and how each
// kind of cell shows and compares.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/gui/tableledgerdata.h"

namespace
{
using Row = CTableLedgerData::Row;

// Wraps each text in a cell with an empty picture name, so these rows sort by their text. A cell's
// place in the list is its column.
Row TextRow(std::vector<std::string> const& texts)
{
  Row row;
  for (std::string const& text : texts)
    row.Add(CTableLedgerItem::TextAndPicture(CString(text), CString()));
  return row;
}

// The texts of one column of the sorted rows.
std::vector<std::string> Column(CTableLedgerData const& table, int column)
{
  std::vector<std::string> texts;
  // Reads the result of the last sort, not the stored rows, so a test must call SortByColumns
  // first. The cell is taken without a size check: every row has to reach this column.
  for (Row const& row : table.GetSortedRows())
    texts.push_back(row[column].GetData().GetStdString());
  return texts;
}

// The Income texts give the order Norway, Sweden, Denmark, unlike Name. The Army texts give
// Denmark, Norway, Sweden, the same as Name, so for that column the index has to be compared as
// well as the names.
CTableLedgerData ThreeColumns()
{
  CArray<CString> headers;
  headers.Add("Name");
  headers.Add("Income");
  headers.Add("Army");
  CTableLedgerData table(headers);
  table.AddDataByKey("SWE", TextRow({"Sweden", "b", "z"}), true);
  table.AddDataByKey("DAN", TextRow({"Denmark", "c", "x"}), true);
  table.AddDataByKey("NOR", TextRow({"Norway", "a", "y"}), true);
  return table;
}
}  // namespace

TEST(TableLedgerData, SortsByTheNamedColumnInEitherDirection)
{
  // One table serves all the cases, so each sort also has to replace the order left by the one
  // before.
  CTableLedgerData table = ThreeColumns();
  struct SCase
  {
    char const* column;
    bool ascending;
    // The column the sort should settle on; 0 stands both for the first header and for a name that
    // matches none.
    int index;
    std::vector<std::string> names;
  } const cases[] = {
    {"Income", true, 1, {"Norway", "Sweden", "Denmark"}},
    {"Income", false, 1, {"Denmark", "Sweden", "Norway"}},
    {"Army", true, 2, {"Denmark", "Norway", "Sweden"}},
    {"Gold", true, 0, {"Denmark", "Norway", "Sweden"}},  // no such header: column 0
    {"income", true, 0, {"Denmark", "Norway", "Sweden"}},  // compared exactly
  };
  for (SCase const& c : cases)
  {
    table.SortByColumns(c.column, c.ascending);
    // The index is static, not held by this table, so it is read right after the sort, before
    // another can change it.
    EXPECT_EQ(CTableLedgerData::_nCurrentColumn, c.index) << c.column;
    EXPECT_EQ(Column(table, 0), c.names) << c.column << (c.ascending ? " ascending" : " descending");
    // The name is kept as it was asked for, even when it matched no header: after "Gold" the index
    // is 0 but the sort column still reads "Gold".
    EXPECT_EQ(table.GetSortColumn(), CString(c.column));
    EXPECT_EQ(table.IsAscending(), c.ascending);
  }
}

TEST(TableLedgerData, PictureHeadersMatchTheirPictureAndEmptyTextsNever)
{
  // The bool says whether the string is a picture name (true) or a text (false).
  CArray<std::pair<CString, bool>> headers;
  headers.Add({CString(""), false});                  // a text header with no text
  headers.Add({CString("GFX_icon_gold"), true});      // a picture header
  headers.Add({CString("Army"), false});
  CTableLedgerData table(headers);
  EXPECT_EQ(table.GetHeaders()[1].picture, CString("GFX_icon_gold"));
  EXPECT_TRUE(table.GetHeaders()[1].text.IsEmpty());
  EXPECT_TRUE(table.GetHeaders()[1].bPicture);
  table.AddDataByKey("A", TextRow({"1", "b", "y"}), false);
  table.AddDataByKey("B", TextRow({"2", "a", "x"}), false);
  // Column 1 holds "b" for row 1 and "a" for row 2, so ascending puts row 2 first.
  table.SortByColumns("GFX_icon_gold", true);
  EXPECT_EQ(CTableLedgerData::_nCurrentColumn, 1);
  EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"2", "1"}));
  // The empty name matches the first text header only through its (empty) picture name.
  table.SortByColumns("", true);
  EXPECT_EQ(CTableLedgerData::_nCurrentColumn, 0);
  table.SortByColumns("Army", false);
  EXPECT_EQ(CTableLedgerData::_nCurrentColumn, 2);
  // Descending by "y" and "x" turns the rows round again, which shows that this sort took column
  // 2.
  EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"1", "2"}));
  // A column is named by its text, else its picture; past the last one by nothing.
  EXPECT_EQ(table.GetColumnHeader(0), CString(""));
  EXPECT_EQ(table.GetColumnHeader(1), CString("GFX_icon_gold"));
  EXPECT_EQ(table.GetColumnHeader(2), CString("Army"));
  EXPECT_EQ(table.GetColumnHeader(3), CString(""));
  EXPECT_EQ(table.GetColumnHeader(-1), CString(""));
}

TEST(TableLedgerData, CellsCompareByTheirKind)
{
  // Sorts the cells ascending in a table of one column and returns their texts, so a test shows
  // the order of a kind of cell by listing values.
  auto sorted = [](std::vector<CTableLedgerItem> const& cells) {
    CArray<CString> headers;
    headers.Add("Value");
    CTableLedgerData table(headers);
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
      Row row;
      row.Add(cells[i]);
      // The key is the cell's position, not its text; two equal cells would otherwise share a key
      // and the second would replace the first.
      table.AddDataByKey(CString(static_cast<int>(i)), row, true);
    }
    table.SortByColumns("Value", true);
    return Column(table, 0);
  };
  using Item = CTableLedgerItem;
  // The same three values are sorted as numbers and then as texts: 5 comes first as a number, but
  // "5" comes last as a text because its first character is above "1" and "4".
  EXPECT_EQ(sorted({Item::Integer(40), Item::Integer(5), Item::Integer(12)}),
            (std::vector<std::string>{"5", "12", "40"}));
  EXPECT_EQ(sorted({Item::TextAndPicture("40", ""), Item::TextAndPicture("5", ""), Item::TextAndPicture("12", "")}),
            (std::vector<std::string>{"12", "40", "5"}));
  // As texts "10.0" would come before "2.5"; the expected order holds only if the numbers are
  // compared.
  EXPECT_EQ(sorted({Item::Float(2.5f, false, false), Item::Float(-1.0f, false, false), Item::Float(10.0f, false, false)}),
            (std::vector<std::string>{"-1.0", "2.5", "10.0"}));
  // Flags without a text compare by their id; pictures without a text by the picture name.
  {
    CArray<CString> headers;
    headers.Add("Flag");
    CTableLedgerData table(headers);
    for (int id : {7, 3, 12})
    {
      Row row;
      row.Add(Item::FlagWithText(id, ""));
      table.AddDataByKey(CString(id), row, true);
    }
    // Compared as texts, descending would give 7, 3, 12.
    table.SortByColumns("Flag", false);
    std::vector<int> ids;
    for (Row const& row : table.GetSortedRows())
      ids.push_back(row[0].GetFlagId());
    EXPECT_EQ(ids, (std::vector<int>{12, 7, 3}));
  }
  // An empty text among texts comes first, in either direction of the comparison.
  EXPECT_EQ(sorted({Item::TextAndPicture("Vardemark", ""), Item::TextAndPicture("", ""), Item::TextAndPicture("Ossmeria", ""),
                    Item::TextAndPicture("Vardemark", ""), Item::TextAndPicture("", "")}),
            (std::vector<std::string>{"", "", "Ossmeria", "Vardemark", "Vardemark"}));
  EXPECT_TRUE(Item::TextAndPicture("", "") < Item::TextAndPicture("A", ""));
  EXPECT_FALSE(Item::TextAndPicture("A", "") < Item::TextAndPicture("", ""));
  EXPECT_TRUE(Item::TextAndPicture("", "GFX_a") < Item::TextAndPicture("", "GFX_b"));
  EXPECT_TRUE(Item::TextAndPicture("", "GFX_b") > Item::TextAndPicture("", "GFX_a"));
  // A float that is not a number is below nothing and nothing is below it.
  Item const nan = Item::Float(std::nanf(""), false, false), one = Item::Float(1.0f, false, false);
  // With both directions false, a sort sees neither cell as coming before the other.
  EXPECT_FALSE(nan < one);
  EXPECT_FALSE(one < nan);
}

TEST(TableLedgerData, CellTextsFollowTheirKind)
{
  using Item = CTableLedgerItem;
  struct SCase
  {
    Item item;
    // Shares are cut toward zero, not rounded: 0.256 is 25.6 and shows 25%, and -0.005 shows 0%
    // without a sign. The float 0.53f lies just under 0.53, so a bare cut of its product with 100
    // would give 52. Other floats round to one decimal. The "\xA4" literals are split because a
    // hex escape would swallow the digits after it.
    std::string text;
  } const cases[] = {
    {Item::Float(0.256f, true, false), "25%"},
    {Item::Float(0.999f, true, false), "99%"},
    // A whole number of hundredths keeps its unit; a share just below one loses it.
    {Item::Float(0.53f, true, false), "53%"},
    {Item::Float(0.29f, true, false), "29%"},
    {Item::Float(0.4999f, true, false), "49%"},
    {Item::Float(-0.07f, true, false), "-7%"},
    {Item::Float(-0.005f, true, false), "0%"},
    {Item::Float(0.0f, true, false), "0%"},
    {Item::Float(-5.0f, false, true), "\xA4" "-5.0"},
    {Item::Float(3.0f, false, false), "3.0"},
    {Item::Float(12.34f, false, true), "\xA4" "12.3"},
    {Item::Float(12.36f, false, false), "12.4"},
    {Item::Integer(-40), "-40"},
    {Item::FlagWithText(4, "Sweden"), "Sweden"},
  };
  for (SCase const& c : cases)
    EXPECT_EQ(c.item.GetData().GetStdString(), c.text);
  CArray<int> flags;
  flags.Add(3);
  flags.Add(9);
  Item const several = Item::Flags(flags);
  // A cell of several flags shows how many it has.
  EXPECT_EQ(several.GetData(), CString("2"));
  EXPECT_TRUE(several.IsMultiple());
  EXPECT_EQ(several.GetFlagIds().GetSize(), 2);
  // No single id stands for several flags, so the cell answers -1; the ids come from GetFlagIds.
  EXPECT_EQ(several.GetFlagId(), -1);
  // The last two arguments are text first and button, in that order.
  Item const picture = Item::TextAndPicture("x", "GFX_p", "GFX_o", false, true);
  EXPECT_EQ(picture.GetOverlayPicture(), CString("GFX_o"));
  EXPECT_FALSE(picture.IsTextFirst());
  EXPECT_TRUE(picture.IsButton());
}

TEST(TableLedgerData, RowsAreKeptByKeyAndSortedRowsAreCopies)
{
  CTableLedgerData table = ThreeColumns();
  EXPECT_EQ(table.GetDataByKey("SWE")[0].GetKey(), CString("SWE")) << "setKeys gives every cell the key";
  // With setKeys false the new cells carry no key of their own, though the row is still found
  // under "SWE".
  table.AddDataByKey("SWE", TextRow({"Svealand", "d", "w"}), false);
  EXPECT_EQ(table.GetRows().size(), 3u);
  EXPECT_EQ(table.GetDataByKey("SWE")[0].GetData(), CString("Svealand")) << "the row replaced";
  EXPECT_TRUE(table.GetDataByKey("SWE")[0].GetKey().IsEmpty());
  EXPECT_TRUE(table.GetDataByKey("FIN").IsEmpty());
  EXPECT_EQ(table.GetRows().size(), 3u) << "asking for a missing key adds nothing";

  table.SortByColumns("Income", true);
  table.AddDataByKey("NOR", TextRow({"Norge", "a", "y"}), true);
  // The stored row already says "Norge", but the sorted copies date from the sort before it and
  // still say "Norway". A change shows after the next SortByColumns.
  EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"Norway", "Denmark", "Svealand"}));

  // Equal cells under different keys: both rows stay.
  table.AddDataByKey("ISL", TextRow({"Iceland", "a", "v"}), true);
  table.SortByColumns("Income", true);
  std::vector<std::string> names = Column(table, 0);
  ASSERT_EQ(names.size(), 4u);
  // Both rows have "a" under Income, and no order is promised between equals, so either is
  // accepted.
  EXPECT_TRUE((names[0] == "Iceland" && names[1] == "Norge") || (names[0] == "Norge" && names[1] == "Iceland"));
  table.SetScope("trade");
  EXPECT_EQ(table.GetScope(), CString("trade"));
}

TEST(TableLedgerData, RowsShortOfTheSortColumnAndMixedCellsSortSafely)
{
  CArray<CString> headers;
  headers.Add("Name");
  headers.Add("Value");
  CTableLedgerData table(headers);
  // Rows 0, 5, 10 up to 35 get no second cell, eight in all. Of the others, even rows get a flag
  // without text and odd rows one with text: row 2 has id 38 and no text, row 3 has id 3 and the
  // text "3".
  for (int i = 0; i < 40; ++i)
  {
    Row row;
    row.Add(CTableLedgerItem::TextAndPicture(CString(i), ""));
    // Flags with and without text in one column compare by different kinds.
    if (i % 5 != 0)
      row.Add(i % 2 == 0 ? CTableLedgerItem::FlagWithText(40 - i, "") : CTableLedgerItem::FlagWithText(i, CString(i)));
    table.AddDataByKey(CString(i), row, true);
  }
  for (bool ascending : {true, false})
  {
    table.SortByColumns("Value", ascending);
    // No row may be dropped for lacking the sorted cell. The order among the mixed cells is left
    // unchecked.
    ASSERT_EQ(table.GetSortedRows().GetSize(), 40);
    // The rows without the cell gather at the small end.
    Row const& edge = ascending ? table.GetSortedRows()[0] : table.GetSortedRows()[39];
    // One cell means a row without the Value column: first when ascending, last when descending.
    EXPECT_EQ(edge.GetSize(), 1);
  }
}

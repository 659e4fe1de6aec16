/*
 * Checks that a weighted table reads `name = weight` lists, chooses entries by weight or by index,
 * and keeps its totals in range. ReadTable feeds a table from text through a memory file, a lexer
 * and a reader, and can hand back the number of read errors. Text turns a chosen entry, or none,
 * into a string, so a failed expectation prints names instead of pointers.
 */
#include "engine/foundation/weightedtable.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"

namespace
{
// Reads a table from the top-level list of `text`; `errors` gets the reader's error count.
void ReadTable(char const* text, CWeightedStringTable& table, int* errors = nullptr)
{
  // The memory file below gets a pointer to this blob, so the blob is declared before the reader
  // and destroyed after it.
  CBlob blob;
  blob.Append(text, static_cast<unsigned long>(std::char_traits<char>::length(text)));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  table.Read(reader);
  if (errors)
    *errors = reader.GetErrorList().GetSize();
}

std::string Text(CWeightedString const* entry) { return entry ? entry->GetText().GetStdString() : "<none>"; }
} // namespace

TEST(WeightedStringTable, NegativeWeightsMarkEntries)
{
  CWeightedStringTable table;
  // Starts at -1, so the 0 expected below can only have come from ReadTable.
  int errors = -1;
  ReadTable("Alfred = 3 Beorn = -2 Cedric = 5", table, &errors);
  EXPECT_EQ(errors, 0);
  ASSERT_EQ(table.GetSize(), 3);
  EXPECT_EQ(table.GetTotalWeight(), 10);
  EXPECT_EQ(table.GetUnmarkedWeight(), 8);
  EXPECT_TRUE(table.GetNonWeightedEntry(1)->IsMarked());
  EXPECT_EQ(table.GetNonWeightedEntry(1)->GetWeight(), 2);
}

TEST(WeightedStringTable, ChoosesByWeightInOrder)
{
  CWeightedStringTable table;
  ReadTable("A = 3 B = -2 C = 5", table);
  struct Case { int n; bool all; char const* chosen; };
  // With `all` false the marked B drops out: the number is taken modulo 8, A covers 0 to 2 and C
  // covers 3 to 7. So 10 becomes 2 and gives A, while 11 becomes 3 and gives C.
  Case const cases[] = {
    {0, true, "A"}, {2, true, "A"}, {3, true, "B"}, {4, true, "B"}, {5, true, "C"}, {9, true, "C"},
    {13, true, "B"}, // 13 modulo 10 is 3
    {4, false, "C"}, {2, false, "A"}, {7, false, "C"}, {10, false, "A"}, {11, false, "C"},
  };
  for (Case const& c : cases)
    EXPECT_EQ(Text(table.GetEntry(c.n, c.all)), c.chosen) << c.n << " " << c.all;
}

TEST(WeightedStringTable, EmptyTablesAndIndexes)
{
  CWeightedStringTable empty;
  EXPECT_EQ(empty.GetEntry(4, true), nullptr);
  EXPECT_EQ(empty.GetNonWeightedEntry(7), nullptr);

  CWeightedStringTable marked;
  ReadTable("Only = -4", marked);
  EXPECT_EQ(marked.GetEntry(1, false), nullptr) << "no unmarked weight";
  EXPECT_EQ(Text(marked.GetEntry(1, true)), "Only");

  CWeightedStringTable three;
  ReadTable("x = 1 y = 1 z = 1", three);
  EXPECT_EQ(Text(three.GetNonWeightedEntry(7)), "y");
  EXPECT_EQ(Text(three.GetNonWeightedEntry(-1)), "x") << "0xFFFFFFFF modulo 3 is 0";

  CWeightedStringTable copy;
  copy.Replace(three);
  EXPECT_EQ(copy.GetSize(), 3);
  EXPECT_EQ(copy.GetTotalWeight(), 3);
}

TEST(WeightedStringTable, ValuesThatAreNoDecimalIntegerGiveNoEntry)
{
  CWeightedStringTable table;
  int errors = 0;
  // The fraction and the braced list cost one error each and add no entry. The value of `e` is cut
  // to INT_MAX without an error, and the 2 of `d` cannot push the total past it.
  ReadTable("a = 1.5 b = { c = 1 } d = 2 e = 99999999999", table, &errors);
  EXPECT_EQ(errors, 2);
  ASSERT_EQ(table.GetSize(), 2);
  EXPECT_EQ(Text(table.GetNonWeightedEntry(0)), "d");
  EXPECT_EQ(table.GetTotalWeight(), INT_MAX) << "weights saturate rather than overflow";
}

TEST(WeightedProvince, ComparesWeightsOnly)
{
  // The province pointers are made-up addresses, usable only because the comparisons look at the
  // weights and do not follow them.
  CWeightedProvince light(nullptr, CFixedPoint(1)), heavy(reinterpret_cast<CProvince*>(8), CFixedPoint(3));
  EXPECT_TRUE(light < heavy);
  EXPECT_FALSE(heavy < light);
  EXPECT_TRUE(CWeightedProvince(reinterpret_cast<CProvince*>(16), CFixedPoint(3)) == heavy);
}

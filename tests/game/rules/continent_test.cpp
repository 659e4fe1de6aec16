/*
 * Checks how a continent table read from text becomes one continent pointer per province.
 * ReadContinents parses a literal and hands over ownership of the set; the tests then call Assign
 * with a province count and compare the array with lookups by tag. Each test creates its
 * CLogCapture before reading, so errors from the reading are captured as well as those from the
 * assignment.
 */
#include <gtest/gtest.h>

#include "game/rules/continent.h"
#include "tablefixture.h"

namespace
{
std::unique_ptr<CContinentSet> ReadContinents(std::string const& text)
{
  auto continents = std::make_unique<CContinentSet>();
  CTextSource source(text);
  continents->Read(*source.Get());
  return continents;
}

int Count(std::vector<std::string> const& lines, std::string const& part)
{
  int count = 0;
  for (std::string const& line : lines)
    if (line.find(part) != std::string::npos)
      ++count;
  return count;
}
}

TEST(Continent, TheFirstContinentListingAProvinceWins)
{
  CLogCapture log;
  auto continents = ReadContinents("north = { 1 2 3 }\n"
                                   "empty = { }\n"
                                   "south = { 3 4 }\n"
                                   "lake = { 4 5 }\n"
                                   "north = { 6 }\n");
  // The count 7 covers ids 0 to 6. Province 3 stands in north and south, province 4 in south and
  // lake: the earlier block keeps each, and the two later listings give the two errors counted
  // below.
  CArray<CContinent*> const assigned = continents->Assign(7);
  CContinent const* north = continents->GetContinent("north");
  ASSERT_NE(north, nullptr);
  EXPECT_EQ(north->GetSize(), 3) << "of two continents with one tag the lookup finds the first";
  EXPECT_EQ(assigned[3], north);
  EXPECT_EQ(assigned[4]->GetTag(), CString("south"));
  // The second north block is a continent of its own, so province 6 shares the tag with the
  // lookup's result but not the pointer.
  EXPECT_EQ(assigned[6]->GetTag(), CString("north"));
  EXPECT_NE(assigned[6], north);
  // No block lists province 0, so its entry stays null; a caller must check an entry before using
  // it.
  EXPECT_EQ(assigned[0], nullptr);
  EXPECT_EQ(Count(log.Lines(ERROR_LINES), "assigned to multiple continents."), 2);
  EXPECT_EQ(Count(log.Lines(ERROR_LINES), "Province #3 assigned to multiple continents."), 1);
  for (CContinent* continent : assigned)
    EXPECT_NE(continent, continents->GetContinent("empty")) << "an empty continent has no provinces";

  // "lake" marks exactly the provinces it gives their continent.
  EXPECT_TRUE(assigned[5]->IsLake());
  // Province 4 is also in the lake list, but south claimed it first and the flag follows the
  // continent that won.
  EXPECT_FALSE(assigned[4]->IsLake());
  EXPECT_TRUE(continents->GetContinent("lake")->IsLake());
  EXPECT_EQ(Count(log.Lines(SETUP_LINES), "Continent #1 name = empty with 0province assigned."), 1);
}

TEST(Continent, IdsOutsideTheMapAreLoggedAndSkipped)
{
  CLogCapture log;
  // With 5 provinces the valid ids are 0 to 4, so -4 and 9 give the two errors, while "word"
  // becomes 0 and "1x" becomes 1.
  auto continents = ReadContinents("land = { 2 -4 9 word 1x }\n");
  CArray<CContinent*> const assigned = continents->Assign(5);
  CContinent const* land = continents->GetContinent("land");
  EXPECT_EQ(assigned[2], land);
  EXPECT_EQ(assigned[0], land) << "a token that is no number reads as 0";
  EXPECT_EQ(assigned[1], land) << "the leading digits of a token";
  EXPECT_EQ(Count(log.Lines(ERROR_LINES), "which does not exist; skipped."), 2);
  EXPECT_TRUE(continents->Assign(0).IsEmpty());
  EXPECT_TRUE(continents->Assign(-3).IsEmpty());
}

TEST(Continent, TheSampleMapsContinentsRead)
{
  CLogCapture log;
  CContinentSet continents;
  continents.Read(*FileReader("data/map/continent.txt"));
  EXPECT_TRUE(log.Lines(ERROR_LINES).empty());
  ASSERT_NE(continents.GetContinent("lake"), nullptr);
  EXPECT_GE(continents.GetContinents().GetSize(), 2);
}

/*
 * Feeds small terrain tables to CTerrainSet as text and checks the definitions, the 256 colour
 * slots and the log lines that come out. Each test opens a CLogCapture before it reads, because
 * the warnings are written during the read. ReadTerrains then builds the set and HasLine searches
 * what was captured. The last test reads the sample map's own terrain file, so changes to that
 * data can break it too.
 */
#include <gtest/gtest.h>

#include "game/rules/terrain.h"
#include "game/rules/terrainset.h"
#include "tablefixture.h"

namespace
{
// The source is gone when this returns while the tests go on using the set, so the set must not
// hold on to the reader or its text.
std::unique_ptr<CTerrainSet> ReadTerrains(std::string const& text)
{
  auto terrains = std::make_unique<CTerrainSet>();
  CTextSource source(text);
  terrains->Read(*source.Get());
  return terrains;
}

// Matches any part of a line, so callers give just the piece of the message they care about. With
// no lines captured it returns false.
bool HasLine(std::vector<std::string> const& lines, std::string const& part)
{
  for (std::string const& line : lines)
    if (line.find(part) != std::string::npos)
      return true;
  return false;
}
}

// The bound itself counts as too low for the log: 0.01 is reported though its value does not
// change, and 0.011 is the first cost here to pass quietly. The check belongs to reading the key,
// so a terrain that never names a cost keeps 0 without a warning.
TEST(Terrain, MovementCostIsRaisedToTheMinimumOnlyWhenGiven)
{
  struct Case
  {
    char const* rule;
    char const* block;
    int raw;
    bool warned;
  } const cases[] = {
      {"0.01 is logged and stays", "movement_cost = 0.01", 10, true},
      {"0.011 stays without a line", "movement_cost = 0.011", 11, false},
      {"-1 becomes 0.01 with the line", "movement_cost = -1", 10, true},
      {"0 becomes 0.01 with the line", "movement_cost = 0", 10, true},
      {"without the key the cost stays 0", "color = { 1 }", 0, false},
  };
  for (Case const& c : cases)
  {
    // A capture per case, since a warning left from an earlier row would make HasLine true for the
    // quiet ones.
    CLogCapture log;
    auto terrains = ReadTerrains(std::string("t = { ") + c.block + " }");
    ASSERT_EQ(terrains->GetDefinitions().GetSize(), 1) << c.rule;
    EXPECT_EQ(terrains->GetDefinitions()[0]->GetMovementCost().GetRaw(), c.raw) << c.rule;
    EXPECT_EQ(HasLine(log.Lines(ERROR_LINES), "WARNING: Terrain with movement_cost < 0.01 "), c.warned) << c.rule;
  }
}

TEST(Terrain, KeysAndTheirDefaults)
{
  CLogCapture log;
  auto terrains = ReadTerrains("plain = { color = { 1 } }\n"
                               "wood = { color = { 2 } has_texture = no is_water = yes inland_sea = yes\n"
                               "         tree = \"oak\" defender = 2 altitude = 1.5 unknown_key = 4\n"
                               "         objects = { rock = 0.5 bush = 1 } }\n");
  CTerrain const& plain = *terrains->GetTerrain("plain");
  EXPECT_TRUE(plain.HasTexture()) << "textures default to true";
  EXPECT_FALSE(plain.IsWater());
  EXPECT_TRUE(plain.GetTree().IsEmpty());
  CTerrain const& wood = *terrains->GetTerrain("wood");
  EXPECT_FALSE(wood.HasTexture());
  EXPECT_TRUE(wood.IsWater());
  EXPECT_TRUE(wood.IsInlandSea());
  EXPECT_EQ(wood.GetTree(), CString("oak"));
  EXPECT_EQ(wood.GetDefender(), 2);
  // 1.5 has an exact binary form, as has the 0.5 below, so comparing floats for equality holds
  // here.
  EXPECT_EQ(wood.GetAltitude(), 1.5f);
  ASSERT_EQ(wood.GetMapObjects().GetSize(), 2);
  EXPECT_EQ(wood.GetMapObjects()[0].name, CString("rock"));
  EXPECT_EQ(wood.GetMapObjects()[0].chance, 0.5f);
  EXPECT_EQ(wood.GetMapObjects()[1].chance, 1.0f);
  EXPECT_TRUE(log.Lines(ERROR_LINES).empty()) << "an unknown key is passed over without a word";
}

// The density is 4 less the index's place in its terrain's list, and never below 0, so the fifth
// index gets 4 - 4 = 0. Places are counted after the refused indices are dropped. In odd, 300 and
// -1 fall away, 7 comes first with 4, and x9 reads as 0 and comes second with 3.
TEST(Terrain, ColourOrderGivesTheTreeDensity)
{
  CLogCapture log;
  auto terrains = ReadTerrains("forest = { color = { 10 11 12 13 14 15 } }\n"
                               "odd = { color = { 300 -1 7 x9 } }\n");
  struct Case
  {
    char const* rule;
    int index, density;
  } const cases[] = {
      {"the first listed index is the densest", 10, 4},
      {"the second 3", 11, 3},
      {"the third 2", 12, 2},
      {"the fifth and later none", 14, 0},
      {"an index no terrain claims is 0", 99, 0},
      {"an index outside the slots is 0", 300, 0},
      {"indices outside 0..255 are not counted in the order", 7, 4},
      {"a token that is no number reads as 0 by the atoi rule", 0, 3},
  };
  for (Case const& c : cases)
    EXPECT_EQ(terrains->GetTreeDensity(c.index), c.density) << c.rule;
  EXPECT_EQ(terrains->GetTerrain(300), nullptr);
  EXPECT_EQ(terrains->GetTerrain(-1), nullptr);
  // Two of the four listed tokens are kept: 7, and the 0 read from x9.
  EXPECT_EQ(terrains->GetTerrain("odd")->GetColors().GetSize(), 2);
  EXPECT_TRUE(HasLine(log.Lines(ERROR_LINES), "lists color index 300 outside 0..255"));
  EXPECT_TRUE(HasLine(log.Lines(ERROR_LINES), "lists color index -1 outside 0..255"));
}

// Definitions and slots are separate. All four types stay as definitions, but the list of terrains
// and the lookup by name follow the slots. The type first loses index 2 to second and index 1 to
// third, so it can no longer be found by name.
TEST(Terrain, SlotsAndTheirLogLines)
{
  CLogCapture log;
  auto terrains = ReadTerrains("first = { color = { 1 2 } }\n"
                               "second = { color = { 2 } }\n"
                               "nothing = { movement_cost = 1 }\n"
                               "third = { color = { 1 } }\n");
  EXPECT_EQ(terrains->GetTerrain(2)->GetTag(), CString("second")) << "a later type takes an index over";
  EXPECT_EQ(terrains->GetTerrain(1)->GetTag(), CString("third"));
  EXPECT_EQ(terrains->GetNumberOfTerrains(), 2) << "a type that lost all its indices is not in the list";
  EXPECT_EQ(terrains->GetTerrain("first"), nullptr);
  EXPECT_EQ(terrains->GetNumberOfTerrainColors(), 256);
  EXPECT_EQ(terrains->GetDefinitions().GetSize(), 4);
  std::vector<std::string> const errors = log.Lines(ERROR_LINES);
  EXPECT_TRUE(HasLine(errors, "Terrain <second> attempts to use index (2), which is already used."));
  EXPECT_TRUE(HasLine(errors, "Terrain <nothing> has no colors assigned to it."));
  // The number is the place among the definitions, counted from 0, so nothing takes #2 although it
  // holds no slot.
  EXPECT_TRUE(HasLine(log.Lines(SETUP_LINES), "Terrain #3 name = third with 1 colors assigned."));
}

TEST(Terrain, TheSampleMapsTerrainsReadWithoutAnError)
{
  CLogCapture log;
  auto terrains = std::make_unique<CTerrainSet>();
  terrains->Read(*FileReader("data/map/terrain.txt"));
  EXPECT_TRUE(log.Lines(ERROR_LINES).empty());
  EXPECT_GE(terrains->GetNumberOfTerrains(), 5);
  CTerrain const* ocean = terrains->GetTerrain("ocean");
  ASSERT_NE(ocean, nullptr);
  EXPECT_TRUE(ocean->IsWater());
  // Index 10 must stay the first colour listed by its terrain in the sample file, or its density
  // drops below 4.
  EXPECT_EQ(terrains->GetTreeDensity(10), 4);
  // A terrain in the sample file that leaves out movement_cost would keep 0 without a log line, so
  // this loop is what catches it.
  for (CTerrain const* terrain : terrains->GetDefinitions())
    EXPECT_GT(terrain->GetMovementCost(), CFixedPoint(0)) << terrain->GetTag();
}

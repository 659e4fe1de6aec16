/*
 * Checks that the gameplay options are a list of exactly thirteen numbers, whatever length the
 * text or the caller supplies. Short lists are filled with zeros, long ones are cut, and other
 * keys in the block are skipped. As with other block members, the text read must end with a
 * closing brace that the writer does not supply.
 */
#include "game/state/gameplaysettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/writer.h"

namespace
{
// Copies the values into a standard vector, which can be compared with a literal list in one
// expectation.
std::vector<int> Values(CGamePlaySettings const& settings)
{
  CArray<int> const values = settings.GetValues();
  std::vector<int> out;
  for (int i = 0; i < values.GetSize(); ++i)
    out.push_back(values[i]);
  return out;
}

void Load(CGamePlaySettings& settings, std::string const& text)
{
  CBlob blob;
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  settings.Read(reader);
}

TEST(GamePlaySettings, DefaultsAreZero)
{
  EXPECT_EQ(Values(CGamePlaySettings()), std::vector<int>(13, 0));
  // An index past the thirteen values reads as 0.
  EXPECT_EQ(CGamePlaySettings().GetValue(99), 0);
}

// Three given values are followed by ten zeros, an empty list gives thirteen zeros, and of fifteen
// values the two sevens at the end are dropped.
TEST(GamePlaySettings, ListsOfOtherLengthsSetExactlyThirteenValues)
{
  struct SCase
  {
    char const* list;
    std::vector<int> expected;
  } const cases[] = {
      {"{ 1 2 3 }", {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"{ }", std::vector<int>(13, 0)},
      {"{ 1 1 1 1 1 1 1 1 1 1 1 1 1 7 7 }", std::vector<int>(13, 1)},
  };
  for (auto const& c : cases)
  {
    CGamePlaySettings settings;
    // Setting an empty array first shows that the length of thirteen does not depend on what the
    // settings were given before the read.
    settings.SetValues(CArray<int>());
    Load(settings, std::string("setgameplayoptions = ") + c.list + "\n}\n");
    EXPECT_EQ(Values(settings), c.expected) << c.list;
  }
}

TEST(GamePlaySettings, OtherKeysInTheBlockAreIgnoredAndTheListRoundTrips)
{
  CGamePlaySettings settings;
  Load(settings, "monarch = 1\nsetgameplayoptions = { 1 0 1 0 0 0 1 0 2 3 0 0 1 }\nfoo = { 4 }\n}\n");
  CBlob blob;
  {
    CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
    settings.WriteMembers(writer);
  }
  CGamePlaySettings copy;
  Load(copy, std::string(blob.GetData(), blob.GetSize()) + "}\n");
  EXPECT_EQ(Values(copy), (std::vector<int>{1, 0, 1, 0, 0, 0, 1, 0, 2, 3, 0, 0, 1}));
  // The 3 stands only at index 9 of the list, so this also ties the named option to its place.
  EXPECT_EQ(copy.GetValue(CGamePlaySettings::AIAGGRESSIVENESS), 3);
}
} // namespace

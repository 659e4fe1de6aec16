// A country that takes another's tag ten years into a game of the sample world, one of the two
// the player's: the save after the change is the save before it with the two tags exchanged,
// but for what the change itself moves.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/blob.h"
#include "game/country/countrydatabase.h"
#include "game/state/gamestate.h"
#include "game/state/savegame.h"
#include "tools/headless/headlessgame.h"

namespace
{
std::string SaveText()
{
  CBlob blob;
  CSaveGame::WriteToBlob(CCurrentGameState::AccessInstance(), blob);
  return std::string(blob.GetData(), blob.GetSize());
}

// The top-level block "KEY={" ... "}" of a save, its lines without the first; empty when missing.
std::vector<std::string> Block(std::string const& save, std::string const& key)
{
  std::size_t const begin = save.find("\n" + key + "={\n");
  if (begin == std::string::npos)
    return {};
  std::size_t const body = begin + key.size() + 4;
  std::vector<std::string> lines;
  std::istringstream in(save.substr(body, save.find("\n}\n", body) + 2 - body));
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// A country's block without what the tags themselves decide: the elector's line (the empire
// keeps its electors by tag) and its relation entries towards the two tags.
std::vector<std::string> Record(std::vector<std::string> lines)
{
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < lines.size(); ++i)
  {
    if (lines[i] == "    VAR={" || lines[i] == "    KEL={")
    {
      i += 2;
      continue;
    }
    if (lines[i] != "    elector=yes")
      kept.push_back(lines[i]);
  }
  return kept;
}

// The first line of the block that begins with the prefix, without it; "-" when none.
std::string Value(std::vector<std::string> const& lines, std::string const& prefix)
{
  for (std::string const& line : lines)
    if (line.rfind(prefix, 0) == 0)
      return line.substr(prefix.size());
  return "-";
}

// A relation value of a country block towards the tag.
std::string RelationValue(std::vector<std::string> const& lines, std::string const& tag)
{
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i] == "    " + tag + "={")
      return lines[i + 1];
  return "-";
}

int Count(std::vector<std::string> const& lines, std::string const& line)
{
  int count = 0;
  for (std::string const& each : lines)
    count += each == line;
  return count;
}
} // namespace

TEST(TagChange, TenYearsOnTheSavesDifferByTheExchangedTagsAlone)
{
  std::filesystem::path const previous = std::filesystem::current_path();
  SHeadlessOptions options;
  // A load starts fresh opponents: what this checks is the save's own doing.
  options.idleOpponents = true;
  options.dataFolder = PROJECT_SOURCE_DIR "/data";
  options.country = "VAR";
  options.seed = 3;
  auto game = std::make_unique<CHeadlessGame>(options);
  ASSERT_TRUE(game->Start()) << game->Error();
  ASSERT_TRUE(game->RunSetup()) << game->Error();
  game->RunDays(3650);
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  std::string const before = SaveText();
  ASSERT_NE(before.find("\nplayer=\"VAR\"\n"), std::string::npos);
  CCountryDataBase* tags = CCountryDataBase::AccessInstance();
  // Vardemark, the player's, continues as KEL, Kelvar as VAR.
  state.ChangeTags(tags->GetTag("VAR"), tags->GetTag("KEL"));
  game->Frame(0.0f);
  std::string const after = SaveText();
  EXPECT_NE(after.find("\nplayer=\"KEL\"\n"), std::string::npos);

  // Each country's record, its money, rulers, flags, armies and history, is the other tag's now.
  for (auto const& [old, now] : {std::pair{"VAR", "KEL"}, std::pair{"KEL", "VAR"}})
  {
    std::vector<std::string> const was = Block(before, old);
    std::vector<std::string> const is = Block(after, now);
    ASSERT_GT(was.size(), 50u) << old;
    EXPECT_EQ(Record(is), Record(was)) << old << " as " << now;
  }
  EXPECT_EQ(Value(Block(after, "KEL"), "    human="), "yes");
  EXPECT_EQ(Value(Block(after, "VAR"), "    human="), "-");

  // The provinces name their owners and controllers by the new tags; the old tag is no core.
  for (int id = 1; id <= 6; ++id)
  {
    std::vector<std::string> const was = Block(before, std::to_string(id));
    std::vector<std::string> const is = Block(after, std::to_string(id));
    for (char const* key : {"    owner=", "    controller="})
    {
      std::string const old = Value(was, key);
      std::string const expected = old == "\"VAR\"" ? "\"KEL\"" : old == "\"KEL\"" ? "\"VAR\"" : old;
      EXPECT_EQ(Value(is, key), expected) << id << key;
    }
    EXPECT_EQ(Count(is, "    core=\"VAR\""), 0) << id;
  }
  // Vardholm, left with no core, takes the new tag; Eastmarch keeps Solmarine's claim alone.
  EXPECT_EQ(Count(Block(after, "1"), "    core=\"KEL\""), 1);
  EXPECT_EQ(Count(Block(after, "6"), "    core=\"KEL\""), 0);
  EXPECT_EQ(Count(Block(after, "6"), "    core=\"SOL\""), 1);

  // Every other country's regard for Vardemark is its regard for KEL; towards VAR it is empty.
  for (char const* other : {"OSS", "TIR", "SOL", "PAP"})
  {
    EXPECT_EQ(RelationValue(Block(after, other), "KEL"), RelationValue(Block(before, other), "VAR")) << other;
    EXPECT_EQ(RelationValue(Block(after, other), "VAR"), "        value=0.000") << other;
  }

  // Vardemark's cardinals are KEL's; none is VAR's.
  std::vector<std::string> const curiaBefore = Block(before, "papacy");
  std::vector<std::string> const curiaAfter = Block(after, "papacy");
  int const vardemarks = Count(curiaBefore, "        controller=\"VAR\"");
  ASSERT_GT(vardemarks, 0);
  EXPECT_EQ(Count(curiaAfter, "        controller=\"VAR\""), 0);
  EXPECT_EQ(Count(curiaAfter, "        controller=\"KEL\""),
            vardemarks + Count(curiaBefore, "        controller=\"KEL\""));
  game.reset();
  std::filesystem::current_path(previous);
}

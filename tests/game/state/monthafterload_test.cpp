// A game saved in the middle of a month and loaded goes on as the game that was saved: run to the
// month's end and past its monthly pass, both give the same digest and the same save. A save does
// not keep the synchronised generator, so the loaded game is given the saved game's seed and
// draw count; the countries' global modifiers come from the save.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/rules/modifier.h"
#include "game/state/gamestate.h"
#include "tools/headless/headlessgame.h"

namespace
{
namespace fs = std::filesystem;

std::string ReadFile(fs::path const& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

SHeadlessOptions Options(std::string const& load = std::string())
{
  SHeadlessOptions options;
  options.dataFolder = PROJECT_SOURCE_DIR "/data";
  options.seed = 7;
  options.load = load;
  // The opponents' agents are rebuilt at a load and take the units the save holds at once,
  // which a game played on has not handed out: this test watches the month's own steps.
  options.idleOpponents = true;
  return options;
}

// The block of the countries' global modifiers, or one country's block inside it.
std::string ModifiersBlock(std::string const& save)
{
  std::size_t const begin = save.find("\nmonthly_modifiers={\n");
  if (begin == std::string::npos)
    return std::string();
  return save.substr(begin, save.find("\n}\n", begin) + 3 - begin);
}

std::string CountryModifiers(std::string const& save, std::string const& tag)
{
  std::string const block = ModifiersBlock(save);
  std::size_t const begin = block.find("\n    " + tag + "={\n");
  if (begin == std::string::npos)
    return std::string();
  return block.substr(begin, block.find("\n    }\n", begin) + 7 - begin);
}

// A country's global modifier against its values in a save's block: every kind, 0 where the
// block has none.
void ExpectModifierAsSaved(std::string const& save, char const* tag)
{
  std::string const block = CountryModifiers(save, tag);
  ASSERT_FALSE(block.empty()) << tag;
  std::string const body = block.substr(block.find('{') + 1, block.rfind('}') - block.find('{') - 1);
  CBlob blob;
  blob.Append(body.data(), static_cast<unsigned long>(body.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  CModifier saved;
  reader.Read(saved);
  ASSERT_TRUE(reader.IsOk()) << block;
  CCountry const* country = CCurrentGameState::AccessInstance().GetCountry(CCountryDataBase::AccessInstance()->GetTag(tag));
  ASSERT_NE(country, nullptr) << tag;
  for (int type = 0; type < CModifier::GetNumberOfDefinitions(); ++type)
    EXPECT_EQ(country->GetGlobalModifier().GetValue(static_cast<ModifierType>(type)).GetRaw(),
              saved.GetValue(static_cast<ModifierType>(type)).GetRaw())
        << tag << " modifier " << type;
}

void ExpectSameText(std::string const& straight, std::string const& loaded)
{
  if (straight == loaded)
    return;
  std::size_t at = 0;
  while (at < straight.size() && at < loaded.size() && straight[at] == loaded[at])
    ++at;
  std::size_t const from = at > 300 ? at - 300 : 0;
  ADD_FAILURE() << "the saves differ at byte " << at << ":\nstraight: " << straight.substr(from, 600)
                << "\nloaded:   " << loaded.substr(from, 600);
}
} // namespace

TEST(MonthAfterLoad, AGameSavedOnThe20thGoesOnAsItWouldHaveWithoutTheLoad)
{
  fs::path const scratch = fs::temp_directory_path() / ("monthafterload_" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  fs::path const previous = fs::current_path();
  // 1453.5.30 to 1453.6.20, then to the 2nd of July: past the monthly pass of the month's end.
  int const toThe20th = 21;
  int const toTheMonthsEnd = 12;
  std::string straightSummary, loadedSummary;
  int seed = 0, draws = 0;
  {
    CHeadlessGame game(Options());
    ASSERT_TRUE(game.Start()) << game.Error();
    game.RunDays(toThe20th);
    ASSERT_NE(CCurrentGameState::AccessInstance().GetDate().GetQrvString().GetStdString().find(".6.20"),
              std::string::npos)
        << CCurrentGameState::AccessInstance().GetDate().GetQrvString().GetStdString();
    ASSERT_TRUE(game.Save((scratch / "the20th.qrv").string()));
    seed = CSystem::_nSeed;
    draws = CSystem::_nRandomCount;
    game.RunDays(toTheMonthsEnd);
    straightSummary = game.Summary();
    ASSERT_TRUE(game.Save((scratch / "straight.qrv").string()));
  }
  {
    CHeadlessGame game(Options((scratch / "the20th.qrv").string()));
    ASSERT_TRUE(game.Start()) << game.Error();
    game.SetGenerator(seed, draws);
    game.RunDays(toTheMonthsEnd);
    loadedSummary = game.Summary();
    ASSERT_TRUE(game.Save((scratch / "loaded.qrv").string()));
  }
  EXPECT_EQ(loadedSummary, straightSummary);
  ExpectSameText(ReadFile(scratch / "straight.qrv"), ReadFile(scratch / "loaded.qrv"));
  fs::current_path(previous);
  fs::remove_all(scratch);
}

// The saved modifiers are what the loaded game goes on with: the game saved on the 20th saves
// again as it was, while the same save without them (as saves were written before) loads and
// rebuilds them from the values the month's pass moved afterwards, which differ. A player who
// takes a lucky country at the load takes away its luck, and its modifier is rebuilt without
// it; the other countries keep theirs.
TEST(MonthAfterLoad, TheSavedModifiersAreKeptRebuiltWithoutThemAndRebuiltForAPlayersCountry)
{
  fs::path const scratch = fs::temp_directory_path() / ("modifiersload_" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  fs::path const previous = fs::current_path();
  std::string const saved = (scratch / "the20th.qrv").string();
  {
    CHeadlessGame game(Options());
    ASSERT_TRUE(game.Start()) << game.Error();
    game.RunDays(21);
    ASSERT_TRUE(game.Save(saved));
  }
  std::string const text = ReadFile(saved);
  std::string const modifiers = ModifiersBlock(text);
  ASSERT_NE(CountryModifiers(text, "VAR").find("land_morale="), std::string::npos) << modifiers;
  ASSERT_NE(text.find("\n    luck=yes\n"), std::string::npos);
  {
    CHeadlessGame game(Options(saved));
    ASSERT_TRUE(game.Start()) << game.Error();
    for (char const* tag : {"VAR", "OSS", "KEL", "TIR", "SOL"})
      ExpectModifierAsSaved(text, tag);
    ASSERT_TRUE(game.Save((scratch / "again.qrv").string()));
  }
  ExpectSameText(text, ReadFile(scratch / "again.qrv"));

  std::string old = text;
  old.erase(old.find(modifiers) + 1, modifiers.size() - 1);
  std::ofstream(scratch / "old.qrv", std::ios::binary) << old;
  {
    CHeadlessGame game(Options((scratch / "old.qrv").string()));
    ASSERT_TRUE(game.Start()) << game.Error();
    ASSERT_TRUE(game.Save((scratch / "rebuilt.qrv").string()));
  }
  std::string const rebuilt = ModifiersBlock(ReadFile(scratch / "rebuilt.qrv"));
  EXPECT_FALSE(rebuilt.empty());
  EXPECT_NE(rebuilt, modifiers);

  SHeadlessOptions options = Options(saved);
  options.country = "VAR";
  std::string taken;
  {
    CHeadlessGame game(options);
    ASSERT_TRUE(game.Start()) << game.Error();
    ASSERT_TRUE(game.RunSetup()) << game.Error();
    CCountry* vardemark = CCurrentGameState::AccessInstance().GetCountry(CCountryDataBase::AccessInstance()->GetTag("VAR"));
    ASSERT_NE(vardemark, nullptr);
    EXPECT_FALSE(vardemark->IsLucky());
    CModifier const loaded = vardemark->GetGlobalModifier();
    vardemark->CalculateModifier();
    for (int type = 0; type < CModifier::GetNumberOfDefinitions(); ++type)
      EXPECT_EQ(loaded.GetValue(static_cast<ModifierType>(type)).GetRaw(),
                vardemark->GetGlobalModifier().GetValue(static_cast<ModifierType>(type)).GetRaw())
          << "modifier " << type;
    ASSERT_TRUE(game.Save((scratch / "taken.qrv").string()));
    taken = ReadFile(scratch / "taken.qrv");
  }
  EXPECT_NE(CountryModifiers(taken, "VAR"), CountryModifiers(text, "VAR"));
  for (char const* tag : {"OSS", "KEL", "TIR", "SOL"})
  {
    EXPECT_FALSE(CountryModifiers(text, tag).empty()) << tag;
    EXPECT_EQ(CountryModifiers(taken, tag), CountryModifiers(text, tag)) << tag;
  }
  fs::current_path(previous);
  fs::remove_all(scratch);
}

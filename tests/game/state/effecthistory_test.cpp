// Effects in the sample game: the changes they make enter the country's and the province's
// histories dated today, and the game after them is saved, read back and saved again byte for
// byte.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "game/country/countrydatabase.h"
#include "game/script/effect.h"
#include "game/script/eventscope.h"
#include "game/state/gamestate.h"
#include "game/state/savegame.h"
#include "tools/headless/headlessgame.h"

namespace
{
// Saves the one current game state into memory, so the text before and after an effect, or before
// and after a load, can be compared byte for byte.
std::string SaveText()
{
  CBlob blob;
  CSaveGame::WriteToBlob(CCurrentGameState::AccessInstance(), blob);
  return std::string(blob.GetData(), blob.GetSize());
}

// Runs `text` as the inside of an effect block, with the tagged country and the province as its
// scope and the game's current date as the scope's date.
void Execute(std::string const& text, char const* tag, int province)
{
  // The callers pass only the members, with no braces; the one added here ends the block for the
  // reader.
  std::string const body = text + " }";
  CBlob blob;
  blob.Append(body.data(), static_cast<unsigned long>(body.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "effects.txt");
  CEffect effect;
  reader.Read(effect);
  CEventScope scope;
  scope.SetCountry(CCountryDataBase::AccessInstance()->GetTag(tag));
  scope.SetProvince(province);
  scope.SetDate(CCurrentGameState::AccessInstance().GetDate());
  effect.Execute(scope);
}

// The count of the part in the text.
int Count(std::string const& text, std::string const& part)
{
  int count = 0;
  // The search goes on one character after each hit, so overlapping matches count too: "aa" is
  // found twice in "aaa".
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}
} // namespace

// The order matters: the text before the effects is the baseline for the counts, and the text
// after them is both the input of the load and the expected result of the last save.
TEST(EffectHistory, ChangesEnterTheHistoriesAndSaveLoadSaveIsByteIdentical)
{
  SHeadlessOptions options;
  options.dataFolder = PROJECT_SOURCE_DIR "/data";
  CHeadlessGame game(options);
  ASSERT_TRUE(game.Start()) << game.Error();
  game.RunDays(3);
  std::string const before = SaveText();

  // Country effects run for VAR with province 0 in scope; the province effects below run for KEL
  // on province 1.
  Execute("religion = duskfaith government = republic technology_group = eastern primary_culture = ossmeri "
          "add_accepted_culture = kelvan add_idea = bureaucracy capital = 2 set_country_flag = crowned "
          "add_country_modifier = { name = plague duration = 90 }",
          "VAR", 0);
  Execute("add_core = 0 base_tax = 2 citysize = 500 culture = kelvan religion = starwatch trade_goods = gold "
          "add_building = temple set_province_flag = walls add_province_modifier = { name = good_harvest duration = 30 } "
          "hre = no change_controller = OSS secede_province = OSS",
          "KEL", 1);
  std::string const after = SaveText();
  EXPECT_NE(before, after);
  // Each change is dated today in a history block.
  std::string const today = CCurrentGameState::AccessInstance().GetDate().GetQrvString().GetStdString();
  // Today's date can stand in the save before the effects as well, so only the increase counts:
  // with 3 hits before, at least 14 are needed after.
  EXPECT_GT(Count(after, today), Count(before, today) + 10) << today;

  CBlob blob;
  blob.Append(after.data(), static_cast<unsigned long>(after.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  ASSERT_TRUE(CCurrentGameState::AccessInstance().Load(reader));
  // The load went into the same game state the effects had changed, so equal text means that the
  // save alone brought back what is written.
  EXPECT_EQ(SaveText(), after);
}

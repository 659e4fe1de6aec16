// Damaged copies of the sample saves: each is read whole or refused, never half used. A block
// turned into a number fails the load; an object without an id, or under an id already read, is
// refused with a log line and the game loads; a clean load is a fixed point of load and save; the
// values the reader replaces are logged with the file and line.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/map/province.h"
#include "game/military/combatant.h"
#include "game/military/combatmanager.h"
#include "game/military/unit.h"
#include "game/state/gamestate.h"
#include "game/state/savegame.h"
#include "tools/headless/headlessgame.h"

namespace
{
std::string SampleSave(char const* name)
{
  std::ifstream in(std::string(PROJECT_SOURCE_DIR "/data/save games/") + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The position of the first "key={" (after `from`) and the end of its block.
bool FindBlock(std::string const& text, std::string const& key, std::size_t& begin, std::size_t& end,
               std::size_t from = 0)
{
  std::string const opening = key + "={";
  for (begin = text.find(opening, from); begin != std::string::npos; begin = text.find(opening, begin + 1))
    if (begin == 0 || text[begin - 1] == ' ' || text[begin - 1] == '\n')
      break;
  if (begin == std::string::npos)
    return false;
  int depth = 0;
  for (end = begin + key.size() + 1; end < text.size(); ++end)
  {
    depth += text[end] == '{' ? 1 : text[end] == '}' ? -1 : 0;
    if (depth == 0)
    {
      ++end;
      return true;
    }
  }
  return false;
}

std::string ReplaceBlock(std::string text, std::string const& key, std::string const& by)
{
  std::size_t begin = 0, end = 0;
  EXPECT_TRUE(FindBlock(text, key, begin, end)) << key;
  return text.replace(begin, end - begin, by);
}

std::string ReplaceFirst(std::string text, std::string const& what, std::string const& by)
{
  std::size_t const at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  return at == std::string::npos ? text : text.replace(at, what.size(), by);
}

CBlob Blob(std::string const& text)
{
  CBlob blob;
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  return blob;
}

std::string Saved()
{
  CBlob blob;
  CSaveGame::WriteToBlob(CCurrentGameState::AccessInstance(), blob);
  return std::string(blob.GetData(), blob.GetSize());
}

bool Load(std::string const& text)
{
  CBlob blob = Blob(text);
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  return CCurrentGameState::AccessInstance().Load(reader);
}

class DamagedSave : public ::testing::Test
{
protected:
  void SetUp() override
  {
    SHeadlessOptions options;
    options.dataFolder = PROJECT_SOURCE_DIR "/data";
    options.trace = true;
    m_pGame = std::make_unique<CHeadlessGame>(options);
    ASSERT_TRUE(m_pGame->Start()) << m_pGame->Error();
  }

  bool Logged(std::string const& part, std::size_t from) const
  {
    std::vector<std::string> const& journal = m_pGame->Journal();
    for (std::size_t i = from; i < journal.size(); ++i)
      if (journal[i].find(part) != std::string::npos)
        return true;
    return false;
  }

  // Loads the text: the result, a log line holding `part`, and, for a clean load, the save
  // written next reads back to the same bytes.
  void Check(std::string const& name, std::string const& text, bool loads, std::string const& part)
  {
    std::size_t const from = m_pGame->Journal().size();
    EXPECT_EQ(Load(text), loads) << name;
    EXPECT_TRUE(Logged(part, from)) << name << ": no line with \"" << part << "\"";
    if (!loads)
      return;
    std::string const first = Saved();
    ASSERT_TRUE(Load(first)) << name;
    EXPECT_EQ(Saved(), first) << name << ": load and save is a fixed point";
  }

  std::unique_ptr<CHeadlessGame> m_pGame;
};
} // namespace

TEST_F(DamagedSave, ABlockTurnedIntoANumberFailsTheLoadAndNothingHalfReadIsUsed)
{
  std::string const forces = SampleSave("forces.qrv");
  std::string const siege = SampleSave("siege.qrv");
  std::string const battles = SampleSave("battles.qrv");
  struct
  {
    char const* key;
    std::string const& save;
  } const cases[] = {{"ship", forces},          {"regiment", forces},     {"army", forces},
                     {"navy", forces},          {"siege_combat", siege},  {"land_combat", siege},
                     {"naval_combat", siege},   {"active_war", siege},    {"loan", battles}};
  for (auto const& row : cases)
    Check(std::string(row.key) + "=5", ReplaceBlock(row.save, row.key, std::string(row.key) + "=5"), false,
          "could not be read whole");
}

TEST_F(DamagedSave, ObjectsWithoutAnIdAreRefusedAndTheGameLoads)
{
  std::string const forces = SampleSave("forces.qrv");
  // A loan of its own beside the empty one: only the empty one goes.
  std::string const loans = ReplaceFirst(forces, "loan_size=", "loan={ }\n    loan={ id={ id=900 idtype=4712 } "
                                                              "lender=\"---\" interest=5 amount=100 }\n    loan_size=");
  Check("loan={ }", loans, true, "A loan without an id is refused");
  int kept = 0;
  for (int index = 0; index < CCurrentGameState::AccessInstance().GetMaxNumberOfCountries(); ++index)
    if (CCountry* country = CCurrentGameState::AccessInstance().GetCountryAt(index))
      kept += country->GetLoans().GetSize();
  EXPECT_EQ(kept, 1);
  Check("regiment={ }", ReplaceBlock(forces, "regiment", "regiment={ }"), true, "A regiment without an id is refused");
  Check("ship={ }", ReplaceBlock(forces, "ship", "ship={ }"), true, "A ship without an id is refused");
  Check("id=0", ReplaceBlock(forces, "ship", "ship={ id={ id=0 idtype=0 } type=\"carrack\" }"), true,
        "A ship without an id is refused");
  EXPECT_EQ(Saved().find("id=0\n"), std::string::npos) << "nothing is written without an id";
}

TEST_F(DamagedSave, TheSecondArmyUnderOneIdIsRefusedAndTheSiegeListsTheUnitOnce)
{
  std::string const siege = SampleSave("siege.qrv");
  // The army besieging province 1 (unit 52), twice in its country's block.
  std::size_t const unit = siege.find("id=52\n");
  ASSERT_NE(unit, std::string::npos);
  std::size_t begin = 0, end = 0, from = 0;
  while (FindBlock(siege, "army", begin, end, from) && end < unit)
    from = end;
  ASSERT_LT(begin, unit);
  std::string const twice = siege.substr(0, end) + "\n    " + siege.substr(begin, end - begin) + siege.substr(end);
  Check("two armies with one id", twice, true, "An army under an id already read is refused");
  CCombatManager& combats = CCurrentGameState::AccessInstance().GetCombatManager();
  int sieging = 0;
  for (auto const& combat : combats.GetCombats())
    for (CUnit* attacker : combat->GetAttacker()->GetUnits())
      sieging += attacker->GetID().GetNumber() == 52 ? 1 : 0;
  EXPECT_EQ(sieging, 1);
}

TEST_F(DamagedSave, ReplacedValuesAreLoggedWithTheFileAndLine)
{
  std::string const siege = SampleSave("siege.qrv");
  Check("unknown war tag", ReplaceFirst(siege, "add_attacker=\"VAR\"", "add_attacker=\"ZZZ\""), true,
        "ZZZ add_attacker in The Border War, taken as ---, in ");
  std::size_t const sieges = siege.find("siege_combat={");
  Check("missing unit", siege.substr(0, sieges) + ReplaceFirst(siege.substr(sieges), "id=36\n", "id=99999\n"), true,
        "A saved siege combat names unit 99999, which does not exist; dropped from its side, in ");
  // Province 7 is the sea.
  Check("siege at sea", ReplaceFirst(siege, "location=4\n        phase=1\n        day=2",
                                     "location=7\n        phase=1\n        day=2"),
        true, "A saved siege combat names no fitting province as its location; dropped, in ");
}

// The countries' saved modifiers are read whole or the save is refused: a country's block
// turned into a number, a tag no country has, a value that is no number.
TEST_F(DamagedSave, ADamagedBlockOfSavedModifiersFailsTheLoad)
{
  std::string const saved = Saved();
  std::size_t begin = 0, end = 0;
  ASSERT_TRUE(FindBlock(saved, "monthly_modifiers", begin, end));
  for (auto const& [name, block] :
       {std::pair<char const*, char const*>{"VAR=5", "monthly_modifiers={\n    VAR=5\n}"},
        {"ZZZ={ }", "monthly_modifiers={\n    ZZZ={\n        land_morale=1.000\n    }\n}"},
        {"land_morale={ }", "monthly_modifiers={\n    VAR={\n        land_morale={ }\n    }\n}"}})
  {
    std::string damaged = saved;
    damaged.replace(begin, end - begin, block);
    EXPECT_FALSE(Load(damaged)) << name;
  }
  // The undamaged save still loads and saves as it was.
  ASSERT_TRUE(Load(saved));
  EXPECT_EQ(Saved(), saved);
}

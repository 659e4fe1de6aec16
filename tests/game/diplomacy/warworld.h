#pragma once
// A small world for the war tests: five countries, a dozen provinces whose war values the
// tests choose, wars kept in the game state's current wars, and battles of a chosen outcome.

#include <functional>
#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textdatabase.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/writer.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/war.h"
#include "game/military/battleresult.h"
#include "tests/game/state/stateworld.h"

class CWarWorld : public CStateWorld
{
public:
  CWarWorld() : CStateWorld("AAA = { }\nBBB = { }\nCCC = { }\nDDD = { }\nEEE = { }\nREB = { }\n", 12) {}
  ~CWarWorld() { CTextDatabase::SetInstance(nullptr); }

  // The texts of the keys, "KEY;text" per line.
  static void Texts(std::string const& table)
  {
    CBlob blob;
    blob.Append(table.data(), static_cast<unsigned long>(table.size()));
    CTextDatabase::InitFromBlob(blob, 1);
  }

  static CProvince* Province(int id) { return State().GetProvince(id); }
  static CDiplomacyStatus& Status(char const* owner, char const* target)
  {
    return *Country(owner)->GetRelation(Tag(target));
  }

  // The province a city of the owner (and controller) worth `value` in war.
  static void Own(int id, char const* owner, int value, char const* controller = nullptr)
  {
    CProvince* province = Province(id);
    CQRVDate const& today = State().GetDate();
    province->SetOwner(Tag(owner), today, false);
    province->SetController(Tag(controller != nullptr ? controller : owner), today, false);
    province->SetBaseTax(CFixedPoint(value - 1), false);
    province->SetCitySize(CFixedPoint(5000), false, true);
  }
  static void Occupy(int id, char const* controller)
  {
    Province(id)->SetController(Tag(controller), State().GetDate(), false);
  }
  // The countries' war worths and controlled lists as the day's refresh leaves them.
  static void Refresh()
  {
    for (int index = 1; index < State().GetMaxNumberOfCountries(); ++index)
      if (CCountry* country = State().GetCountryAt(index))
        country->RefreshKnowledge();
  }

  // A war in the current wars, the sides given by their letters, joined without history.
  static CWar* War(std::initializer_list<char const*> attackers, std::initializer_list<char const*> defenders,
                   char const* name = "War")
  {
    CWar* war = new CWar();
    war->SetName(name);
    State().GetCurrentWars().Append(war);
    for (char const* tag : attackers)
      war->AddAttacker(Tag(tag), false, false);
    for (char const* tag : defenders)
      war->AddDefender(Tag(tag), false, false);
    return war;
  }

  // A battle won or lost by the war's attackers, each side losing the given share of 1000 men.
  static CBattleResult* Battle(bool won, int attackerLosses = 100, int defenderLosses = 200,
                               char const* name = "Field")
  {
    CBattleResult* result = new CBattleResult();
    result->GetAttacker().SetEngaged(SUBUNIT_INFANTRY, 1000);
    result->GetAttacker().SetLosses(attackerLosses);
    result->GetDefender().SetEngaged(SUBUNIT_INFANTRY, 1000);
    result->GetDefender().SetLosses(defenderLosses);
    result->SetWin(won);
    result->SetName(name);
    return result;
  }

  static std::string Written(CPersistent& object)
  {
    CBlob blob;
    {
      CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
      object.WriteMembers(writer);
    }
    return std::string(blob.GetData(), blob.GetSize());
  }

  // Reads the statements of a block (without its braces) into the object.
  static void ReadInto(CPersistent& object, std::string const& text, char const* file = "test.txt")
  {
    CBlob blob;
    std::string const block = text + "}\n";
    blob.Append(block.data(), static_cast<unsigned long>(block.size()));
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), file);
    reader.Read(object);
  }
};

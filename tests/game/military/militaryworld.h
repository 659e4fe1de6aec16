#pragma once
// The small world of the military tests: the sample map (six land provinces, the seas 7 and 8,
// the strait 2 - 4 through 7, a river between 2 and 3, the island 3 reached only by sea, the
// lake 9), the countries AAA and BBB with the rebels, pirates and natives, the game state over
// them, one unit type of each kind, and a recorder of the random draws by call-site code.
// AAA owns 1 to 3, BBB 4 to 6; both have discovered everything.

#include <map>
#include <memory>
#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/textlexer.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/war.h"
#include "game/map/map.h"
#include "game/map/province.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/subunitdefinition.h"
#include "game/state/gamestate.h"
#include "tests/engine/foundation/capturelogger.h"
#include "tests/engine/foundation/scriptfixture.h"
#include "tests/game/map/pathworld.h"

// Counts the draws of the synchronised generator by call-site code while it is installed.
class CDrawRecorder : public CCaptureLogger
{
public:
  CDrawRecorder() { CRandom::SetLogging(true); }
  ~CDrawRecorder() override { CRandom::SetLogging(false); }

  using CLogger::Log;
  void Log(int category, CString const& file, int line, CString const& text) override
  {
    CCaptureLogger::Log(category, file, line, text);
    std::string const prefix = "Random called from ";
    std::string const entry = text.GetStdString();
    if (category == LogCategory::RANDOM && entry.compare(0, prefix.size(), prefix) == 0)
      ++m_Draws[std::atoi(entry.c_str() + prefix.size())];
  }

  int Draws(int code) const
  {
    auto const found = m_Draws.find(code);
    return found == m_Draws.end() ? 0 : found->second;
  }
  int TotalDraws() const
  {
    int total = 0;
    for (auto const& entry : m_Draws)
      total += entry.second;
    return total;
  }

private:
  std::map<int, int> m_Draws;
};

class CMilitaryWorld
{
public:
  // The unit types, one of each kind in kind order; the name is the kind's keyword.
  static constexpr char const* TYPES[SUBUNIT_TYPE_COUNT] = {"militia", "knights", "bombard", "carrack",
                                                            "caravel", "galley", "cog"};

  CMilitaryWorld()
  {
    m_pLogger = new CDrawRecorder();
    CLogger::SetInstance(m_pLogger);
    CReferenceObject::TotalInit(0, 0);
    CCountry::_nStartUnitIndex = 1;
    PathWorld::UserFolder();
    std::string const countries = "AAA = { }\nBBB = { }\nREB = { }\nPIR = { }\nNAT = { }\n";
    SScriptInput input(countries);
    CCountryDataBase::AccessInstance()->InitFromFile(input.TextReader().get());
    m_pMap = CMap::CreateFromFile(CString(PROJECT_SOURCE_DIR "/data/map"));
    State().Initialise(m_pMap->GetProvinces());
    State().SetDate(CQRVDate(CString("1453.5.30")));
    for (CProvince* province : m_pMap->GetProvinces())
    {
      province->SetDiscoveredBy(Tag("AAA"), true);
      province->SetDiscoveredBy(Tag("BBB"), true);
    }
    for (int id = 1; id <= 6; ++id)
    {
      Province(id)->SetOwner(Tag(id <= 3 ? "AAA" : "BBB"), State().GetDate(), false);
      Province(id)->SetController(Tag(id <= 3 ? "AAA" : "BBB"), State().GetDate(), false);
    }
    static char const* const KINDS[SUBUNIT_TYPE_COUNT] = {"infantry", "cavalry", "artillery", "big_ship",
                                                          "light_ship", "galley", "transport"};
    for (int kind = 0; kind < SUBUNIT_TYPE_COUNT; ++kind)
      AddType(TYPES[kind], std::string("type = ") + KINDS[kind] + "\nmaneuver = 1\noffensive_fire = " +
                               std::to_string(kind + 1) + "\nbase_cannons = " + std::to_string(kind) +
                               "\nsail_speed = " + std::to_string(kind * 2) + "\n");
  }

  ~CMilitaryWorld()
  {
    CCurrentGameState& state = State();
    state.Clear();
    // The player and the controllers outlive a game: the next test starts with none.
    state.ClearHumans();
    state.SetGameStarted(false);
    CCountryDataBase* countries = CCountryDataBase::AccessInstance();
    for (int index = 0; index < countries->GetNumberOfCountries(); ++index)
      if (CCountry* country = countries->FindCountry(index))
        country->Clear();
    state.AssignProvincesFromMap(CArray<CProvince*>());
    state.AssignCountriesFromWorld(CArray<CCountry*>());
    m_pMap.reset();
    CCountryDataBase::AccessInstance()->ReleaseCountries();
    CCountryDataBase::UninitialiseInstance();
    CSubUnitDataBase::UninitialiseInstance();
    CLexer::DestroyTokens();
    CReferenceObject::TotalCleanup();
    CCountry::_nStartUnitIndex = 1;
    CLogger::SetInstance(nullptr);
  }

  static CCurrentGameState& State() { return CCurrentGameState::AccessInstance(); }

  // `a` attacks `b` in a war of the game state's current wars, which deletes it with the game.
  static CWar* StartWar(char const* a, char const* b)
  {
    CWar* war = new CWar();
    war->SetName("War");
    State().GetCurrentWars().Append(war);
    war->AddAttacker(Tag(a), false, false);
    war->AddDefender(Tag(b), false, false);
    Country(a)->UpdateWarStatus();
    Country(b)->UpdateWarStatus();
    return war;
  }
  static CCountryTag Tag(char const* letters) { return CCountryDataBase::AccessInstance()->GetTag(letters); }
  static CCountry* Country(char const* letters) { return Tag(letters).GetCountry(); }
  CProvince* Province(int id) const { return m_pMap->GetProvince(id); }
  static CSubUnitDefinition const* Type(SubUnitType kind) { return CSubUnitDataBase::AccessInstance()->GetSubUnit(TYPES[kind]); }

  // A unit type from the text of its file.
  static CSubUnitDefinition* AddType(std::string const& name, std::string const& text)
  {
    CSubUnitDataBase* types = CSubUnitDataBase::AccessInstance();
    auto* type = new CSubUnitDefinition(CString(name.c_str()), types->GetNextIndex());
    types->AddSubUnit(type);
    SScriptInput input(text);
    type->Read(*input.TextReader());
    return type;
  }

  // A new registered regiment or ship of the kind, full and at morale 1.
  static CSubUnit* NewSubUnit(SubUnitType kind, CProvince* home)
  {
    CSubUnit* subUnit = Type(kind)->IsRegiment() ? static_cast<CSubUnit*>(new CRegiment()) : new CShip();
    subUnit->Create(CUnit::GetNextID(), "");
    subUnit->SetSubUnitType(Type(kind));
    subUnit->SetName(CString("Sub-unit ") + CString(static_cast<int>(subUnit->GetID().GetNumber())));
    subUnit->SetHome(home);
    return subUnit;
  }

  // A registered army or navy of the country in the province, with `count` sub-units of the kind.
  template <class Unit>
  Unit* NewUnit(char const* tag, int province, SubUnitType kind, int count)
  {
    Unit* unit = new Unit();
    unit->Create(CUnit::GetNextID(), "");
    unit->SetName(CString(tag) + " unit " + CString(static_cast<int>(unit->GetID().GetNumber())));
    Country(tag)->AddUnit(unit);
    for (int i = 0; i < count; ++i)
      unit->AddSubUnit(NewSubUnit(kind, Province(province)));
    unit->SetLocation(Province(province));
    return unit;
  }

  CDrawRecorder* m_pLogger = nullptr;
  std::unique_ptr<CMap> m_pMap;
};

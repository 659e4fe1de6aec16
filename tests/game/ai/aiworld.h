#pragma once
// The world of the agent tests: the sample map (land 1 to 6: 1 - 2, 1 - 6, 2 - 4 by sea
// through 7, 4 - 5, 5 - 6; the island 3; seas 7 and 8; the lake 9), the countries AAA to EEE
// with the rebels, pirates and natives, a local session whose posted orders run on Run(), and
// one regiment and one ship type. Every country has discovered everything; nobody holds land
// until a test gives it.

#include <memory>
#include <string>

#include "engine/foundation/lexer.h"
#include "engine/foundation/log.h"
#include "engine/foundation/random.h"
#include "engine/foundation/referenceobject.h"
#include "engine/frame/version.h"
#include "engine/session/commandfactory.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/war.h"
#include "game/map/map.h"
#include "game/map/province.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/subunitdefinition.h"
#include "game/state/commandinit.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"
#include "tests/engine/foundation/capturelogger.h"
#include "tests/engine/foundation/scriptfixture.h"
#include "tests/game/map/pathworld.h"

class CAITestIdler : public CQRVIdler
{
public:
  void Idle() override {}
  void InitInput(CMouse*, CKeyBoard*) override {}
  void RestoreDeviceObjects() override {}
  void FreeDeviceObjects() override {}
  CSession* GetSession() override { return m_pSession; }
  void ShowInfoDialog(CString const&, CString const&, CString const&) override {}
  CSession* m_pSession = nullptr;
};

class CAIWorld
{
public:
  CAIWorld()
  {
    m_pLogger = new CCaptureLogger();
    CLogger::SetInstance(m_pLogger);
    CReferenceObject::TotalInit(0, 0);
    CCountry::_nStartUnitIndex = 1;
    PathWorld::UserFolder();
    SScriptInput input("AAA = { }\nBBB = { }\nCCC = { }\nDDD = { }\nEEE = { }\nREB = { }\nPIR = { }\nNAT = { }\n");
    CCountryDataBase::AccessInstance()->InitFromFile(input.TextReader().get());
    m_pMap = CMap::CreateFromFile(CString(PROJECT_SOURCE_DIR "/data/map"));
    if (CCommandFactory::FindPrototype(CCommand::CKey(597)) == nullptr)
      InitOrders();
    State().Initialise(m_pMap->GetProvinces());
    State().SetDate(CQRVDate(CString("1453.5.30")));
    for (CProvince* province : m_pMap->GetProvinces())
      for (char const* tag : {"AAA", "BBB", "CCC", "DDD", "EEE"})
        province->SetDiscoveredBy(Tag(tag), true);
    m_pSession = std::make_unique<CSession>(CString("test"), CString("localhost"), SESSION_BASIC_LOCAL, 0, 0, 0, 0,
                                            CVersion());
    m_Idler.m_pSession = m_pSession.get();
    State().SetGraphicsOwner(&m_Idler);
    AddType("militia", "type = infantry\nmaneuver = 1\n");
    AddType("cog", "type = transport\nsail_speed = 4\n");
  }

  ~CAIWorld()
  {
    CCurrentGameState& state = State();
    state.Clear();
    state.SetGraphicsOwner(nullptr);
    state.ClearHumans();
    state.SetGameStarted(false);
    CCountryDataBase* countries = CCountryDataBase::AccessInstance();
    for (int index = 0; index < countries->GetNumberOfCountries(); ++index)
      if (CCountry* country = countries->FindCountry(index))
        country->Clear();
    state.AssignProvincesFromMap(CArray<CProvince*>());
    state.AssignCountriesFromWorld(CArray<CCountry*>());
    m_pSession.reset();
    m_pMap.reset();
    CCountryDataBase::AccessInstance()->ReleaseCountries();
    CCountryDataBase::UninitialiseInstance();
    CSubUnitDataBase::UninitialiseInstance();
    DeInitOrders();
    CLexer::DestroyTokens();
    CReferenceObject::TotalCleanup();
    CCountry::_nStartUnitIndex = 1;
    CLogger::SetInstance(nullptr);
  }

  static CCurrentGameState& State() { return CCurrentGameState::AccessInstance(); }
  static CCountryTag Tag(char const* letters) { return CCountryDataBase::AccessInstance()->GetTag(letters); }
  static CCountry* Country(char const* letters) { return Tag(letters).GetCountry(); }
  CProvince* Province(int id) const { return m_pMap->GetProvince(id); }

  // The defenders leave the war: it is over.
  static void EndWar(CWar* war)
  {
    CCountryList const attackers = war->GetAttackers();
    CCountryList const defenders = war->GetDefenders();
    for (CCountryTag const& tag : defenders)
      war->RemoveDefender(tag, false);
    for (CCountryList const* side : {&attackers, &defenders})
      for (CCountryTag const& tag : *side)
        tag.GetCountry()->UpdateWarStatus();
  }

  // Province i + 1 is owned and controlled by the i-th letter's country ("A" for AAA, '-' for
  // nobody), as a game's history sets it before the areas are built.
  void Hold(std::string const& holders)
  {
    for (std::size_t i = 0; i < holders.size(); ++i)
    {
      std::string const letters(3, holders[i]);
      CCountryTag const tag = holders[i] == '-' ? CCountryTag() : Tag(letters.c_str());
      Province(static_cast<int>(i) + 1)->SetOwner(tag, State().GetDate(), false);
      Province(static_cast<int>(i) + 1)->SetController(tag, State().GetDate(), false);
    }
  }

  // `a` attacks `b` in a war of the game state's current wars.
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

  static void AddType(std::string const& name, std::string const& text)
  {
    CSubUnitDataBase* types = CSubUnitDataBase::AccessInstance();
    auto* type = new CSubUnitDefinition(CString(name.c_str()), types->GetNextIndex());
    types->AddSubUnit(type);
    SScriptInput input(text);
    type->Read(*input.TextReader());
  }

  // A registered army (or navy) of the country in the province with `count` sub-units.
  template <class Unit>
  Unit* NewUnit(char const* tag, int province, int count)
  {
    Unit* unit = new Unit();
    unit->Create(CUnit::GetNextID(), "");
    unit->SetName(CString(tag) + " unit " + CString(static_cast<int>(unit->GetID().GetNumber())));
    Country(tag)->AddUnit(unit);
    char const* type = std::is_same_v<Unit, CNavy> ? "cog" : "militia";
    for (int i = 0; i < count; ++i)
    {
      CSubUnitDefinition const* definition = CSubUnitDataBase::AccessInstance()->GetSubUnit(type);
      CSubUnit* subUnit = definition->IsRegiment() ? static_cast<CSubUnit*>(new CRegiment()) : new CShip();
      subUnit->Create(CUnit::GetNextID(), "");
      subUnit->SetSubUnitType(definition);
      subUnit->SetHome(Province(province));
      unit->AddSubUnit(subUnit);
    }
    unit->SetLocation(Province(province));
    return unit;
  }

  // The orders posted so far, run as the session runs them.
  void Run() { m_pSession->Update(); }

  CCaptureLogger* m_pLogger = nullptr;
  std::unique_ptr<CMap> m_pMap;
  std::unique_ptr<CSession> m_pSession;
  CAITestIdler m_Idler;
};

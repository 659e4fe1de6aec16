// Setting a game up once it stands, new (from history) or loaded, in the start's order: a new
// game takes its history in, then owner areas and lucky countries; every country's capital, the
// allied areas and the computer opponents; the union monarchs; the provinces' discoveries, then
// every country (its sums, its blockaded ports, its exiled units and its units' fights), then the
// provinces' sums and the player's map, and the buildings' worth to the computer opponents; a new
// game then runs its first month's pass.
// The window game and the headless one start through this one function.
#include <cstring>
#include <vector>

#include "engine/foundation/keywords.h"
#include "game/country/country.h"
#include "game/country/mercenarypool.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/war.h"
#include "game/map/alliedarea.h"
#include "game/map/ownerarea.h"
#include "game/map/province.h"
#include "game/map/provincehistory.h"
#include "game/map/provincetemplate.h"
#include "game/military/combatcalls.h"
#include "game/military/unit.h"
#include "game/military/unitlist.h"
#include "game/rules/advisorpool.h"
#include "game/rules/building.h"
#include "game/rules/papacy.h"
#include "game/rules/religion.h"
#include "game/state/gamestate.h"
#include "game/state/historydatabase.h"
#include "game/state/reofferedanswers.h"
#include "game/script/eventmanager.h"

namespace
{
// A new game lets the monthly spread run this often at once, announcing nothing.
constexpr int START_SPREADS = 4;

// The winter steps a province of each severity (1 to 3) has taken by the start month.
constexpr int START_WINTER_STEPS[3][12] = {
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 1, 2},
};

void CatchUpWinter(CProvince& province, int month)
{
  int const severity = province.GetTemplate() != nullptr ? province.GetTemplate()->GetWinterSeverity() : 0;
  if (severity < 1 || severity > 3 || month < 0 || month > 11)
    return;
  for (int step = 0; step < START_WINTER_STEPS[severity - 1][month]; ++step)
    province.IncreaseWinter();
}

// The lesser countries of a personal union are ruled by the leader's monarch. The relations
// are asked, not the union count, which a new game has not yet counted from its history.
void SeatUnionMonarchs(std::vector<CCountry*> const& countries)
{
  for (CCountry* leader : countries)
  {
    if (leader == nullptr)
      continue;
    for (CDiplomacyStatus* status : leader->GetDiplomacy())
    {
      CCountry* lesser = status != nullptr ? status->GetTarget().GetCountry() : nullptr;
      if (lesser != nullptr && lesser != leader && status->IsLeadingUnion() && leader->GetCurrentMonarch() != nullptr)
        lesser->SetCurrentMonarch(leader->GetCurrentMonarch(), false);
    }
  }
}

// Countries at war when the game begins trade with each other no more.
void EmbargoEnemies(CCountry& country)
{
  for (CCountryTag const& tag : country.GetCurrentAtWarWith())
  {
    CCountry* enemy = tag.GetCountry();
    if (enemy == nullptr || enemy == &country)
      continue;
    if (CDiplomacyStatus* toEnemy = country.GetRelation(tag))
      toEnemy->SetEmbargoing(true);
    if (CDiplomacyStatus* back = enemy->GetRelation(country.GetTag()))
      back->SetEmbargoing(true);
  }
}

// A country knows the capital of every owner whose land it has seen.
void DiscoverOwnersCapitals(CCountry& country, std::vector<CProvince*> const& provinces, CQRVDate const& date)
{
  for (CProvince* province : provinces)
  {
    if (province == nullptr || !province->GetOwner().IsCountry() || !province->IsDiscoveredBy(country.GetTag()))
      continue;
    CCountry const* owner = province->GetOwner().GetCountry();
    int const capitalId = owner != nullptr ? owner->GetCapital() : 0;
    CProvince* capital = capitalId > 0 && capitalId < static_cast<int>(provinces.size()) ? provinces[capitalId] : nullptr;
    if (capital != nullptr && !capital->IsDiscoveredBy(country.GetTag()))
      capital->Discover(country.GetTag(), date, false, false);
  }
}

// Rebels holding a province as a new game begins hold it from the start date: the latest change
// of its controller to them, and its dated block, take that date, so their time in the province
// counts from the start. A history without such a change keeps every date.
void RedateRebelHold(CProvince& province, CQRVDate const& date)
{
  CProvinceHistory* history = GetOwnProvinceHistory(province);
  if (history == nullptr)
    return;
  int const rebels = province.GetController().GetIndex();
  CHistoryEntry::EntryList const& blocks = history->GetEntries();
  for (auto block = blocks.GetTail(); block.IsValid(); --block)
  {
    CHistoryEntry::EntryList const& items = (*block)->GetEntries();
    for (auto item = items.GetTail(); item.IsValid(); --item)
    {
      CProvinceHistoryEntry* change = (*item)->GetProvinceHistoryEntry();
      if (change != nullptr && change->GetToken() == KW_controller && change->GetCountry().GetIndex() == rebels)
      {
        (*item)->SetJustOurDate(date);
        (*block)->SetJustOurDate(date);
        return;
      }
    }
  }
}
// The units fighting as the game begins (a saved game's battles and assaults) take their side of
// the fight again; a fleet's battle counts again in the blockades of the coasts around it.
void RestartFights(CCountry& country)
{
  for (CUnit* unit : *country.GetUnits())
    if (unit->InCombat())
      unit->OnCombatStart(unit->IsAttacker());
    else if (unit->InSiege() && CombatIsAssault(unit))
      unit->OnAssaultStart();
}
} // namespace

void CGameState::SetUpGame(bool newGame)
{
  // A new game takes the history up to its date in; a saved game brought its own histories,
  // which the database's would stand in twice.
  if (newGame)
    if (CHistoryDataBase* history = CHistoryDataBase::GetInstance())
      history->MoveIntoGameState(m_Date);
  // A new game divides the provinces into areas once; a loaded one built them as it read the
  // controllers, and scores their ports now that the base taxes are read too.
  if (newGame)
    COwnerArea::InitAllOwnerAreas();
  else
    COwnerArea::RecalculateAllBestPorts();
  // A loaded game keeps the lucky countries its save holds.
  if (newGame)
    DetermineLuckyCountries();
  for (CCountry* country : m_Countries)
    if (country != nullptr)
      country->ValidateCapital();
  // The controllers a save sets are read without the record that rebuilds the allied areas.
  CAlliedArea::RebuildAlliedAreas();
  StartAI();
  // A saved game keeps the rulers its save names.
  if (newGame)
    SeatUnionMonarchs(m_Countries);
  if (newGame && CReligionDataBase::HasInstance())
    for (CReligion* religion : CReligionDataBase::AccessInstance()->GetReligions())
      if (religion != nullptr && religion->IsValid() && religion->GetHistoricalDate() <= m_Date)
        religion->Enable();
  if (newGame)
    for (CProvince* province : m_Provinces)
      if (province != nullptr)
      {
        for (int i = 0; i < START_SPREADS; ++i)
          province->SpreadDiscoveries(true);
        CatchUpWinter(*province, m_Date.GetMonthOfYear());
      }
  for (CCountry* country : m_Countries)
  {
    if (country == nullptr)
      continue;
    if (newGame)
      country->CutOffOldLeaders(m_Date);
    else if (!IsControllerAI(country->GetTag()) && country->IsLucky())
    {
      // A player's country is never lucky; the modifier its save kept still holds the luck.
      country->SetLucky(false);
      country->DiscardSavedModifier();
    }
    country->UpdateCores(true);
    country->ValidateCapital();
    country->MaintainTriggeredModifiers();
    country->CalculateModifier();
    country->CalcMaxManpower();
    country->CalcBlockadedPercent();
    country->GetUnits()->UpdateExiled();
    if (newGame)
    {
      EmbargoEnemies(*country);
      DiscoverOwnersCapitals(*country, m_Provinces, m_Date);
    }
    RestartFights(*country);
  }
  if (newGame)
  {
    // The college fills at the start date once the countries' modifiers (their missionaries)
    // stand; the pools lose their old advisors before the countries take their first.
    m_pPapacy->DailyUpdate();
    m_pAdvisors->CutOfOldAdvisors();
    m_pAdvisors->MigrateAdvisors();
    for (CCountry* country : m_Countries)
      if (country != nullptr)
        country->GenerateNonHistoricalAttributes();
  }
  for (CProvince* province : m_Provinces)
    if (province != nullptr)
    {
      // The fort's garrison stands full at a new game's start (it needs the fort level).
      province->CalculateModifier();
      if (newGame)
        province->InitGarrison();
      if (province->IsCity() && province->GetNativeSize() > CFixedPoint())
        province->SetNativeSize(CFixedPoint(), false);
      if (newGame && std::strcmp(province->GetController().GetTag(), "REB") == 0)
        RedateRebelHold(*province, m_Date);
    }
  for (CProvince* province : m_Provinces)
    if (province != nullptr)
      province->UpdateTerraIncognita();
  for (CCountry* country : m_Countries)
    if (country != nullptr)
    {
      country->UpdateWarStatus();
      country->RefreshKnowledge();
      country->CalculateModifier();
      // A saved game goes on with the modifier its month's pass built, not one rebuilt from the
      // values that pass moved afterwards.
      if (!newGame)
      {
        country->RestoreSavedModifier();
        country->CalcMaxManpower();
      }
    }
  // The computer opponents' builder compares buildings by their worth at the player's capital.
  if (CBuildingDataBase::HasInstance())
    for (CBuilding* building : CBuildingDataBase::AccessInstance()->GetBuildings())
      building->CalculateAIQuality();
  // Every war running as a new game begins counts as acted in today: none is idle from the
  // start. A saved game keeps its wars' dates.
  if (newGame)
    for (CWar* war : m_CurrentWars)
      war->SetLastAction(m_Date);
  // The pool starts empty in every game; a new game's first month's pass (the events'
  // candidates from the first day among it) runs before the pool fills as play begins.
  CMercenaryGenerator::AccessInstance()->Clear();
  if (newGame)
    MonthlyUpdate();
  CMercenaryGenerator::AccessInstance()->Update();
  // A saved game's player finds the windows, icons and dialogs he left unanswered.
  CReofferedAnswers::Arm(!newGame);
  if (!newGame && CEventManager::HasInstance())
    CEventManager::AccessInstance()->ReopenEventWindows();
  VerifyIntegrity();
}

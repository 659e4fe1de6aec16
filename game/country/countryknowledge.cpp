// What a country knows of its situation, rebuilt from scratch rather than kept up to date: its
// wars and enemies (UpdateWarStatus), and its treaties, neighbours and counters of provinces,
// leaders and units (RefreshKnowledge). Rules, triggers, screens and computer opponents read
// only these caches, so whatever changes ownership, control or relations refreshes them.
#include <algorithm>
#include <cassert>
#include <vector>

#include "engine/foundation/sparenodes.h"
#include "game/country/construction.h"
#include "game/military/combatmanager.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/leader.h"
#include "game/country/warcells.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/combatmanager.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/military/unitlist.h"
#include "game/rules/building.h"
#include "game/rules/religion.h"
#include "game/rules/tradegoods.h"
#include "game/state/gamestate.h"

namespace
{
void Count(CArray<int>& counts, int index)
{
  if (index >= 0 && index < counts.GetSize())
    ++counts[index];
}
} // namespace

// ---- war status

void CCountry::UpdateWarStatus()
{
  bool const wasAtWar = m_bAtWar;
  m_bAtWar = false;
  m_AtWarWith.RemoveAll();
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  CQRVDate const today = GetToday();
  CProvince* capital = GetCapitalLocation();
  CCountryDataBase const* database = CCountryDataBase::AccessInstance();
  // `marked`: the row's war bit says the status holds a war, so its war is not read again
  // (one scattered read less for each enemy, every day of a war).
  auto const visit = [&](int index, bool marked) {
    CDiplomacyStatus* status = m_Diplomacy[index];
    assert(!marked || status->GetWar() != nullptr);
    if (!marked && status->GetWar() == nullptr)
      return;
    CCountryTag const enemy = database->IDToTag(index);
    m_bAtWar = true;
    m_AtWarWith.Append(enemy);
    status->SetLastWar(today);
    // An enemy learns where the capital lies.
    if (capital != nullptr && state != nullptr && state->HasGameStarted() && !capital->IsDiscoveredBy(enemy))
      capital->Discover(enemy, today, true, enemy.GetIndex() == state->GetPlayer().GetIndex());
  };
  // The row's war bits, side by side, say which of the scattered statuses hold a war; a status
  // past the row's end is looked at itself.
  SRelationCell const* cells = m_RelationRow.GetCells();
  int const count = m_Diplomacy.GetSize();
  int const inRow = std::min(count, m_RelationRow.GetSize());
  for (int index = WarCells::Next(cells, 0, inRow); index < inRow; index = WarCells::Next(cells, index + 1, inRow))
    visit(index, true);
  for (int index = inRow; index < count; ++index)
    visit(index, false);
  if (m_bAtWar != wasAtWar)
    FriendSerial::TouchGiving(m_Tag.GetIndex());
}

void CCountry::AtWarStatusChange()
{
  ReviewCombats();
  UpdateControlledBlockades();
  UpdateUnitsExile();
}

void CCountry::ReviewCombats()
{
  if (CCombatManager* manager = GetCombatManager())
    manager->DiplomaticRelationChanged(this);
}

// A fleet already off a port starts or stops blockading it with the war, not only when a unit
// enters or leaves the sea zone.
void CCountry::UpdateControlledBlockades()
{
  CProvince::UpdateAllBlockade(m_Tag);
}

void CCountry::UpdateUnitsExile()
{
  m_Units.UpdateExiled();
}

void CCountry::GiveBackOccupiedProvinces(CCountryTag formerEnemy)
{
  CQRVDate const today = GetToday();
  // The controlled list shrinks while provinces change hands.
  CList<int> const controlled = m_ControlledProvinces;
  for (int id : controlled)
    if (CProvince* province = FindProvince(id); province != nullptr && province->GetOwner() == formerEnemy)
      province->SetController(formerEnemy, today, true);
}

// ---- knowledge

void CCountry::RefreshKnowledge()
{
  ClearKnowledge();
  m_nRevolts = m_nControlledCities = m_nTotalWarWorth = m_nManufactories = 0;
  m_VassalList.RemoveAll();
  m_Allies.RemoveAll();
  m_Guarantees.RemoveAll();
  // The neighbours are listed again in CountProvinces: their nodes are kept for it.
  CSpareNodes<CCountryTag>::Shared().RemoveAll(m_Neighbours);
  m_NeighbourIndices.clear();
  std::fill(m_NeighbourFlags.begin(), m_NeighbourFlags.end(), uint8_t(0));
  m_InlandSeaRatio = CalcInlandSeaPortRatio();

  CountMercenaries();
  CountTreaties();
  CountCardinals();
  for (CLeader const* leader : m_ActiveLeaders)
    if (leader->GetType() >= 0 && leader->GetType() < LEADER_TYPE_COUNT)
      ++m_nLeaders[leader->GetType()];
  CountCentresOfTrade();
  CountProvinces();
}

void CCountry::CountMercenaries()
{
  for (CUnit const* unit : m_Units)
    for (CSubUnit const* subUnit : unit->GetSubUnits())
      if (subUnit->IsMercenary())
        ++m_nMercenaries;
}

void CCountry::CountTreaties()
{
  CCountryDataBase const* database = CCountryDataBase::AccessInstance();
  int const own = m_Tag.GetIndex();
  // The countries that own one of its cores, by index.
  std::vector<uint8_t> holdsCore(static_cast<size_t>(m_Diplomacy.GetSize()), 0);
  for (int id : m_CoreProvinces)
    if (CProvince const* province = FindProvince(id))
    {
      int const owner = province->GetOwner().GetIndex();
      if (owner > 0 && owner < static_cast<int>(holdsCore.size()))
        holdsCore[static_cast<size_t>(owner)] = 1;
    }
  // The rows' holding bits say which statuses hold a treaty and whether a claim is permanent:
  // a status is opened only for a treaty or a claim that changes.
  SRelationCell const* cells = m_RelationRow.GetCells();
  int const cellCount = m_RelationRow.GetSize();
  constexpr uint16_t TREATIES = SRelationCell::EMBARGO | SRelationCell::TRADE_AGREEMENT | SRelationCell::ALLIANCE |
                                SRelationCell::GUARANTEE | SRelationCell::ROYAL_MARRIAGE | SRelationCell::DEPENDENCY;
  for (int index = 0; index < m_Diplomacy.GetSize(); ++index)
  {
    if (index == own)
      continue;
    SRelationCell const* cell = index < cellCount ? &cells[index] : nullptr;
    if (cell == nullptr || cell->Holds(TREATIES))
    {
      CDiplomacyStatus const* status = m_Diplomacy[index];
      CCountryTag const other = database->IDToTag(index);
      if (status->IsEmbargoing())
        ++m_nTradeEmbargoes;
      if (status->HasTradeAgreement())
        ++m_nTradeAgreements;
      if (status->HasAlliance())
      {
        ++m_nAllies;
        m_Allies.Append(other);
      }
      if (status->IsGuaranteed())
        m_Guarantees.Append(other);
      if (status->HasRoyalMarriage())
        ++m_nRoyalMarriages;
      if (status->IsLeadingVassal())
      {
        ++m_nVassals;
        m_VassalList.Append(other);
      }
      if (status->HasUnion())
        ++m_nUnions;
    }
    bool permanent = holdsCore[static_cast<size_t>(index)] != 0;
    if (CCountry* country = database->FindCountry(index); country != nullptr && !permanent)
    {
      SRelationCell const* back = country->GetRelationCell(m_Tag);
      CDiplomacyStatus const* towardsUs = back == nullptr ? country->GetRelation(m_Tag) : nullptr;
      bool const embargoed = back != nullptr ? back->Holds(SRelationCell::EMBARGO)
                                             : towardsUs != nullptr && towardsUs->IsEmbargoing();
      permanent = embargoed || country->GetBadboy() > country->GetBadboyLimit();
    }
    // Only a change marks the status for the diplomacy screen.
    bool const held = cell != nullptr ? cell->Holds(SRelationCell::PERMANENT_CASUS_BELLI)
                                      : m_Diplomacy[index]->HasPermanentCasusBelli();
    if (held != permanent)
      m_Diplomacy[index]->SetPermanentCasusBelli(permanent);
  }
}

void CCountry::CountProvinces()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (state == nullptr)
    return;
  int const rebels = CCountryDataBase::AccessInstance()->GetTag("REB").GetIndex();
  int const own = m_Tag.GetIndex();
  CProvince const* capital = GetCapitalLocation();
  COwnerArea const* homeArea = capital != nullptr ? capital->GetOwnerArea() : nullptr;
  CArray<CBuilding*> const* buildings =
      CBuildingDataBase::HasInstance() ? &CBuildingDataBase::AccessInstance()->GetBuildings() : nullptr;
  int const provinces = state->GetMaxNumberOfProvinces();
  for (int id : m_OwnedProvinces)
  {
    CProvince const* province = FindProvince(id);
    if (province == nullptr)
      continue;
    int const controller = province->GetController().GetIndex();
    bool const city = province->IsCity();
    if (controller == rebels && rebels != 0)
      ++m_nRevolts;
    else if (controller == own && city)
      ++m_nControlledCities;
    if (city)
      ++m_nCities;
    if (province->IsColony())
      ++m_nColonies;
    if (capital != nullptr && province->GetContinent() != capital->GetContinent())
      ++m_nOverseas;
    m_nTotalWarWorth += province->GetWarValue();
    if (province->GetPort() != nullptr)
    {
      ++m_nTotalPorts;
      if (homeArea != nullptr && province->GetOwnerArea() == homeArea)
        ++m_nPorts;
    }
    if (buildings != nullptr)
      for (CBuilding const* building : *buildings)
        if (building != nullptr && province->HasBuilding(building))
        {
          Count(m_BuildingCounts, building->GetIndex());
          if (building->IsManufactory())
            ++m_nManufactories;
        }
    // Buildings under way count as under construction; manufactories count as well.
    for (CConstruction const* construction : province->GetConstructions())
      if (construction->IsBuilding())
        if (CBuilding const* building = static_cast<CBuildingConstruction const*>(construction)->GetBuilding())
        {
          Count(m_BuildingsUnderConstruction, building->GetIndex());
          if (building->IsManufactory())
            ++m_nManufactories;
        }
    if (province->GetTradeGoods() != nullptr)
      Count(m_TradeGoodsProvinces, province->GetTradeGoods()->GetIndex());
    if (province->GetReligion() != nullptr)
      Count(m_ReligionProvinces, province->GetReligion()->GetIndex());

    // Every border counts, passable or not.
    CProvinceTemplate const* shape = province->GetTemplate();
    if (shape == nullptr)
      continue;
    for (int i = 0; i < shape->GetNumberOfAdjacencies(); ++i)
    {
      int const next = shape->GetAdjacency(i).neighbour;
      if (next <= 0 || next >= provinces)
        continue;
      CProvince const* neighbour = state->GetProvince(next);
      if (neighbour == nullptr || !neighbour->GetOwner().IsCountry())
        continue;
      int const index = neighbour->GetOwner().GetIndex();
      if (index >= static_cast<int>(m_NeighbourFlags.size()) || m_NeighbourFlags[static_cast<size_t>(index)] != 0)
        continue;
      m_NeighbourFlags[static_cast<size_t>(index)] = 1;
      CSpareNodes<CCountryTag>::Shared().Append(m_Neighbours, neighbour->GetOwner());
      m_NeighbourIndices.push_back(index);
    }
  }
}

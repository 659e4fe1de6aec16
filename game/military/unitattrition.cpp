// Attrition, looting, reinforcement and repair, morale recovery and a fleet's overload: what
// a unit loses and regains month by month, and on every arrival.
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/random.h"
#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/country/leader.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/messages/messagehandler.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/military/unitmonthterms.h"
#include "game/rules/defines.h"
#include "game/rules/staticmodifier.h"
#include "game/state/gamestate.h"

namespace
{
constexpr EDebugRandom RANDOM_ATTRITION = EDebugRandom(29);
// A ship below this strength sinks.
constexpr int32_t SINKING_RAW = 10;
constexpr char COLOUR = static_cast<char>(0xA7);

CCurrentGameState* State()
{
  return CCurrentGameState::GetInstance();
}

bool IsPlayer(CCountryTag const& tag)
{
  CCurrentGameState* state = State();
  return state != nullptr && tag.IsCountry() && state->GetPlayer() == tag;
}

bool AtWar(CCountryTag const& tag, CCountryTag const& other)
{
  CCountry* country = tag.GetCountry();
  return country != nullptr && country->IsEnemy(other);
}

CFixedPoint GlobalModifier(CCountryTag const& tag, ModifierType type)
{
  CCountry* country = tag.GetCountry();
  return country != nullptr ? country->GetGlobalModifier().GetValue(type) : CFixedPoint();
}

CString Filled(char const* key, CString const& value)
{
  CText text = CCreateText(__FILE__, __LINE__)(key);
  text.Set("VALUE", value);
  return text.GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

void PostShipsSunk(CProvince const* location, int count)
{
  CCurrentGameState* state = State();
  CCountry* player = state != nullptr ? state->GetPlayer().GetCountry() : nullptr;
  if (player == nullptr)
    return;
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  CList<CMessageValue> values = player->GetStandardMessageList();
  values.Append(CMessageValue("MESSENGER", CMessageHandler::GetLocalizedTitle("MESSAGE_HEAD_ADM")));
  values.Append(CMessageValue("PROV", location != nullptr ? location->GetName() : CString()));
  values.Append(CMessageValue("NUMBER", CString(count)));
  CCountryTag const tag = player->GetTag();
  handler->DoMessage(CMessage(handler->GetMessageType("SHIPSUNK"), values, tag, location, tag), handler,
                     &CMessageHandler::ZoomToProvince);
}
} // namespace

// ---- attrition

void CUnit::ApplyAttrition(CAttritionTally* tally)
{
  ApplyAttrition(tally, SUnitMonthTerms::Gather(m_Country));
}

void CUnit::ApplyAttrition(CAttritionTally* tally, SUnitMonthTerms const& terms)
{
  // One draw on every call, whatever follows, so that every machine draws alike.
  uint32_t const roll = static_cast<uint32_t>(CRandom::GetInteger(RANDOM_ATTRITION));
  if (InCombat() || terms.exempt || m_pLocation == nullptr)
    return;
  // Armies take the base level; a navy has its own.
  CFixedPoint level = tally != nullptr && GetArmy() != nullptr ? GetLandAttritionLevel(tally->Get(m_pLocation, m_Country))
                                                                 : GetAttritionLevel();
  if (!HasSupply(terms.owner) && CanLoot())
  {
    Loot();
    level = level / CFixedPoint(2);
    // The looted province's modifier is rebuilt.
    if (tally != nullptr)
      tally->Forget(m_pLocation);
  }
  CFixedPoint const share = level * CFixedPoint::FromRaw(10);
  if (!(share > CFixedPoint()))
    return;
  // Every unit's month writes this line and the one of its reinforcement: built only when kept.
  if (terms.logged)
    Log(__FILE__, __LINE__, LogCategory::UNITS) << GetLogName() << " attrition " << share.ToText() << " in "
                                                << m_pLocation->GetID() << " " << m_pLocation->GetName() << std::endl;
  // Ships are hit by the integer part of the level: below 1 none is.
  uint32_t const hits = static_cast<uint32_t>(level.GetTruncated() > 0 ? level.GetTruncated() : 0);
  int counted = 0;
  bool sunk = false;
  for (Iterator it = GetHead(); it.IsValid();)
  {
    CSubUnit* subUnit = *it;
    ++it;
    if (subUnit->IsRegiment())
    {
      subUnit->SetStrength(subUnit->GetStrength() - share);
      continue;
    }
    if (roll * subUnit->GetID().GetNumber() % 10u >= hits)
      continue;
    subUnit->SetStrength(subUnit->GetStrength() - share);
    if (subUnit->GetStrength() < CFixedPoint::FromRaw(SINKING_RAW))
    {
      if (IsPlayer(subUnit->GetCountry()))
        ++counted;
      sunk = true;
      Log(__FILE__, __LINE__, LogCategory::UNITS) << GetLogName() << " loses the ship "
                                                  << static_cast<int>(subUnit->GetID().GetNumber()) << std::endl;
      RemoveSubUnit(subUnit);
      delete subUnit;
    }
  }
  if (counted > 0)
    PostShipsSunk(m_pLocation, counted);
  if (sunk && IsEmpty())
  {
    if (HasLeader())
    {
      CLeader* leader = m_pLeader;
      SetLeader(nullptr);
      if (CCountry* owner = m_Country.GetCountry())
        owner->RemoveLeader(leader);
    }
    if (CCurrentGameState* state = State())
      state->DeleteUnitNextUpdate(this);
  }
}

CFixedPoint CUnit::GetAttritionLevel() const
{
  if (m_pLocation == nullptr)
    return CFixedPoint();
  return GetLandAttritionLevel(CAttritionTally::Gather(m_pLocation, m_Country));
}

CFixedPoint CUnit::GetLandAttritionLevel(CAttritionTally::STerms const& terms) const
{
  CFixedPoint weight = terms.landStrength;
  if (HasLeader())
    weight -= CFixedPoint(m_pLeader->GetManuever());
  weight += terms.attrition;
  weight = weight * terms.factor;
  if (!(weight > terms.supply))
    return CFixedPoint();
  CFixedPoint const level = weight - terms.supply;
  return level > terms.maximum ? terms.maximum : level;
}

CFixedPoint CNavy::GetAttritionLevel() const
{
  CCurrentGameState* state = State();
  // The computer's fleets take no attrition.
  if (state != nullptr && state->IsControllerAI(m_Country))
    return CFixedPoint();
  if (m_pLocation == nullptr || m_pLocation->IsLand() || m_pLocation->IsAdjacentToControlled(m_Country))
    return CFixedPoint();
  CFixedPoint level = CFixedPoint(1) + CFixedPoint(2) * CFixedPoint(m_nMonthsAtSea);
  CProvinceTemplate const* map = m_pLocation->GetTemplate();
  if (map == nullptr || !map->IsCoastalSea())
    level += CFixedPoint(5);
  if (HasLeader())
    level -= CFixedPoint(m_pLeader->GetManuever());
  level = level * (CFixedPoint(1) + GlobalModifier(m_Country, MT_naval_attrition));
  return level < CFixedPoint() ? CFixedPoint() : level;
}

bool CUnit::HasSupply() const
{
  return HasSupply(m_Country.GetCountry());
}

bool CUnit::HasSupply(CCountry* owner) const
{
  if (m_bExiled || m_pLocation == nullptr || !m_pLocation->GetOwner().IsCountry())
    return false;
  if (owner == nullptr || !owner->IsEnemy(m_pLocation->GetController()))
    return true;
  CProvinceTemplate const* map = m_pLocation->GetTemplate();
  CCurrentGameState* state = State();
  if (owner == nullptr || map == nullptr || state == nullptr)
    return false;
  for (int index = 0; index < map->GetNumberOfAdjacencies(); ++index)
  {
    int const id = map->GetNeighbour(index);
    CProvince* neighbour = id > 0 && id < state->GetMaxNumberOfProvinces() ? state->GetProvince(id) : nullptr;
    if (neighbour != nullptr && neighbour->GetOwner().IsCountry() && !owner->IsEnemy(neighbour->GetController()) &&
        owner->HaveAccess(neighbour))
      return true;
  }
  return false;
}

bool CUnit::CanLoot() const
{
  CArmy const* army = GetArmy();
  if (army == nullptr || army->IsLoaded() || m_pLocation == nullptr || !m_pLocation->IsLand() || m_pLocation->IsLooted())
    return false;
  CCountryTag const& owner = m_pLocation->GetOwner();
  return owner.IsCountry() && owner != m_Country && AtWar(m_Country, owner);
}

void CUnit::Loot()
{
  CCountry* owner = m_Country.GetCountry();
  CCurrentGameState* state = State();
  if (owner == nullptr || m_pLocation == nullptr)
    return;
  CFixedPoint const amount = m_pLocation->GetBaseTax();
  owner->AddIncome(INCOME_TAX, amount);
  m_pLocation->SetLooted(state != nullptr ? state->GetDate() : CQRVDate(), true);
  Log(__FILE__, __LINE__, LogCategory::UNITS) << GetLogName() << " loots " << m_pLocation->GetName() << " for "
                                             << amount.ToText() << std::endl;
}

// ---- tooltips

CString CArmy::GetAttritionDescription() const
{
  if (m_pLocation == nullptr)
    return CString();
  CString text = Filled("ATTRITION_WEIGHT", CString(GetNumSubUnits())) + "\n";
  text += GetLocalisedText("SUPPLY_LIMIT") + ": " + CString(COLOUR) + "Y" +
          CString(m_pLocation->GetSupplyLimit(m_Country).GetTruncated()) + CString(COLOUR) + "W\n";
  CModifier modifier(m_pLocation->GetModifier());
  if (CStaticModifier const* winter = m_pLocation->GetCurrentWinter())
    modifier -= *winter;
  text += modifier.GetDescriptionFor(MT_attrition, CFixedPoint(1));
  text += Filled("ATTRITION_MAX", CString(m_pLocation->GetMaxAttrition()));
  return text;
}

CString CNavy::GetAttritionDescription() const
{
  if (m_pLocation == nullptr)
    return CString();
  if (m_pLocation->IsLand())
    return GetLocalisedText("ATTR_SHIP_AT_PORT");
  if (m_pLocation->IsAdjacentToControlled(m_Country))
    return GetLocalisedText("ATTR_HOME_WATERS");
  CString text = CString("+1% ") + GetLocalisedText("ATTR_BASE") + "\n";
  if (m_nMonthsAtSea != 0)
    text += CString("+") + CString(2 * m_nMonthsAtSea) + "% " + GetLocalisedText("ATTR_TIME_AT_SEA") + "\n";
  CProvinceTemplate const* map = m_pLocation->GetTemplate();
  if (map == nullptr || !map->IsCoastalSea())
    text += CString("+5% ") + GetLocalisedText("ATTR_OPEN_SEA") + "\n";
  if (HasLeader())
    text += CString("-") + CString(m_pLeader->GetManuever()) + "% " + GetLocalisedText("ATTR_LEADER");
  if (CCountry* owner = m_Country.GetCountry())
    text += owner->GetGlobalModifier().GetDescriptionFor(MT_naval_attrition, CFixedPoint(1));
  return text;
}

// ---- reinforcement and repair

CFixedPoint CArmy::GetMonthlyManpowerForReinforcement() const
{
  return GetMonthlyManpowerForReinforcement(SUnitMonthTerms::Gather(m_Country));
}

CFixedPoint CArmy::GetMonthlyManpowerForReinforcement(SUnitMonthTerms const& terms) const
{
  if (terms.owner == nullptr)
    return CFixedPoint();
  CFixedPoint share = terms.reinforceShare;
  if (m_pLocation != nullptr && m_pLocation->GetOwner() == m_Country)
    share = share * CFixedPoint(2);
  return share * terms.reinforceFactor;
}

CFixedPoint CArmy::ReinforceAndRepair(bool apply)
{
  return Reinforce(apply, SUnitMonthTerms::Gather(m_Country));
}

CFixedPoint CArmy::Reinforce(bool apply, SUnitMonthTerms const& terms)
{
  CCountry* owner = terms.owner;
  CFixedPoint const share = GetMonthlyManpowerForReinforcement(terms);
  CFixedPoint used;
  for (CSubUnit* subUnit : *this)
  {
    if (!subUnit->IsRegiment())
      continue;
    CFixedPoint gain = CFixedPoint(1) - subUnit->GetStrength();
    if (share < gain)
      gain = share;
    if (subUnit->IsMercenary())
    {
      // Mercenaries take no manpower.
      if (apply)
        subUnit->SetStrength(subUnit->GetStrength() + gain);
      continue;
    }
    // Regiments early in the list are served first when manpower runs short.
    CFixedPoint const manpower = owner != nullptr ? owner->GetManpower() : CFixedPoint();
    if (manpower < gain)
      gain = manpower;
    used += gain;
    if (apply)
    {
      if (owner != nullptr)
        owner->AddManpower(-gain);
      subUnit->SetStrength(subUnit->GetStrength() + gain);
    }
  }
  if (apply && used > CFixedPoint() && owner != nullptr && terms.logged)
    Log(__FILE__, __LINE__, LogCategory::UNITS) << GetLogName() << " reinforced with " << used.ToText()
                                                << " manpower, " << owner->GetManpower().ToText() << " left" << std::endl;
  return used;
}

CFixedPoint CArmy::GetManpowerUsage()
{
  return ReinforceAndRepair(false);
}

CFixedPoint CNavy::ReinforceAndRepair(bool)
{
  CCountry* owner = m_Country.GetCountry();
  // Ships are repaired in port only.
  if (owner == nullptr || m_pLocation == nullptr || !m_pLocation->HasPort())
    return CFixedPoint();
  CFixedPoint const repair = CDefines::AccessInstance()->GetValue(MILITARY_NAVAL_REPAIR) * owner->GetNavalMaintenanceSlider();
  for (CSubUnit* subUnit : *this)
  {
    CFixedPoint strength = subUnit->GetStrength() + repair;
    subUnit->SetStrength(strength > CFixedPoint(1) ? CFixedPoint(1) : strength);
  }
  return CFixedPoint();
}

// ---- morale

void CUnit::AdjustMorale()
{
  AdjustMorale(SUnitMonthTerms::Gather(m_Country));
}

void CUnit::AdjustMorale(SUnitMonthTerms const& terms)
{
  if (terms.owner == nullptr)
    return;
  if (IsNavy())
  {
    for (CSubUnit* subUnit : *this)
      subUnit->AdjustMorale(terms.navalMorale);
    return;
  }
  // Mercenaries recover towards their technology's morale and the upkeep's share of it.
  for (CSubUnit* subUnit : *this)
    subUnit->AdjustMorale(subUnit->IsMercenary() ? terms.mercenaryMorale : terms.landMorale);
}

// ---- overload

void CNavy::RemoveOverload()
{
  CCurrentGameState* state = State();
  // Regiments go overboard one at a time from the front of the first loaded army. The
  // capacity counts transports, never below 0: a fleet carrying no weight (most, every day)
  // is never overloaded and its ships are not counted.
  for (int weight = m_UnitsOnBoard.GetTotalWeight(); weight > 0 && GetTPC() < weight;
       weight = m_UnitsOnBoard.GetTotalWeight())
  {
    CUnit* army = nullptr;
    for (CUnit* unit : m_UnitsOnBoard)
      if (!unit->IsEmpty())
      {
        army = unit;
        break;
      }
    if (army == nullptr)
      return;
    CSubUnit* regiment = army->GetHeadData();
    army->RemoveSubUnit(regiment);
    delete regiment;
    if (army->IsEmpty() && state != nullptr)
      state->DeleteUnitNextUpdate(army);
  }
}

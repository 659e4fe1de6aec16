// The province's construction list: the works under way in it, their daily step, their
// saved form inside the province block, and which unit types may be raised here.
#include "game/map/province.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/foundation/stackedcopy.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/country/construction.h"
#include "game/country/country.h"
#include "game/map/landoffer.h"
#include "game/rules/subunitdefinition.h"
#include "game/state/gamestate.h"

namespace
{
// How many listings of recruitments, in the lists of every province of the process, name an
// id (a recruitment listed twice counts twice). An order's check of its ids asks it before
// walking the world's provinces: an id not counted here is held by no listed recruitment.
std::unordered_map<uint64_t, int>& ListedRecruitmentIds()
{
  static auto* ids = new std::unordered_map<uint64_t, int>();
  return *ids;
}

uint64_t KeyOf(CID const& id)
{
  return static_cast<uint64_t>(id.GetType()) << 32 | id.GetNumber();
}

// A recruitment joins (+1) or leaves (-1) a province's list; other works are not counted.
void CountListing(CConstruction const* construction, int change)
{
  if (construction == nullptr || !construction->IsMilitary())
    return;
  auto const* recruitment = static_cast<CMilitaryConstruction const*>(construction);
  auto& ids = ListedRecruitmentIds();
  for (CID const& id : {recruitment->GetUnitID(), recruitment->GetSubUnitID()})
  {
    auto const found = ids.find(KeyOf(id));
    if (change > 0)
      ++ids[KeyOf(id)];
    else if (found != ids.end() && --found->second <= 0)
      ids.erase(found);
  }
}
} // namespace

bool CProvince::MayListRecruitmentId(CID const& id)
{
  return ListedRecruitmentIds().count(KeyOf(id)) != 0;
}

void CProvince::AddConstruction(CConstruction* construction)
{
  if (construction == nullptr)
    return;
  construction->SetLocation(this);
  if (!m_Constructions.Contains(construction))
  {
    m_Constructions.Append(construction);
    CountListing(construction, 1);
  }
}

void CProvince::RemoveConstruction(CConstruction* construction)
{
  if (m_Constructions.Remove(construction))
    CountListing(construction, -1);
}

void CProvince::DeleteConstructions()
{
  while (!m_Constructions.IsEmpty())
  {
    CConstruction* construction = m_Constructions.GetHeadData();
    m_Constructions.RemoveHead();
    CountListing(construction, -1);
    delete construction;
  }
}

bool CProvince::HasNonMilitaryConstruction() const
{
  // Most provinces build nothing: the date is not looked up for them.
  if (m_Constructions.IsEmpty())
    return false;
  CQRVDate const today = GetToday();
  for (CConstruction const* construction : m_Constructions)
    if (!construction->IsMilitary() && today < construction->GetFinishedDate())
      return true;
  return false;
}

void CProvince::UpdateConstructions()
{
  if (m_Constructions.IsEmpty())
    return;
  CQRVDate const today = GetToday();
  // One recruitment at a time: the rest wait a day.
  bool recruitmentMet = false;
  auto const step = [&today, &recruitmentMet](CConstruction* construction) {
    if (!construction->IsMilitary())
      construction->Update(today);
    else if (recruitmentMet)
      construction->Stall();
    else
    {
      construction->Update(today);
      recruitmentMet = true;
    }
  };
  // Most days nothing completes. A step touches only its own work and never makes one due, so
  // the list then stays as it is and is walked in place.
  bool due = false;
  for (CConstruction const* construction : m_Constructions)
    if (!(today < construction->GetFinishedDate()))
    {
      due = true;
      break;
    }
  if (!due)
  {
    for (CConstruction* construction : m_Constructions)
      step(construction);
    return;
  }
  // Walked over a copy: a completion may change the list.
  CStackedCopy<CConstruction*> const walk(m_Constructions);
  std::vector<CConstruction*> done;
  for (size_t i = 0; i < walk.size(); ++i)
  {
    CConstruction* construction = walk[i];
    if (!m_Constructions.Contains(construction))
      continue;
    if (today < construction->GetFinishedDate())
    {
      step(construction);
      continue;
    }
    if (!construction->OnFinish())
      continue;
    if (m_Constructions.IsEmpty())
      return;
    done.push_back(construction);
  }
  for (CConstruction* construction : done)
    if (m_Constructions.Remove(construction))
    {
      CountListing(construction, -1);
      delete construction;
    }
}

void CProvince::HandConstructionsTo(CCountryTag const& tag)
{
  for (CConstruction* construction : m_Constructions)
    construction->HandTo(tag);
}

bool CProvince::IsUnitBuildable(CSubUnitDefinition const* definition) const
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (definition == nullptr || !definition->IsValid() || state == nullptr)
    return false;
  if (definition->IsShip())
  {
    CCountry const* owner = m_Owner.IsCountry() ? state->GetCountry(m_Owner) : nullptr;
    return owner != nullptr && owner->GetSubunitTypePreferred(definition->GetType()) == definition;
  }
  for (CCountryTag const& core : m_Cores)
  {
    CCountry const* country = state->GetCountry(core);
    if (country != nullptr && country->GetSubunitTypePreferred(definition->GetType()) == definition)
      return true;
  }
  return false;
}

namespace
{
// How the offers rank a land unit type.
int StrengthSum(CSubUnitDefinition const* definition)
{
  return definition->GetManeuver() + definition->GetOffensiveMorale() + definition->GetDefensiveMorale() +
         definition->GetOffensiveFire() + definition->GetDefensiveFire() + definition->GetOffensiveShock() +
         definition->GetDefensiveShock();
}
} // namespace

CList<CSubUnitDefinition const*> CProvince::GetBuildableUnits() const
{
  CLandOffer types;
  GetBuildableUnits(types);
  CList<CSubUnitDefinition const*> offer;
  for (CSubUnitDefinition const* definition : types)
    offer.Append(definition);
  return offer;
}

void CProvince::GetBuildableUnits(CLandOffer& offer) const
{
  // Every core's preferred types, once each, weakest first; equal sums keep their arrival order.
  // The ranking keeps its room from one call to the next (it holds nothing between calls).
  static std::vector<CSubUnitDefinition const*> sorted;
  sorted.clear();
  offer.Clear();
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  for (CCountryTag const& core : m_Cores)
  {
    CCountry const* country = state != nullptr ? state->GetCountry(core) : nullptr;
    if (country == nullptr)
      continue;
    for (int kind = SUBUNIT_INFANTRY; kind <= SUBUNIT_ARTILLERY; ++kind)
    {
      CSubUnitDefinition const* definition = country->GetSubunitTypePreferred(static_cast<SubUnitType>(kind));
      if (definition == nullptr || !definition->IsValid() ||
          std::find(sorted.begin(), sorted.end(), definition) != sorted.end())
        continue;
      int const sum = StrengthSum(definition);
      auto place = sorted.end();
      while (place != sorted.begin() && StrengthSum(*(place - 1)) > sum)
        --place;
      sorted.insert(place, definition);
    }
  }
  // The strongest first; once four are taken the last place goes on to the next type while a
  // land kind is missing.
  bool noted[SUBUNIT_ARTILLERY + 1] = {false, false, false};
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
  {
    if (offer.size() < CLandOffer::CAPACITY)
      offer.Add(*it);
    else if (noted[SUBUNIT_INFANTRY] && noted[SUBUNIT_CAVALRY] && noted[SUBUNIT_ARTILLERY])
      break;
    else
      offer.ReplaceLast(*it);
    noted[(*it)->GetType()] = true;
  }
}

CList<CSubUnitDefinition const*> CProvince::GetBuildableShips() const
{
  CList<CSubUnitDefinition const*> offer;
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  CCountry const* owner = HasPort() && state != nullptr ? state->GetCountry(m_Owner) : nullptr;
  if (owner == nullptr)
    return offer;
  for (int kind = SUBUNIT_BIG_SHIP; kind <= SUBUNIT_TRANSPORT; ++kind)
  {
    CSubUnitDefinition const* definition = owner->GetSubunitTypePreferred(static_cast<SubUnitType>(kind));
    if (definition != nullptr && definition->IsValid())
      offer.Append(definition);
  }
  return offer;
}

bool CProvince::HasMilitaryConstruction() const
{
  for (CConstruction const* construction : m_Constructions)
    if (construction->IsMilitary())
      return true;
  return false;
}

CCountryTag CProvince::GetCurrentColoniser() const
{
  for (CConstruction const* construction : m_Constructions)
    if (construction->GetToken() == KW_colony_construction)
      return construction->GetCountry();
  return CCountryTag();
}

void CProvince::WriteConstructions(CWriter& writer)
{
  for (CConstruction* construction : m_Constructions)
    writer.Write(construction->GetToken(), *construction);
}

void CProvince::ReadConstruction(CReader& reader, int token)
{
  CString const key(reader.GetKey().GetString());
  CConstruction* construction = nullptr;
  if (token == KW_building_construction)
    construction = new CBuildingConstruction();
  else if (token == KW_military_construction)
    construction = new CMilitaryConstruction();
  else if (token == KW_colony_construction)
    construction = new CColonyConstruction();
  else if (token == KW_missionary_construction)
    construction = new CMissionaryConstruction();
  if (construction == nullptr || !reader.GetValue().Match(TOKEN_OPEN_BRACE))
  {
    // Anything but a block is no work.
    Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << "Province " << m_nID << ": " << key << " is not kept; skipped, in " << reader.GetFileName() << " # "
                                                     << reader.GetLineNumber() << std::endl;
    delete construction;
    reader.SkipToken();
    return;
  }
  reader.Read(*construction);
  if (!construction->IsComplete())
  {
    Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << "Province " << m_nID << ": " << key << " names no known unit type or building, or no country; dropped, in "
                                                     << reader.GetFileName() << " # " << reader.GetLineNumber()
                                                     << std::endl;
    delete construction;
    return;
  }
  // Two works raising one unit would build two armies under one id, and the next load would
  // keep one of them: the second is refused.
  if (construction->IsMilitary())
  {
    auto const& raised = static_cast<CMilitaryConstruction const&>(*construction);
    for (CConstruction* other : m_Constructions)
    {
      if (!other->IsMilitary())
        continue;
      auto const& earlier = static_cast<CMilitaryConstruction const&>(*other);
      if (earlier.GetUnitID() != raised.GetUnitID() && earlier.GetSubUnitID() != raised.GetSubUnitID())
        continue;
      Log(__FILE__, __LINE__, LogCategory::GAME_ERROR)
          << "Province " << m_nID << ": " << key << " raises unit " << raised.GetUnitID().GetNumber() << " or regiment "
          << raised.GetSubUnitID().GetNumber() << " another work already raises; dropped, in " << reader.GetFileName()
          << " # " << reader.GetLineNumber() << std::endl;
      delete construction;
      return;
    }
  }
  AddConstruction(construction);
}

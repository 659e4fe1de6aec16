#include "game/script/effecttargets.h"

#include "engine/foundation/keywords.h"
#include "game/script/scriptreading.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/script/scriptworld.h"
#include "game/state/gamestate.h"

namespace
{
// Every country of the game by index, the null country at 0 included.
CList<CCountryTag> AllCountries()
{
  CList<CCountryTag> countries;
  CCountryDataBase const* database = CCountryDataBase::AccessInstance();
  int const count = CCurrentGameState::AccessInstance().GetMaxNumberOfCountries();
  for (int index = 0; index < count; ++index)
    countries.Append(database->IDToTag(index));
  return countries;
}

CList<CCountryTag> NeighbourCountries(CEventScope const& scope)
{
  CCountry* country = CTrigger::GetScopeCountry(scope);
  return country == nullptr ? CList<CCountryTag>() : CList<CCountryTag>(country->GetNeighbours());
}

CList<int> OwnedProvinces(CEventScope const& scope)
{
  CCountry* country = CTrigger::GetScopeCountry(scope);
  return country == nullptr ? CList<int>() : country->GetOwnedProvinces();
}

CList<int> OwnedNeighbours(int32_t province)
{
  CList<int> owned;
  for (int neighbour : CScriptWorld::GetNeighbours(province))
    if (CScriptWorld::GetOwner(neighbour).IsCountry())
      owned.Append(neighbour);
  return owned;
}

// Unowned land the owner of the province knows of: where a colony could go.
CList<int> EmptyNeighbours(int32_t province)
{
  CCountryTag const owner = CScriptWorld::GetOwner(province);
  CList<int> empty;
  for (int neighbour : CScriptWorld::GetNeighbours(province))
    if (CScriptWorld::IsLand(neighbour) && !CScriptWorld::GetOwner(neighbour).IsCountry() &&
        CScriptWorld::IsDiscovered(neighbour, owner))
      empty.Append(neighbour);
  return empty;
}
}

// ---- the scope switch ----

CContextEffect::CContextEffect(CToken const& key) : m_Target(key)
{
}

void CContextEffect::Execute(CEventScope& scope)
{
  CEventScope switched = m_Target.GetScope(scope);
  if (switched.IsValid())
    CEffect::Execute(switched);
}

// ---- multiple targets ----

void CMultipleTargetEffect::ReadMember(CReader& reader, int token)
{
  if (token != KW_limit)
  {
    CEffect::ReadMember(reader, token);
    return;
  }
  CScriptBlockDepth depth;
  if (SkipScriptBlockTooDeep(reader, "Effects"))
    return;
  if (IsScriptBlockValue(reader))
    m_Limit.Read(reader);
}

void CAnyCountryEffect::Execute(CEventScope& scope)
{
  int const own = scope.GetCountry().GetIndex();
  CEventScope candidate(scope);
  for (CCountryTag const& country : AllCountries())
  {
    candidate.SetCountry(country);
    if (Passes(candidate) && country.GetIndex() != own)
      CEffect::Execute(candidate);
  }
}

void CAnyNeighborCountryEffect::Execute(CEventScope& scope)
{
  int const own = scope.GetCountry().GetIndex();
  CEventScope candidate(scope);
  for (CCountryTag const& country : NeighbourCountries(scope))
  {
    candidate.SetCountry(country);
    if (Passes(candidate) && country.GetIndex() != own)
      CEffect::Execute(candidate);
  }
}

void CAnyNeighborProvinceEffect::Execute(CEventScope& scope)
{
  CEventScope candidate(scope);
  for (int province : OwnedNeighbours(scope.GetProvince()))
  {
    candidate.SetProvince(province);
    if (Passes(candidate))
      CEffect::Execute(candidate);
  }
}

void CAnyOwnedEffect::Execute(CEventScope& scope)
{
  for (int province : OwnedProvinces(scope))
  {
    CEventScope candidate(scope);
    candidate.SetProvince(province);
    if (Passes(candidate))
      CEffect::Execute(candidate);
  }
}

template <class Kind>
template <class Range>
void TRandomTargetEffect<Kind>::Collect(CEventScope& scope, Range const& candidates)
{
  m_Candidates.RemoveAll();
  CEventScope candidate(scope);
  for (Kind const& entry : candidates)
  {
    Place(candidate, entry);
    if (Passes(candidate) && !Skips(scope, entry))
      m_Candidates.Append(entry);
  }
}

template <class Kind>
void TRandomTargetEffect<Kind>::Execute(CEventScope& scope)
{
  BuildList(scope);
  if (m_Candidates.IsEmpty())
    return;
  int const pick = scope.GetRandom().GetInteger() % m_Candidates.GetSize();
  CEventScope chosen(scope);
  int position = 0;
  for (Kind const& entry : m_Candidates)
    if (position++ == pick)
    {
      Place(chosen, entry);
      break;
    }
  CEffect::Execute(chosen);
}

template class TRandomTargetEffect<CCountryTag>;
template class TRandomTargetEffect<int>;

void CRandomCountryEffect::BuildList(CEventScope& scope)
{
  Collect(scope, AllCountries());
}

void CRandomOwnedEffect::BuildList(CEventScope& scope)
{
  Collect(scope, OwnedProvinces(scope));
}

void CRandomNeighborProvinceEffect::BuildList(CEventScope& scope)
{
  Collect(scope, OwnedNeighbours(scope.GetProvince()));
}

void CRandomEmptyNeighborProvinceEffect::BuildList(CEventScope& scope)
{
  Collect(scope, EmptyNeighbours(scope.GetProvince()));
}

void CRandomCenterOfTradeEffect::BuildList(CEventScope& scope)
{
  Collect(scope, CScriptWorld::GetCentersOfTrade());
}

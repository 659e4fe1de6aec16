// A country in the empire of princes: an elector's vote, the emperor's princes and whether a
// country may dismantle the empire.
#include "game/country/country.h"
#include "game/country/empire.h"
#include "game/country/monarch.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/province.h"
#include "game/rules/culture.h"
#include "game/rules/government.h"
#include "game/rules/religion.h"
#include "game/state/gamestate.h"

namespace
{
// The score an elector's vote starts below: any qualifying country beats it.
int const NO_PREFERENCE_SCORE = -10000;

bool SameIndex(CCountryTag const& a, CCountryTag const& b)
{
  return a.GetIndex() == b.GetIndex();
}
} // namespace

// Answers false while there is no game state.
bool CCountry::IsElector() const
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && state->GetEmpire().IsElector(m_Tag);
}

// The empire sets its modifier first and the result is then read from it, so the two calls keep
// this order. The value is added to m_GlobalModifier, so a second call on the same sum counts it
// twice.
void CCountry::AddPrincesModifier()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (state == nullptr)
    return;
  CEmpire& empire = state->GetEmpire();
  empire.SetPrincesModifier();
  m_GlobalModifier += empire.GetPrincesModifier();
}

// Stores whatever the search returns, including the default tag when the country is no elector or
// nobody qualifies.
void CCountry::DeterminePreferredForEmperor()
{
  m_PreferredEmperor = FindPreferredForEmperor();
}

// The rule of the vote alone: a screen shows the candidate without storing it.
CCountryTag CCountry::FindPreferredForEmperor() const
{
  CCountryTag preferred;
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (state == nullptr || !state->GetEmpire().IsElector(m_Tag))
    return preferred;
  // An elector the AI does not control votes for itself, unless a regent rules or its government
  // is religious or republican. In those cases it goes through the same scoring as an AI elector.
  if (!state->IsControllerAI(m_Tag) && !m_pCurrentMonarch->IsRegent() && !m_pGovernment->IsReligious() &&
      !m_pGovernment->IsRepublicanName())
    return m_Tag;
  // Index 0 means there is no revolution target, and the test below then bars nobody.
  CCountryTag const& revolutionTarget = state->GetRevolutionTarget();
  int best = NO_PREFERENCE_SCORE;
  for (int i = 0; i < state->GetMaxNumberOfCountries(); ++i)
  {
    // The elector itself is not skipped, so it can win its own vote.
    CCountry* candidate = state->GetCountryAt(i);
    if (candidate == nullptr || candidate->m_OwnedProvinces.IsEmpty() ||
        candidate->m_pReligion->GetGroup() != m_pReligion->GetGroup() || candidate->m_pCurrentMonarch->IsRegent() ||
        candidate->m_pGovernment->IsReligious() || candidate->m_pGovernment->IsRepublicanName() ||
        (revolutionTarget.GetIndex() != 0 && SameIndex(candidate->m_Tag, revolutionTarget)))
      continue;
    CDiplomacyStatus const* status = GetRelation(candidate->m_Tag);
    // No relation counts as an opinion of 0.
    int score = status != nullptr ? status->GetValue().GetTruncated() : 0;
    if (m_pPrimaryCulture->GetGroup() == candidate->m_pPrimaryCulture->GetGroup())
      score += 20;
    // Candidates outside the religion group are already gone, so this rewards the very same faith
    // within it.
    if (m_pReligion == candidate->m_pReligion)
      score += 20;
    if (status != nullptr)
    {
      if (status->HasAlliance())
        score += 20;
      if (status->HasRoyalMarriage())
        score += 20;
      if (status->HasDependency())
        score += 30;
      if (status->HasCasusBelli())
        score -= 10;
    }
    // Each term is truncated by itself before it is added: military power 14 gives 2, prestige
    // 0.35 gives 1, and m_Badboy 3.9 takes off 3.
    score += (candidate->GetMilitaryPower() / CFixedPoint(5)).GetTruncated();
    score -= candidate->m_Badboy.GetTruncated();
    score += (candidate->m_Prestige * CFixedPoint(5)).GetTruncated();
    // On equal scores the country with the lower index keeps the vote.
    if (score > best)
    {
      best = score;
      preferred = candidate->m_Tag;
    }
  }
  return preferred;
}

// The country must control the emperor's capital, and each other elector's capital must be held by
// itself or by a country it has an alliance or dependency with. The emperor can't do it.
bool CCountry::CanDismantleHRE()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (state == nullptr)
    return false;
  CEmpire const& empire = state->GetEmpire();
  if (SameIndex(empire.GetEmperor(), m_Tag))
    return false;
  CCountry const* emperor = state->GetCountry(empire.GetEmperor());
  CProvince const* seat = emperor != nullptr ? emperor->GetCapitalLocation() : nullptr;
  if (seat == nullptr || !SameIndex(seat->GetController(), m_Tag))
    return false;
  for (CCountryTag const& tag : empire.GetElectors())
  {
    if (SameIndex(tag, m_Tag))
      continue;
    CCountry const* elector = state->GetCountry(tag);
    CProvince const* capital = elector != nullptr ? elector->GetCapitalLocation() : nullptr;
    // An elector without a capital location blocks the dismantling.
    if (capital == nullptr)
      return false;
    CCountryTag const& holder = capital->GetController();
    if (SameIndex(holder, m_Tag))
      continue;
    // The relation that counts is with whoever controls the capital, not with the elector: a
    // capital occupied by an ally passes.
    CDiplomacyStatus const* status = holder.GetIndex() != 0 ? GetRelation(holder) : nullptr;
    if (status == nullptr || (!status->HasAlliance() && !status->HasDependency()))
      return false;
  }
  return true;
}

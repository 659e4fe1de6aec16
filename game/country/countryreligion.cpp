// The country's standing in faith and the seat of its government: the capital's repair and
// move, conversion, the defender of the faith and the religious weight the computer weighs.
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/text.h"
#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/map/province.h"
#include "game/rules/defines.h"
#include "game/rules/government.h"
#include "game/rules/religion.h"
#include "game/state/gamestate.h"

// Asks the government object and never tests the pointer, so a country must have a government
// before this is called.
bool CCountry::IsGovernmentReligious() const
{
  return m_pGovernment->IsReligious();
}

void CCountry::ValidateCapital()
{
  // Capital id 0 means none is set, so no lookup is made for it.
  CProvince const* capital = m_nCapital != 0 ? FindProvince(m_nCapital) : nullptr;
  // A capital that exists and is still owned ends the work here, which leaves the search below for
  // a lost or unset seat. Tag index 0 never passes.
  if (capital != nullptr && capital->GetOwner() == m_Tag && m_Tag.GetIndex() != 0)
    return;
  // A landless country goes before its letters are read, every day.
  if (m_OwnedProvinces.IsEmpty())
    return;
  CString const letters = m_Tag.GetTag();
  if (m_nCapital == 0 && m_Tag.GetIndex() != 0 && letters != "XXX" && letters != "REB")
    Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << letters.GetCharPtr() << " has NO capital defined." << std::endl;
  int best = 0;
  int bestScore = 0;
  for (int id : m_OwnedProvinces)
  {
    CProvince const* province = FindProvince(id);
    if (province == nullptr)
      continue;
    int const tax = province->GetBaseTax().GetTruncated();
    // A core scores 100 plus 100 per point of tax, any other province its tax plus 1. A core with
    // tax 0 scores 100 and beats a non-core with tax 98, which scores 99.
    int const score = province->IsCore(m_Tag) ? tax * 100 + 100 : tax + 1;
    // The first province found is taken whatever its score. After that only a strictly higher
    // score wins, so a tie keeps the earlier one in the list.
    if (best == 0 || score > bestScore)
    {
      best = id;
      bestScore = score;
    }
  }
  if (best != 0)
    SetCapital(best, true);
}

bool CCountry::CanMoveCapital(CProvince* province)
{
  if (province == nullptr || province->GetID() == m_nCapital || !province->IsCore(m_Tag) || m_bAtWar)
    return false;
  CDefines const* defines = CDefines::AccessInstance();
  if (m_Treasury.Get() < defines->GetValue(ECONOMY_CAPITAL_MOVE_COST).Get())
    return false;
  // The define is shifted down by 3 and the comparison is strict: a define of 4 asks for stability
  // above 1.
  return m_Stability > CFixedPoint(defines->GetValue(ECONOMY_CAPITAL_MOVE_STABILITY).GetTruncated() - 3);
}

namespace
{
// The first reason a conversion is refused, as a text key; null when it is allowed.
char const* ConversionRefusal(CCountry const& country, CReligion const* current, CReligion const* religion)
{
  // The order of the tests decides which reason is shown when several apply.
  if (country.IsForceConverted())
    return "CONVREL_KINGFORCED";
  if (religion == current)
    return "CONVREL_SAME";
  if (country.IsAtWar())
    return "CONVREL_WAR";
  if (country.GetStability() < CFixedPoint())
    return "CONVREL_STAB";
  // The null test must come before the list is searched. The cast only suits the list's element
  // type.
  if (religion == nullptr || !current->GetConversionList().Contains(const_cast<CReligion*>(religion)))
    return "CONVREL_NONLEGAL";
  // Index 0 is excluded, so a country with that index is not taken for the defender when the
  // religion's defender also has index 0.
  if (current->GetDefender().GetIndex() == country.GetTag().GetIndex() && country.GetTag().GetIndex() != 0)
    return "CONVREL_DEF";
  return nullptr;
}
} // namespace

bool CCountry::CanConvertToReligion(CReligion const* religion)
{
  return ConversionRefusal(*this, m_pReligion, religion) == nullptr;
}

CString CCountry::CanConvertToReligionDescription(CReligion const* religion)
{
  char const* refusal = ConversionRefusal(*this, m_pReligion, religion);
  if (refusal == nullptr)
    return CString();
  // Only this key has names to fill in; the other refusals are plain texts.
  if (CString(refusal) != "CONVREL_NONLEGAL")
    return GetLocalisedText(refusal);
  CText text = CCreateText(__FILE__, __LINE__)(refusal);
  // A null religion also ends up under this key, so its name falls back to an empty string.
  text.Set("NEW", religion != nullptr ? religion->GetName() : CString());
  text.Set("OLD", m_pReligion->GetName());
  return FinishText(text);
}

CFixedPoint CCountry::GetDefenderOfFaithCost()
{
  CFixedPoint const base = CDefines::AccessInstance()->GetValue(DIPLOMACY_DEFENDER_COST);
  // The modifier is a fraction added to 1: a base of 200 with -0.25 costs 150.
  return base * (CFixedPoint(1) + m_GlobalModifier.GetValue(MT_missionary_cost));
}

bool CCountry::CanClaimDefenderOfFaith()
{
  if (m_Treasury < GetDefenderOfFaithCost() || m_pReligion->HasDefender())
    return false;
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  // The revolution target may not claim the title. With no game state, or with tag index 0, this
  // bar does not apply.
  return state == nullptr || state->GetRevolutionTarget().GetIndex() != m_Tag.GetIndex() ||
         m_Tag.GetIndex() == 0;
}

CFixedPoint CCountry::CalcReligionPower()
{
  // Two missionaries, three cardinals and a religious government give 0.01 + 0.2 + 0.15 + 0.5 =
  // 0.86. The sum is capped at 1 on return.
  CFixedPoint power = CFixedPoint(0.01f) + CFixedPoint(0.1f) * m_GlobalModifier.GetValue(MT_missionaries);
  power += CFixedPoint(0.05f) * CFixedPoint(m_nCardinals);
  if (m_pGovernment->IsReligious())
    power += CFixedPoint(0.5f);
  return power < CFixedPoint(1) ? power : CFixedPoint(1);
}

CString CCountry::GetCountryWithFlagsList(CList<CCountryTag> const& tags)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  CString text;
  int remaining = tags.GetSize();
  for (CCountryTag const& tag : tags)
  {
    // Counts the entries still to come. Of three tags, the first is followed by a comma, the
    // second by the joining word and the last by nothing.
    --remaining;
    CCountry const* country = state != nullptr ? state->GetCountry(tag) : nullptr;
    text += country != nullptr ? country->GetName() : CString(tag.GetTag());
    text += " (@";
    text += tag.GetTag();
    text += ")";
    if (remaining >= 2)
      text += ", ";
    else if (remaining == 1)
      text += " " + GetLocalisedText("AND");
  }
  return text;
}

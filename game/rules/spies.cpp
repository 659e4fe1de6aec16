/*
 * Reads spy actions and works out what one costs and how likely it is to succeed or be discovered.
 * InitFromFile makes an object per entry and ReadMember fills it; the queries then combine those
 * stored values with modifiers of the actor, the province and the province's controller.
 * Conditions run in a scope built afresh for each question. GetDesc joins the results of the other
 * queries into one text, so a changed formula shows there too.
 */
#include "game/rules/spies.h"

#include <cstdio>

#include "engine/foundation/keywords.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/text.h"
#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/map/province.h"
#include "game/rules/modifier.h"
#include "game/rules/ruletext.h"
#include "game/script/eventscope.h"
#include "game/state/gameplaysettings.h"
#include "game/state/gamestate.h"

namespace
{
// A value of a country's modifier sum; 0 for a tag that names no record.
CFixedPoint GlobalValue(CCountryTag const& tag, ModifierType type)
{
  CCountry const* country = tag.GetCountry();
  return country != nullptr ? country->GetGlobalModifier().GetValue(type) : CFixedPoint();
}

// v as a whole percentage from 1 to 99.
int Percentage(CFixedPoint v)
{
  // The limits apply before the cut, so 0.004 becomes 0.4 and then 1, never 0; 0.455 becomes 45.5
  // and is cut to 45.
  v = v * CFixedPoint(100);
  if (v < CFixedPoint(1))
    v = CFixedPoint(1);
  if (v > CFixedPoint(99))
    v = CFixedPoint(99);
  return v.GetTruncated();
}

// The tag is the actor when a condition is tested and the province's owner when it is told as
// text. Without a game state the scope keeps the date it was made with.
CEventScope ScopeOf(CCountryTag const& country, CProvince const& province)
{
  CEventScope scope;
  scope.SetCountry(country);
  scope.SetProvince(province.GetID());
  // Conditions on the date ask the day of the question.
  if (CCurrentGameState const* state = CCurrentGameState::GetInstance())
    scope.SetDate(state->GetDate());
  return scope;
}

CString TextWith(char const* key, char const* name, CString const& value)
{
  CText text = CCreateText(__FILE__, __LINE__)(key);
  text.Set(name, value);
  return FinishText(text);
}
} // namespace

CSpyAction::CSpyAction(CString const& name) : m_Name(name), m_nKeyword(CLexer::AddDynamicToken(name)) {}

void CSpyAction::ReadMember(CReader& reader, int token)
{
  bool const block = IsScriptBlockValue(reader);
  switch (token)
  {
  case KW_cost:
    reader.Read(m_nCost);
    return;
  case KW_difficulty:
    reader.Read(m_nDifficulty);
    return;
  case KW_badboy:
    reader.Read(m_nBadboy);
    return;
  case KW_prestige:
    reader.Read(m_Prestige);
    return;
  case KW_port:
    // Match only looks at the value, so the yes/no keys break out to the SkipToken below, which
    // steps past it.
    m_bPort = reader.GetValue().Match(KW_yes);
    break;
  case KW_capital:
    m_bCapital = reader.GetValue().Match(KW_yes);
    break;
  case KW_trigger:
    if (block)
      m_Condition.Read(reader);
    return;
  case KW_ai_will_do:
    if (block)
      m_AICondition.Read(reader);
    return;
  case KW_effect:
    if (block)
      m_Effect.Read(reader);
    return;
  default:
    break;
  }
  // Any other key is passed over, a block whole, so the rest of the file stays in step.
  reader.SkipToken();
}

CString CSpyAction::GetName() const
{
  return GetRuleText(m_Name);
}

int CSpyAction::GetCost(CCountryTag const& actor) const
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (state != nullptr && state->GetGamePlaySettings().GetValue(CGamePlaySettings::SPY) != 0)
    return 0;
  // A cost of 50 with a modifier of 0.25 gives 62.5, returned as 62.
  CFixedPoint const cost = CFixedPoint(m_nCost) * (CFixedPoint(1) + GlobalValue(actor, MT_spies_cost));
  return cost.GetTruncated();
}

bool CSpyAction::MeetsCapitalRule(CProvince const& province) const
{
  if (!m_bCapital)
    return true;
  CCountryTag const& owner = province.GetOwner();
  CCountry const* country = owner.IsCountry() ? owner.GetCountry() : nullptr;
  // Addresses are compared, so the argument must be the map's own province object; a copy would
  // fail the rule. A province without an owning country fails it too.
  return country != nullptr && country->GetCapitalLocation() == &province;
}

bool CSpyAction::IsPlaceAllowed(CProvince const& province) const
{
  return MeetsCapitalRule(province) && (!m_bPort || province.HasPort());
}

int CSpyAction::GetSuccessChance(CCountryTag const&, CProvince const& province) const
{
  // Percentage gives at least 1, so a result of 0 tells the caller that the place is ruled out.
  if (!IsPlaceAllowed(province))
    return 0;
  // Raw 100 is 0.1. Difficulty 3, a controller's defence of 0.1 and a local defence of 0.05 leave
  // 0.55, so 55. The controller defends, not the owner, which matters where the two differ.
  CFixedPoint const v = CFixedPoint(1) - CFixedPoint(m_nDifficulty) * CFixedPoint::FromRaw(100) -
                        GlobalValue(province.GetController(), MT_global_spy_defence) -
                        province.GetModifier().GetValue(MT_local_spy_defence);
  return Percentage(v);
}

int CSpyAction::GetDiscoverChance(CCountryTag const& actor, CProvince const& province) const
{
  // Starts at one half: a controller's efficiency of 0.2 against the actor's 0.05 gives 0.65, so
  // 65. The placement rules play no part here.
  CFixedPoint const v = CFixedPoint::FromRaw(500) + GlobalValue(province.GetController(), MT_spy_efficiency) -
                        GlobalValue(actor, MT_spy_efficiency);
  return Percentage(v);
}

// Tests the trigger alone; the placement rules and the cost have to be asked for separately.
bool CSpyAction::CanDo(CCountryTag const& actor, CProvince const& province) const
{
  CEventScope scope = ScopeOf(actor, province);
  return m_Condition.Evaluate(scope);
}

bool CSpyAction::GoodForAI(CCountryTag const& actor, CProvince const& province) const
{
  CEventScope scope = ScopeOf(actor, province);
  return m_AICondition.Evaluate(scope);
}

CString CSpyAction::GetDescriptionOfEffect(CCountryTag const&, CProvince const& province) const
{
  // The condition is told for the target's owner, not for the actor.
  CEventScope scope = ScopeOf(province.GetOwner(), province);
  return m_Condition.BuildToolTip(scope, false, 0) + GetRuleText(m_Name + "_desc");
}

CString CSpyAction::GetDesc(CCountryTag const& actor, CProvince const& province) const
{
  char cost[32];
  std::snprintf(cost, sizeof cost, "%.0f", static_cast<double>(GetCost(actor)));
  return GetDescriptionOfEffect(actor, province) + "\n\n" + TextWith("SPYCOST", "COST", CString(cost)) + "\n" +
         TextWith("SPYSUCCESS", "CHANCE", CString(GetSuccessChance(actor, province))) + "\n" +
         TextWith("SPYDISCOVER", "CHANCE", CString(GetDiscoverChance(actor, province)));
}

void CSpyActionDataBase::InitFromFile(CReader* reader)
{
  // Emptying first makes a second call replace the actions instead of adding to them.
  m_Table.DeleteEntries();
  ReadRuleEntries(*reader, m_Table, [](CString const& name, int) { return new CSpyAction(name); });
  LogRuleEntriesByPosition("SpyAction #", m_Table);
}

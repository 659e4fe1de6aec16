/*
 * Turns a script key into a scope. The constructor sorts the key into a province id, a country tag
 * or a keyword; GetScope copies the current scope and overwrites the country, the province or both
 * in the copy, so the date, the from fields and the outermost link carry over. NamesTarget judges
 * a key beforehand, without any scope.
 */
#include "game/script/eventtarget.h"

#include "engine/foundation/keywords.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/map/province.h"
#include "game/military/unit.h"
#include "game/script/eventscope.h"
#include "game/script/scriptworld.h"
#include "game/state/gamestate.h"

namespace
{
// Holds the same words as the keyword cases of GetScope. A word added here alone would open a
// block and then resolve to an unknown target; one added there alone would not be recognised by
// NamesTarget.
bool IsTargetWord(int kind)
{
  switch (kind)
  {
  case KW_this:
  case KW_from:
  case KW_owner:
  case KW_controller:
  case KW_capital_scope:
  case KW_sea_zone:
  case KW_emperor:
  case KW_revolution_target:
  case KW_overlord:
  case KW_ally:
  case KW_local_enemy:
    return true;
  default:
    return false;
  }
}

CCountry* FindCountry(CCountryTag const& tag)
{
  return CCountryDataBase::AccessInstance()->FindCountry(tag.GetIndex());
}

// The countries of units fighting in the province against its owner, once per unit: a country
// with more units in the fight is likelier to be drawn.
CList<CCountryTag> FightingForeigners(int32_t id)
{
  CList<CCountryTag> fighting;
  CProvince const* province = CScriptWorld::FindProvince(id);
  if (province == nullptr)
    return fighting;
  int const owner = province->GetOwner().GetIndex();
  for (CUnit const* unit : province->GetUnits())
    if (unit->InCombat() && unit->GetCountry().GetIndex() != owner)
      fighting.Append(unit->GetCountry());
  return fighting;
}
} // namespace

CEventTarget::CEventTarget(CToken const& token) : m_Token(token)
{
  int const number = token.GetInt();
  if (number != 0)
    m_nProvince = number;
  else if (token.Match(TOKEN_STRING))
    m_Tag = CCountryDataBase::AccessInstance()->GetTag(token.GetString());
}

bool CEventTarget::NamesTarget(CToken const& token)
{
  if (token.Match(TOKEN_NUMBER))
    return true;
  if (token.Match(TOKEN_STRING))
    return CCountryDataBase::AccessInstance()->GetTag(token.GetString()).IsCountry();
  return IsTargetWord(token.GetKind());
}

bool CEventTarget::Pick(CList<CCountryTag> const& candidates, CEventScope& scope, CEventScope& result)
{
  if (candidates.IsEmpty())
  {
    result.SetValid(false);
    return false;
  }
  // With candidates A, B, B and a draw of 7, n is 7 % 3 = 1 and B is taken. The number is drawn
  // from the given scope after result was copied from it, so the generator in result stays one
  // draw behind.
  int const n = scope.GetRandom().GetInteger() % candidates.GetSize();
  int position = 0;
  for (CCountryTag const& tag : candidates)
    if (position++ == n)
      result.SetCountry(tag);
  return true;
}

CEventScope CEventTarget::GetScope(CEventScope& scope) const
{
  CEventScope result(scope);
  // A tag changes the country and keeps the province, as ally and local_enemy do; the other known
  // targets overwrite both.
  if (m_Tag.IsCountry())
  {
    result.SetCountry(m_Tag);
    return result;
  }
  CCountry* country = FindCountry(scope.GetCountry());
  switch (m_Token.GetKind())
  {
  case TOKEN_NUMBER:
    result.SetCountry(CCountryTag());
    result.SetProvince(m_nProvince);
    break;
  case KW_this:
    result.SetCountry(scope.GetParent()->GetCountry());
    result.SetProvince(scope.GetParent()->GetProvince());
    break;
  case KW_from:
    result.SetCountry(scope.GetFromCountry());
    result.SetProvince(scope.GetFromProvince());
    break;
  case KW_owner:
    result.SetCountry(CScriptWorld::GetOwner(scope.GetProvince()));
    result.SetProvince(0);
    break;
  case KW_controller:
    result.SetCountry(CScriptWorld::GetController(scope.GetProvince()));
    result.SetProvince(0);
    break;
  case KW_emperor:
    result.SetCountry(CScriptWorld::GetEmperor());
    result.SetProvince(0);
    break;
  case KW_revolution_target:
    result.SetCountry(CCurrentGameState::AccessInstance().GetRevolutionTarget());
    result.SetProvince(0);
    break;
  // Without a country, overlord and capital_scope give an empty scope that is still valid, whereas
  // ally marks its result invalid.
  case KW_overlord:
    result.SetCountry(country == nullptr ? CCountryTag() : country->GetOverlord());
    result.SetProvince(0);
    break;
  case KW_capital_scope:
    result.SetCountry(CCountryTag());
    result.SetProvince(country == nullptr ? 0 : country->GetCapital());
    break;
  case KW_sea_zone:
    result.SetCountry(CCountryTag());
    result.SetProvince(CScriptWorld::GetSeaZoneForPort(scope.GetProvince()));
    break;
  case KW_ally:
    if (country == nullptr)
      result.SetValid(false);
    else
      Pick(country->GetAllies(), scope, result);
    break;
  case KW_local_enemy:
    Pick(FightingForeigners(scope.GetProvince()), scope, result);
    break;
  // A word the database did not turn into a country ends here too, since its token kind matches no
  // case. The copy keeps the country and province it came with, so callers must look at the flags.
  default:
    result.SetUnknownTarget(true);
    result.SetValid(false);
    break;
  }
  return result;
}

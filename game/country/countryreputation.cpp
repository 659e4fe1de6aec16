// A country's standing (its prestige, held between -1 and +1, and its badboy) and whether it
// may send a spy.
#include "game/country/country.h"

#include <algorithm>
#include <cstdio>

#include "game/country/countrytext.h"
#include "game/map/province.h"
#include "game/rules/spies.h"
#include "game/state/gameplaysettings.h"
#include "game/state/gamestate.h"

namespace
{
// With no game state this is false, so a human player's treasury is still tested in CanSendSpy.
bool SpiesAreFree()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && state->GetGamePlaySettings().GetValue(CGamePlaySettings::SPY) != 0;
}

// A cost as the spy texts show it: one decimal.
CString CostText(int cost)
{
  // Room enough for the longest int with its sign, point and decimal. A cost of 25 reads "25.0".
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(cost));
  return CString(text);
}
} // namespace

void CCountry::AddPrestige(CFixedPoint amount)
{
  // The sum is clamped, not the amount: 0.9 plus 0.3 stops at 1 and the surplus is lost.
  m_Prestige = std::clamp(m_Prestige + amount, CFixedPoint(-1), CFixedPoint(1));
}

void CCountry::AddBadboy(CFixedPoint amount)
{
  // Goes through SetBadboy instead of writing the field, so that any change follows the setter's
  // rules.
  SetBadboy(m_Badboy + amount);
}

CString CCountry::GetBadboyDescription()
{
  CFixedPoint const share = m_Badboy / GetBadboyLimit();
  int32_t const bounds[] = {10, 100, 200, 400, 600, 800, 1000, 1200, 1400};
  int digit = 0;
  // The digit is the number of bounds reached, 0 to 9. A raw share of 450 passes 10, 100, 200 and
  // 400 and gives 4. The digit test comes first to keep the index inside the array.
  while (digit < 9 && share >= CFixedPoint::FromRaw(bounds[digit]))
    ++digit;
  CString const key = (IsLocalPlayer() ? "BADBOY" : "BADBOYOTHER") + CString(digit);
  return GetLocalisedText(key);
}

CString CCountry::GetPrestigeDescription()
{
  int32_t const bounds[] = {900, 700, 500, 300, 100, -100, -300, -500, -700, -800};
  int key = 11;
  for (int32_t bound : bounds)
  {
    // The bounds fall and the key falls with them, from 11 to 1. A raw prestige of 600 fails 900
    // and 700, then passes 500 with key 9. A value equal to a bound takes the lower key.
    if (m_Prestige > CFixedPoint::FromRaw(bound))
      break;
    --key;
  }
  return GetLocalisedText("bg_prestige_" + CString(key));
}

bool CCountry::CanSendSpy(CSpyAction* action, CProvince* province)
{
  if (action == nullptr || province == nullptr)
    return false;
  // One whole envoy is needed; a fraction does not count.
  if (GetAmountOfEnvoys(ENVOY_SPY) < CFixedPoint(1))
    return false;
  // The computer's own money is not asked: its spy minister weighs the cost itself.
  if (IsHumanControlled() && !SpiesAreFree() && action->GetCost(m_Tag) > m_Treasury.GetTruncated())
    return false;
  return action->IsPlaceAllowed(*province) && action->CanDo(m_Tag, *province);
}

CString CCountry::CanSendSpyDescription(CSpyAction* action, CProvince* province)
{
  // The tests run in order and the first that fails picks the text. What CanDo refuses at the end
  // gets the general answer, since no specific reason is known there.
  if (action == nullptr || province == nullptr)
    return GetLocalisedText("Not Possible");
  if (GetAmountOfEnvoys(ENVOY_SPY) < CFixedPoint(1))
    return GetLocalisedText("NO_SPIES_TO_SEND");
  int const cost = action->GetCost(m_Tag);
  if (m_Treasury.GetTruncated() < cost)
  {
    CText text = CCreateText(__FILE__, __LINE__)("NOT_ENOUGH_FORSPYCOST");
    text.Set("VALUE", CostText(cost));
    return FinishText(text);
  }
  if (!action->MeetsCapitalRule(*province))
    return GetLocalisedText("NO_SPIES_CAPITAL");
  if (action->IsOnlyInPort() && !province->HasPort())
    return GetLocalisedText("NO_SPIES_PORT");
  if (action->CanDo(m_Tag, *province))
  {
    CText text = CCreateText(__FILE__, __LINE__)("SEND_SPY");
    text.Set("COST", CostText(cost));
    text.Set("NAME", action->GetName());
    return FinishText(text);
  }
  return GetLocalisedText("Not Possible");
}

bool CCountry::IsSuperBadboy()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  // Exactly at the limit is not yet over it, and a country run by the computer never counts.
  return state != nullptr && !state->IsControllerAI(GetTag()) && GetBadboy() > GetBadboyLimit();
}

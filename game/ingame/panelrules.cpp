/*
 * Computes what the side views and the top bar should show from values passed in, and changes no
 * game state. The functions are independent of each other, except that EnvoyText takes its colour
 * from EnvoyColour; SLedgerPause alone remembers something between calls.
 */
#include "game/ingame/panelrules.h"

#include <string>

#include "engine/foundation/textdatabase.h"
#include "engine/frame/settings.h"
#include "game/country/country.h"
#include "game/country/countrytag.h"
#include "game/map/province.h"
#include "game/military/combat.h"

namespace
{
constexpr char COLOUR_CODE = '\xa7';
constexpr int FULL_ENVOYS = 5;
} // namespace

SCombatViews ChooseCombatViews(SCombatViews const& shown, std::vector<SEngagement> const& units)
{
  bool combatStays = false, siegeStays = false;
  CCombat* otherCombat = nullptr;
  CCombat* otherSiege = nullptr;
  // One pass notes whether the shown battle and siege still occur and keeps the first different
  // one of each as a replacement.
  for (SEngagement const& unit : units)
  {
    if (unit.combat != nullptr)
    {
      if (unit.combat == shown.combat)
        combatStays = true;
      else if (otherCombat == nullptr)
        otherCombat = unit.combat;
    }
    if (unit.siege != nullptr)
    {
      if (unit.siege == shown.siege)
        siegeStays = true;
      else if (otherSiege == nullptr)
        otherSiege = unit.siege;
    }
  }
  SCombatViews chosen;
  // With A shown and units in B and A, A stays although B comes first; with units in B and C, B is
  // chosen.
  chosen.combat = combatStays ? shown.combat : otherCombat;
  if (chosen.combat == nullptr)
    chosen.siege = siegeStays ? shown.siege : otherSiege;
  return chosen;
}

bool WantsSiegeView(CProvince const& province, CCountryTag const& player)
{
  std::shared_ptr<CCombat> const siege = province.GetSiege();
  if (siege == nullptr || !siege->IsValid() || province.GetController() != player)
    return false;
  CCountryTag const& owner = province.GetOwner();
  // The country is fetched only for a tag that names one, so an unowned province never counts as a
  // foreign capital.
  CCountry const* country = owner.IsCountry() ? owner.GetCountry() : nullptr;
  bool const foreignCapital = owner != player && country != nullptr && country->GetCapitalLocation() == &province;
  return !foreignCapital;
}

CString StabilityText(int stability)
{
  // Negative numbers bring their own sign: 2 gives "+2", 0 gives "+0", -1 gives "-1".
  std::string text = stability >= 0 ? "+" : "";
  text += std::to_string(stability);
  return CString(text.c_str());
}

char EnvoyColour(int type, int count)
{
  if (count >= 1 && count < FULL_ENVOYS)
    return 'W';
  // Reached with 0, 5 or a count outside that range: type 0 with count 0 gives 'G', type 1 with
  // count 0 gives 'g'.
  if (count == FULL_ENVOYS || type == 0)
    return 'G';
  return 'g';
}

CString EnvoyText(int type, int count)
{
  // A count of 3 becomes the code, "W3", the code, "W"; the closing pair keeps the colour from
  // running into text that follows.
  std::string text;
  text += COLOUR_CODE;
  text += EnvoyColour(type, count);
  text += std::to_string(count);
  text += COLOUR_CODE;
  text += 'W';
  return CString(text.c_str());
}

int SpeedIndicatorFrame(bool paused, int speed)
{
  // Speed 0 gives frame 2 and speed 3 gives frame 5, so a running game never shares the paused
  // frame as long as speed is not negative.
  return paused ? 1 : speed + 2;
}

CString PanelText(char const* key)
{
  CString text(key);
  if (CTextDatabase* texts = CTextDatabase::AccessInstance())
    text = texts->CreateText(CString(key)).GetString(CSettings::AccessInstance()->GetTextFormatCondition());
  return text;
}

bool SLedgerPause::Open(bool multiplayer, bool paused)
{
  // Stored on each opening, since Close relies on it to leave a game paused that was already
  // paused before.
  pausedAtOpen = paused;
  return !multiplayer && !paused;
}

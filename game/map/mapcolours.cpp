/*
 * Chooses the primary and secondary colour a province shows under a map colour rule.
 * ProvinceMapColours deals with the frontend and with undiscovered provinces first, then hands
 * over to one helper per rule. The helpers begin with the same colour for both; all but Empire may
 * then change one to show a second fact, such as a foreign controller, a core or an embargo.
 */
#include "game/map/mapcolours.h"

#include <cstring>

#include "game/country/centeroftrade.h"
#include "game/country/country.h"
#include "game/country/empire.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/province.h"
#include "game/rules/religion.h"
#include "game/state/gamestate.h"

namespace
{
// The relation is looked up from the owner's side. The result can be null, so callers test it
// before use.
CDiplomacyStatus const* StatusOf(CCountryTag const& owner, CCountryTag const& toward)
{
  CCountry const* country = owner.GetCountry();
  return country != nullptr ? country->GetRelation(toward) : nullptr;
}

SMapColours Both(uint32_t colour) { return SMapColours{colour, colour}; }

SMapColours Political(CProvince const& province)
{
  CCountryTag const& owner = province.GetOwner();
  CCountry const* country = owner.GetCountry();
  // Both tests count: a tag that is no country can still yield a country object, the database's
  // entry 0.
  if (!owner.IsCountry() || country == nullptr)
    return Both(MapColours::UNOWNED);
  SMapColours colours = Both(country->GetMapColor().GetD3dColor());
  CCountryTag const& controller = province.GetController();
  // A province of A held by B gets A's colour as primary and B's as secondary. A controller
  // without a country leaves the owner's colour in both.
  if (controller.GetIndex() != owner.GetIndex() && controller.GetCountry() != nullptr)
    colours.secondary = controller.GetCountry()->GetMapColor().GetD3dColor();
  return colours;
}

SMapColours Diplomatic(CProvince const& province, CCountryTag const& reference)
{
  SMapColours colours = Both(MapColours::NEUTRAL);
  CCountryTag const& owner = province.GetOwner();
  if (owner.GetIndex() == reference.GetIndex())
  {
    colours.primary = MapColours::OWN;
    // A province held without a core borrows the undiscovered colour as its secondary, although it
    // is discovered.
    if (!province.IsCore(reference))
      colours.secondary = MapColours::UNDISCOVERED;
  }
  else if (CDiplomacyStatus const* status = StatusOf(owner, reference))
  {
    // The first match wins, so an ally who also has a royal marriage shows as an ally. Zero means
    // no match and keeps the neutral colour, so no relation colour may be 0.
    uint32_t colour = 0;
    if (status->IsFightingWarTogether())
      colour = MapColours::WAR_TOGETHER;
    else if (status->HasDependency())
      colour = MapColours::DEPENDENCY;
    else if (status->HasAlliance())
      colour = MapColours::ALLIANCE;
    else if (status->GetWar() != nullptr)
      colour = MapColours::AT_WAR;
    else if (status->HasRoyalMarriage())
      colour = MapColours::ROYAL_MARRIAGE;
    if (colour != 0)
      colours = Both(colour);
  }
  // This comes last so that a core overrides the relation's secondary: an enemy's province with a
  // core of the reference country is AT_WAR and OWN. For the reference country's own core
  // provinces it replaces the neutral secondary, giving OWN twice.
  if (province.IsCore(reference))
    colours.secondary = MapColours::OWN;
  return colours;
}

SMapColours Religion(CProvince const& province)
{
  CReligion const* religion = province.GetReligion();
  SMapColours colours = Both(religion != nullptr ? religion->GetMapColor().GetD3dColor() : MapColours::NEUTRAL);
  CCountryTag const& owner = province.GetOwner();
  CCountry* ownerCountry = owner.GetCountry();
  CCountry const* controller = province.GetController().GetCountry();
  // The secondary is the state religion of the controller's country, so a province whose religion
  // differs from its ruler's shows two colours even without an occupation.
  if (owner.IsCountry() && ownerCountry != nullptr && !ownerCountry->GetOwnedProvinces().IsEmpty() &&
      controller != nullptr && controller->GetReligion() != nullptr)
    colours.secondary = controller->GetReligion()->GetMapColor().GetD3dColor();
  return colours;
}

SMapColours Trade(CProvince const& province, CCountryTag const& player)
{
  CCenterOfTrade const* centre = province.GetCenterOfTrade();
  // A centre without a location counts as none.
  uint32_t const colour =
      centre != nullptr && centre->GetLocation() != nullptr ? centre->GetMapColor().GetD3dColor() : MapColours::NEUTRAL;
  SMapColours colours = Both(colour);
  // An unowned province asks the database's entry 0.
  CDiplomacyStatus const* status = StatusOf(province.GetOwner(), player);
  if (status != nullptr && status->IsEmbargoing())
    colours.secondary = MapColours::EMBARGO;
  return colours;
}

SMapColours Empire(CProvince const& province)
{
  CEmpire const& empire = CCurrentGameState::AccessInstance().GetEmpire();
  CCountryTag const& owner = province.GetOwner();
  // The order ranks the cases: an emperor who is also an elector shows as emperor. Membership is
  // asked last, so these two colours cover all provinces of such an owner, even those outside the
  // empire.
  if (owner.GetIndex() == empire.GetEmperor().GetIndex())
    return Both(MapColours::EMPEROR);
  if (empire.IsElector(owner))
    return Both(MapColours::ELECTOR);
  if (province.IsInEmpire())
    return Both(MapColours::IN_EMPIRE);
  return Both(MapColours::NEUTRAL);
}
}  // namespace

SMapColours ProvinceMapColours(EMapColourRule rule, CProvince const& province, CCountryTag const& player,
                               CCountryTag const& reference)
{
  // This must precede the discovery test, so that the frontend shows the owners of undiscovered
  // provinces too.
  if (rule == EMapColourRule::FRONTEND)
    return Political(province);
  if (!province.IsDiscovered(player))
    return Both(MapColours::UNDISCOVERED);
  switch (rule)
  {
  case EMapColourRule::POLITICAL:
    return Political(province);
  case EMapColourRule::DIPLOMATIC:
    return Diplomatic(province, reference);
  case EMapColourRule::RELIGION:
    return Religion(province);
  case EMapColourRule::TRADE:
    return Trade(province, player);
  case EMapColourRule::EMPIRE:
    return Empire(province);
  // The frontend rule has already returned above; this case, like a value without one, would end
  // in the political colours.
  case EMapColourRule::FRONTEND:
    break;
  }
  return Political(province);
}

// The match is exact and case-sensitive, and the name must not be null. For an unknown name the
// caller's rule stays as it was.
bool MapColourRuleByName(char const* name, EMapColourRule& rule)
{
  static struct
  {
    char const* name;
    EMapColourRule rule;
  } const rules[] = {{"political", EMapColourRule::POLITICAL}, {"frontend", EMapColourRule::FRONTEND},
                     {"diplomatic", EMapColourRule::DIPLOMATIC}, {"religion", EMapColourRule::RELIGION},
                     {"trade", EMapColourRule::TRADE},         {"empire", EMapColourRule::EMPIRE}};
  for (auto const& entry : rules)
    if (std::strcmp(entry.name, name) == 0)
    {
      rule = entry.rule;
      return true;
    }
  return false;
}

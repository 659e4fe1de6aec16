// The map's tooltip of a province: its name and owner, the player's colonial range over
// unowned land, and what the current map mode is about (terrain and winter, control, religion,
// the empire, the centre of trade, the relation with the owner), most modes ending with the
// fort. Built anew on every call from the province, the player's country and the map mode; it
// reads the model and changes nothing.
#include "game/map/relationkey.h"
#include "game/country/centeroftrade.h"
#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/rules/religion.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

namespace
{
enum EMapMode
{
  MAP_TERRAIN = 0,
  MAP_POLITICAL = 1,
  MAP_RELIGION = 2,
  MAP_EMPIRE = 3,
  MAP_TRADE = 4,
  MAP_DIPLOMACY = 5,
};

// The distance the colonial range line starts from when no port city of the player is nearer.
constexpr int NO_PORT_CITY_DISTANCE = 99999;

CString Text(char const* key)
{
  return GetLocalisedText(CString(key));
}

CString WinterLine(int level)
{
  switch (level)
  {
  case 1: return "\n" + Text("MILD_WINTER");
  case 2: return "\n" + Text("NORMAL_WINTER");
  case 3: return "\n" + Text("SEVERE_WINTER");
  default: return CString();
  }
}
} // namespace

char const* RelationKey(CDiplomacyStatus const* relation)
{
  if (relation == nullptr)
    return "NEUTRAL";
  if (relation->GetWar() != nullptr)
    return "ATWARWITHUS";
  if (relation->IsFightingWarTogether())
    return "OURWARALLY";
  if (relation->IsLesserInUnion())
    return "LEADUNIONSUS";
  if (relation->IsLeadingUnion())
    return "INUNIONUS";
  if (relation->IsLesserInVassal())
    return "OURVASSAL";
  if (relation->IsLeadingVassal())
    return "LEADVASSALWE";
  if (relation->HasRoyalMarriage())
    return "ROYALMARRIAGEWE";
  if (relation->HasAlliance())
    return "ALLIEDWITHTHEM";
  if (relation->IsGuaranting())
    return "WEGUARANTEED";
  if (relation->IsGuaranteed())
    return "THEYGUARANTING";
  return "NEUTRAL";
}

CToolTip CProvince::GetTooltip(CProvince*)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  CQRVIdler const* idler = state != nullptr ? state->GetGraphicsOwner() : nullptr;
  return GetMapTooltip(idler != nullptr ? idler->GetMapMode() : MAP_TERRAIN, idler != nullptr && idler->IsFrontend());
}

CToolTip CProvince::GetMapTooltip(int mapMode, bool frontEnd) const
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  CCountryTag const player = state != nullptr ? state->GetPlayer() : CCountryTag();
  CToolTip tooltip;
  // On the setup screen every province is shown.
  if (!IsDiscovered(player) && !frontEnd)
  {
    tooltip.m_Instant = Text("TERRA_INCOGNITA");
    tooltip.m_Delayed = Text("TI_DESC");
    return tooltip;
  }
  bool const owned = m_Owner.IsCountry();
  bool const land = IsLand();
  CString& text = tooltip.m_Instant;
  text = GetName();
  if (owned)
    text += " (" + m_Owner.GetName() + ")";
  if (!owned && land)
    text += GetColonialRangeLine(player);

  bool fortLine = true;
  switch (mapMode)
  {
  case MAP_TERRAIN:
    if (land)
      text += GetControlFlags();
    text += WinterLine(m_nWinterLevel);
    if (frontEnd || !land)
      return tooltip;
    break;
  case MAP_POLITICAL:
    if (!land)
      return tooltip;
    text += GetControlFlags();
    break;
  case MAP_RELIGION:
  {
    if (!land)
      return tooltip;
    text += "\n" + Text("PROVIRO_REL") + ": " + m_pReligion->GetName();
    CCountry const* owner = owned ? CountryOf(m_Owner) : nullptr;
    CReligion const* stateReligion = owner != nullptr ? owner->GetReligion() : nullptr;
    if (stateReligion != nullptr && stateReligion != m_pReligion)
      text += "\n" + Text("PROVIRO_SREL") + ": " + stateReligion->GetName();
    break;
  }
  case MAP_EMPIRE:
    if (!land)
      return tooltip;
    if (m_bInEmpire)
      text += "\n" + Text("PROVIRO_EMPIRE");
    break;
  case MAP_TRADE:
    AddCenterOfTradeTexts(tooltip, player);
    fortLine = false;
    break;
  case MAP_DIPLOMACY:
  {
    if (!owned || !land)
      return tooltip;
    // No player, or a player without that relation, sees the owner as neutral.
    CCountry const* own = CountryOf(player);
    CDiplomacyStatus const* relation = own != nullptr ? own->GetRelation(m_Owner) : nullptr;
    text += "\n " + m_Owner.GetName() + ": " + Text(RelationKey(relation));
    break;
  }
  default: fortLine = false; break;
  }
  if (fortLine)
  {
    int const fort = GetFortLevel();
    text += "\n" + Text("FORT_LEVEL") + ": " + (fort >= 1 ? CString(fort) : Text("none"));
  }
  return tooltip;
}

CString CProvince::GetControlFlags() const
{
  // The controller's flag comes before the owner's while the province is occupied.
  if (m_Controller.GetIndex() != m_Owner.GetIndex())
    return CString(" - ( @") + m_Controller.GetTag() + "/@" + m_Owner.GetTag() + ")";
  if (m_Owner.IsCountry())
    return CString(" - ( @") + m_Owner.GetTag() + ")";
  return CString();
}

CString CProvince::GetColonialRangeLine(CCountryTag const& player) const
{
  CCountry* country = CountryOf(player);
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (country == nullptr || state == nullptr)
    return CString();
  // The player's nearest port city that is open, by the distance a colonist travels.
  CProvince const* reference = nullptr;
  CFixedPoint distance(NO_PORT_CITY_DISTANCE);
  for (int id : country->GetOwnedProvinces())
  {
    CProvince const* city = id > 0 && id < state->GetMaxNumberOfProvinces() ? state->GetProvince(id) : nullptr;
    if (city == nullptr || !city->IsCity() || city->GetPort() == nullptr || city->IsBlockaded())
      continue;
    CFixedPoint const away = country->GetEffectiveDistance(city, this);
    if (away < distance)
    {
      distance = away;
      reference = city;
    }
  }
  // A neighbour in the home area of the player's capital names the line instead; a province
  // without an area is in no one's home area.
  CProvince const* capital = country->GetCapitalLocation();
  COwnerArea const* home = capital != nullptr ? capital->GetOwnerArea() : nullptr;
  if (home != nullptr)
    for (CProvince const* neighbour : GetNeighbourProvinces(false))
      if (neighbour->GetOwnerArea() == home)
      {
        reference = neighbour;
        break;
      }
  if (reference == nullptr)
    return CString();
  CFixedPoint const range = country->GetColonialRange();
  return "\n" + Text("LEDGER_COLONIAL_RANGE") + (distance > range ? ": \xA7R" : ": \xA7Y") + CString(distance, 0) +
         "\xA7W/" + CString(range, 0) + " <= " + reference->GetName() + "\n";
}

void CProvince::AddCenterOfTradeTexts(CToolTip& tooltip, CCountryTag const& player) const
{
  if (!IsRealCenter(m_pCenterOfTrade) || m_pCenterOfTrade->GetLocation() == nullptr)
    return;
  CCenterOfTrade const& center = *m_pCenterOfTrade;
  tooltip.m_Instant += " - " + Text("PROVIRO_COT") + " " + center.GetLocation()->GetName();
  CCoTMerchant const* merchants = center.GetMerchant(player);
  CText value = CCreateText(__FILE__, __LINE__)("OL_COT_DESC");
  value.Set("TOTAL", CString(center.GetTotalValue(), 2));
  value.Set("NUM", merchants != nullptr ? merchants->GetLevel() : 0);
  value.Set("VALUE", CString(merchants != nullptr ? merchants->GetValue() : CFixedPoint(), 2));
  tooltip.m_Delayed = FinishText(value);
  if (merchants == nullptr || merchants->GetNumberEnroute() <= 0)
    return;
  CText enroute = CCreateText(__FILE__, __LINE__)("OL_ENROUTE_COT_DESC");
  enroute.Set("NUM", merchants->GetNumberEnroute());
  enroute.Set("DATE", merchants->GetEnroutes().GetHeadData()->GetDate().GetLongQRVString());
  tooltip.m_Delayed += "\n" + FinishText(enroute);
}

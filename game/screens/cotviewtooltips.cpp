// The centre-of-trade page's tooltips: who holds a shield and the player's chance to push it
// out, why no merchant can be sent and what the next costs, when each merchant on the way
// arrives, and which provinces make up the centre's value.
#include <algorithm>
#include <vector>

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/guiobject.h"
#include "engine/gui/icon.h"
#include "game/country/centeroftrade.h"
#include "game/country/country.h"
#include "game/map/province.h"
#include "game/rules/defines.h"
#include "game/rules/technologystatus.h"
#include "game/screens/cotview.h"
#include "game/state/gamestate.h"
#include "game/state/qrvdate.h"

namespace
{
STextFormatCondition Condition()
{
  return CSettings::AccessInstance()->GetTextFormatCondition();
}

CText TextOf(char const* key)
{
  return CCreateText(__FILE__, __LINE__)(CString(key));
}

CString Localised(char const* key)
{
  return TextOf(key).GetString(Condition());
}

CCountryTag Player()
{
  return CCurrentGameState::AccessInstance().GetPlayer();
}

// Null for a tag that is no country, so callers can test one pointer.
CCountry* CountryOf(CCountryTag const& tag)
{
  return tag.IsCountry() ? tag.GetCountry() : nullptr;
}

// "base_values: §G<define x 100>%§W\n"
CString BaseLine(EconomyDefines define)
{
  // A define of 0.25 is shown as 25 percent. The letters after the \xA7 escapes are no hex digits,
  // which matters because a hex escape takes in every hex digit that follows.
  return Localised("base_values") + CString(": \xA7G") +
         CString(CDefines::AccessInstance()->GetValue(define) * CFixedPoint(100), 2) + CString("%\xA7W\n");
}

// The most provinces the value's tooltip names one by one.
constexpr int ALL_LINES = 25, SHORT_LINES = 20;
} // namespace

// Dispatches by the widget's name and is the gate for the helpers: they use the centre and the
// player's country without a null check of their own, so they must be reached only after the test
// below. An unknown name gives an empty tip.
CToolTip CCenterOfTradeView::GetToolTip(CGuiObject* widget)
{
  if (widget == nullptr || Centre() == nullptr || CountryOf(Player()) == nullptr)
    return CToolTip();
  CString const name = widget->GetName();
  CToolTip tip;
  // The shields share this one name; ShieldTip tells them apart by pointer through m_Places.
  if (name == CString("MarketShield"))
    return ShieldTip(widget);
  if (name == CString("send_merchant_button"))
    return SendTip();
  if (name == CString("icon_enroute_merchant"))
  {
    CText text = TextOf("MERCHANT_ENROUTE");
    // This is the count from the last UpdateEnroute, not a fresh reading.
    text.Set(CString("AMOUNT"), CString(m_nEnroute));
    tip.m_Instant = text.GetString(Condition());
  }
  else if (name == CString("Back_Button"))
    tip.m_Instant = Localised("MERCHANT_BACK");
  else if (name == CString("merchant_en_route"))
    return EnrouteTip(widget);
  else if (name == CString("totalvalueoftrade_value"))
    return TotalValueTip();
  else if (name == CString("autosend_priorities"))
  {
    tip.m_Instant = Localised("AUTOSEND_PRIORITIES_SHORT") + CString("\n");
    tip.m_Delayed = Localised("AUTOSEND_PRIORITIES_LONG") + CString("\n");
  }
  else if (name == CString("ledger_shortcut"))
  {
    tip.m_Instant = Localised("LEDGER_SHORTCUT_SHORT") + CString("\n");
    tip.m_Delayed = Localised("LEDGER_SHORTCUT_LONG") + CString("\n");
  }
  return tip;
}

// Goes from the widget to its row and index, from there to the country filling that place, and
// then to its merchant in the centre. Each step can come up empty, for instance when the shield
// has no country now, and then the tip stays empty. An embargoed country shows only its name and
// the embargo text; the player's own shield shows its value but no chance.
CToolTip CCenterOfTradeView::ShieldTip(CGuiObject* shield) const
{
  CToolTip tip;
  auto const place = m_Places.find(shield);
  if (place == m_Places.end())
    return tip;
  std::vector<CCountryTag> const& countries = m_RowCountries[static_cast<size_t>(place->second.row)];
  if (place->second.index >= static_cast<int>(countries.size()))
    return tip;
  CCountryTag const tag = countries[static_cast<size_t>(place->second.index)];
  CCenterOfTrade* centre = Centre();
  CCountry* country = CountryOf(tag);
  CCountry* player = CountryOf(Player());
  CCoTMerchant const* merchant = centre->GetMerchant(tag);
  if (country == nullptr || merchant == nullptr)
    return tip;
  tip.m_Instant = country->GetName();
  if (Embargoes(*centre, tag))
  {
    tip.m_Delayed = Localised("COTEMBARGO");
    return tip;
  }
  CText amount = TextOf("MERCHANT_SHIELD");
  amount.Set(CString("AMOUNT"), CString(merchant->GetValue(), 2));
  tip.m_Instant += CString("\n") + amount.GetString(Condition());
  if (tag == Player())
    return tip;
  CText chance = TextOf("COMPETE_MERCHANT");
  chance.Set(CString("CHANCE"), CString(CFixedPoint(player->GetCompeteChance(centre, tag)), 2));
  CCountryTag const seatOwner = centre->GetLocation()->GetOwner();
  tip.m_Delayed = chance.GetString(Condition()) + CString("\n") + BaseLine(ECONOMY_MERCHANT_COMPETE_CHANCE);
  // Modifiers are listed with the sign they have in the contest: the player's with factor 1, the
  // holder's with factor -1. The foreign modifier is added just for a side that does not own the
  // seat, so in the player's own centre only the holder's is listed.
  tip.m_Delayed += player->GetGlobalModifier().GetDescriptionFor(MT_merchant_compete_chance, CFixedPoint(1));
  if (seatOwner != Player())
    tip.m_Delayed += player->GetGlobalModifier().GetDescriptionFor(MT_foreign_merchant_compete_chance, CFixedPoint(1));
  tip.m_Delayed += CString("(") + country->GetName() + CString(")\n");
  tip.m_Delayed += country->GetGlobalModifier().GetDescriptionFor(MT_merchant_compete_chance, CFixedPoint(-1));
  if (seatOwner != tag)
    tip.m_Delayed += country->GetGlobalModifier().GetDescriptionFor(MT_foreign_merchant_compete_chance, CFixedPoint(-1));
  return tip;
}

CToolTip CCenterOfTradeView::SendTip() const
{
  CToolTip tip;
  CCenterOfTrade* centre = Centre();
  CCountry* player = CountryOf(Player());
  TButton* button = m_pWindow != nullptr ? m_pWindow->GetButton(CString("send_merchant_button")) : nullptr;
  // The disabled state set by UpdateView decides between the reason for not sending and the cost,
  // so the tip agrees with the button as drawn.
  if (button != nullptr && button->GetState() == BUTTON_DISABLED)
  {
    tip.m_Instant = player->GetNoMerchantReason(centre);
    return tip;
  }
  CText cost = TextOf("SEND_MERCHANT_COST");
  cost.Set(CString("AMOUNT"), CString(player->GetMerchantCost(centre).Get(), 2));
  tip.m_Instant = Localised("SEND_MERCHANT") + CString("(") + cost.GetString(Condition()) + CString(")");
  bool const monopolies = player->GetTechnologyStatus() != nullptr && player->GetTechnologyStatus()->MayHaveMonopoly();
  CCoTMerchant const* ours = centre->GetMerchant(Player());
  // One level below the monopoly is the ceiling for a country that may not have monopolies: with 6
  // levels, a merchant already at level 5 ends the tip here, without a placement chance.
  if (!monopolies && ours != nullptr && ours->GetLevel() >= m_nLevels - 1)
    return tip;
  tip.m_Delayed = Localised("MERCHANT_PLACEMENT_CHANCE") + CString(": ") +
                  CString(CFixedPoint(player->GetPlacementChance(centre)), 2) + CString("\n") +
                  BaseLine(ECONOMY_MERCHANT_PLACEMENT_CHANCE) +
                  player->GetGlobalModifier().GetDescriptionFor(MT_merchant_placement_chance, CFixedPoint(1));
  return tip;
}

// Icons and arrivals are walked in step, so the third icon stands for the third entry of the
// merchant's en-route list. An icon beyond the list's end gets an empty tip.
CToolTip CCenterOfTradeView::EnrouteTip(CGuiObject* icon) const
{
  CToolTip tip;
  CCoTMerchant const* ours = Centre()->GetMerchant(Player());
  if (ours == nullptr)
    return tip;
  auto arrival = ours->GetEnroutes().GetHead();
  for (CQRIcon* shown : m_EnrouteIcons)
  {
    if (!arrival.IsValid())
      break;
    if (static_cast<CGuiObject*>(shown) == icon)
    {
      CText text = TextOf("MERCHANT_ARRIVE");
      text.Set(CString("DATE"), (*arrival)->GetDate().GetLongQRVString());
      tip.m_Instant = text.GetString(Condition());
      break;
    }
    ++arrival;
  }
  return tip;
}

CToolTip CCenterOfTradeView::TotalValueTip() const
{
  CToolTip tip;
  std::vector<CProvince*> provinces;
  for (auto it = Centre()->GetProvinces().GetHead(); it.IsValid(); ++it)
    if (*it != nullptr)
      provinces.push_back(*it);
  // Highest value first; equal values keep the centre's order.
  std::stable_sort(provinces.begin(), provinces.end(), [](CProvince const* a, CProvince const* b) {
    return a->GetTradeValue().Get() > b->GetTradeValue().Get();
  });
  // Fewer than 25 provinces are all named. From 25 on, 20 are named and the others summed in one
  // line, so 30 provinces give 20 lines and a sum over 10.
  size_t const lines = provinces.size() < ALL_LINES ? ALL_LINES : SHORT_LINES;
  float rest = 0.0f;
  int others = 0;
  for (size_t i = 0; i < provinces.size(); ++i)
  {
    if (i < lines)
      tip.m_Instant += CString(provinces[i]->GetTradeValue(), 1) + CString("\xA4 ") + provinces[i]->GetName() +
                       CString("\n");
    else
    {
      ++others;
      rest += provinces[i]->GetTradeValue().Get();
    }
  }
  // The sum line is left out when the remaining provinces add no value.
  if (rest > 0.0f)
    tip.m_Instant += CString(rest, 1) + CString("\xA4 - #") + CString(others) + CString(" ") +
                     Localised("OTHERS_IN_COT") + CString("\n");
  return tip;
}

// The tooltips of the province overview page: its numbers as sums of their terms, why an order
// is not available, the cores, the timed modifiers and the straits.
#include <cstdio>
#include <map>
#include <string>

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/guiobject.h"
#include "engine/gui/icon.h"
#include "game/country/centeroftrade.h"
#include "game/country/country.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/province.h"
#include "game/military/subunit.h"
#include "game/rules/culture.h"
#include "game/rules/defines.h"
#include "game/rules/religion.h"
#include "game/rules/staticmodifier.h"
#include "game/rules/timedmodifier.h"
#include "game/rules/tradegoods.h"
#include "game/screens/provinceoverview.h"
#include "game/state/gamestate.h"

namespace
{
STextFormatCondition Condition()
{
  return CSettings::AccessInstance()->GetTextFormatCondition();
}

// A fresh text object for each call, so the values set on one tooltip do not carry over to
// another.
CText TextOf(char const* key)
{
  return CCreateText(__FILE__, __LINE__)(CString(key));
}

CString Localised(char const* key)
{
  return TextOf(key).GetString(Condition());
}

// The texts that do not depend on the province: built on their first use, kept for the run.
CString const& Fixed(char const* key)
{
  // References into a std::map stay valid while further entries are added, so the returned
  // reference can be kept. A text remains as it was first built, even if the text settings change
  // later, so keys whose text needs values filled in must not go through here.
  static std::map<std::string, CString> built;
  auto const at = built.find(key);
  if (at != built.end())
    return at->second;
  return built.emplace(key, Localised(key)).first->second;
}

CString Money(double value)
{
  // One decimal and the sign the texts use after an amount: 12.34 begins with 12.3.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.1f\xA4", value);
  return CString(buffer);
}

double Economy(EconomyDefines index)
{
  return static_cast<double>(CDefines::AccessInstance()->GetValue(index).Get());
}

CCountry* CountryOf(CCountryTag const& tag)
{
  return tag.IsCountry() ? tag.GetCountry() : nullptr;
}

// Describes the share that a single modifier type has in a set; the factor is passed on in fixed
// point.
CString Describe(CModifier const& set, ModifierType type, float factor)
{
  return set.GetDescriptionFor(type, CFixedPoint(factor));
}

// Exact comparison with each candidate, so a value field and its label can share one tooltip. The
// widget is used without a null check, which GetToolTip has done beforehand.
bool Named(CGuiObject* widget, std::initializer_list<char const*> names)
{
  CString const name = widget->GetName();
  for (char const* candidate : names)
    if (name == CString(candidate))
      return true;
  return false;
}

// The latest of two dates (by their minute count).
CQRVDate Later(CQRVDate const& a, CQRVDate const& b)
{
  // When both dates are equal, the first is returned.
  return b.GetJulianMinute() > a.GetJulianMinute() ? b : a;
}
} // namespace

// Goes through the conditions in a fixed order and returns the text of the first that fails; if
// none fails, the result is the offer with its price. It only explains: whether the button can be
// pressed is decided in Update through CanCreateCoT, so the two have to be kept in step.
// m_pProvince must be set.
CString CProvinceOverview::CreateCotReason() const
{
  CProvince& province = *m_pProvince;
  CCountryTag const player = CCurrentGameState::AccessInstance().GetPlayer();
  CCountry* country = CountryOf(player);
  if (!(province.GetOwner() == player))
    return Localised("CCOT_NOT_OWNED");
  if (!(province.GetController() == player))
    return Localised("CCOT_NOT_CONTROLLED");
  if (province.HasSiege())
    return Localised("CCOT_SIEGE");
  if (!province.IsCity())
    return Localised("CCOT_NOT_COLONY");
  // Without a real centre only the treasury is asked, as the founding rule does.
  CCenterOfTrade const* centre = province.GetCenterOfTrade();
  CProvince const* seat = IsRealCenter(centre) ? centre->GetLocation() : nullptr;
  if (seat != nullptr)
  {
    // The trade here already goes to a centre in a province of the player's, which rules out a
    // second one.
    if (seat->GetOwner() == player)
      return Localised("CCOT_NOT_OURSPLIT");
    if (seat == &province)
      return Localised("CCOT_ALREADY");
    double const value = static_cast<double>(centre->GetTotalValue().Get());
    // The present centre must have reached the minimum value. With a minimum of 100 and a value of
    // 80, the text names both amounts and the centre's province; a value of exactly 100 passes.
    if (value < Economy(ECONOMY_COT_FOUND_VALUE))
    {
      CText text = TextOf("CCOT_MIN_VALUE");
      text.Set(CString("VALUE"), Money(Economy(ECONOMY_COT_FOUND_VALUE)));
      text.Set(CString("CURRENT"), Money(value));
      text.Set(CString("WHO"), seat->GetName());
      return text.GetString(Condition());
    }
  }
  // Refusal and offer share the lines below, as both texts take the founding cost as VALUE. A
  // treasury that equals the cost is enough, and a player without a country gets the refusal.
  char const* const key =
      country == nullptr || static_cast<double>(country->GetTreasury().Get()) < Economy(ECONOMY_COT_FOUND_COST)
          ? "CCOT_NOT_CASH"
          : "CCOT_CREATE_COT";
  CText text = TextOf(key);
  text.Set(CString("VALUE"), Money(Economy(ECONOMY_COT_FOUND_COST)));
  return text.GetString(Condition());
}

// The counterpart for dissolving, also in order of the first obstacle. It asks about no money and
// does not ask whether the province is a city.
CString CProvinceOverview::DestroyCotReason() const
{
  CProvince& province = *m_pProvince;
  CCountryTag const player = CCurrentGameState::AccessInstance().GetPlayer();
  if (!(province.GetOwner() == player))
    return Localised("DCOT_NOT_OWNED");
  if (!(province.GetController() == player))
    return Localised("DCOT_NOT_CONTROLLED");
  if (province.HasSiege())
    return Localised("DCOT_SIEGE");
  CCenterOfTrade const* centre = province.GetCenterOfTrade();
  if (IsRealCenter(centre))
  {
    // Trade that runs to a centre elsewhere cannot be dissolved from here; the centre must lie in
    // this very province.
    if (centre->GetLocation() != &province)
      return Localised("DCOT_ALREADY");
    double const value = static_cast<double>(centre->GetTotalValue().Get());
    // Above the protected value a centre may not be dissolved. The comparison is strict: with a
    // limit of 200, a value of 200 still passes and 201 is refused.
    if (value > Economy(ECONOMY_COT_PROTECTED_VALUE))
    {
      CText text = TextOf("DCOT_MIN_VALUE");
      text.Set(CString("VALUE"), Money(Economy(ECONOMY_COT_PROTECTED_VALUE)));
      text.Set(CString("CURRENT"), Money(value));
      text.Set(CString("WHO"), centre->GetLocation() != nullptr ? centre->GetLocation()->GetName() : CString());
      return text.GetString(Condition());
    }
  }
  return Localised("DCOT_DOIT");
}

// Explains one core shield. The text depends on the core's country: it owns the province, it holds
// no land at all, its culture group matches the province's, or the core will lapse at some date.
// The second case returns early and so has no delayed explanation.
CToolTip CProvinceOverview::CoreTip(CGuiObject* widget) const
{
  CToolTip tip;
  CProvince& province = *m_pProvince;
  size_t i = 0;
  // The shield is found by its address, and its position in the row picks the core at the same
  // position in m_ShownCores. Both lengths are checked, so neither list is read past its end.
  while (i < m_CoreShields.size() && i < m_ShownCores.size() && static_cast<CGuiObject*>(m_CoreShields[i]) != widget)
    ++i;
  // A widget that is not in the row gets an empty tooltip.
  if (i >= m_CoreShields.size() || i >= m_ShownCores.size())
    return tip;
  CCountryTag const core = m_ShownCores[i];
  CCountry* country = CountryOf(core);
  CText info = TextOf("COREINFO");
  info.Set(CString("COUNTRY"), core.GetName());
  tip.m_Instant = info.GetString(Condition());
  CCountry* owner = CountryOf(province.GetOwner());
  if (core == province.GetOwner())
    tip.m_Instant += Localised("CORE_HAS_CONTROL");
  else if (country == nullptr || country->GetOwnedProvinces().GetSize() <= 0)
  {
    tip.m_Instant += Localised("CORE_IS_REVOLTER");
    // A country without provinces can still have its capital location here, which adds a further
    // line.
    if (country != nullptr && country->GetCapitalLocation() == &province)
      tip.m_Instant += Localised("CORE_IS_REVOLTER_CAPITAL");
    return tip;
  }
  else
  {
    CCulture const* culture = province.GetCulture();
    CCulture const* primary = country->GetPrimaryCulture();
    // The group is tested for null first, as two missing groups would otherwise compare equal and
    // pass for the same culture.
    if (culture != nullptr && primary != nullptr && culture->GetGroup() != nullptr &&
        culture->GetGroup() == primary->GetGroup())
      tip.m_Instant += Localised("CORE_SAME_CULTURE");
    else
    {
      TProvinceHistoryNode const* history = &province.GetHistory();
      // The core's term runs from the latest of these events: the last change of owner concerning
      // the core's country, the day the core was added and, below, the last war between it and the
      // present owner.
      CQRVDate latest = Later(province.FindLastOwnerChange(history, core), province.FindWhenCoreAdded(history, core));
      // An owner that is no country has no wars to remember.
      if (owner != nullptr)
        if (CDiplomacyStatus const* relation = owner->GetRelation(core))
          latest = Later(latest, relation->GetLastWar());
      int const years = CDefines::AccessInstance()->GetValue(COUNTRY_CORE_LOSS_YEARS).GetTruncated();
      // The first factor is widened to long long, so the whole product is computed in that type
      // and cannot overflow an int. Each year counts the same fixed number of days. With a term of
      // 50 years, a last war in 1500 gives a date around 1550.
      latest += static_cast<long long>(years) * CGregorianDate::nDaysInYear * CGregorianDate::nMySecondsInDay;
      CText last = TextOf("CORE_LAST_CONTROL");
      last.Set(CString("COUNTRY"), core.GetName());
      last.Set(CString("DATE"), latest.GetLongQRVString());
      tip.m_Instant += CString("\n") + last.GetString(Condition());
    }
  }
  // The general rule, with both terms taken from the defines and printed without decimals; it
  // follows each case that has not returned earlier.
  CText explain = TextOf("CORE_EXPLAIN");
  explain.Set(CString("YEARS"), CString(CDefines::AccessInstance()->GetValue(COUNTRY_CORE_LOSS_YEARS), 0));
  explain.Set(CString("GAIN"), CString(CDefines::AccessInstance()->GetValue(COUNTRY_CORE_GAIN_YEARS), 0));
  tip.m_Delayed = explain.GetString(Condition());
  return tip;
}

CToolTip CProvinceOverview::ModifierTip(CGuiObject* widget) const
{
  CToolTip tip;
  // The icons stand for the modifiers they were built from.
  size_t i = 0;
  while (i < m_ModifierIcons.size() && i < m_ShownModifiers.size() && static_cast<CGuiObject*>(m_ModifierIcons[i]) != widget)
    ++i;
  // The remembered pointer may be null, so it is tested together with the bounds before it is
  // followed.
  if (i >= m_ModifierIcons.size() || i >= m_ShownModifiers.size() || m_ShownModifiers[i] == nullptr)
    return tip;
  CTimedModifier const& timed = *m_ShownModifiers[i];
  CStaticModifier const* modifier = timed.GetModifier();
  if (modifier == nullptr)
    return tip;
  tip.m_Instant = modifier->GetName() + CString("\n") + modifier->GetFullDescription();
  tip.m_Delayed = modifier->GetHistoricalExplanationText();
  // The end date -1.1.1 stands for a modifier without an end, so no expiry line is added for it.
  if (timed.GetEndDate().GetQrvString() != CString("-1.1.1"))
  {
    CText expires = TextOf("EXPIRES_ON");
    expires.Set(CString("DATE"), timed.GetEndDate().GetLongQRVString());
    tip.m_Delayed += CString("\n") + expires.GetString(Condition());
  }
  return tip;
}

// Chooses the tooltip by the widget's name; the first matching branch fills the instant part, the
// delayed part or both. The names are those the layout gives the widgets, so renaming one there
// loses its tooltip without any error. Row icons share one name within their kind, so CoreTip and
// ModifierTip tell them apart by address.
CToolTip CProvinceOverview::GetToolTip(CGuiObject* widget)
{
  CToolTip tip;
  if (widget == nullptr || m_pProvince == nullptr)
    return tip;
  CProvince& province = *m_pProvince;
  CCountryTag const player = CCurrentGameState::AccessInstance().GetPlayer();
  CCountry* country = CountryOf(player);
  CModifier const& local = province.GetModifier();
  CCenterOfTrade const* centre = province.GetCenterOfTrade();
  // Null where there is no real centre, which the branches below use as their single test.
  CProvince const* seat = IsRealCenter(centre) ? centre->GetLocation() : nullptr;
  // Looks the button up on the page again by name. A missing button counts as not disabled, so no
  // reason is given for it.
  auto disabled = [this](char const* name) {
    TButton* button = Button(name);
    return button != nullptr && button->GetState() == BUTTON_DISABLED;
  };
  if (Named(widget, {"create_cot"}))
    tip.m_Instant = CreateCotReason();
  else if (Named(widget, {"destroy_cot"}))
    tip.m_Instant = DestroyCotReason();
  else if (Named(widget, {"resource_icon"}))
  {
    if (CTradeGoods const* goods = province.GetTradeGoods())
    {
      tip.m_Instant = goods->GetName();
      tip.m_Delayed = goods->GetDescription();
    }
  }
  else if (Named(widget, {"province_religion_icon"}))
  {
    if (CReligion const* religion = province.GetReligion())
    {
      tip.m_Instant = religion->GetName();
      tip.m_Delayed = religion->GetGlobalModifier().GetFullDescription() + CString("\n") +
                      religion->GetLocalModifier().GetFullDescription();
    }
  }
  else if (Named(widget, {"Center_of_trade_button"}))
  {
    // Without a centre the tooltip stays empty.
    if (seat != nullptr)
    {
      if (!disabled("Center_of_trade_button"))
      {
        CText text = TextOf("COTBUTTON");
        text.Set(CString("NAME"), seat->GetName());
        text.Set(CString("NATION"), seat->GetOwner().GetName());
        tip.m_Instant = text.GetString(Condition());
      }
      else
      {
        // Update closes the button either because the centre's province is undiscovered or because
        // the market is closed. If the market turns out to be open, discovery is the reason that
        // remains.
        CDiplomacyStatus const* relation = country != nullptr ? country->GetRelation(seat->GetController()) : nullptr;
        tip.m_Instant = Localised(relation != nullptr && relation->HasOpenMarket() ? "COTDISCOVER" : "MARKETCLOSED");
      }
    }
  }
  else if (Named(widget, {"send_envoy_button"}))
  {
    // The same rule that enables the button in SetProvince, so an enabled button shows cost and
    // chance and a refused one the country's own explanation. A player without a country gets no
    // text.
    if (country != nullptr && country->CanPlaceMissionary(&province))
    {
      CText text = TextOf("SENDMISSIONARY");
      text.Set(CString("COST"), CString(country->GetMissionaryCost(&province), 1));
      // Scaled from a fraction as on the page, but with one decimal instead of two: 0.05 becomes
      // 5.0.
      text.Set(CString("CHANCE"), CString(country->GetMissionaryChance(&province) * 100, 1));
      tip.m_Instant = text.GetString(Condition());
    }
    else if (country != nullptr)
      tip.m_Instant = country->GetNoMissionaryChance(&province);
  }
  else if (Named(widget, {"missionary_successchance"}))
  {
    // The national terms come first, then those of the province. Only modifiers are listed here,
    // not the resulting chance.
    if (country != nullptr)
      tip.m_Instant = Describe(country->GetGlobalModifier(), MT_missionary_placement_chance, 1.0f) +
                      Describe(local, MT_local_missionary_placement_chance, 1.0f);
  }
  else if (Named(widget, {"missionary_cost"}))
  {
    if (country != nullptr)
      tip.m_Instant = Describe(country->GetGlobalModifier(), MT_missionary_cost, 1.0f) +
                      Describe(local, MT_local_missionary_cost, 1.0f);
  }
  else if (Named(widget, {"provincetext_generalinfo"}))
  {
    tip.m_Instant = Fixed("CITYSIZE_INSTANT");
    tip.m_Delayed = Fixed("CITYSIZE_DELAYED");
  }
  else if (Named(widget, {"provincetext_growth"}))
    tip.m_Instant = Localised("BASE") + CString(" \xA7G+") +
                    CString(CDefines::AccessInstance()->GetValue(COUNTRY_CITY_BASE_GROWTH).Get() * 100.0f, 1) +
                    CString("%\xA7W\n") + Describe(local, MT_population_growth, 1.0f);
  else if (Named(widget, {"provincetext_supplylimit_value", "provincetext_supplylimit_label"}))
  {
    // The sum of the terms belongs to this province and is built on each call; the general
    // explanation is the same everywhere and comes from Fixed. Despite the key's name it goes into
    // the delayed part.
    tip.m_Instant = province.GetSupplyLimitDescription(player);
    tip.m_Delayed = Fixed("SUPPLYLIMIT_INSTANT");
  }
  else if (Named(widget, {"provincetext_maxattrition_value", "provincetext_maxattrition_label"}))
  {
    tip.m_Instant = province.GetMaxAttritionDescription();
    tip.m_Delayed = Fixed("PROV_MAX_ATTR");
  }
  else if (Named(widget, {"provincetext_revoltrisk_value", "provincetext_revoltrisk_label"}))
  {
    tip.m_Instant = province.GetRevoltRiskDescription();
    tip.m_Delayed = Fixed("PROV_REVOLT_INSTANT");
  }
  else if (Named(widget, {"provincetext_culture_value", "provincetext_culture_label"}))
  {
    CCulture const* culture = province.GetCulture();
    CText text = TextOf("PROV_CULTURE");
    text.Set(CString("CULTURE"), culture != nullptr ? culture->GetName() : CString());
    tip.m_Instant = text.GetString(Condition());
    // Collects the other cultures of the group, one to a line, leaving out the province's own. A
    // culture that is alone in its group adds no delayed part, so no heading stands without a
    // list.
    CString others;
    if (culture != nullptr && culture->GetGroup() != nullptr)
      for (CCulture* member : culture->GetGroup()->GetCultures())
        if (member != nullptr && member != culture)
          others += CString("\n  ") + member->GetName();
    if (!others.IsEmpty())
      tip.m_Delayed = Localised("same_culture_group") + others;
  }
  else if (Named(widget, {"provincetext_manpower_value", "provincetext_manpower_label"}))
  {
    tip.m_Instant = Fixed("PROV_MANPOWER_AMOUNT");
    CCountry* owner = CountryOf(province.GetOwner());
    // A hex escape takes in every hex digit that follows it. The letters Y and W right after \xA7
    // are none, so they stay separate characters; a letter from A to F would need the literal to
    // be split. MT_local_manpower is described with a factor of 1000, the other terms with 1.
    tip.m_Delayed = Localised("BASE") + CString(" \xA7Y") +
                    CRegiment::GetVisualStrength(province.GetManpower() * province.GetManpowerBaseFactor()) +
                    CString("\xA7W\n") + Describe(local, MT_local_manpower, 1000.0f) +
                    Describe(local, MT_local_manpower_modifier, 1.0f) +
                    (owner != nullptr ? Describe(owner->GetGlobalModifier(), MT_global_manpower_modifier, 1.0f) : CString());
  }
  else if (Named(widget, {"provincetext_garrison_value", "provincetext_garrison_label"}))
    tip.m_Instant = Describe(local, MT_garrison_growth, 1.0f);
  else if (Named(widget, {"provincetext_tax_value"}))
  {
    CCountryTag const& owner = province.GetOwner();
    // Must match the page's own test for an ownerless province, because the tax field then shows
    // the base tax and needs the text for that.
    bool const ownerless = owner.GetIndex() == 0 || CString(owner.GetTag()) == CString("XXX");
    tip.m_Instant = ownerless ? Localised("PROV_BASETAX_DESCR") : province.GetCurrentTaxIncomeDescription();
    tip.m_Delayed = Fixed("PROV_TAX_DESCR");
  }
  else if (Named(widget, {"provincetext_production_value", "provincetext_production_label"}))
  {
    tip.m_Instant = province.GetProductionIncomeDescription();
    tip.m_Delayed = Fixed("PROV_PRODUCTION_DESCR");
  }
  else if (Named(widget, {"provincetext_totalincome_value", "provincetext_totalincome_label"}))
    tip.m_Instant = Fixed("PROV_TOTALINCOME_DESCR");
  else if (Named(widget, {"provincetext_resource_price_value", "provincetext_resource_price_label"}))
    tip.m_Instant = Fixed("PROV_RESOURCE_PRICE");
  else if (Named(widget, {"provincetext_resource_trade_value"}))
  {
    tip.m_Instant = Fixed("PROV_TRADE_VALUE");
    // The national trade modifier is the controller's, not the owner's, so an occupied province
    // lists the occupier's term. It is left out if the controller is no country.
    CCountry* controller = CountryOf(province.GetController());
    tip.m_Delayed = Describe(local, MT_trade_income, 1.0f) + Describe(local, MT_local_trade_income_modifier, 1.0f) +
                    (controller != nullptr ? Describe(controller->GetGlobalModifier(), MT_global_trade_income_modifier, 1.0f)
                                           : CString());
  }
  else if (Named(widget, {"provincetext_resource_units", "provincetext_resource_label"}))
    tip.m_Instant = Fixed("PROV_RESOURCE_UNITS");
  else if (Named(widget, {"MarketShield"}))
    tip = CoreTip(widget);
  else if (Named(widget, {"province_modifier"}))
    tip = ModifierTip(widget);
  else if (Named(widget, {"build_landunit_button"}))
  {
    tip.m_Instant = Localised("TIP_CONSTR_UNIT");
    // The reason is added only while the button is off; an enabled button shows just what it does.
    if (disabled("build_landunit_button"))
      tip.m_Delayed = Localised("ARMY_CORE_ONLY");
  }
  else if (Named(widget, {"build_merc_button"}))
  {
    tip.m_Instant = Localised("TIP_CONSTR_MERC");
    if (disabled("build_merc_button"))
      tip.m_Delayed = Localised("NO_MERCS_AROUND");
  }
  else if (Named(widget, {"build_building_button"}))
    tip.m_Instant = Localised("TIP_CONSTR_BUILD");
  else if (Named(widget, {"build_navy_button"}))
  {
    tip.m_Instant = Localised("TIP_CONSTR_NAVY");
    if (disabled("build_navy_button"))
      tip.m_Delayed = Localised("NAVY_CORE_ONLY");
  }
  else if (Named(widget, {"strait_indicator"}))
  {
    CCurrentGameState& state = CCurrentGameState::AccessInstance();
    // In each pair the first number is the province on the far side and the second the sea
    // between. A pair of 12 and 800 names province 12 as reached across sea 800. Each strait adds
    // a line of its own, and a number without a province leaves the name blank.
    for (std::pair<int, int> const& strait : province.GetStraits())
    {
      CProvince const* across = state.GetProvince(strait.first);
      CProvince const* sea = state.GetProvince(strait.second);
      CText text = TextOf("STRAITS");
      text.Set(CString("PROV"), across != nullptr ? across->GetName() : CString());
      text.Set(CString("SEA"), sea != nullptr ? sea->GetName() : CString());
      tip.m_Instant += text.GetString(Condition()) + CString("\n");
    }
    tip.m_Delayed = Localised("STRAITSDESC");
  }
  // A name that no branch knows ends up here with both parts empty.
  return tip;
}

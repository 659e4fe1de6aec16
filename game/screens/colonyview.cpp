/*
 * Fills the colonisation window from the shown province and the player's country, explains its
 * widgets in tooltips and sends the colonist order. Show takes a snapshot of the compared values
 * and calls Refresh, which writes the labels, icons and button and shows the window. Update then
 * sets the button on every call, but rebuilds only if a new snapshot differs from m_Shown.
 * Province, country, panel and window may each be null, so the methods test them before use.
 * Colonize posts a command to the session and leaves the province itself alone.
 */
#include "game/screens/colonyview.h"

#include <cstdio>

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/guiobject.h"
#include "engine/gui/icon.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/ingame/ingameidler.h"
#include "game/map/natives.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/rules/defines.h"
#include "game/screens/provinceview.h"
#include "game/state/colonyorders.h"
#include "game/state/gamestate.h"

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

CCountryTag Player()
{
  return CCurrentGameState::AccessInstance().GetPlayer();
}

// Null while the player's tag is no country, so callers test the result before asking it about
// colonists.
CCountry* PlayerCountry()
{
  CCountryTag const player = Player();
  return player.IsCountry() ? player.GetCountry() : nullptr;
}

// A number as the default float form writes it ("62.5", "2000").
CString Plain(float value)
{
  char buffer[64];
  // %g keeps six significant digits and drops trailing zeros: 62.50 gives "62.5", but 1234567
  // gives "1.23457e+06".
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
  return CString(buffer);
}
} // namespace

CColonyView::CColonyView(CProvinceView* panel, CFixedWindow* window)
  : m_ColonizeGlue(*this, &CColonyView::Colonize, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr),
    m_pPanel(panel), m_pWindow(window)
{
  // A view without a window is allowed: it attaches nothing, and Refresh returns before it writes.
  if (m_pWindow == nullptr)
    return;
  m_pWindow->Hide();
  if (TButton* button = m_pWindow->GetButton(CString("colonize_button")))
    button->Attach(&m_ColonizeGlue);
  m_pWindow->SetScope(CString("colony_view"));
}

CColonyView::~CColonyView()
{
  // The glue is a member and dies with the view while the window lives on, so the button has to
  // let go of it here.
  if (TButton* button = m_pWindow != nullptr ? m_pWindow->GetButton(CString("colonize_button")) : nullptr)
    button->Detach(&m_ColonizeGlue);
}

CProvince* CColonyView::GetProvince() const
{
  CProvince* shown = m_pPanel != nullptr ? m_pPanel->GetProvince() : nullptr;
  return shown != nullptr ? shown : m_pProvince;
}

CColonyView::SShown CColonyView::Current() const
{
  // Every field starts at 0. Without a province the whole snapshot stays zero; without a player
  // country only time, chance and cost do.
  SShown now;
  CProvince const* province = GetProvince();
  CCountry const* country = PlayerCountry();
  if (province == nullptr)
    return now;
  now.owner = province->GetOwner().GetIndex();
  now.citySize = province->GetCitySize().GetTruncated();
  now.natives = province->GetNativeSize().GetTruncated();
  if (country != nullptr)
  {
    now.time = country->GetColonistTime(province);
    // Truncated to whole percent like the label, so a change too small to alter that text causes
    // no rebuild: 0.625 counts as 62.
    now.chance = (country->GetColonistChance(province) * 100).GetTruncated();
    now.cost = country->GetColonistCost(province).GetTruncated();
  }
  return now;
}

void CColonyView::SetText(char const* box, CString const& text) const
{
  // Texts are written through the panel, so a view without one leaves the labels as they are.
  if (m_pPanel != nullptr)
    m_pPanel->SetText(m_pWindow, box, text);
}

void CColonyView::Show()
{
  // The snapshot comes first: with unchanged values the next Update finds it equal and does not
  // build everything a second time.
  m_Shown = Current();
  Refresh();
}

void CColonyView::Hide()
{
  if (m_pWindow != nullptr)
    m_pWindow->Hide();
  m_bShown = false;
}

void CColonyView::Update()
{
  CProvince* province = GetProvince();
  if (province == nullptr || m_pPanel == nullptr || !m_pPanel->IsShown())
    return;
  CCountry const* country = PlayerCountry();
  if (TButton* button = m_pWindow != nullptr ? m_pWindow->GetButton(CString("colonize_button")) : nullptr)
  {
    // Done before the comparison below, because whether a colonist can be placed is not part of
    // the snapshot. This also turns the button on again after Colonize switched it off.
    if (country != nullptr && country->CanPlaceColonist(province))
      button->Enable();
    else
      button->Disable();
  }
  SShown const now = Current();
  if (now == m_Shown)
    return;
  // Stored before the rebuild, so one change causes one rebuild. The order of the next two calls
  // matters as well: the reset can hide this window, and Refresh ends by showing it.
  m_Shown = now;
  m_pPanel->ResetCityView();
  Refresh();
}

void CColonyView::Refresh()
{
  CProvince* province = GetProvince();
  if (province == nullptr || m_pWindow == nullptr)
    return;
  // Counts only the rebuilds that had both a province and a window.
  ++m_nRefreshes;
  CCountry const* country = PlayerCountry();
  if (TButton* button = m_pWindow->GetButton(CString("colonize_button")))
    button->SetState(country != nullptr && country->CanPlaceColonist(province) ? BUTTON_UP : BUTTON_DISABLED);
  SetText("province_name", province->GetName());
  SetText("label_basetax_value", CString(province->GetBaseTax()));
  // Without a player country these three labels keep their former text.
  if (country != nullptr)
  {
    SetText("label_colony_time_value",
            CString(country->GetColonistTime(province)) + CString(" ") + TextOf("DAYS").GetString(Condition()));
    // A chance of 0.625 becomes 62.5, is truncated and reads "62 %".
    SetText("label_colony_chance_value",
            CString((country->GetColonistChance(province) * 100).GetTruncated()) + CString(" %"));
    SetText("label_colony_cost_value", CString(country->GetColonistCost(province), 1));
  }
  // The native size is kept in hundreds: a size of 12 reads 1200. The tooltip scales it the same
  // way.
  SetText("label_natives_value", CString(province->GetNativeSize().Get() * 100.0f, 0));
  SetText("label_natives_hostility_value", CString(static_cast<float>(province->GetNativeHostileness()), 1));
  SetText("label_natives_ferocity_value", CString(static_cast<float>(province->GetNativeFerocity()), 1));
  CProvinceTemplate const* shape = province->GetTemplate();
  // Without a template or a native type the icon keeps the frame it had.
  if (CQRIcon* natives = m_pWindow->GetIcon(CString("natives")))
    if (shape != nullptr && shape->GetNativeType() != nullptr)
      natives->SetFrame(shape->GetNativeType()->GetIndex());
  // The label is emptied for a province that is no colony, so the size of one shown earlier does
  // not linger.
  if (province->IsColony())
  {
    CText colony = TextOf("CVIEW_COLONY");
    colony.Set(CString("SIZE"), CString(province->GetCitySize().GetTruncated()));
    SetText("label_colony", colony.GetString(Condition()));
  }
  else
    SetText("label_colony", CString());
  m_bShown = true;
  m_pWindow->Show();
  m_pWindow->SetScope(CString("colony_view"));
  // The sea icon stands for a port: a sea zone of 0 in the template means there is none.
  if (CQRIcon* sea = m_pWindow->GetIcon(CString("colony_sea")))
  {
    if (shape != nullptr && shape->GetSeaZoneForPort() != 0)
      sea->Show();
    else
      sea->Hide();
  }
  // A colony grown into a city goes back to its town, once.
  if (!m_bSwitching && province->IsCity() && province->GetOwner() == Player() && m_pPanel != nullptr)
  {
    // Raised while the panel switches, so a Refresh reached through these two calls cannot start
    // the switch again and recurse.
    m_bSwitching = true;
    m_pPanel->ChangeProvince(province);
    m_pPanel->Show();
    m_bSwitching = false;
  }
}

void CColonyView::Colonize()
{
  CProvince* province = GetProvince();
  CInGameIdler* idler = m_pPanel != nullptr ? m_pPanel->GetIdler() : nullptr;
  // The order needs the session, which is reached through the panel's idler; without either of
  // them the click does nothing.
  if (province == nullptr || idler == nullptr || idler->GetSession() == nullptr)
    return;
  idler->GetSession()->Post(new CSendColonistCommand(Player(), province), false);
  if (TButton* button = m_pWindow != nullptr ? m_pWindow->GetButton(CString("colonize_button")) : nullptr)
    button->Disable();
}

// Picks the text by the widget's name. An unlisted name, or a missing widget, province or player
// country, gives an empty tooltip.
CToolTip CColonyView::GetToolTip(CGuiObject* widget) const
{
  CToolTip tip;
  CProvince const* province = GetProvince();
  CCountry const* country = PlayerCountry();
  if (widget == nullptr || province == nullptr || country == nullptr)
    return tip;
  CString const name = widget->GetName();
  CDefines const& defines = *CDefines::AccessInstance();
  // When no colonist can be placed, the country's reason replaces the invitation to send one.
  if (name == CString("colonize_button"))
    tip.m_Instant = country->CanPlaceColonist(province) ? TextOf("SENDCOLONIST").GetString(Condition())
                                                        : country->GetNoColonistReason(province);
  else if (name == CString("label_basetax_value"))
    tip.m_Instant = TextOf("BASETAX").GetString(Condition());
  else if (name == CString("label_colony_time_value"))
  {
    CText text = TextOf("COLONYTIME");
    text.Set(CString("TIME"), CString(country->GetColonistTime(province)));
    tip.m_Instant = text.GetString(Condition());
  }
  else if (name == CString("label_colony_chance_value"))
  {
    CText text = TextOf("COLONYCHANCE");
    text.Set(CString("CHANCE"), CString((country->GetColonistChance(province) * 100).GetTruncated()));
    tip.m_Instant = text.GetString(Condition());
    // The delayed part explains the number: first the base chance from the defines as a percentage
    // (0.25 reads 25), then what the country's modifiers add, then the province's.
    tip.m_Delayed = TextOf("BASE").GetString(Condition()) + CString("\xA7Y") +
                    CString(defines.GetValue(ECONOMY_COLONISATION_CHANCE).Get() * 100.0f, 0) + CString("\n") +
                    country->GetGlobalModifier().GetDescriptionFor(MT_colonist_placement_chance, CFixedPoint(1)) +
                    province->GetModifier().GetDescriptionFor(MT_local_colonist_placement_chance, CFixedPoint(1));
  }
  else if (name == CString("label_colony_cost_value"))
  {
    CText text = TextOf("COLONYCOST");
    // Plain writes the cost without padding, so 200 stays "200" and 62.5 keeps its fraction.
    text.Set(CString("COST"), Plain(country->GetColonistCost(province).Get()));
    tip.m_Instant = text.GetString(Condition());
    tip.m_Delayed = TextOf("BASE").GetString(Condition()) + CString(" \xA7Y") +
                    CString(defines.GetValue(ECONOMY_COLONIST_COST), 0) + CString("\n") +
                    country->GetGlobalModifier().GetDescriptionFor(MT_colonist_cost, CFixedPoint(1)) +
                    province->GetModifier().GetDescriptionFor(MT_local_colonist_cost, CFixedPoint(1));
  }
  else if (name == CString("label_natives_value"))
  {
    CText text = TextOf("COLONYNATIVE");
    text.Set(CString("NUMBER"), Plain(province->GetNativeSize().Get() * 100.0f));
    tip.m_Instant = text.GetString(Condition());
  }
  else if (name == CString("label_natives_hostility_value"))
    tip.m_Instant = TextOf("COLONYNATIVEHOST").GetString(Condition());
  else if (name == CString("label_natives_ferocity_value"))
    tip.m_Instant = TextOf("COLONYNATIVEFER").GetString(Condition());
  return tip;
}

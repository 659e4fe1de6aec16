/*
 * Fills the first page of the province panel and keeps it current. SetProvince stores the
 * province, writes the numbers and drops the old icon rows, then ends in Update, which refreshes
 * what can change while the page is open: population, market access, occupation, build buttons and
 * rows. Show and Hide adjust visibility around the base class. The m_Shown members remember what
 * was last drawn, so that occupier text and icon rows are redone only when they differ. Convert
 * and MoveCapital post no order themselves but hand a confirmation dialog to the idler.
 */
#include "game/screens/provinceoverview.h"

#include <string>

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/frame/sound.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "engine/gui/icon.h"
#include "engine/gui/positiontype.h"
#include "game/country/centeroftrade.h"
#include "game/country/country.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/map/province.h"
#include "game/military/subunit.h"
#include "game/rules/culture.h"
#include "game/rules/defines.h"
#include "game/rules/religion.h"
#include "game/rules/staticmodifier.h"
#include "game/rules/timedmodifier.h"
#include "game/rules/tradegoods.h"
#include "game/screens/provinceconfirm.h"
#include "game/screens/provinceview.h"
#include "game/state/gamestate.h"

namespace
{
CString Localised(char const* key)
{
  return CCreateText(__FILE__, __LINE__)(CString(key)).GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

CCountryTag Player()
{
  return CCurrentGameState::AccessInstance().GetPlayer();
}

CCountry* CountryOf(CCountryTag const& tag)
{
  return tag.IsCountry() ? tag.GetCountry() : nullptr;
}

// Two marks count as having no owner: tag index 0 and the tag text XXX. The tooltip of the tax
// value repeats this test and has to agree with it.
bool Ownerless(CProvince const& province)
{
  CCountryTag const& owner = province.GetOwner();
  return owner.GetIndex() == 0 || CString(owner.GetTag()) == CString("XXX");
}

// A player whose tag is no country owns nothing, even where the province's owner tag equals the
// player's.
bool OwnedByPlayer(CProvince const& province)
{
  CCountryTag const player = Player();
  return player.IsCountry() && province.GetOwner() == player;
}

bool ControlledByPlayer(CProvince const& province)
{
  CCountryTag const player = Player();
  return player.IsCountry() && province.GetController() == player;
}

// Reads a position that the interface layout defines under a name. An unknown name, or one that is
// not a position type, gives 0, 0 instead of failing.
CPoint<int> LayoutPosition(CGui& gui, char const* name)
{
  auto* type = dynamic_cast<CPositionType*>(gui.GetGuiType(CString(name)));
  return type != nullptr ? type->GetPosition() : CPoint<int>(0, 0);
}

CGui* GuiOf(CProvinceView const* view)
{
  CInGameIdler* idler = view != nullptr ? view->GetIdler() : nullptr;
  return idler != nullptr ? &idler->GetGui() : nullptr;
}

CGraphicsSet* SetOf(CProvinceView const* view)
{
  CInGameIdler* idler = view != nullptr ? view->GetIdler() : nullptr;
  return idler != nullptr ? &idler->GetSet() : nullptr;
}
} // namespace

// Only the missionary glue can be attached here, since its button lies on the page window. The
// move-capital button lies on the panel window, which first arrives with SetProvince.
CProvinceOverview::CProvinceOverview(CProvinceView* view, CFixedWindow* pageWindow)
  : CSubProvinceView(pageWindow, view),
    m_MissionaryGlue(*this, &CProvinceOverview::Convert, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr),
    m_CapitalGlue(*this, &CProvinceOverview::MoveCapital, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                  nullptr)
{
  if (TButton* envoy = Button("send_envoy_button"))
    envoy->Attach(&m_MissionaryGlue);
}

// The glues are members and end with the page, so they are taken off the buttons first; a button
// that kept one would call into a destroyed object. The remembered capital button must therefore
// still exist here.
CProvinceOverview::~CProvinceOverview()
{
  if (TButton* envoy = Button("send_envoy_button"))
    envoy->Detach(&m_MissionaryGlue);
  if (m_pCapitalButton != nullptr)
    m_pCapitalButton->Detach(&m_CapitalGlue);
}

TButton* CProvinceOverview::Button(char const* name) const
{
  if (m_pWindow == nullptr)
    return nullptr;
  // Comparing the plain char pointers would compare addresses, hence the std::string.
  std::string const wanted(name);
  if (wanted == "send_envoy_button")
  {
    // The envoy button sits one level deeper, inside the missionary box; other names are looked up
    // on the page window directly.
    CFixedWindow* box = m_pWindow->GetSubWindow(CString("send_missionary_window"));
    return box != nullptr ? box->GetButton(CString(name)) : nullptr;
  }
  return m_pWindow->GetButton(CString(name));
}

void CProvinceOverview::SetText(char const* box, CString const& text) const
{
  if (m_pOwner != nullptr)
    m_pOwner->SetText(m_pWindow, box, text);
}

// Finds the widget by the kind it has: the missionary box as a sub-window, then an icon, then
// whatever object bears the name. A name the layout lacks is passed over, so callers need not
// check.
void CProvinceOverview::ShowWidget(char const* name, bool shown) const
{
  if (m_pWindow == nullptr)
    return;
  CGuiObject* widget = nullptr;
  if (std::string(name) == "send_missionary_window")
    widget = m_pWindow->GetSubWindow(CString(name));
  else if (CQRIcon* icon = m_pWindow->GetIcon(CString(name)))
    widget = icon;
  else
    widget = m_pWindow->GetGuiObject(CString(name));
  if (widget == nullptr)
    return;
  // Show is called only on a widget that is hidden, while Hide is called regardless of the present
  // state.
  if (shown)
  {
    if (!widget->IsVisible())
      widget->Show();
  }
  else
    widget->Hide();
}

void CProvinceOverview::Show()
{
  // The base comes first, so that the steps below can hide again whatever it turned on that does
  // not suit this province.
  CSubProvinceView::Show();
  CProvince* province = m_pProvince;
  if (province != nullptr)
  {
    if (province->GetStraits().IsEmpty())
      ShowWidget("strait_indicator", false);
    if (province->IsColony() || !OwnedByPlayer(*province))
      ShowWidget("send_missionary_window", false);
  }
  // Both ownership and control are needed to give orders here. A province of the player's that is
  // occupied by another country is treated like a foreign one: it gets the sound and loses its
  // buttons.
  if (province == nullptr || !OwnedByPlayer(*province) || !ControlledByPlayer(*province))
  {
    if (CSound* sound = CSound::AccessInstance())
    {
      int const id = CSound::GetIdFromName(CString("click_enemyprovince"), true);
      // A sound still running is not started a second time when several such provinces are opened
      // quickly.
      if (!sound->IsPlaying(id))
        sound->Play(id);
    }
    for (char const* name : {"build_building_button", "build_landunit_button", "build_navy_button", "send_missionary_window"})
      ShowWidget(name, false);
  }
  ShowWidget("siege_indicator", province != nullptr && province->HasSiege());
  if (province == nullptr || province->GetOwner() == province->GetController())
  {
    ShowWidget("siege_text", false);
    m_ShownOccupier = CString();
  }
  else
  {
    // Remembering the name keeps Update from writing the same text again; Update is also what
    // makes the text visible.
    m_ShownOccupier = province->GetController().GetName();
    CText text = CCreateText(__FILE__, __LINE__)(CString("PV_OCCUPIED_BY"));
    text.Set(CString("NAME"), m_ShownOccupier);
    SetText("siege_text", text.GetString(CSettings::AccessInstance()->GetTextFormatCondition()));
  }
  // CountryOf gives null for an owner that is no country, so the ship rule below is asked only of
  // a real one.
  CCountry* owner = province != nullptr ? CountryOf(province->GetOwner()) : nullptr;
  ShowWidget("build_navy_button", province != nullptr && province->HasPort() && OwnedByPlayer(*province) &&
                                      ControlledByPlayer(*province) && owner != nullptr && owner->AllowedToBuildShips());
  if (province != nullptr)
  {
    CReligion const* religion = province->GetReligion();
    ShowWidget("province_religion_icon", religion != nullptr && religion->IsValid());
  }
}

// The shields are separate icons added by RebuildRows, so they are hidden one by one before the
// page itself.
void CProvinceOverview::Hide()
{
  for (CQRIcon* shield : m_CoreShields)
    shield->Hide();
  CSubProvinceView::Hide();
}

// Empties the lists before the window removes its attached objects, so no pointer to a removed
// icon stays behind. An empty m_ShownCores also counts as stale in RowsStale, which makes the next
// Update build the rows afresh.
void CProvinceOverview::ClearRows()
{
  m_ShownCores.clear();
  m_CoreShields.clear();
  m_ModifierIcons.clear();
  if (m_pWindow != nullptr)
    m_pWindow->RemoveAttachedObjects();
}

// A null province is ignored and the page keeps the one it had. The province is stored before
// anything else runs, because the helpers called below read m_pProvince.
void CProvinceOverview::SetProvince(CProvince* province, CFixedWindow* panelWindow)
{
  if (province == nullptr)
    return;
  m_pProvince = province;
  m_pPanelWindow = panelWindow;
  if (m_pOwner != nullptr)
    m_pOwner->UpdateMoveCapitalButton();
  ClearRows();
  if (panelWindow != nullptr)
    if (TButton* move = panelWindow->GetButton(CString("move_captial")))
    {
      // The glue is taken off the former button and also off the new one before it is attached, so
      // it hangs on one button once. Setting province after province on the same panel would
      // otherwise pile up attachments, and one click would ask several times.
      if (m_pCapitalButton != nullptr)
        m_pCapitalButton->Detach(&m_CapitalGlue);
      move->Detach(&m_CapitalGlue);
      move->Attach(&m_CapitalGlue);
      m_pCapitalButton = move;
    }
  CCountryTag const player = Player();
  CCountry* country = CountryOf(player);
  if (TButton* centre = Button("Center_of_trade_button"))
  {
    CCenterOfTrade const* cot = province->GetCenterOfTrade();
    // IsRealCenter is tested before the location is read; the short-circuit keeps the later tests
    // from touching a centre that did not pass.
    if (Ownerless(*province) || !IsRealCenter(cot) || cot->GetLocation() == nullptr)
    {
      centre->SetText(CString(), nullptr);
      centre->SetState(BUTTON_DISABLED);
    }
    else
    {
      centre->SetText(cot->GetLocation()->GetName(), nullptr);
      // Only a starting state: Update, at the end of this method, decides whether the player may
      // really open the market.
      centre->SetState(BUTTON_UP);
    }
    // The stripped string is a temporary that lives until the end of this statement, so its char
    // pointer holds for the call but must not be kept.
    if (m_pOwner != nullptr)
      m_pOwner->Trace("provinceview text Center_of_trade_button %s", WithoutColours(centre->GetString()).GetCharPtr());
  }
  CTradeGoods const* goods = province->GetTradeGoods();
  SetText("provincetext_resource_price_value", goods != nullptr ? CString(goods->GetCurrentPrice(), 1) : CString());
  SetText("provincetext_resource_trade_value", CString(province->GetTradeValue(), 1));
  SetText("provincetext_resource_units",
          CString(province->GetProductionSize(), 1) + CString(" ") + Localised("PW_UNITS"));
  SetText("provincetext_supplylimit_value", CString(province->GetSupplyLimit(player), 0));
  SetText("provincetext_maxattrition_value", CString(province->GetMaxAttrition()));
  SetText("provincetext_revoltrisk_value", CString(province->GetRevoltRisk(), 1) + CString("%"));
  SetText("provincetext_culture_value", province->GetCulture() != nullptr ? province->GetCulture()->GetName() : CString());
  SetText("provincetext_manpower_value", CRegiment::GetVisualStrength(province->GetCurrentManpowerIncome()));
  SetText("provincetext_capital_value", province->GetCapitalName());
  SetText("provincetext_garrison_value", CString(province->GetGarrison(), 0));
  SetText("provincetext_fortification_value", CString(province->GetFortLevel()));
  // Manufactory income counts as production on the page. With tax 2.00, production 1.50 and
  // manufactories 0.50, production shows 2.00 and the total 4.00. An ownerless province shows its
  // base tax in the tax field, while the total still uses the current tax income.
  CFixedPoint const tax = province->GetCurrentTaxIncome();
  CFixedPoint const production = province->GetProductionIncome();
  CFixedPoint const manufactories = province->GetManufactoryIncome();
  SetText("provincetext_tax_value", CString(Ownerless(*province) ? province->GetBaseTax() : tax, 2));
  SetText("provincetext_production_value", CString(production + manufactories, 2));
  SetText("provincetext_totalincome_value", CString(tax + manufactories + production, 2));
  UpdateResourceA();
  UpdateReligion();
  // Update leaves this button alone, so the disabled state that Convert sets lasts until
  // CancelConvert or the next SetProvince.
  if (TButton* envoy = Button("send_envoy_button"))
  {
    if (country != nullptr && country->CanPlaceMissionary(province))
      envoy->Enable();
    else
      envoy->Disable();
  }
  CFixedWindow* box = m_pWindow != nullptr ? m_pWindow->GetSubWindow(CString("send_missionary_window")) : nullptr;
  if (m_pOwner != nullptr && box != nullptr && country != nullptr)
  {
    m_pOwner->SetText(box, "missionary_cost", CString(country->GetMissionaryCost(province), 1));
    // The chance is a fraction: 0.05 is shown as 5.00%.
    m_pOwner->SetText(box, "missionary_successchance",
                      CString(country->GetMissionaryChance(province) * 100, 2) + CString("%"));
    m_pOwner->SetText(box, "missionary_days",
                      CString(country->GetMissionaryTime(province)) + CString(" ") + Localised("DAYS"));
  }
  if (Ownerless(*province))
    HideOwnerlessWidgets();
  if (province->IsColony() || !OwnedByPlayer(*province))
    ShowWidget("send_missionary_window", false);
  // Control is not asked here; the Update below hides the buttons again where another country
  // controls the province.
  bool const builds = OwnedByPlayer(*province) && !province->IsColony();
  for (char const* name : {"build_navy_button", "build_landunit_button", "build_merc_button", "build_building_button"})
    ShowWidget(name, builds);
  // Has to come last, since it corrects the provisional button states set above and rebuilds the
  // rows that ClearRows emptied.
  Update();
}

void CProvinceOverview::HideOwnerlessWidgets() const
{
  for (char const* name : {"Center_of_trade_button", "provincetext_centeroftrade_label", "provincetext_capital_label",
                           "provincetext_capital_value"})
    ShowWidget(name, false);
}

// Compares the rows drawn with the province's present lists. The sizes are compared first, so the
// index cannot run past the remembered lists. Order matters: cores A, B drawn and B, A now count
// as stale. Modifiers are compared by address, not by content. m_pProvince must be set; Update
// checks it before calling.
bool CProvinceOverview::RowsStale() const
{
  CProvince const& province = *m_pProvince;
  if (m_ShownCores.empty())
    return true;
  CCountryList const& cores = province.GetCores();
  if (static_cast<int>(m_ShownCores.size()) != cores.GetSize())
    return true;
  size_t i = 0;
  for (CCountryTag const& core : cores)
    if (!(m_ShownCores[i++] == core))
      return true;
  CList<CTimedModifier*> const& modifiers = province.GetTemporaryModifiers();
  if (static_cast<int>(m_ShownModifiers.size()) != modifiers.GetSize())
    return true;
  i = 0;
  for (CTimedModifier* modifier : modifiers)
    if (m_ShownModifiers[i++] != modifier)
      return true;
  return false;
}

void CProvinceOverview::RebuildRows()
{
  ClearRows();
  CGui* gui = GuiOf(m_pOwner);
  CGraphicsSet* set = SetOf(m_pOwner);
  if (gui == nullptr || set == nullptr || m_pWindow == nullptr)
    return;
  CPoint<int> at = LayoutPosition(*gui, "core_pos");
  for (CCountryTag const& core : m_pProvince->GetCores())
    m_ShownCores.push_back(core);
  // Six or more shields are set closer together. Five at a step of 28 put the last one 112 to the
  // right of the first; six at 15 put it at 75.
  int const step = m_ShownCores.size() < 6 ? 28 : 15;
  for (CCountryTag const& core : m_ShownCores)
  {
    CQRIcon* shield = gui->CreateIcon(CString("MarketShield"), *set);
    if (shield == nullptr)
      continue;
    m_CoreShields.push_back(shield);
    shield->MoveTo(at);
    at.x += step;
    // The shield carries the index of its country's tag as its custom value.
    shield->SetCustomValue(core.GetIndex());
    m_pWindow->AttachObject(CString((std::string("core_") + core.GetTag()).c_str()), shield);
    // Icons made while the page is closed must not appear on their own, so each shield takes over
    // the window's visibility.
    if (m_pWindow->IsVisible())
      shield->Show();
    else
      shield->Hide();
  }
  m_pWindow->SetScope(CString("province_view"));
  CPoint<int> place = LayoutPosition(*gui, "province_modifier_start");
  // Only the horizontal part of the offset is used, so the modifiers form a single row.
  int const offset = LayoutPosition(*gui, "province_modifier_offset").x;
  m_ShownModifiers.clear();
  m_ModifierIcons.clear();
  int i = 0;
  for (CTimedModifier* modifier : m_pProvince->GetTemporaryModifiers())
  {
    m_ShownModifiers.push_back(modifier);
    CQRIcon* icon = gui->CreateIcon(CString("province_modifier"), *set);
    if (icon == nullptr)
      continue;
    icon->Show();
    icon->MoveTo(place);
    CStaticModifier const* kind = modifier != nullptr ? modifier->GetModifier() : nullptr;
    if (kind != nullptr)
    {
      icon->SetFrame(kind->GetIcon());
      icon->SetScope(kind->GetKey());
    }
    // The running number gives each icon a name of its own: modifier_icon0, modifier_icon1 and so
    // on.
    m_pWindow->AttachObject(CString(("modifier_icon" + std::to_string(i)).c_str()), icon);
    place.x += offset;
    m_ModifierIcons.push_back(icon);
    ++i;
  }
}

void CProvinceOverview::Update()
{
  if (m_pProvince == nullptr)
    return;
  CProvince& province = *m_pProvince;
  if (province.HasSettlement())
  {
    // Base growth and the local modifier are fractions and are added before scaling: 0.02 and 0.01
    // give (+3%). A plus is set only above zero; a negative number brings its own sign.
    float const growth = CDefines::AccessInstance()->GetValue(COUNTRY_CITY_BASE_GROWTH).Get() +
                         province.GetModifier().GetValue(MT_population_growth).Get();
    CString const sign = growth > 0.0f ? CString("+") : CString();
    SetText("provincetext_growth", CString("(") + sign + CString(growth * 100.0f, 0) + CString("%)"));
    m_nShownCitySize = province.GetCitySize().GetTruncated();
    SetText("provincetext_generalinfo", Localised("PW_POPULATION") + CString(m_nShownCitySize));
  }
  else
  {
    SetText("provincetext_generalinfo", Localised("NOSETTLEMENT"));
    SetText("provincetext_growth", CString());
  }
  CCountryTag const player = Player();
  CCountry* country = CountryOf(player);
  if (!Ownerless(province))
    if (TButton* centre = Button("Center_of_trade_button"))
    {
      CCenterOfTrade const* cot = province.GetCenterOfTrade();
      CProvince const* seat = IsRealCenter(cot) ? cot->GetLocation() : nullptr;
      CDiplomacyStatus const* relation =
          seat != nullptr && country != nullptr ? country->GetRelation(seat->GetOwner()) : nullptr;
      // The market opens only if the player has discovered the centre's province and either owns
      // it or has an open market with its owner.
      bool const open = seat != nullptr && seat->IsDiscovered(player) &&
                        (seat->GetOwner() == player || (relation != nullptr && relation->HasOpenMarket()));
      if (open)
        centre->Enable();
      else
        centre->Disable();
    }
  ShowWidget("siege_indicator", province.HasSiege());
  if (!(province.GetOwner() == province.GetController()))
  {
    CString const occupier = province.GetController().GetName();
    // The text is rebuilt only when the occupier's name changes, but its visibility is set on each
    // call.
    if (occupier != m_ShownOccupier)
    {
      m_ShownOccupier = occupier;
      CText text = CCreateText(__FILE__, __LINE__)(CString("PV_OCCUPIED_BY"));
      text.Set(CString("NAME"), occupier);
      SetText("siege_text", text.GetString(CSettings::AccessInstance()->GetTextFormatCondition()));
    }
    ShowWidget("siege_text", true);
  }
  else
  {
    ShowWidget("siege_text", false);
    // Forgetting the name makes the text be written anew if the same country occupies the province
    // again.
    m_ShownOccupier = CString();
  }
  if (Ownerless(province))
    HideOwnerlessWidgets();
  if (province.IsColony() || !OwnedByPlayer(province) || !ControlledByPlayer(province))
    ShowWidget("send_missionary_window", false);
  if (RowsStale())
    RebuildRows();
  char const* const builds[4] = {"build_building_button", "build_landunit_button", "build_merc_button", "build_navy_button"};
  // Control by another country or colony status hides the buttons. They are shown only on a
  // visible page and in an owned province; in the remaining cases they stay as they were.
  if (!ControlledByPlayer(province) || province.IsColony())
    for (char const* name : builds)
      ShowWidget(name, false);
  else if (m_pWindow != nullptr && m_pWindow->IsVisible() && OwnedByPlayer(province))
    for (char const* name : builds)
      ShowWidget(name, true);
  CCountry* owner = CountryOf(province.GetOwner());
  // Must follow the loops above, which treat the navy button like the others and would leave it on
  // in a province without a port.
  ShowWidget("build_navy_button", province.HasPort() && OwnedByPlayer(province) && ControlledByPlayer(province) &&
                                      !province.IsColony() && owner != nullptr && owner->AllowedToBuildShips());
  if (m_pPanelWindow != nullptr)
    if (CFixedWindow* info = m_pPanelWindow->GetSubWindow(CString("province_info_window")))
    {
      TButton* create = info->GetButton(CString("create_cot"));
      TButton* destroy = info->GetButton(CString("destroy_cot"));
      if (create != nullptr)
      {
        // Enabled first and switched off again if the rule refuses or the player has no country.
        // The tooltips explain the refusal with tests of their own, so a change to the rule has to
        // be carried over there.
        create->Enable();
        if (country == nullptr || !country->CanCreateCoT(&province))
          create->Disable();
      }
      if (destroy != nullptr)
      {
        destroy->Enable();
        if (country == nullptr || !country->CanDestroyCoT(&province))
          destroy->Disable();
      }
    }
}

// Without a religion the icon keeps its last frame; Show is what hides it in that case.
void CProvinceOverview::UpdateReligion()
{
  CQRIcon* icon = m_pWindow != nullptr ? m_pWindow->GetIcon(CString("province_religion_icon")) : nullptr;
  if (icon != nullptr && m_pProvince != nullptr && m_pProvince->GetReligion() != nullptr)
    icon->SetFrame(m_pProvince->GetReligion()->GetIndex());
}

void CProvinceOverview::UpdateResourceA()
{
  CQRIcon* icon = m_pWindow != nullptr ? m_pWindow->GetIcon(CString("resource_icon")) : nullptr;
  if (icon != nullptr && m_pProvince != nullptr && m_pProvince->GetTradeGoods() != nullptr)
    icon->SetFrame(m_pProvince->GetTradeGoods()->GetIndex());
}

void CProvinceOverview::Convert()
{
  CInGameIdler* idler = m_pOwner != nullptr ? m_pOwner->GetIdler() : nullptr;
  if (idler == nullptr || m_pProvince == nullptr)
    return;
  // The dialog is handed to the idler and no pointer is kept here. It reports back only on
  // declining, through CancelConvert, so after an acceptance the button stays off.
  idler->AddUpdateable(new CConfirmMissionary(this, m_pProvince));
  if (TButton* envoy = Button("send_envoy_button"))
    envoy->SetState(BUTTON_DISABLED);
}

void CProvinceOverview::CancelConvert()
{
  if (TButton* envoy = Button("send_envoy_button"))
    envoy->Enable();
}

void CProvinceOverview::MoveCapital()
{
  CInGameIdler* idler = m_pOwner != nullptr ? m_pOwner->GetIdler() : nullptr;
  if (idler == nullptr || m_pProvince == nullptr)
    return;
  idler->AddUpdateable(new CConfirmMoveCapital(this, m_pProvince));
  // The button is looked up by name again, with the same spelling as in SetProvince; the two must
  // match the layout.
  if (m_pPanelWindow != nullptr)
    if (TButton* move = m_pPanelWindow->GetButton(CString("move_captial")))
      move->SetState(BUTTON_DISABLED);
}

/*
 * Drives the province panel: the constructor binds windows, buttons, pages and lights,
 * ChangeProvince stores the selected province and prepares the panel for it, and Show opens the
 * panel in the form that suits the owner. Both sort the province through KindOf, so own, colony,
 * unowned and foreign land lead to different sub-views. m_nCurrentPage picks one of six pages,
 * which ResetView and ResetCityView bring back to a known state. ChangeProvince has to run before
 * Show, which returns at once while no province is set. Update refreshes the visible parts until
 * PreformHide clears m_bShown.
 */
#include "game/screens/provinceview.h"

#include <cstdarg>
#include <cstdio>

#include "engine/foundation/random.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/light.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/textbox.h"
#include "engine/session/session.h"
#include "game/country/centeroftrade.h"
#include "game/country/country.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/map/graphicalculture.h"
#include "game/map/province.h"
#include "game/rules/building.h"
#include "game/screens/buildarmyview.h"
#include "game/screens/buildingsview.h"
#include "game/screens/buildmercview.h"
#include "game/screens/buildnavyview.h"
#include "game/screens/colonyview.h"
#include "game/screens/cotview.h"
#include "game/screens/diplomacyview.h"
#include "game/screens/provinceoverview.h"
#include "game/screens/spyview.h"
#include "game/state/gamestate.h"
#include "game/state/statecraftorders.h"

namespace
{
// The page sub-windows of the panel, by page.
constexpr char const* PAGE_WINDOWS[6] = {"province_info_window", "marketplace",    "build_buildings",
                                         "regimental_camp",      "mercenary_camp", "shipyard"};
// The buttons of the info window whose clicks the panel takes, after "closebutton".
constexpr char const* INFO_BUTTONS[6] = {"create_cot",        "destroy_cot",           "build_merc_button",
                                         "build_navy_button", "build_landunit_button", "build_building_button"};
// The town is drawn this far into the panel's background.
constexpr short CITY_INSET = 18;

// Checks the tag before resolving it. Callers get null for a tag that is not a country and have to
// test the result.
CCountry* CountryOf(CCountryTag const& tag)
{
  return tag.IsCountry() ? tag.GetCountry() : nullptr;
}

// True for the player's colonies as well, whereas KindOf reports those as COLONY. The IsCountry
// test keeps a player without a country from matching an owner whose tag compares equal.
bool IsPlayers(CProvince const& province, CCountryTag const& player)
{
  return player.IsCountry() && province.GetOwner() == player;
}

bool HasCore(CProvince const& province, CCountryTag const& tag)
{
  for (CCountryTag const& core : province.GetCores())
    if (core == tag)
      return true;
  return false;
}

// The owner's capital: none for an owner without one.
CProvince* CapitalOf(CCountry const* country)
{
  return country != nullptr ? country->GetCapitalLocation() : nullptr;
}

// Mixes three values in two steps: r1 moves from a towards b, then r2 moves from that result
// towards c. With channels of 0, 10 and 20 and both ratios at 0.5, x is 5 and the output 12.5. An
// r2 of 0 leaves c out.
CVector4<float> Blend(Windows::D3DCOLORVALUE const& a, Windows::D3DCOLORVALUE const& b,
                      Windows::D3DCOLORVALUE const& c, float r1, float r2)
{
  float const from[4] = {a.r, a.g, a.b, a.a}, to[4] = {b.r, b.g, b.b, b.a}, last[4] = {c.r, c.g, c.b, c.a};
  float out[4];
  for (int i = 0; i < 4; ++i)
  {
    float x = from[i] + (to[i] - from[i]) * r1;
    out[i] = x + (last[i] - x) * r2;
  }
  return CVector4<float>(out[0], out[1], out[2], out[3]);
}
} // namespace

// A colony of another country is FOREIGN, because IsColony is asked only after the owner has
// matched the player. If the player has no country, owned land is FOREIGN throughout.
EProvinceKind KindOf(CProvince const& province, CCountryTag const& player)
{
  CCountryTag const& owner = province.GetOwner();
  // Index 0 and the tag XXX both mean that nobody owns the province. The test comes first so that
  // such an owner is not compared with the player below.
  if (owner.GetIndex() == 0 || CString(owner.GetTag()) == CString("XXX"))
    return EProvinceKind::UNOWNED;
  if (player.IsCountry() && owner == player)
    return province.IsColony() ? EProvinceKind::COLONY : EProvinceKind::OWN;
  return EProvinceKind::FOREIGN;
}

char const* KindName(EProvinceKind kind)
{
  switch (kind)
  {
  case EProvinceKind::OWN:
    return "own";
  case EProvinceKind::COLONY:
    return "colony";
  case EProvinceKind::UNOWNED:
    return "unowned";
  // Leaving the switch here reaches the final return, so a value outside the enumeration is named
  // foreign too.
  case EProvinceKind::FOREIGN:
    break;
  }
  return "foreign";
}

// Drops each 0xA7 byte together with the byte after it: the bytes A7 59 47 6F become 47 6F.
// SetText uses this for its trace line, while the control receives the full text.
CString WithoutColours(CString const& text)
{
  std::string const& in = text.GetStdString();
  std::string out;
  for (size_t i = 0; i < in.size(); ++i)
  {
    // The cast matters where char is signed: the byte would read as -89 there and never equal
    // 0xA7, which is 167.
    if (static_cast<unsigned char>(in[i]) == 0xA7)
    {
      // Steps over the byte that follows, and the loop's own increment then moves on. If the
      // marker is the last byte, i passes the end and the loop stops.
      ++i;
      continue;
    }
    out += in[i];
  }
  return CString(out);
}

// ---- construction

CProvinceView::CProvinceView(CInGameIdler* idler, CCityView* cityView)
  : m_InputGlue(*this, &CProvinceView::ProcessInput), m_pCityView(cityView), m_pIdler(idler)
{
  if (idler != nullptr)
  {
    m_pGraphics = idler->GetGraphics();
    m_pGui = &idler->GetGui();
    m_pSet = &idler->GetSet();
  }
  using Glue = CButtonObserverGlue<CProvinceView>;
  using Member = void (CProvinceView::*)();
  // The order is binding: m_Glue[i] calls members[i], and the buttons are attached and detached by
  // these numbers. Moving an entry would connect buttons to other handlers.
  Member const members[9] = {&CProvinceView::Hide,
                             &CProvinceView::CreateCot,
                             &CProvinceView::DestroyCot,
                             &CProvinceView::ShowCotView,
                             &CProvinceView::ShowBuildBuildingsView,
                             &CProvinceView::ShowBuildMercView,
                             &CProvinceView::ShowBuildArmyView,
                             &CProvinceView::ShowBuildNavyView,
                             &CProvinceView::ShowSendSpies};
  // The table above has nine entries, so m_Glue must not be larger. The glue objects belong to
  // this panel while the buttons receive raw pointers, which is why the destructor has to detach
  // them.
  for (size_t i = 0; i < m_Glue.size(); ++i)
    m_Glue[i] = std::make_unique<Glue>(*this, members[i], nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr);
  // Without its layout the panel has no window and shows nothing; its views stand all the same.
  if (m_pGui != nullptr && m_pSet != nullptr)
    m_pWindow = m_pGui->CreateFixedWindow(CString("provincepanel"), *m_pSet);
  if (m_pWindow == nullptr)
  {
    // These three views are needed even here, since PreformHide and Update call them without a
    // null test. The pages stay unset instead, and the users of GetPage test for that.
    m_pDiplomacyView = std::make_unique<CDiplomacyView>(idler, this, nullptr);
    m_pSpyView = std::make_unique<CSpyView>(this, nullptr);
    m_pColonyView = std::make_unique<CColonyView>(this, nullptr);
    return;
  }
  m_pWindow->Hide();
  if (TButton* close = m_pWindow->GetButton(CString("closebutton")))
    close->Attach(m_Glue[0].get());
  if (m_pCityView != nullptr)
  {
    if (CQRIcon* background = m_pWindow->GetIcon(CString("provincepanel_bg")))
    {
      // The town is placed by screen coordinates, so its position is derived from that of the
      // background: 100, 50 gives 118, 68.
      CVector2<short> const at = background->GetPositionAtScreen();
      m_pCityView->MoveTo(CVector2<short>(static_cast<short>(at.x + CITY_INSET), static_cast<short>(at.y + CITY_INSET)));
    }
    m_pCityView->SetProvinceView(this);
  }
  UpdateMoveCapitalButton();
  char const* const bound[7] = {"create_cot",        "destroy_cot",           "Center_of_trade_button",
                                "build_building_button", "build_merc_button", "build_landunit_button",
                                "build_navy_button"};
  // Glue 0 belongs to the close button, so the info buttons start at 1: bound[0], create_cot, gets
  // m_Glue[1]. The destructor forms the same pairs as i + 1, so its list must keep this order.
  int const glueOf[7] = {1, 2, 3, 4, 5, 6, 7};
  CFixedWindow* info = m_pWindow->GetSubWindow(CString("province_info_window"));
  for (int i = 0; i < 7; ++i)
    if (TButton* button = info != nullptr ? info->GetButton(CString(bound[i])) : nullptr)
      button->Attach(m_Glue[static_cast<size_t>(glueOf[i])].get());
  // Input on this object reaches ProcessInput through the glue, and drawing comes back to Render.
  // Both registrations hold pointers into this panel and are undone in the destructor.
  if (C3dGuiObject* city = m_pWindow->Get3dObject(CString("city_gfx_view")))
  {
    city->Attach(&m_InputGlue);
    city->SetRenderCallback(this);
  }
  // The page number ties the window name, the view class and m_nCurrentPage together. A new order
  // in PAGE_WINDOWS needs the same order in this switch and in the test for page 1 in
  // ChangeProvince.
  for (int page = 0; page < 6; ++page)
  {
    CFixedWindow* window = m_pWindow->GetSubWindow(CString(PAGE_WINDOWS[page]));
    std::unique_ptr<CSubProvinceView> made;
    switch (page)
    {
    case 0:
      made = std::make_unique<CProvinceOverview>(this, window);
      break;
    case 1:
      made = std::make_unique<CCenterOfTradeView>(window, this);
      break;
    case 2:
      made = std::make_unique<CBuildBuildingsView>(window, this);
      break;
    case 3:
      made = std::make_unique<CBuildArmyView>(window, this);
      break;
    case 4:
      made = std::make_unique<CBuildMercView>(window, this);
      break;
    default:
      made = std::make_unique<CBuildNavyView>(window, this);
      break;
    }
    if (page == 0)
      made->Show();
    else
      made->Hide();
    m_Pages[static_cast<size_t>(page)] = std::move(made);
  }
  CFixedWindow* diplomacy = m_pWindow->GetSubWindow(CString("diplomacy"));
  m_pDiplomacyView = std::make_unique<CDiplomacyView>(idler, this, diplomacy);
  m_pDiplomacyView->Hide();
  if (TButton* spy = diplomacy != nullptr ? diplomacy->GetButton(CString("send_spy_button")) : nullptr)
    spy->Attach(m_Glue[8].get());
  m_pSpyView = std::make_unique<CSpyView>(this, m_pWindow->GetSubWindow(CString("spies")));
  m_pSpyView->Hide();
  m_pColonyWindow = m_pGui->CreateFixedWindow(CString("colonize"), *m_pSet);
  // The colony window is created on its own and then attached to the panel, so it ends with the
  // panel. The destructor kills it separately only when there is no panel window.
  if (m_pColonyWindow != nullptr)
  {
    m_pColonyWindow->Hide();
    m_pWindow->AttachSubWindow(CString("ColonyWindow"), m_pColonyWindow);
  }
  m_pColonyView = std::make_unique<CColonyView>(this, m_pColonyWindow);
  m_pWindow->SetScope(CString("province_view"));
  // Page 0 was shown as the current page; the panel itself waits hidden for a province.
  m_pWindow->Hide();
  if (m_pGraphics != nullptr)
  {
    for (int i = 0; i < 3; ++i)
      m_pLights[static_cast<size_t>(i)] = m_pGraphics->CreateLight(CString(("CityLight" + std::to_string(i)).c_str()));
    // Slot 3 is the working light. RefreshCity reads the other three and writes their blend here,
    // so a change of province assigns nothing to the sources.
    m_pLights[3] = m_pGraphics->CreateLight(CString("CityLight0"));
  }
}

CProvinceView::~CProvinceView()
{
  // The city view is not deleted here, so it must not keep pointers to this panel or to the lights
  // deleted below. If another panel has registered itself meanwhile, the link is left alone.
  if (m_pCityView != nullptr && m_pCityView->GetProvinceView() == this)
  {
    m_pCityView->SetProvinceView(nullptr);
    m_pCityView->SetLight(nullptr);
  }
  // The views go before KillWindow, since they were built with pointers to the sub-windows of the
  // panel.
  for (auto& page : m_Pages)
    page.reset();
  m_pDiplomacyView.reset();
  m_pSpyView.reset();
  m_pColonyView.reset();
  if (m_pWindow != nullptr)
  {
    // The buttons outlive this in the interface's list until it sweeps them.
    if (TButton* close = m_pWindow->GetButton(CString("closebutton")))
      close->Detach(m_Glue[0].get());
    char const* const bound[7] = {"create_cot",        "destroy_cot",           "Center_of_trade_button",
                                  "build_building_button", "build_merc_button", "build_landunit_button",
                                  "build_navy_button"};
    if (CFixedWindow* info = m_pWindow->GetSubWindow(CString("province_info_window")))
      for (int i = 0; i < 7; ++i)
        if (TButton* button = info->GetButton(CString(bound[i])))
          button->Detach(m_Glue[static_cast<size_t>(i + 1)].get());
    if (CFixedWindow* diplomacy = m_pWindow->GetSubWindow(CString("diplomacy")))
      if (TButton* spy = diplomacy->GetButton(CString("send_spy_button")))
        spy->Detach(m_Glue[8].get());
    if (C3dGuiObject* city = m_pWindow->Get3dObject(CString("city_gfx_view")))
    {
      city->Detach(&m_InputGlue);
      city->SetRenderCallback(nullptr);
    }
    m_pWindow->KillWindow();  // the colony window with it
  }
  else if (m_pColonyWindow != nullptr)
    m_pColonyWindow->KillWindow();
  if (m_pGraphics != nullptr)
    for (CLight* light : m_pLights)
      m_pGraphics->DeleteLight(light);
}

CQRVIdler* CProvinceView::GetOwner() const
{
  return m_pIdler;
}

// Read from the game state on each call, so a change of player takes effect at the next use
// without the panel being told.
CCountryTag CProvinceView::Player() const
{
  return CCurrentGameState::AccessInstance().GetPlayer();
}

// Gives null for an index out of range as well as for a slot without a page, so one test by the
// caller covers both.
CSubProvinceView* CProvinceView::GetPage(int index) const
{
  return index >= 0 && index < PAGE_COUNT ? m_Pages[static_cast<size_t>(index)].get() : nullptr;
}

TButton* CProvinceView::InfoButton(char const* name) const
{
  CFixedWindow* info = m_pWindow != nullptr ? m_pWindow->GetSubWindow(CString("province_info_window")) : nullptr;
  return info != nullptr ? info->GetButton(CString(name)) : nullptr;
}

// Tries a text box of that name first and an instant text box second. Unchanged text returns
// early, so repeated calls neither touch the control nor fill the trace. A name that yields
// neither is ignored.
void CProvinceView::SetText(CFixedWindow* window, char const* box, CString const& text) const
{
  if (window == nullptr)
    return;
  if (CTextBox* target = window->GetTextBox(CString(box)))
  {
    if (target->GetText() == text)
      return;
    target->ChangeString(text);
  }
  else if (CInstantTextBox* field = window->GetInstantTextBox(CString(box)))
  {
    if (field->GetString() == text)
      return;
    field->ChangeString(text);
  }
  else
    return;
  Trace("provinceview text %s %s", box, WithoutColours(text).GetCharPtr());
}

void CProvinceView::TraceCity(std::string const& line)
{
  Trace("%s", line.c_str());
}

void CProvinceView::PrintCityPosition(std::string const& line)
{
  if (m_pIdler != nullptr && m_pIdler->WritesPositions())
  {
    std::printf("%s\n", line.c_str());
    // The flush puts each line out at once, even when the output goes to a pipe or a file and
    // would otherwise wait in a buffer.
    std::fflush(stdout);
  }
}

void CProvinceView::Trace(char const* format, ...) const
{
  if (m_pIdler == nullptr)
    return;
  char line[1024];
  va_list arguments;
  va_start(arguments, format);
  // Text longer than 1023 characters is cut, which leaves room for the terminator and keeps the
  // write inside the buffer.
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  // The finished line is passed as an argument to %s. Used as the format itself, a percent sign in
  // a province name would be read as a directive.
  m_pIdler->Trace("%s", line);
}

// ---- the province

void CProvinceView::ChangeProvince(CProvince* province)
{
  // Null leaves the province shown so far in place; it does not clear the panel.
  if (province == nullptr)
    return;
  // Page 1 is the marketplace. This runs while m_pProvince still holds the previous province, so
  // ResetCityView works on that one before it returns to page 0. Other open pages are left for
  // ResetView to judge.
  if (m_nCurrentPage == 1)
    ResetCityView();
  if (m_pCityView != nullptr && m_pWindow != nullptr)
    if (CQRIcon* background = m_pWindow->GetIcon(CString("provincepanel_bg")))
    {
      CVector2<short> const at = background->GetPositionAtScreen();
      m_pCityView->MoveTo(CVector2<short>(static_cast<short>(at.x + CITY_INSET), static_cast<short>(at.y + CITY_INSET)));
    }
  SetText(m_pWindow, "provincetext_provincename", province->GetName());
  CCountryTag const player = Player();
  CCountry* owner = CountryOf(province->GetOwner());
  CGraphicalCultureType const* culture = owner != nullptr ? owner->GetGraphicalCulture() : nullptr;
  // From here on an invalid culture counts as none, so the null tests below cover both cases.
  if (culture != nullptr && !culture->IsValid())
    culture = nullptr;
  m_pProvince = province;
  if (culture != nullptr && m_pCityView != nullptr)
    m_pCityView->SetCurrentCulture(culture->GetIndex());
  EProvinceKind const kind = KindOf(*province, player);
  // Colonies share this path with unowned land: the town gives way to the colony view. The info
  // buttons are not touched before the return, as Show hides them for these kinds.
  if (kind == EProvinceKind::UNOWNED || kind == EProvinceKind::COLONY)
  {
    if (m_pCityView != nullptr)
      m_pCityView->Hide();
    m_pDiplomacyView->Hide();
    m_pSpyView->Hide();
    m_pColonyView->SetProvince(province);
    m_pColonyView->Show();
    return;
  }
  if (kind == EProvinceKind::FOREIGN)
  {
    m_pDiplomacyView->SetCountry(province->GetOwner());
    if (m_pCityView != nullptr)
      m_pCityView->Hide();
    CProvince const* capital = CapitalOf(owner);
    if (capital != nullptr && capital->IsDiscovered(player) && !m_pDiplomacyView->IsShown())
      m_pDiplomacyView->Show();
    m_pColonyView->Hide();
    m_pSpyView->Hide();
    // The path for the player's own province sets the state of these four again, so being disabled
    // here does not carry over to it.
    for (char const* name : {"build_merc_button", "build_navy_button", "build_landunit_button", "build_building_button"})
      if (TButton* button = InfoButton(name))
        button->SetState(BUTTON_DISABLED);
    HideCotButtons();
    return;
  }
  // The player's own province. Without a town scene the panel shows without its town.
  bool const town = culture != nullptr && m_pCityView != nullptr && m_pCityView->HasCulture(culture->GetIndex());
  // The flag includes the test that m_pCityView is set, on which RefreshCity relies. The scene is
  // filled here but shown at the very end, after the window has moved to the front.
  if (town)
    RefreshCity(*province);
  else if (m_pCityView != nullptr)
    m_pCityView->Hide();
  CCountry* country = CountryOf(player);
  if (TButton* merc = InfoButton("build_merc_button"))
  {
    // Either condition is enough: the continent of the capital, or the country's home area. The
    // area is tested for null before the comparison, because two absent areas would otherwise
    // count as equal.
    CProvince const* capital = CapitalOf(country);
    bool const continent = capital != nullptr && capital->GetContinent() == province->GetContinent();
    bool const home = country != nullptr && province->GetOwnerArea() != nullptr &&
                      province->GetOwnerArea() == country->GetHomeArea();
    if (continent || home)
      merc->Enable();
    else
      merc->Disable();
  }
  TButton* land = InfoButton("build_landunit_button");
  TButton* navy = InfoButton("build_navy_button");
  // Land units need a core of anyone, ships a core of the player. A province with two cores, both
  // of other countries, enables the land button and disables the navy button.
  bool const anyCore = !province->GetCores().IsEmpty();
  bool const ownCore = HasCore(*province, player);
  for (auto [button, on] : {std::pair{land, anyCore}, std::pair{navy, ownCore}})
    if (button != nullptr)
    {
      if (on)
        button->Enable();
      else
        button->Disable();
    }
  if (TButton* building = InfoButton("build_building_button"))
    building->SetState(BUTTON_UP);
  // Visibility is separate from the enabled state set above: the core decides whether the button
  // can be used, while the port and the owner's permission to build ships decide whether it is
  // seen.
  if (navy != nullptr)
  {
    if (province->HasPort() && owner != nullptr && owner->AllowedToBuildShips())
      navy->Show();
    else
      navy->Hide();
  }
  if (m_pWindow != nullptr)
    m_pWindow->MoveToFront();
  m_pDiplomacyView->Hide();
  m_pSpyView->Hide();
  if (town)
    m_pCityView->Show();
}

void CProvinceView::RefreshCity(CProvince& province)
{
  CSimpleRandom random;
  // Seeding with the province id ties both ratios to the province and not to earlier draws, so it
  // gets the same blend of light on each visit. The order of the two draws is part of that result.
  random.Seed(static_cast<unsigned int>(province.GetID()));
  float const r1 = random.GetNumber();
  float const r2 = random.GetNumber();
  CLight* working = m_pLights[3];
  // If one of the four lights is absent, the blending is skipped and the working light goes to the
  // scene as it stands, even when it is null.
  if (working != nullptr && m_pLights[0] != nullptr && m_pLights[1] != nullptr && m_pLights[2] != nullptr)
  {
    Windows::D3DLIGHT9 const l0 = m_pLights[0]->GetLight(), l1 = m_pLights[1]->GetLight(),
                             l2 = m_pLights[2]->GetLight();
    // Directions have three components and Blend takes four, so they travel as colour values with
    // a zero in the last place, which is dropped again afterwards.
    Windows::D3DCOLORVALUE const d0{l0.Direction.x, l0.Direction.y, l0.Direction.z, 0.0f},
        d1{l1.Direction.x, l1.Direction.y, l1.Direction.z, 0.0f}, d2{l2.Direction.x, l2.Direction.y, l2.Direction.z, 0.0f};
    CVector4<float> const direction = Blend(d0, d1, d2, r1, r2);
    working->SetDirection(CVector3<float>(direction.x, direction.y, direction.z));
    working->SetDiffuse(Blend(l0.Diffuse, l1.Diffuse, l2.Diffuse, r1, r2));
    working->SetAmbient(Blend(l0.Ambient, l1.Ambient, l2.Ambient, r1, r2));
  }
  m_pCityView->SetLight(working);
  // Buildings are switched off as well as on, because the same scene serves one province after
  // another and would otherwise keep those of the previous one.
  if (CBuildingDataBase* buildings = CBuildingDataBase::AccessInstance())
    for (CBuilding* building : buildings->GetBuildings())
    {
      if (building == nullptr)
        continue;
      if (province.HasBuilding(building))
        m_pCityView->ActivateBuilding(building->GetKey());
      else
        m_pCityView->DeacivateBuilding(building->GetKey());
    }
  if (province.HasPort())
    m_pCityView->DeactivateOcean();
  else
    m_pCityView->ActivateOcean();
  float const size = province.GetCitySize().Get();
  // Activity grows with city size up to 40000 and stays at 1 beyond: 10000 gives 0.25, and 60000
  // would give 1.5 but is capped.
  float const level = size / 40000.0f < 1.0f ? size / 40000.0f : 1.0f;
  m_pCityView->SetActivityLevel(level, province.GetID());
  m_pCityView->SetFortSize(province.GetFortLevel());
}

// ---- showing and hiding

void CProvinceView::Show()
{
  if (m_pProvince == nullptr || m_pWindow == nullptr)
    return;
  // Sound stays off while sub-windows are switched and comes back on near the end. A return added
  // in between would leave it off.
  m_pWindow->SetEnableSound(false);
  CCountryTag const player = Player();
  EProvinceKind const kind = KindOf(*m_pProvince, player);
  m_pWindow->Show();
  if (kind == EProvinceKind::OWN)
  {
    CCountry const* owner = CountryOf(m_pProvince->GetOwner());
    CGraphicalCultureType const* culture = owner != nullptr ? owner->GetGraphicalCulture() : nullptr;
    if (m_pCityView != nullptr && culture != nullptr && culture->IsValid() && m_pCityView->HasCulture(culture->GetIndex()))
      m_pCityView->Show();
    // ResetView reads m_bShown to decide whether the open page may stay, so it must see the old
    // value. Setting the flag first would make a newly opened panel keep the page from last time.
    ResetView();
    m_pDiplomacyView->Hide();
    m_pSpyView->Hide();
    m_bShown = true;
    m_pColonyView->Hide();
  }
  else if (kind == EProvinceKind::UNOWNED || kind == EProvinceKind::COLONY)
  {
    ResetView();
    m_pColonyView->SetProvince(m_pProvince);
    m_pColonyView->Show();
    m_pDiplomacyView->Hide();
    m_pSpyView->Hide();
    // This has to follow ResetView, which on a colony goes back to page 0 and shows a
    // centre-of-trade button there.
    HideInfoButtons();
    m_bShown = true;
  }
  else
  {
    ResetView();
    CCountry const* owner = CountryOf(m_pProvince->GetOwner());
    CProvince const* capital = CapitalOf(owner);
    // An owner without a capital has nothing to discover.
    if (capital != nullptr && !capital->IsDiscovered(player) && m_pIdler != nullptr && m_pIdler->GetSession() != nullptr)
      m_pIdler->GetSession()->Post(new CDiscoverCommand(player, owner->GetCapital()), false);
    // Opens for an undiscovered capital too, whereas ResetView leaves the view closed in that
    // case. The discovery is only posted as a command above, and the view does not wait for it.
    if (!m_pDiplomacyView->IsShown())
      m_pDiplomacyView->Show();
    m_pSpyView->Hide();
    HideInfoButtons();
    m_pColonyView->Hide();
    m_bShown = true;
  }
  m_pWindow->SetEnableSound(true);
  Trace("provinceview show %d %s page %d", m_pProvince->GetID(), KindName(kind), m_nCurrentPage);
}

// Serves the close button through glue 0. PreformHide is the part that leaves the selection alone.
void CProvinceView::Hide()
{
  if (m_pIdler != nullptr)
    m_pIdler->DeselectAll();
  PreformHide();
}

void CProvinceView::PreformHide()
{
  // The old flag keeps the trace to one line per closing: a second call hides the parts again but
  // writes nothing. Province and page number are kept, so Show can reopen the same province.
  bool const was = m_bShown;
  m_bShown = false;
  if (m_pWindow != nullptr)
    m_pWindow->Hide();
  if (m_pCityView != nullptr)
    m_pCityView->Hide();
  m_pDiplomacyView->Hide();
  m_pSpyView->Hide();
  m_pColonyView->Hide();
  if (was)
    Trace("provinceview hidden");
}

void CProvinceView::Update(float time)
{
  if (!m_bShown)
    return;
  // A capital moved meanwhile: the capital mark and its button follow.
  CCountry const* player = CountryOf(Player());
  // UpdateMoveCapitalButton stores the new id itself, so this branch runs once per move and not on
  // each update.
  if (player != nullptr && player->GetCapital() != m_nShownCapital)
    UpdateMoveCapitalButton();
  CSubProvinceView* page = GetPage(m_nCurrentPage);
  if (page != nullptr && page->IsShown())
    page->Update();
  if (m_pColonyView->IsShown())
    m_pColonyView->Update();
  if (m_pDiplomacyView->IsShown())
    m_pDiplomacyView->Update();
  if (m_pCityView != nullptr && m_pCityView->IsShown())
    m_pCityView->Update(time);
}

void CProvinceView::HideInfoButtons()
{
  for (char const* name : INFO_BUTTONS)
    if (TButton* button = InfoButton(name))
      button->Hide();
}

void CProvinceView::HideCotButtons()
{
  for (char const* name : {"create_cot", "destroy_cot"})
    if (TButton* button = InfoButton(name))
      button->Hide();
}

// Shows the one centre-of-trade button that applies: dissolving at the seat of a centre,
// founding anywhere else (also where no centre reaches).
void CProvinceView::ShowCotButtons(bool byOwner)
{
  // Hiding both first means that at most one is visible afterwards and that the early return
  // leaves none. With byOwner set, land of another owner ends there.
  HideCotButtons();
  if (m_pProvince == nullptr || (byOwner && !IsPlayers(*m_pProvince, Player())))
    return;
  CCenterOfTrade const* centre = m_pProvince->GetCenterOfTrade();
  // A province served by a centre elsewhere has a centre without being its seat, so it gets
  // create_cot. The order of the test keeps GetLocation from being called on a centre that
  // IsRealCenter rejects.
  bool const seat = IsRealCenter(centre) && centre->GetLocation() == m_pProvince;
  if (TButton* button = InfoButton(seat ? "destroy_cot" : "create_cot"))
    button->Show();
}

void CProvinceView::ResetView()
{
  if (m_pWindow == nullptr || m_pProvince == nullptr)
    return;
  m_pWindow->HideAllSubWindows();
  CCountryTag const player = Player();
  if (IsPlayers(*m_pProvince, player))
  {
    if (m_pCityView != nullptr)
      m_pCityView->ResetCamera();
  }
  else
  {
    CProvince const* capital = CapitalOf(CountryOf(m_pProvince->GetOwner()));
    if (capital != nullptr && capital->IsDiscovered(player) && !m_pDiplomacyView->IsShown())
      m_pDiplomacyView->Show();
    HideCotButtons();
  }
  // The open page survives only if the panel was already shown and the province is the player's,
  // cored and no colony. Going from one such province to another with page 3 open stays on page 3;
  // a foreign one leads back to page 0.
  bool const keep = m_bShown && HasCore(*m_pProvince, player) && IsPlayers(*m_pProvince, player) &&
                    !m_pProvince->IsColony();
  if (!keep)
  {
    // The old page is hidden before the number changes, since GetPage finds it by that number.
    if (CSubProvinceView* page = GetPage(m_nCurrentPage))
      page->Hide();
    m_nCurrentPage = 0;
  }
  if (CSubProvinceView* page = GetPage(m_nCurrentPage))
  {
    // A kept page needs both calls as well: HideAllSubWindows has run above, and the province may
    // be a new one.
    page->SetProvince(m_pProvince, m_pWindow);
    page->Show();
  }
  if (m_nCurrentPage == 0)
    ShowCotButtons(true);
  UpdateMoveCapitalButton();
  m_pReturnProvince = nullptr;
}

void CProvinceView::ResetCityView()
{
  if (m_pWindow == nullptr || m_pProvince == nullptr)
    return;
  m_pWindow->HideAllSubWindows();
  // Unlike ResetView, this leaves the current page in any case. The page is handled while
  // m_nCurrentPage still names it, and then 0 is set. If page 0 was current, it is hidden here and
  // shown again below.
  if (CSubProvinceView* page = GetPage(m_nCurrentPage))
  {
    page->SetProvince(m_pProvince, nullptr);
    UpdateMoveCapitalButton();
    page->Hide();
  }
  m_pReturnProvince = nullptr;
  m_nCurrentPage = 0;
  if (CSubProvinceView* page = GetPage(0))
    page->Show();
  // Only the player's own province offers either button, as ResetView has it.
  ShowCotButtons(true);
}

// Leads to one of three pictures: an ordinary province of the player shows the move button, the
// player's capital shows the mark in its place, and other land shows neither.
void CProvinceView::UpdateMoveCapitalButton()
{
  if (m_pProvince == nullptr || m_pWindow == nullptr)
    return;
  if (CQRIcon* have = m_pWindow->GetIcon(CString("have_captial")))
    have->Hide();
  CCountryTag const player = Player();
  CCountry* country = CountryOf(player);
  // Records which capital the panel reflects, for the comparison in Update; -1 stands for a player
  // without a country.
  m_nShownCapital = country != nullptr ? country->GetCapital() : -1;
  TButton* move = m_pWindow->GetButton(CString("move_captial"));
  if (move != nullptr)
  {
    CProvince* again = CCurrentGameState::AccessInstance().GetProvince(m_pProvince->GetID());
    // Enabling and showing are decided apart: an own province that cannot become the capital still
    // shows the button, but disabled. A failed lookup by id disables it too.
    if (country != nullptr && again != nullptr && country->CanMoveCapital(again))
      move->Enable();
    else
      move->Disable();
    if (IsPlayers(*m_pProvince, player))
      move->Show();
    else
      move->Hide();
  }
  // Comes last because it overrides the step above, which has just shown the move button if the
  // capital belongs to the player.
  if (country != nullptr && country->GetCapital() == m_pProvince->GetID())
  {
    if (move != nullptr)
      move->Hide();
    if (CQRIcon* have = m_pWindow->GetIcon(CString("have_captial")))
      have->Show();
  }
}

// ---- the rest

CVector2<short> CProvinceView::GetMainWindowPosition() const
{
  return m_pWindow != nullptr ? m_pWindow->GetPositionAtScreen() : CVector2<short>(0, 0);
}

// Gives the width alone, taken from the background icon and not from the window; 0 when either is
// absent.
int CProvinceView::GetMainWindowPositionSize() const
{
  CQRIcon* background = m_pWindow != nullptr ? m_pWindow->GetIcon(CString("provincepanel_bg")) : nullptr;
  return background != nullptr ? background->GetSize().x : 0;
}

void CProvinceView::Render()
{
  // The callback stays registered while the town is hidden, as it is for foreign land and
  // colonies, so this test decides whether the scene is drawn.
  if (m_pCityView != nullptr && m_pCityView->IsShown())
    m_pCityView->Render();
}

void CProvinceView::ProcessInput(CInputEvent& event, CMouse* mouse)
{
  // The same condition as in Render, so a hidden town does not react to the mouse.
  if (m_pCityView != nullptr && m_pCityView->IsShown())
    m_pCityView->ProcessInput(event, mouse);
}

/*
 * Lays out one button with an overlay for each building of a province and keeps both in step with
 * the country's technology, money and works. The constructor creates them in a fixed sequence:
 * ordinary buildings, a single fort button, manufactories. BuildingAt translates a position in
 * that sequence back to a building, so the two must change together. A button's frame is its
 * building's index, and a click reads that frame to place the order.
 */
#include "game/screens/buildingsview.h"

#include "engine/gui/buttonstandard.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "engine/gui/icon.h"
#include "engine/gui/positiontype.h"
#include "engine/session/session.h"
#include "game/country/construction.h"
#include "game/country/country.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/map/graphicalculture.h"
#include "game/map/province.h"
#include "game/rules/building.h"
#include "game/rules/technologystatus.h"
#include "game/screens/confirmbuilding.h"
#include "game/screens/provinceview.h"
#include "game/state/constructionorders.h"
#include "game/state/gamestate.h"

namespace
{
// The overlay's frames: the building not known yet, built, a work under way, and none.
constexpr int OVERLAY_NO_TECH = 1, OVERLAY_BUILT = 2, OVERLAY_UNDER_WAY = 3, OVERLAY_NONE = 4;

CPoint<int> LayoutPosition(CGui& gui, char const* name)
{
  auto* type = dynamic_cast<CPositionType*>(gui.GetGuiType(CString(name)));
  return type != nullptr ? type->GetPosition() : CPoint<int>(0, 0);
}

CCountry* CountryOf(CCountryTag const& tag)
{
  return tag.IsCountry() ? tag.GetCountry() : nullptr;
}
} // namespace

CBuildBuildingsView::CBuildBuildingsView(CFixedWindow* window, CProvinceView* owner)
  : CSubProvinceView(window, owner),
    m_BackGlue(*this, &CBuildBuildingsView::Back, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
               nullptr),
    m_BuildGlue(*this, &CBuildBuildingsView::Build, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr)
{
  if (m_pWindow == nullptr)
    return;
  if (TButton* back = m_pWindow->GetButton(CString("Back_Button")))
    back->Attach(&m_BackGlue);
  // The groups by kind, each in the database's order.
  if (CBuildingDataBase::HasInstance())
    for (CBuilding* building : CBuildingDataBase::AccessInstance()->GetBuildings())
    {
      // Order refuses an index of zero or less, so such a building gets no button either.
      if (building == nullptr || building->GetIndex() <= 0)
        continue;
      if (building->IsManufactory())
        m_Manufactories.push_back(building);
      else if (building->IsFort())
        m_Forts.push_back(building);
      else
        m_Ordinary.push_back(building);
    }
  CInGameIdler* idler = m_pOwner != nullptr ? m_pOwner->GetIdler() : nullptr;
  if (idler == nullptr)
    return;
  CGui& gui = idler->GetGui();
  CPoint<int> const step = LayoutPosition(gui, "buildingbutton_horizontal_offset");
  CPoint<int> at = LayoutPosition(gui, "buildingbutton_row_1");
  // Rounded up, so the first row takes the odd one: seven buildings are split into four and three.
  size_t const firstRow = (m_Ordinary.size() + 1) / 2;
  for (size_t i = 0; i < m_Ordinary.size(); ++i)
  {
    if (i == firstRow)
      at = LayoutPosition(gui, "buildingbutton_row_2");
    Add(m_Ordinary[i], "build_building_button_", at, step);
  }
  // With no or one ordinary building the loop never reaches the second row, so the place is moved
  // there for the fort. Otherwise the fort simply follows the last button of that row.
  if (m_Ordinary.size() <= firstRow)
    at = LayoutPosition(gui, "buildingbutton_row_2");
  // All fort levels share this one button; Update changes its frame as levels are built.
  if (!m_Forts.empty())
    Add(m_Forts.front(), "build_building_button_fort", at, step);
  at = LayoutPosition(gui, "buildingbutton_row_3");
  for (CBuilding* building : m_Manufactories)
    Add(building, "build_building_button_manifacture", at, step);
}

// Both glues are members of this object, so the widgets are detached from them before they go.
CBuildBuildingsView::~CBuildBuildingsView()
{
  if (m_pWindow == nullptr)
    return;
  if (TButton* back = m_pWindow->GetButton(CString("Back_Button")))
    back->Detach(&m_BackGlue);
  for (CButtonStandard* button : m_Buttons)
    button->Detach(&m_BuildGlue);
  for (CQRIcon* overlay : m_Overlays)
    overlay->Detach(&m_BuildGlue);
}

// Places one button and its overlay at the same spot and moves at, which the caller shares, on by
// a step for the next pair. Both stay hidden after creation.
void CBuildBuildingsView::Add(CBuilding const* building, char const* name, CPoint<int>& at, CPoint<int> step)
{
  CInGameIdler* idler = m_pOwner->GetIdler();
  CGui& gui = idler->GetGui();
  CQRIcon* overlay = gui.CreateIcon(CString("building_overlay"), idler->GetSet());
  CButtonStandard* button = gui.CreateButtonStandard(CString("build_building_button"));
  if (overlay == nullptr || button == nullptr)
    return;
  int const index = building->GetIndex();
  CVector2<short> const place(static_cast<short>(at.x), static_cast<short>(at.y));
  button->SetFrame(index);
  overlay->SetFrame(OVERLAY_NONE);
  button->MoveTo(place);
  overlay->MoveTo(place);
  // The fort's button has its one name; the others end in the building's index.
  std::string attached = name;
  if (attached.back() == '_' || !building->IsFort())
    attached += std::to_string(index);
  m_pWindow->AttachObject(CString(attached.c_str()), button);
  // Overlays are numbered by their own counter, not by building index; Show rebuilds the same
  // names to find them again.
  m_pWindow->AttachObject(CString(("build_building_overlay_" + std::to_string(m_nOverlays)).c_str()), overlay);
  button->Hide();
  overlay->Hide();
  button->Attach(&m_BuildGlue);
  // The overlay lies over its button and takes the click first: it builds as the button does.
  overlay->Attach(&m_BuildGlue);
  // The two lists grow together, so one position means the same building in both.
  m_Buttons.push_back(button);
  m_Overlays.push_back(overlay);
  ++m_nOverlays;
  at.x += step.x;
  at.y += step.y;
}

// With ten ordinary buildings and forts, positions 0 to 9 are ordinary, 10 is the fort and 11 is
// manufactory 11 - 10 - 1 = 0; without forts position 10 is already manufactory 0. The fort
// position gives the first level the province lacks, or the last level when all are built. The
// subtraction cannot wrap, since smaller positions have returned by then.
CBuilding* CBuildBuildingsView::BuildingAt(size_t position) const
{
  if (position < m_Ordinary.size())
    return m_Ordinary[position];
  if (position == m_Ordinary.size() && !m_Forts.empty())
  {
    for (CBuilding* level : m_Forts)
      if (m_pProvince == nullptr || !m_pProvince->HasBuilding(level))
        return level;
    return m_Forts.back();
  }
  size_t const manufactory = position - m_Ordinary.size() - (m_Forts.empty() ? 0 : 1);
  return manufactory < m_Manufactories.size() ? m_Manufactories[manufactory] : nullptr;
}

// Takes the last non-military work in the province's list. If that is not a building, or there is
// none, the cast yields null and so does the method.
CBuilding const* CBuildBuildingsView::UnderConstruction() const
{
  CConstruction const* last = nullptr;
  if (m_pProvince != nullptr)
    for (CConstruction const* construction : m_pProvince->GetConstructions())
      if (construction != nullptr && !construction->IsMilitary())
        last = construction;
  auto const* building = dynamic_cast<CBuildingConstruction const*>(last);
  return building != nullptr ? building->GetBuilding() : nullptr;
}

void CBuildBuildingsView::Show()
{
  CCountry const* owner = m_pProvince != nullptr ? CountryOf(m_pProvince->GetOwner()) : nullptr;
  CGraphicalCultureType const* culture = owner != nullptr ? owner->GetGraphicalCulture() : nullptr;
  // Without a culture the buttons keep their type's pictures.
  if (culture != nullptr)
    for (CButtonStandard* button : m_Buttons)
    {
      // The frame holds the building's index, on which Build relies, so it is put back after the
      // sprite has changed.
      int const frame = button->GetFrame();
      button->ChangeSprite(CString("GFX_building_") + culture->GetKey());
      button->SetFrame(frame);
    }
  if (m_pWindow != nullptr)
    for (int i = 0; i < m_nOverlays; ++i)
      m_pWindow->ReAttachObject(CString(("build_building_overlay_" + std::to_string(i)).c_str()));
  CSubProvinceView::Show();
}

// Two countries are asked: the player for permission and technology, the province's owner for cost
// and treasury. A province without an owner counts as too dear, so its buttons are disabled.
void CBuildBuildingsView::Update()
{
  if (m_pProvince == nullptr)
    return;
  CCountry* player = CountryOf(CCurrentGameState::AccessInstance().GetPlayer());
  CCountry* owner = CountryOf(m_pProvince->GetOwner());
  CBuilding const* underWay = UnderConstruction();
  bool const working = m_pProvince->HasNonMilitaryConstruction();
  for (size_t n = 0; n < m_Buttons.size() && n < m_Overlays.size(); ++n)
  {
    CBuilding* building = BuildingAt(n);
    if (building == nullptr)
      continue;
    CButtonStandard* button = m_Buttons[n];
    CQRIcon* overlay = m_Overlays[n];
    // Moves the fort button on to the next missing level. When all are built the frame stays, as
    // BuildingAt then returns a level the province has.
    if (n == m_Ordinary.size() && !m_Forts.empty() && !m_pProvince->HasBuilding(building))
      button->SetFrame(building->GetIndex());
    bool const allowed = player != nullptr && player->IsBuildingAllowed(building, m_pProvince);
    bool const dear = owner == nullptr || owner->GetBuildCost(building) > owner->GetTreasury();
    if (allowed && !dear)
    {
      button->Enable();
      overlay->SetFrame(OVERLAY_NONE);
    }
    else
      button->Disable();
    CTechnologyStatus const* technology = player != nullptr ? player->GetTechnologyStatus() : nullptr;
    // The first match wins: built, then unknown technology, then too dear, then a work under way.
    // A building already being paid for skips the money test, so it keeps its mark even if the
    // treasury no longer covers its cost.
    if (m_pProvince->HasBuilding(building))
      overlay->SetFrame(OVERLAY_BUILT);
    else if (technology == nullptr || !technology->IsBuildingAvailable(building))
      overlay->SetFrame(OVERLAY_NO_TECH);
    else if (building != underWay && dear)
      overlay->SetFrame(OVERLAY_NONE);
    else if (working)
      overlay->SetFrame(OVERLAY_UNDER_WAY);
    else if (!allowed)
      overlay->SetFrame(OVERLAY_NONE);
  }
}

void CBuildBuildingsView::Back()
{
  if (m_pOwner != nullptr)
    m_pOwner->Back();
}

// The handler is not told which widget was clicked, so it looks for the button under the mouse.
// This serves clicks on an overlay too, as it lies at the same place as its button.
void CBuildBuildingsView::Build()
{
  for (CButtonStandard* button : m_Buttons)
    if (button->IsMouseOver())
    {
      if (button->GetFrame() != -1)
        Order(button->GetFrame());
      return;
    }
}

// Buildings that ask for confirmation open a dialog through the idler; the others are posted to
// the session at once as a command. Without an idler, a province or a building with a positive
// index nothing happens.
void CBuildBuildingsView::Order(int index)
{
  CInGameIdler* idler = m_pOwner != nullptr ? m_pOwner->GetIdler() : nullptr;
  CBuilding* building = CBuildingDataBase::HasInstance() ? CBuildingDataBase::AccessInstance()->GetBuildingChecked(index)
                                                         : nullptr;
  if (idler == nullptr || building == nullptr || index <= 0 || m_pProvince == nullptr)
    return;
  if (building->Confirm())
    idler->AddUpdateable(new CConfirmBuilding(idler, building, m_pProvince));
  else if (CSession* session = idler->GetSession())
    session->Post(new CConstructBuildingCommand(building, m_pProvince->GetID()), false);
}

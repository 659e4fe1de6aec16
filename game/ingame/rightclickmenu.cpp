// The province menu of a right click on the map with nothing selected: its rows for the
// province under the click, its size by its first row, its place at the mouse and its rows
// kept up to date every frame.
#include <string>

#include "engine/gui/fixedwindow.h"
#include "game/country/country.h"
#include "game/country/mercenarypool.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/screens/mercenaryhire.h"
#include "game/screens/rightclickitems.h"
#include "game/state/gamestate.h"
#include "game/worldmap/provinceinterface.h"
#include "game/worldmap/qrvgraphics.h"

namespace
{
// This row is added to every filled menu, so it counts as a row wherever the rows are counted.
CString const BLANK_ROW("empty_right_click_entry");
} // namespace

CStandardlistbox* CInGameIdler::GetRightClickOptions() const
{
  // Null when there is no menu, so callers test the result instead of the menu.
  return m_pRightClickMenu != nullptr ? m_pRightClickMenu->GetListbox(CString("options")) : nullptr;
}

void CInGameIdler::UpdateRightClickMenu()
{
  // Without a remembered province or its template the menu keeps the rows it has.
  if (m_pRightClickProvince == nullptr || m_pRightClickProvince->GetTemplate() == nullptr)
    return;
  // The province is looked up again by its template's id on each update, so the rows follow its
  // present owner, controller and siege.
  FillRightClickMenu(CCurrentGameState::AccessInstance().GetProvince(m_pRightClickProvince->GetTemplate()->GetID()));
}

void CInGameIdler::OpenRightClickMenu(CProvinceInterface* under, CPoint<int> mouse)
{
  if (under == nullptr)
    return;
  // The order matters: the update reads the remembered province, and the placing measures the rows
  // that the update has just made.
  m_pRightClickProvince = under;
  UpdateRightClickMenu();
  PlaceRightClickMenu(mouse);
}

void CInGameIdler::FillRightClickMenu(CProvince* province)
{
  CStandardlistbox* options = GetRightClickOptions();
  if (options == nullptr || m_pRightClickMenu == nullptr)
    return;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountryTag const playerTag = state.GetPlayer();
  // Without a player country no offers are added, which leaves the blank row alone and hides the
  // menu below.
  CCountry* player = playerTag.IsCountry() ? playerTag.GetCountry() : nullptr;
  options->DeleteAndRemoveAll();
  options->Add(new CStandardlistboxItem(GetGui(), GetSet(), BLANK_ROW), true);
  // The rows' kinds, for the trace.
  std::string kinds = "blank";
  // Each offer goes through here, so the trace lists the kinds in the order they were added. The
  // blank and close rows are added directly and named in the text itself.
  auto add = [options, &kinds](CStandardlistboxItem* row, char const* kind) {
    options->Add(row, true);
    kinds = kinds + " " + kind;
  };
  if (province != nullptr && player != nullptr)
  {
    int const own = playerTag.GetIndex();
    int const owner = province->GetOwner().GetIndex();
    // Owner index 0 stands for no owner here. The player's own colony gets this row too, but the
    // next condition shuts colonies out, so it offers nothing to build.
    if (province->IsLand() && (owner == 0 || (province->IsColony() && owner == own)))
      add(new CRightClickSendColonistItem(this, province), "colonist");
    // Owning the province is not enough: one held by another country or under siege offers no
    // units, ships or mercenaries.
    if (owner == own && province->GetController().GetIndex() == own && !province->IsColony() && !province->HasSiege())
    {
      for (CSubUnitDefinition const* type : province->GetBuildableUnits())
        add(new CRightClickBuildUnitsItem(this, type, province), "land");
      // Ships need a core of the player on top of the conditions for land units.
      if (province->IsCore(playerTag))
        for (CSubUnitDefinition const* type : province->GetBuildableShips())
          add(new CRightClickBuildUnitsItem(this, type, province), "ship");
      if (mercenaryhire::InReach(*player, *province))
      {
        CMercenaryGenerator const* pool = CMercenaryGenerator::AccessInstance();
        // At most one mercenary row for each kind, infantry before cavalry.
        for (SubUnitType kind : {SUBUNIT_INFANTRY, SUBUNIT_CAVALRY})
          if (CSubUnitDefinition const* type = pool->GetBuildableSubUnit(player->GetTechnologyGroup(), kind);
              mercenaryhire::IsOffered(type))
            add(new CRightClickMercenaryItem(this, type, province), "mercenary");
      }
    }
  }
  int const rows = options->GetNumberOfItems();
  // The blank row is counted, so fewer than two rows means that nothing is on offer.
  if (rows < 2)
  {
    m_pRightClickMenu->Hide();
    Trace("menu province %d none", province != nullptr ? province->GetID() : 0);
    return;
  }
  // Added only after the test above, as a close row counted there would keep an otherwise empty
  // menu open.
  options->Add(new CRightClickCloseItem(this), true);
  CVector2<short> const first = options->GetItems().GetHeadData()->GetSize();
  int const count = rows + 1;
  // The least count here is 3: blank, one offer and close. With rows 20 high that gives 20 * 4 +
  // 14 = 94, while four rows give 20 * 5 + 7 = 107.
  int const height = count == 3 ? first.y * 4 + 14 : first.y * (count + 1) + 7;
  options->SetSize(CVector2<short>(static_cast<short>(first.x + 20), static_cast<short>(height)));
  m_pRightClickMenu->Show();
  Trace("menu province %d rows %d size %d %d: %s close", province->GetID(), count, first.x + 20, height, kinds.c_str());
}

void CInGameIdler::PlaceRightClickMenu(CPoint<int> mouse)
{
  if (m_pRightClickMenu == nullptr)
    return;
  CStandardlistbox* options = GetRightClickOptions();
  // With no rows both stay 0, and the menu goes to the mouse unless the mouse itself is off the
  // screen.
  int w = 0, h = 0;
  if (options != nullptr && options->GetNumberOfItems() > 0)
  {
    CVector2<short> const first = options->GetItems().GetHeadData()->GetSize();
    w = first.x;
    h = first.y * options->GetNumberOfItems();
  }
  CPoint<int> const screen = m_Graphics.GetResolution();
  // A menu that would cross the right or lower edge flips to the other side of the mouse, 10
  // further off. On a screen 1024 wide, a mouse at 1000 and a width of 150 give 1000 - 150 - 10 =
  // 840.
  int const x = mouse.x + w > screen.x ? mouse.x - w - 10 : mouse.x;
  int const y = mouse.y + h > screen.y ? mouse.y - h - 10 : mouse.y;
  m_pRightClickMenu->MoveTo(CVector2<short>(static_cast<short>(x), static_cast<short>(y)));
  if (m_pRightClickMenu->IsVisible())
    Trace("menu at %d %d", x, y);
}

void CInGameIdler::RefreshRightClickMenu()
{
  CStandardlistbox* options = GetRightClickOptions();
  if (options == nullptr)
    return;
  bool close = false;
  for (CStandardlistboxItem* row : options->GetItems())
  {
    row->Refresh();
    // The row is asked before the flag is tested, so every row gets its call even after one has
    // asked to close.
    close = row->KillTheListBox() || close;
  }
  if (close && m_pRightClickMenu->IsVisible())
  {
    // Hiding leaves the rows in the list; they are deleted at the next fill.
    m_pRightClickMenu->Hide();
    Trace("menu closed");
  }
}

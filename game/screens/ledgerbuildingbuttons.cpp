// Page 9's row of building buttons: a button per building type that may stand outside the
// capital and is not a manufactory, its frame the type's index in the database, and an icon
// over it that marks it selected, buildable, or why it is not. A click selects the type and
// its category's table; the tooltip gives the cost and months or the reason.
#include <vector>

#include "engine/graphics/graphics.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/gui.h"
#include "engine/gui/icon.h"
#include "game/country/country.h"
#include "game/ingame/ingameidler.h"
#include "game/rules/building.h"
#include "game/rules/technologystatus.h"
#include "game/screens/confirmbuilding.h"
#include "game/screens/ledgerbuildings.h"
#include "game/screens/ledgertablepage.h"
#include "game/screens/statisticsledger.h"
#include "game/state/gamestate.h"

namespace
{
// Pixels relative to the table frame's offset: button n stands at x = 44 * n - 25 and y = 50, so
// the first three are at x = -25, 19 and 63.
constexpr int kButtonStep = 44, kFirstButtonLeft = -25, kButtonsBelow = 50;

// Null while the player's tag names no country. BuildBuildingButtons passes that null on to
// LedgerBuildingIconFrame, which then answers "no technology" for each type.
CCountry* Player()
{
  CCountryTag const& tag = CCurrentGameState::AccessInstance().GetPlayer();
  return tag.IsCountry() ? tag.GetCountry() : nullptr;
}

// Turns a button's frame back into its building type. Index 0 is the null building, so it gives
// null here, as does any index while there is no database.
CBuilding* BuildingOfIndex(int index)
{
  return index > 0 && CBuildingDataBase::HasInstance() ? CBuildingDataBase::AccessInstance()->GetBuildingChecked(index)
                                                       : nullptr;
}

// The buttons with their icons, position by position, up to the shorter list.
template <class F>
void ForEachButton(CList<CButton*> const& buttons, CList<CQRIcon*> const& icons, F visit)
{
  // The two lists are paired by position alone, so they must be filled and emptied together. The
  // visitor returns false to end the walk early.
  auto icon = icons.GetHead();
  int position = 0;
  for (auto button = buttons.GetHead(); button.IsValid() && icon.IsValid(); ++button, ++icon, ++position)
    if (!visit(*button, *icon, position))
      return;
}
}  // namespace

// The loop starts at 1 to pass over the null building. Forts stay in, unlike in the overview
// page's columns. The order matters: m_nSelectedButton is a position in this list, while
// m_nSelectedBuilding is a database index.
std::vector<CBuilding*> LedgerButtonBuildings()
{
  std::vector<CBuilding*> out;
  if (!CBuildingDataBase::HasInstance())
    return out;
  CBuildingDataBase const& buildings = *CBuildingDataBase::AccessInstance();
  for (int i = 1; i < buildings.GetSize(); ++i)
    if (CBuilding* building = buildings.GetBuilding(i);
        building != nullptr && !building->IsManufactory() && !building->IsOnlyInCapital())
      out.push_back(building);
  return out;
}

// The military test comes first, so a building that is both military and economical gets the
// military layout.
int LedgerBuildingCategory(CBuilding const& building)
{
  if (building.IsMilitary())
    return LEDGER_BUILDINGS_MILITARY;
  return building.IsEconomical() ? LEDGER_BUILDINGS_ECONOMIC : LEDGER_BUILDINGS_OTHER;
}

int LedgerBuildingIconFrame(CCountry* player, CBuilding* building)
{
  // A null player leaves the technology null too, so the test below covers both and the province
  // loop can use the player without another check. Technology is asked first: a type that is
  // unavailable gets that reason even if no province would allow it.
  CTechnologyStatus const* technology = player != nullptr ? player->GetTechnologyStatus() : nullptr;
  if (building == nullptr || technology == nullptr || !technology->IsBuildingAvailable(building))
    return LEDGER_ICON_NO_TECHNOLOGY;
  CGameState& state = CCurrentGameState::AccessInstance();
  // One allowing province is enough, so the walk stops at the first. A player without provinces
  // falls through to "nowhere".
  for (int id : player->GetOwnedProvinces())
    if (CProvince* province = state.GetProvince(id); province != nullptr && player->IsBuildingAllowed(building, province))
      return LEDGER_ICON_BUILDABLE;
  return LEDGER_ICON_NOWHERE;
}

void CStatisticsLedger::KillBuildingButtons()
{
  // A button is attached to just one of these, by its category. Detaching all three saves working
  // out which one it was.
  CButtonObserverGlue<CStatisticsLedger>* const glues[] = {&m_MiscGlue, &m_EconomicGlue, &m_MilitaryGlue};
  for (CButton* button : m_BuildingButtons)
  {
    // The button may be inside its own click: detaching only marks the observer list.
    for (auto* glue : glues)
      button->Detach(glue);
    button->KillObject();
  }
  for (CQRIcon* icon : m_BuildingIcons)
    icon->KillObject();
  // The lists hold plain pointers to objects that were just killed, so they are emptied before
  // anything walks them again.
  m_BuildingButtons.RemoveAll();
  m_BuildingIcons.RemoveAll();
}

void CStatisticsLedger::ShowBuildingButtons(bool shown)
{
  for (CButton* button : m_BuildingButtons)
    shown ? button->Show() : button->Hide();
  for (CQRIcon* icon : m_BuildingIcons)
  {
    // The icon must end up above its button to be what the pointer finds, so showing it also
    // raises it.
    shown ? icon->Show() : icon->Hide();
    if (shown)
      icon->MoveToFront();
  }
}

void CStatisticsLedger::BuildBuildingButtons()
{
  // The old row goes first, even when there turns out to be no frame, so a rebuild never leaves
  // two rows on the page.
  KillBuildingButtons();
  std::optional<SLedgerFrame> const frame = LedgerFrame(m_Gui, m_Graphics.GetResolution(), SLedgerTableDefinition());
  if (!frame)
    return;
  CCountry* player = Player();
  int n = 0;
  for (CBuilding* building : LedgerButtonBuildings())
  {
    CButtonStandard* button = m_Gui.CreateButtonStandard(CString("ledger_build_building_button"));
    CQRIcon* icon = m_Gui.CreateIcon(CString("ledger_building_overlay"), m_Set);
    if (button == nullptr || icon == nullptr)
    {
      // If either widget is missing, its partner is in neither list yet and KillBuildingButtons
      // would not find it, so it is killed here. Pairs made earlier stay listed.
      if (button != nullptr)
        button->KillObject();
      if (icon != nullptr)
        icon->KillObject();
      return;
    }
    m_BuildingButtons.Append(button);
    m_BuildingIcons.Append(icon);
    // The frame doubles as the building's database index: HighLightAndSetText and the tooltip read
    // it back through BuildingOfIndex.
    button->SetFrame(building->GetIndex());
    CString const scope = CString("ledger_") + building->GetKey();
    button->SetScope(scope);
    // The icon lies over the button and is what the pointer finds: it names the same building,
    // and lets the clicks through to the button.
    icon->SetScope(scope);
    icon->Disable();
    CVector2<short> const at(static_cast<short>(frame->offset.x + kButtonStep * n + kFirstButtonLeft),
                             static_cast<short>(frame->offset.y + kButtonsBelow));
    button->MoveTo(at);
    icon->MoveTo(at);
    icon->SetFrame(LEDGER_ICON_BUILDABLE);
    int const category = LedgerBuildingCategory(*building);
    button->Attach(category == LEDGER_BUILDINGS_MILITARY   ? &m_MilitaryGlue
                   : category == LEDGER_BUILDINGS_ECONOMIC ? &m_EconomicGlue
                                                           : &m_MiscGlue);
    // An unbuildable type keeps its button, disabled, and its icon's frame holds the reason, which
    // the tooltip later reads.
    int const mark = LedgerBuildingIconFrame(player, building);
    if (mark != LEDGER_ICON_BUILDABLE)
    {
      button->Disable();
      icon->SetFrame(mark);
    }
    ++n;
  }
  ShowBuildingButtons(true);
  // The widgets are new, so the selected mark has to be put back by position. An icon that shows a
  // reason keeps it, since the tooltip would otherwise lose the explanation.
  ForEachButton(m_BuildingButtons, m_BuildingIcons, [this](CButton*, CQRIcon* icon, int position) {
    if (position != m_nSelectedButton)
      return true;
    if (icon->GetFrame() != LEDGER_ICON_NO_TECHNOLOGY && icon->GetFrame() != LEDGER_ICON_NOWHERE)
      icon->SetFrame(LEDGER_ICON_SELECTED);
    return false;
  });
}

void CStatisticsLedger::HighLightAndSetText(CGuiObject* clicked)
{
  ForEachButton(m_BuildingButtons, m_BuildingIcons, [this, clicked](CButton* button, CQRIcon* icon, int position) {
    // The walk covers the whole row so that the earlier selection loses its mark. Disabled buttons
    // are passed over because their icons carry the reason.
    if (button->GetState() != BUTTON_DISABLED)
      icon->SetFrame(LEDGER_ICON_BUILDABLE);
    if (button == clicked)
    {
      CBuilding* building = BuildingOfIndex(button->GetFrame());
      m_SelectedBuilding = building != nullptr ? building->GetName() : CString();
      m_nSelectedBuilding = button->GetFrame();
      icon->SetFrame(LEDGER_ICON_SELECTED);
      icon->MoveToFront();
      m_nSelectedButton = position;
    }
    return true;
  });
}

void CStatisticsLedger::ChooseBuilding(CGuiObject* button, int category)
{
  // The selection is stored before the page is set again, because SetupStructureBuilding reads
  // m_nSelectedBuilding. A rebuild of the row kills the clicked button, so the pointer is not used
  // after this line.
  HighLightAndSetText(button);
  m_nBuildingCategory = category;
  Trace("ledger building %d category %d", m_nSelectedBuilding, category);
  SetCurrentLedger(m_nPage);
  ShowElements();
}

void CStatisticsLedger::MiscBuildings(CGuiObject* button) { ChooseBuilding(button, LEDGER_BUILDINGS_OTHER); }
void CStatisticsLedger::EconomicalBuilding(CGuiObject* button) { ChooseBuilding(button, LEDGER_BUILDINGS_ECONOMIC); }
void CStatisticsLedger::MilitaryBuildings(CGuiObject* button) { ChooseBuilding(button, LEDGER_BUILDINGS_MILITARY); }

CString CStatisticsLedger::GetToolTipForBuildings(CGuiObject* widget) const
{
  CString result;
  bool decided = false;
  ForEachButton(m_BuildingButtons, m_BuildingIcons, [&](CButton* button, CQRIcon* icon, int) {
    // A button that is hovered or pressed answers by its own state, whichever widget was passed
    // in.
    EButtonState const state = button->GetState();
    if (state == BUTTON_OVER || state == BUTTON_DOWN)
    {
      CBuilding* building = BuildingOfIndex(button->GetFrame());
      CCountry* player = Player();
      if (building != nullptr && player != nullptr)
        result = building->GetName() + CString("\n") + ConfirmBuildingTexts::CostMonths(*player, building) +
                 CString("\n") + building->GetFullDescription();
      else
        result = LedgerText("LEDGER_CANT_BUILD_THIS");
      decided = true;
      return false;
    }
    // The widget may be the button or the icon above it. Only a reason frame settles the text
    // here; a buildable or selected icon lets the walk go on.
    if (widget != nullptr && (widget == button || widget == icon))
    {
      int const frame = icon->GetFrame();
      if (frame == LEDGER_ICON_NO_TECHNOLOGY || frame == LEDGER_ICON_NOWHERE)
      {
        result = LedgerText(frame == LEDGER_ICON_NO_TECHNOLOGY ? "LEDGER_CANT_BUILD_THIS_TECH" : "LEDGER_CANT_BUILD_THIS_FULL");
        decided = true;
        return false;
      }
    }
    return true;
  });
  // Reached undecided when no button is hovered or pressed and the widget carries no reason, which
  // gives the general text.
  return decided ? result : LedgerText("LEDGER_CANT_BUILD_THIS");
}

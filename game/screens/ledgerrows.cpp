/*
 * Turns groups of headings and label and value pairs into text boxes placed in columns, and uses
 * this for the technology page. The work goes in three steps: the rows are gathered as plain texts
 * from the country, the places are computed without touching the interface, and the graphics
 * object then creates one text box per place. The measures for the second step come from the
 * layout's own text types, read through boxes made for that purpose and killed again. The graphics
 * object keeps the boxes it made and kills them when it is itself killed or destroyed.
 */
#include "game/screens/ledgerrows.h"

#include <cstdio>

#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/positiontype.h"
#include "engine/graphics/graphics.h"
#include "game/country/country.h"
#include "game/rules/technologystatus.h"
#include "game/screens/ledgergraphpages.h"
#include "game/screens/ledgertablepage.h"
#include "game/screens/statisticsledger.h"
#include "game/state/gamestate.h"

// Line and column run on across the groups, so a group starts right below the one before it, in
// whichever column that ended. Spacing between groups comes from blank pairs in the data, not from
// here.
std::vector<SRowLedgerBox> LayoutLedgerRows(std::vector<SRowLedgerData> const& groups, CVector2<int> position,
                                            int height, int columnWidth, int lineHeight, int valueWidth)
{
  std::vector<SRowLedgerBox> boxes;
  int line = 0, column = 0;
  for (SRowLedgerData const& group : groups)
  {
    // No column check follows a heading.
    boxes.push_back(
        {group.headingType, group.heading, CVector2<int>(position.x + column, position.y + line * lineHeight), columnWidth});
    ++line;
    int itemX = position.x + column;
    // Items are taken two at a time; an odd last item has no partner and gets no box.
    for (size_t i = 0; i + 1 < group.items.size(); i += 2)
    {
      int const y = position.y + line * lineHeight;
      // Label and value together fill the column. With columnWidth 300 and valueWidth 200 the
      // label is 170 wide and the value starts 170 further right with a width of 130.
      boxes.push_back({group.itemType, group.items[i], CVector2<int>(itemX, y), valueWidth - 30});
      boxes.push_back({group.itemType, group.items[i + 1], CVector2<int>(itemX + valueWidth - 30, y),
                       columnWidth - (valueWidth - 30)});
      ++line;
      if (line * lineHeight > height)
      {
        // Both offsets must move together: itemX places the rest of this group, column the
        // headings of the groups after it. The heading is not repeated in the new column.
        column += columnWidth;
        itemX += columnWidth;
        line = 0;
      }
    }
  }
  return boxes;
}

// Integer division drops the last digit towards zero, so -355 gives "-35%" and -5 gives "0%".
CString LedgerPercent(int64_t raw) { return CString((std::to_string(raw / 10) + "%").c_str()); }

CString GetYesOrNo(bool yes) { return LedgerText(yes ? "LEDGER_YES" : "LEDGER_NO"); }

std::vector<SRowLedgerData> TechnologyRows(CCountry& country)
{
  CTechnologyStatus const* t = country.GetTechnologyStatus();
  auto number = [](CFixedPoint value) { return CString(LedgerGraphNumber(value.Get()).c_str()); };
  auto percent = [](CFixedPoint value) { return LedgerPercent(value.GetRaw()); };
  CString const blank(" ");
  // A null label makes a spacer line: both texts become a single space and the value passed with
  // it is ignored. The pair still counts as a line in the layout.
  auto group = [&](char const* heading, std::vector<std::pair<char const*, CString>> const& pairs) {
    SRowLedgerData data{CString("TableHeaderText"), CString("TableItemText"), LedgerText(heading), {}};
    for (auto const& [label, value] : pairs)
    {
      data.items.push_back(label != nullptr ? LedgerText(label) : blank);
      data.items.push_back(label != nullptr ? value : blank);
    }
    return data;
  };
  // The lambdas above do not read t, but the groups below do, so a country without a technology
  // status leaves here with no groups.
  if (t == nullptr)
    return {};
  // The order of the groups and their spacer lines decide where the columns break. Adding or
  // removing a pair shifts everything after it.
  return {
      group("LEDGER_LAND_TECH", {{"LEDGER_LAND_MORALE", number(t->GetLandMorale())},
                                 {"LEDGER_LAND_DISCIPLINE", number(country.GetDiscipline())},
                                 {"LEDGER_INFANTRY_FIRE", number(t->GetInfantryFire())},
                                 {"LEDGER_CAVALRY_FIRE", number(t->GetCavalryFire())},
                                 {"LEDGER_ARTILLERY_FIRE", number(t->GetArtilleryFire())},
                                 {"LEDGER_INFANTRY_SHOCK", number(t->GetInfantryShock())},
                                 {"LEDGER_CAVALRY_SHOCK", number(t->GetCavalryShock())},
                                 {"LEDGER_ARTILLERY_SHOCK", number(t->GetArtilleryShock())},
                                 {"LEDGER_SUPPLY_LIMIT", number(t->GetSupplyLimit())},
                                 {nullptr, blank}}),
      group("LEDGER_TRADE_TECH", {{"LEDGER_TRADE_EFFICIENCY", percent(t->GetTradeEfficiency())},
                                  {"LEDGER_REAL_TRADE_EFFICIENCY_", percent(country.GetTradeEfficiency())},
                                  {"LEDGER_CAN_HAVE_MONOPLOY", GetYesOrNo(t->MayHaveMonopoly())},
                                  {"LEDGER_CAN_PLACE_MERCHANTS", GetYesOrNo(t->MayPlaceMerchants())},
                                  {"LEDGER_CAN_BLOCKADE", GetYesOrNo(t->MayBlockade())},
                                  {nullptr, blank}}),
      group("LEDGER_NAVAL_TECH", {{"LEDGER_NAVAL_MORALE", number(t->GetNavalMorale())},
                                  {"LEDGER_BIGSHIP_FIRE", number(t->GetBigshipFire())},
                                  {"LEDGER_LIGHTSHIP_FIRE", number(t->GetLightshipFire())},
                                  {"LEDGER_GALLEY_FIRE", number(t->GetGalleyFire())},
                                  {"LEDGER_TRANSPORT_FIRE", number(t->GetTransportFire())},
                                  {"LEDGER_BIGSHIP_SHOCK", number(t->GetBigshipShock())},
                                  {"LEDGER_LIGHTSHIP_SHOCK", number(t->GetLightshipShock())},
                                  {"LEDGER_GALLEY_SHOCK", number(t->GetGalleyShock())},
                                  {"LEDGER_TRANSPORT_SHOCK", number(t->GetTransportShock())},
                                  {"LEDGER_COLONIAL_RANGE", number(t->GetColonialRange())},
                                  {nullptr, blank},
                                  {nullptr, blank},
                                  {nullptr, blank}}),
      group("LEDGER_PRODUCTION_TECH", {{"LEDGER_PRODUCTION_EFFICIENCY", percent(t->GetProductionEfficiency())},
                                       {"LEDGER_REAL_PRODUCTION_EFFICIENCY", percent(country.GetProductionEfficiency())},
                                       {nullptr, blank}}),
      group("LEDGER_GOVERNMENT_TECH", {{"LEDGER_CAN_HAVE_IDEAS", CString(t->GetAllowedIdeas())}, {nullptr, blank}}),
  };
}

// ---- the layout

CRowLedgerGraphics::CRowLedgerGraphics(std::vector<SRowLedgerData> groups, CGui& gui, CGraphics& graphics,
                                       CVector2<int> size, CVector2<int> position, CStatisticsLedger* ledger)
    : CGuiObject(nullptr, &gui), m_Gui(gui), m_Groups(std::move(groups)), m_Graphics(graphics), m_Size(size), m_Position(position), m_pLedger(ledger)
{
  // The boxes must exist before Show, which works on the list that CreateText fills.
  CreateText();
  Show();
  gui.AppendGuiObject(this);
}

CRowLedgerGraphics::~CRowLedgerGraphics()
{
  // After KillObject the list is empty, so no box is killed a second time here.
  for (CInstantTextBox* box : m_Boxes)
    box->KillObject();
}

void CRowLedgerGraphics::CreateText()
{
  // Without groups there is no type to measure, and the object stays without boxes.
  if (m_Groups.empty())
    return;
  CInstantTextBox* probe = m_Gui.CreateInstantTextBox(m_Groups.front().headingType);
  if (probe == nullptr)
    return;
  // The first group's heading type sets column width and line height for all groups, and its item
  // type the value offset. Groups with larger types would not get more room. A heading type 225
  // wide gives columns of 300.
  int const columnWidth = probe->GetMaxWidth() + 75, lineHeight = probe->GetMaxHeight();
  probe->KillObject();
  CInstantTextBox* item = m_Gui.CreateInstantTextBox(m_Groups.front().itemType);
  if (item == nullptr)
    return;
  int const valueWidth = item->GetMaxWidth();
  item->KillObject();
  bool const print = m_pLedger != nullptr && m_pLedger->WritesPositions();
  for (SRowLedgerBox const& place : LayoutLedgerRows(m_Groups, m_Position, m_Size.y, columnWidth, lineHeight, valueWidth))
  {
    CInstantTextBox* box = m_Gui.CreateInstantTextBox(place.type);
    if (box == nullptr)
      continue;
    // A width of zero or less, as a label gets when the item type is at most 30 wide, leaves the
    // type's own width in place.
    if (place.width > 0)
      box->SetMaxWidth(place.width);
    box->ChangeString(place.text);
    box->MoveTo(place.at);
    m_Boxes.push_back(box);
    // Spacer texts are left out of the printed list, though their boxes are created like the
    // others.
    if (print && place.text != CString(" "))
      std::printf("ledger: text %d %d %d %d %s\n", place.at.x, place.at.y, box->GetMaxWidth(), box->GetMaxHeight(),
                  place.text.GetCharPtr());
  }
  if (print)
    std::fflush(stdout);
}

void CRowLedgerGraphics::KillObject()
{
  // A repeated call ends here, before the base class and the boxes are killed again.
  if (IsKilled())
    return;
  CGuiObject::KillObject();
  for (CInstantTextBox* box : m_Boxes)
    box->KillObject();
  m_Boxes.clear();
}

void CRowLedgerGraphics::Show()
{
  SetVisible(true);
  for (CInstantTextBox* box : m_Boxes)
  {
    box->Show();
    box->MoveToFront();
  }
}

void CRowLedgerGraphics::Hide()
{
  SetVisible(false);
  for (CInstantTextBox* box : m_Boxes)
    box->Hide();
}

// ---- the technology page

void CStatisticsLedger::SetupRows()
{
  SetTitle(LedgerText("LEDGER_TECHNOLOGY_OVERVIEW"));
  CCountryTag const& tag = CCurrentGameState::AccessInstance().GetPlayer();
  CCountry* player = tag.IsCountry() ? tag.GetCountry() : nullptr;
  auto* upperLeft = dynamic_cast<CPositionType*>(m_Gui.GetGuiType(CString("ledger_UL")));
  auto* lowerRight = dynamic_cast<CPositionType*>(m_Gui.GetGuiType(CString("ledger_LR")));
  // If the player's country or either position type is missing, no rows are made, but the title
  // above and the hiding of the graph frames below still take place.
  if (player != nullptr && upperLeft != nullptr && lowerRight != nullptr)
  {
    CPoint<int> const screen = m_Graphics.GetResolution();
    // "ledger_UL" is measured back from the screen's centre: on a 1280 by 800 screen, (400, 300)
    // gives the position (240, 100).
    CVector2<int> const position(screen.x / 2 - upperLeft->GetPosition().x, screen.y / 2 - upperLeft->GetPosition().y);
    CVector2<int> const size(lowerRight->GetPosition().x, lowerRight->GetPosition().y);
    m_pRows = new CRowLedgerGraphics(TechnologyRows(*player), m_Gui, m_Graphics, size, position, this);
  }
  if (m_pWindow != nullptr && m_pWindow->GetSubWindow(CString("graph_background")) != nullptr)
  {
    Show("graph_background", false);
    Show("no_graph_data", false);
  }
}

/*
 * Describes two building tables as SLedgerTableDefinition values, each with its columns and a fill
 * function that writes the rows, and hands them to the ledger to build. The overview compares the
 * player's provinces across building types; the structure page lists the provinces that may take
 * one selected type. The fill functions keep copies of what they need and read the provinces when
 * they run. Cells are added in column order, so a change to a layout needs the same change in its
 * fill. SetupStructureBuilding settles the selection before it makes the table, then the title,
 * then the button row.
 */
#include "game/screens/ledgerbuildings.h"

#include <string>

#include "game/country/country.h"
#include "game/map/province.h"
#include "game/rules/culture.h"
#include "game/rules/religion.h"
#include "game/screens/ledgernational.h"
#include "game/rules/building.h"
#include "game/screens/statisticsledger.h"
#include "game/state/gamestate.h"

namespace
{
// The building types that get a column, in database order after the null building.
std::vector<CBuilding*> ColumnBuildings()
{
  // This filter must match the one in LedgerBuildingSlots, which takes the same types plus the
  // null building. That keeps one slot more than there are columns.
  std::vector<CBuilding*> out;
  if (!CBuildingDataBase::HasInstance())
    return out;
  CBuildingDataBase const& buildings = *CBuildingDataBase::AccessInstance();
  for (int i = 1; i < buildings.GetSize(); ++i)
    if (CBuilding* building = buildings.GetBuilding(i); building != nullptr && !building->IsFort() && !building->IsManufactory())
      out.push_back(building);
  return out;
}
}  // namespace

std::vector<std::pair<int, int>> LedgerBuildingSlots()
{
  // Slots keep the gaps of the types left out. With the null building, a type at 1, a fort at 2
  // and a type at 3, the slots start at 250, 280 and 340.
  std::vector<std::pair<int, int>> slots;
  if (!CBuildingDataBase::HasInstance())
    return slots;
  CBuildingDataBase const& buildings = *CBuildingDataBase::AccessInstance();
  for (int k = 0; k < buildings.GetSize(); ++k)
  {
    CBuilding const* building = buildings.GetBuilding(k);
    // Index 0 is let in before the pointer is looked at, so the first slot is at 250 to 280
    // whatever the null building is.
    if (k == 0 || (building != nullptr && !building->IsFort() && !building->IsManufactory()))
      slots.emplace_back(250 + 30 * k, 280 + 30 * k);
  }
  return slots;
}

SLedgerTableDefinition BuildingsOverviewPage(CCountry* player)
{
  SLedgerTableDefinition page;
  page.titleKey = "LEDGER_BUILDINGS_OVERVIEW";
  page.scope = CString("Buildings");
  page.columns = ExtentColumns({{"LEDGER_PROVINCE", {0, 100}}, {"LEDGER_MANUFATORY", {100, 200}}, {"LEDGER_FORT", {200, 250}}});
  std::vector<CBuilding*> const columns = ColumnBuildings();
  std::vector<std::pair<int, int>> const slots = LedgerBuildingSlots();
  // Columns and slots are paired by position, not by database index. In the case of types at 1 and
  // 3 with a fort at 2, the columns start at 250 and 280, and the slot at 340 is left for endCell.
  for (size_t i = 0; i < columns.size() && i < slots.size(); ++i)
  {
    SLedgerColumn column;
    column.header = CString("ledger_buildings_") + columns[i]->GetKey();
    column.picture = true;
    column.headerRect = CVector4<int>(slots[i].first, 0, slots[i].second, 30);
    column.cellRect = CVector4<int>(slots[i].first, 60, slots[i].second, 90);
    page.columns.push_back(column);
  }
  // The slot left over ends the rows' click area.
  if (slots.size() > columns.size())
    page.endCell = CVector4<int>(slots[columns.size()].first, 60, slots[columns.size()].second, 90);
  // The column list is copied into the function, so the marks follow the same types as the headers
  // even when it runs after this function has returned. The player and the database are tested
  // again at that point.
  page.fill = [player, columns](CTableLedgerData& table) {
    if (player == nullptr || !CBuildingDataBase::HasInstance())
      return;
    CBuildingDataBase const& buildings = *CBuildingDataBase::AccessInstance();
    CGameState& state = CCurrentGameState::AccessInstance();
    auto cell = [](CString const& text, CString const& picture, CString const& key) {
      CTableLedgerItem item = CTableLedgerItem::TextAndPicture(text, picture);
      item.SetKey(key);
      return item;
    };
    for (int id : player->GetOwnedProvinces())
    {
      CProvince* province = state.GetProvince(id);
      if (province == nullptr)
        continue;
      // The province's cell and the row go by its id, while the manufactory cells carry the
      // province's name as their key.
      CString const key(std::to_string(id));
      CTableLedgerData::Row cells;
      cells.Add(cell(province->GetName(), CString(), key));
      // A cell per manufactory the province has: the cells after them move on.
      bool manufactory = false;
      for (int i = 1; i < buildings.GetSize(); ++i)
        if (CBuilding const* building = buildings.GetBuilding(i);
            building != nullptr && building->IsManufactory() && province->HasBuilding(building))
        {
          cells.Add(cell(building->GetShortName(), CString(), province->GetName()));
          manufactory = true;
        }
      // A blank cell stands in for the missing manufactory, so the fort level still falls under
      // its own header.
      if (!manufactory)
        cells.Add(cell(CString(" "), CString(), province->GetName()));
      cells.Add(CTableLedgerItem::Integer(province->GetFortLevel()));
      CCountry* owner = province->GetOwner().IsCountry() ? province->GetOwner().GetCountry() : nullptr;
      for (CBuilding* building : columns)
      {
        // The key tells the three cases apart: "Done" for built, the building's index for
        // buildable, "0" for neither. The cost must be strictly below the treasury: at a cost of
        // 100, a treasury of 100 gives no mark and 101 does.
        if (province->HasBuilding(building))
          cells.Add(cell(CString(), CString("ledger_building"), CString("Done")));
        else if (owner != nullptr && player->IsBuildingAllowed(building, province) &&
                 owner->GetBuildCost(building) < owner->GetTreasury())
          cells.Add(cell(CString(), CString("ledger_no_building"), CString(std::to_string(building->GetIndex()))));
        else
          cells.Add(cell(CString(), CString(), CString("0")));
      }
      table.AddDataByKey(key, cells, false);
    }
  };
  return page;
}

SLedgerTableDefinition StructureBuildingPage(CCountry* player, CBuilding* building, int category)
{
  SLedgerTableDefinition page;
  page.titleKey = "LEDGER_STRUCTURE_BUILDING_OVERVIEW";
  page.scope = CString("Nation_Statistics");
  page.lower = 120;
  page.wider = 30;
  page.shorter = 120;
  page.smallScrollbar = true;
  // Revolt risk and manpower share the extent 250 to 325, which works because no layout below uses
  // both. The layouts without production leave 175 to 250 empty.
  std::pair<char const*, std::pair<int, int>> const province{"LEDGER_PROVINCE", {0, 125}}, tax{"LEDGER_TAX", {125, 175}},
      production{"LEDGER_PRODUCTION", {175, 250}}, risk{"LEDGER_REVOLTRISK", {250, 325}},
      manpower{"LEDGER_MANPOWER", {250, 325}}, culture{"LEDGER_CULTURE", {325, 425}},
      religion{"LEDGER_RELIGION", {425, 525}}, fort{"LEDGER_FORT", {525, 605}};
  // An unknown category returns the page without columns or fill, but with its title key set.
  // SetupStructureBuilding relies on both.
  if (category == LEDGER_BUILDINGS_OTHER)
    page.columns = ExtentColumns({province, tax, manpower, culture, religion});
  else if (category == LEDGER_BUILDINGS_ECONOMIC)
    page.columns = ExtentColumns({province, tax, production, risk, culture, religion});
  else if (category == LEDGER_BUILDINGS_MILITARY)
    page.columns = ExtentColumns({province, tax, manpower, culture, religion, fort});
  else
    return page;
  page.fill = [player, building, category](CTableLedgerData& table) {
    if (player == nullptr || building == nullptr)
      return;
    CGameState& state = CCurrentGameState::AccessInstance();
    for (int id : player->GetOwnedProvinces())
    {
      CProvince* province = state.GetProvince(id);
      // Provinces that may not take the building are left out altogether, so the table can be
      // empty even though a type is selected.
      if (province == nullptr || !player->IsBuildingAllowed(building, province))
        continue;
      CString const key(std::to_string(id));
      CTableLedgerData::Row cells;
      // The item is taken by value so that it can be given the row's key before it is added. A
      // cell in any column then leads back to the province id.
      auto add = [&cells, &key](CTableLedgerItem item) {
        item.SetKey(key);
        cells.Add(item);
      };
      add(CTableLedgerItem::TextAndPicture(province->GetName(), CString()));
      add(CTableLedgerItem::Float(province->GetCurrentTaxIncome().Get(), false, true));
      // The branches follow the column lists above: economic has production and risk after tax,
      // while the other two have manpower there.
      if (category == LEDGER_BUILDINGS_ECONOMIC)
      {
        // Production here is the province's production income plus its manufactory income.
        add(CTableLedgerItem::Float(province->GetProductionIncome().Get() + province->GetManufactoryIncome().Get(), false,
                                    true));
        // The risk is held in percent and the cell takes a share, so 5 becomes 0.05.
        add(CTableLedgerItem::Float(province->GetPureRevoltRisk().Get() / 100.0f, true, false));
      }
      else
        add(CTableLedgerItem::Integer(LedgerMen(province->GetCurrentManpowerIncome().Get())));
      // A province may lack a culture or a religion. An empty cell then holds the place, so the
      // later columns do not shift.
      add(CTableLedgerItem::TextAndPicture(province->GetCulture() != nullptr ? province->GetCulture()->GetName() : CString(),
                                           CString()));
      add(CTableLedgerItem::TextAndPicture(
          province->GetReligion() != nullptr ? province->GetReligion()->GetName() : CString(), CString()));
      if (category == LEDGER_BUILDINGS_MILITARY)
        add(CTableLedgerItem::Integer(province->GetFortLevel()));
      table.AddDataByKey(key, cells, false);
    }
  };
  return page;
}

void CStatisticsLedger::SetupStructureBuilding(int category)
{
  // The selection starts on index 1; a database of the null building alone selects nothing.
  CBuilding* building = nullptr;
  if (CBuildingDataBase::HasInstance())
  {
    CBuildingDataBase const& buildings = *CBuildingDataBase::AccessInstance();
    // An index past the end of the database drops to 0, the null building, which counts as no
    // selection below.
    if (m_nSelectedBuilding >= buildings.GetSize())
      m_nSelectedBuilding = 0;
    if (m_nSelectedBuilding > 0)
      building = buildings.GetBuilding(m_nSelectedBuilding);
  }
  // The name is taken again on each setup, so it is emptied together with a selection that was
  // dropped.
  m_SelectedBuilding = building != nullptr ? building->GetName() : CString();
  CCountryTag const& tag = CCurrentGameState::AccessInstance().GetPlayer();
  SLedgerTableDefinition const page = StructureBuildingPage(tag.IsCountry() ? tag.GetCountry() : nullptr, building, category);
  // A table needs both a building and a known category. Otherwise the page has just its title and
  // the button row, from which a type can still be chosen.
  if (building != nullptr && !page.columns.empty())
    BuildTablePage(page);
  else
    SetTitleOnly();
  // The chosen type's name is added after the table step, for example "Title (Name) ". Without a
  // selection the brackets are empty.
  SetTitle(LedgerText(page.titleKey) + CString(" (") + m_SelectedBuilding + CString(") "));
  // The row is built on either path, and BuildBuildingButtons removes the previous one itself.
  BuildBuildingButtons();
}

void CStatisticsLedger::SetupStructures()
{
  CCountryTag const& tag = CCurrentGameState::AccessInstance().GetPlayer();
  BuildTablePage(BuildingsOverviewPage(tag.IsCountry() ? tag.GetCountry() : nullptr));
}

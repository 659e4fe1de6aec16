// The military chapter's pages of the player's own armies (page 14), fleets (page 15), regiments
// (page 16) and ships (page 17) over the
// sample world at 1500.1.1 with Vardemark (VAR) as the player, read with the shipped English texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/map/province.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/military/unitlist.h"
#include "game/rules/subunitdefinition.h"
#include "game/screens/ledgermilitary.h"
#include "tests/game/screens/ledgersample.h"

namespace
{
using ledgersample::Texts;

class LedgerMilitary : public ledgersample::CSampleLedger
{
};

TEST_F(LedgerMilitary, ThePlayersArmiesAndFleetsByType)
{
  Texts headers, keys;
  std::vector<Texts> rows = Rows(PlayerArmiesPage(&Country("VAR")), &headers, &keys);
  EXPECT_EQ(headers, (Texts{"Name", "Province", "Region", "Inf", "Art", "Cav"}));
  // The history's army in Vardholm (westmark) with one regiment of infantry, keyed by its id.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (Texts{"1st Army", "Vardholm", "Westmark", "1", "0", "0"}));
  CUnit* army = nullptr;
  for (CUnit* unit : *Country("VAR").GetUnits())
    if (unit->IsArmy())
      army = unit;
  ASSERT_NE(army, nullptr);
  EXPECT_EQ(keys[0], std::to_string(army->GetID().GetNumber()));
  headers.clear();
  rows = Rows(PlayerNaviesPage(&Country("VAR")), &headers);
  EXPECT_EQ(headers, (Texts{"Name", "Province", "Region", "Big", "Light", "Gal.", "Tr."}));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Texts(rows[0].begin(), rows[0].begin() + 3), (Texts{"1st Fleet", "Eastmarch", "Eastreach"}));
  // An army of artillery only, at a quarter strength: counted like a full one.
  CSubUnitDefinition* artillery = nullptr;
  for (CSubUnitDefinition* definition : CSubUnitDataBase::AccessInstance()->GetSubUnits())
    if (definition != nullptr && definition->GetType() == SUBUNIT_ARTILLERY && artillery == nullptr)
      artillery = definition;
  ASSERT_NE(artillery, nullptr);
  for (CSubUnit* regiment : army->GetSubUnits())
  {
    regiment->SetSubUnitType(artillery);
    regiment->SetStrength(CFixedPoint::FromRaw(250));
  }
  rows = Rows(PlayerArmiesPage(&Country("VAR")));
  EXPECT_EQ(Texts(rows[0].begin() + 3, rows[0].end()), (Texts{"0", "1", "0"}));
  // A province without a continent: an empty cell.
  army->GetLocation()->SetContinent(nullptr);
  EXPECT_EQ(Rows(PlayerArmiesPage(&Country("VAR")))[0][2], "");
  // No player, or a country without units: headers only.
  EXPECT_TRUE(Rows(PlayerArmiesPage(nullptr)).empty());
  EXPECT_TRUE(Rows(PlayerNaviesPage(&Country("PAP"))).empty());
}

TEST_F(LedgerMilitary, TheRegimentsAndShipsWithTheirTypesValues)
{
  Texts headers, keys;
  SLedgerTableDefinition const page = PlayerRegimentsPage(&Country("VAR"));
  EXPECT_EQ(page.scope, CString("army_regiments"));
  std::vector<Texts> rows = Rows(page, &headers, &keys);
  EXPECT_EQ(Texts(headers.begin(), headers.begin() + 4), (Texts{"Name", "Unit", "Home", "Type"}));
  EXPECT_EQ(headers[4], "ledger_o-shock");
  EXPECT_EQ(page.columns[1].headerRect.x - page.columns[0].headerRect.z, 5) << "5 short of the unit's column";
  // The army's one regiment, the army's name beside it, the type's values in order.
  CUnit* army = nullptr;
  CUnit* fleet = nullptr;
  for (CUnit* unit : *Country("VAR").GetUnits())
    (unit->IsArmy() ? army : fleet) = unit;
  ASSERT_TRUE(army && fleet);
  ASSERT_EQ(rows.size(), 1u);
  CSubUnit const& regiment = **army->GetSubUnits().GetHead();
  CSubUnitDefinition const& type = *regiment.GetSubUnitType();
  EXPECT_EQ(rows[0], (Texts{regiment.GetName().GetStdString(), "1st Army", regiment.GetHome()->GetName().GetStdString(),
                            type.GetName().GetStdString(), std::to_string(type.GetOffensiveShock()),
                            std::to_string(type.GetDefensiveShock()), std::to_string(type.GetOffensiveFire()),
                            std::to_string(type.GetDefensiveFire()), std::to_string(type.GetOffensiveMorale()),
                            std::to_string(type.GetDefensiveMorale()), std::to_string(type.GetManeuver())}));
  EXPECT_EQ(keys[0], std::to_string(regiment.GetID().GetNumber())) << "keyed by the regiment's own id";
  EXPECT_LE(type.GetOffensiveShock(), 11);
  headers.clear();
  rows = Rows(PlayerShipsPage(&Country("VAR")), &headers);
  EXPECT_EQ(headers, (Texts{"Name", "Unit", "Home", "Type", "Guns", "Speed", "Hull"}));
  ASSERT_EQ(rows.size(), 1u);
  CSubUnit const& boat = **fleet->GetSubUnits().GetHead();
  CSubUnitDefinition const& ship = *boat.GetSubUnitType();
  EXPECT_EQ(Texts(rows[0].begin() + 1, rows[0].end()),
            (Texts{"1st Fleet", boat.GetHome()->GetName().GetStdString(),
                   ship.GetName().GetStdString(), std::to_string(ship.GetBaseCannons()), std::to_string(ship.GetSailSpeed()),
                   std::to_string(ship.GetHullSize())}));
  EXPECT_TRUE(Rows(PlayerRegimentsPage(&Country("PAP"))).empty()) << "no regiment: headers only";
}
}  // namespace

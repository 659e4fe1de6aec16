// The military chapter's pages of the player's own armies (page 14) and fleets (page 15) over the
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
}  // namespace

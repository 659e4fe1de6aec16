/*
 * Checks one country record, both as the registry builds it from definition text and as created
 * directly with a tag and index 1. A case changes a record through its setters and adders, then
 * reads back what was stored. Together they fix which state survives a clear, which values are
 * held to a range and which lists refuse repeats. Calls that return text or message values are
 * compared down to spacing and order.
 */
#include "countryfixture.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "game/rules/culture.h"

// Every member is first moved off its starting value, because a check after Clear proves nothing
// if the value never changed. The expectations then split in two: game state returns to its start,
// while the definition's names and colours and the automatic-merchants flag stay.
TEST_F(CountryDataBaseTest, ClearResetsTheGameStateAndKeepsWhatTheDefinitionSet)
{
  CCountryDataBase* database = Build("ABC = { color = { 10 20 30 } leader_names = { \"A\" } ship_names = { \"S\" } }\n");
  CCountry* country = database->GetTag("ABC").GetCountry();
  country->SetAutoSendingMerchants(false);
  country->SetLoanSize(40);
  country->AddIncome(INCOME_LOAN, CFixedPoint(25));
  country->AddWarExhaustion(CFixedPoint(3));
  // Both sliders go to 0 since their reset value is 1, so a reset that merely zeroed the record
  // would be caught.
  country->SetMaintenanceSlidersFromCommand(CFixedPoint(0), CFixedPoint(0));
  country->AddOwnedProvince(7);
  country->AddEnvoy(ENVOY_DIPLOMAT, CFixedPoint(2));
  country->SetLucky(true);
  country->GetFlags().SetFlag("flag");
  country->SetUnitColor(CCountry::UNIT_COLOR_2, CColor(0, 0, 1, 1));
  country->SetCapital(12);

  country->Clear();
  EXPECT_EQ(country->GetTreasury(), CFixedPoint(0));
  EXPECT_EQ(country->GetLedger().GetIncome(INCOME_LOAN), CFixedPoint(0));
  EXPECT_EQ(country->GetWarExhaustion(), CFixedPoint(0));
  EXPECT_EQ(country->GetLandMaintenanceSlider(), CFixedPoint(1));
  EXPECT_EQ(country->GetNavalMaintenanceSlider(), CFixedPoint(1));
  EXPECT_EQ(country->GetCapital(), 0);
  EXPECT_TRUE(country->GetOwnedProvinces().IsEmpty());
  EXPECT_EQ(country->GetAmountOfEnvoys(ENVOY_DIPLOMAT), CFixedPoint(0));
  EXPECT_FALSE(country->IsLucky());
  EXPECT_FALSE(country->GetFlags().IsFlagSet("flag"));
  EXPECT_EQ(country->GetPrimaryCulture(), CNullCulture::GetNullCulture());
  EXPECT_FALSE(country->GetAutoSendingMerchants()) << "the automatic-merchants flag is kept";
  EXPECT_TRUE(country->IsMapColorDefined()) << "definition members are kept";
  EXPECT_EQ(country->GetLeaderNames().GetSize(), 1);
  EXPECT_EQ(country->GetShipNames().GetSize(), 1);
  EXPECT_EQ(country->GetUnitColor(CCountry::UNIT_COLOR_2), CColor(0, 0, 1, 1));
  // Unit colour 1 was never set by hand. Its 10, 20, 30 come from the definition's color entry,
  // divided by 255, with alpha 1.
  EXPECT_EQ(country->GetUnitColor(CCountry::UNIT_COLOR_1), CColor(10.0f / 255, 20.0f / 255, 30.0f / 255, 1))
      << "the map colour is also unit colour 0";
}

// Records built one after another take every line shift in turn: each keeps the record's
// alignment, stays apart from the others whole (the sanitizer sees any write past a block) and
// goes back to the block it came from.
TEST_F(CountryDataBaseTest, HeapRecordsKeepTheirAlignmentAndStayWholeThroughEveryShift)
{
  std::vector<std::unique_ptr<CCountry>> records;
  for (int i = 0; i < 40; ++i)
  {
    records.emplace_back(new CCountry(CCountryTag("ABC", 1)));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(records.back().get()) % alignof(CCountry), 0u) << i;
    // Each record gets its own values (record 5 owns province 6 and has exhaustion 5), so data
    // landing in a neighbouring record shows up as a wrong number.
    records.back()->AddOwnedProvince(i + 1);
    records.back()->AddWarExhaustion(CFixedPoint(i));
  }
  // The values are read back only after all 40 records exist, so damage done to an early record by
  // building a later one is seen too.
  for (int i = 0; i < 40; ++i)
  {
    ASSERT_EQ(records[i]->GetOwnedProvinces().GetSize(), 1) << i;
    EXPECT_EQ(records[i]->GetOwnedProvinces().GetHeadData(), i + 1) << i;
    EXPECT_EQ(records[i]->GetWarExhaustion(), CFixedPoint(i)) << i;
  }
  records.clear();
}

TEST_F(CountryDataBaseTest, ProvinceListsHoldEachIdOnceAndWarExhaustionStaysAtOrAboveZero)
{
  CCountry country(CCountryTag("ABC", 1));
  country.AddOwnedProvince(3);
  country.AddOwnedProvince(3);
  country.AddControlledProvince(4);
  country.AddControlledProvince(4);
  country.AddCoreProvince(5);
  country.AddCoreProvince(5);
  EXPECT_EQ(country.GetOwnedProvinces().GetSize(), 1);
  EXPECT_EQ(country.GetControlledProvinces().GetSize(), 1);
  EXPECT_EQ(country.GetCoreProvinces().GetSize(), 1);
  country.RemoveOwnedProvince(9);
  EXPECT_EQ(country.GetOwnedProvinces().GetSize(), 1) << "removing an id not listed changes nothing";
  country.RemoveOwnedProvince(3);
  EXPECT_TRUE(country.GetOwnedProvinces().IsEmpty());

  country.AddWarExhaustion(CFixedPoint(2));
  // 2 - 5 would give -3; the sum is held at 0.
  country.AddWarExhaustion(CFixedPoint(-5));
  EXPECT_EQ(country.GetWarExhaustion(), CFixedPoint(0));
  country.SetMapColor(CColor(0, 1, 0, 1));
  EXPECT_FALSE(country.IsMapColorDefined()) << "only a definition marks the colour defined";
}

TEST_F(CountryDataBaseTest, CountryNamesAreJoinedWithCommasAndTheLocalisedAnd)
{
  CCountryDataBase* database = Build("ABC = { }\nDEF = { }\nGHI = { }\n");
  CCountryTag const abc = database->GetTag("ABC");
  CCountryTag const def = database->GetTag("DEF");
  CCountryTag const ghi = database->GetTag("GHI");
  // Appending in turn keeps the order of the tags, which the expected texts depend on.
  auto list = [](std::initializer_list<CCountryTag> tags) {
    CList<CCountryTag> result;
    for (CCountryTag const& tag : tags)
      result.Append(tag);
    return result;
  };
  // Untranslated keys print as themselves; the localised "AND" carries its own trailing space.
  struct Case
  {
    CList<CCountryTag> names;
    CList<CCountryTag> marked;
    char const* text;
  };
  // The last name is joined by a space and the AND text, earlier ones by a comma and a space. A
  // marked name gets its asterisk directly after it, before the separator: ABC, DEF, GHI with DEF
  // marked gives "ABC, DEF* ANDGHI". An empty list gives an empty text.
  Case const cases[] = {
      {list({abc}), list({}), "ABC"},
      {list({abc, def}), list({}), "ABC ANDDEF"},
      {list({abc, def, ghi}), list({}), "ABC, DEF ANDGHI"},
      {list({abc, def, ghi}), list({def}), "ABC, DEF* ANDGHI"},
      {list({}), list({}), ""},
  };
  for (Case const& c : cases)
    EXPECT_EQ(CCountry::GetCountryList(c.names, c.marked), CString(c.text)) << c.text;
}

TEST_F(CountryDataBaseTest, StandardMessageValuesAreRefilledInTheSameList)
{
  CCountryDataBase* database = Build("ABC = { }\n");
  CCountry* country = database->GetTag("ABC").GetCountry();
  CList<CMessageValue>& first = country->GetStandardMessageList();
  CList<CMessageValue>& second = country->GetStandardMessageList();
  // Both references name one list, so a caller that needs the values beyond the next call must
  // copy them.
  EXPECT_EQ(&first, &second);
  ASSERT_EQ(second.GetSize(), 3) << "the second call replaces the first call's values";
  EXPECT_EQ(second.GetHeadData().GetName(), CString("MONARCHNAME"));
  EXPECT_EQ(second.GetIteratorAt(1)->GetName(), CString("COUNTRY"));
  EXPECT_EQ(second.GetIteratorAt(1)->GetValue(), CString("ABC"));
  EXPECT_EQ(second.GetTailData().GetName(), CString("MONARCHTITLE"));
}

TEST_F(CountryDataBaseTest, AdvisorsCourtAndTraditionsKeepTheirBounds)
{
  CCountry country(CCountryTag("ABC", 1));
  struct Case
  {
    int advisors;
    bool canAdd;
  };
  for (Case const c : {Case{0, true}, Case{2, true}, Case{3, false}})
  {
    country.GetCourt().RemoveAll();
    // Null entries are enough because only the length of the court differs between the cases: two
    // leave room for another advisor, three do not.
    for (int i = 0; i < c.advisors; ++i)
      country.GetCourt().Append(nullptr);
    EXPECT_EQ(country.CanAddAdvisor(), c.canAdd) << c.advisors;
  }
  country.GetCourt().RemoveAll();
  // One value per bound: army tradition 2 is cut to the upper limit 1, while negative navy
  // tradition, badboy and manpower end at 0.
  country.SetArmyTradition(CFixedPoint(2));
  country.AddNavyTradition(CFixedPoint(-1));
  country.SetBadboy(CFixedPoint(-3));
  country.SetManpower(CFixedPoint(-4));
  EXPECT_EQ(country.GetArmyTradition(), CFixedPoint(1));
  EXPECT_EQ(country.GetNavyTradition(), CFixedPoint(0));
  EXPECT_EQ(country.GetBadboy(), CFixedPoint(0));
  EXPECT_EQ(country.GetManpower(), CFixedPoint(0));
}

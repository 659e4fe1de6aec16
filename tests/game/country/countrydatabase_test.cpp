/*
 * Checks the country registry: how definition text becomes indexed records, how three-letter tags
 * find them, and what is logged on the way. Most cases build the registry from inline text, look
 * tags up and compare indexes, since a tag carries an index that is turned into a record when
 * asked. Index 0 belongs to the null country, so the first registered definition gets index 1.
 * That index is also the answer for text that matches nothing. Tests on logging read the captured
 * log after the build.
 */
#include "countryfixture.h"

namespace
{
// Inline definitions keep most cases to one text.
char const* const s_Countries =
    "REB = { color = { 10 10 10 } }\n"
    "NAT = { color = { 20 20 20 } }\n"
    "PIR = { color = { 30 30 30 } }\n"
    "ABC = { color = { 40 40 40 } }\n"
    "XYZ = { color = { 50 50 50 } }\n";
} // namespace

// Lookup picks one of 64 buckets from the sum of the first three characters, then compares without
// regard to case. ABC sums to 198, bucket 6. Lowering two letters adds 64 and stays in bucket 6,
// so abC is found; lowering three adds 96, giving 294 and bucket 38, where ABC is not listed.
TEST_F(CountryDataBaseTest, TagLookupFindsCaseVariantsOnlyWhenAnEvenNumberOfLettersChangeCase)
{
  CCountryDataBase* database = Build(s_Countries);
  struct Case
  {
    char const* text;
    int index;
    char const* rule;
  };
  Case const cases[] = {
      {"ABC", 4, "upper case as registered"},
      {"abC", 4, "two letters lowered move the sum by 64"},
      {"aBc", 4, "two letters lowered, another pair"},
      {"Abc", 4, "two lowered"},
      {"abc", 0, "three lowered move the sum by 96, another bucket"},
      {"aBC", 0, "one lowered moves the sum by 32"},
      {"ABCD", 4, "only the first three characters count"},
      {"AB", 0, "a shorter text matches nothing"},
      {"", 0, "the empty text matches nothing"},
      {"QQQ", 0, "never registered"},
      {"---", 0, "the null tag comes from the not-found answer"},
      {"XXX", 0, "the alias of the null-object country"},
  };
  for (Case const& c : cases)
    EXPECT_EQ(database->GetTag(c.text).GetIndex(), c.index) << c.text << ": " << c.rule;
  EXPECT_STREQ(database->GetTag("abC").GetTag(), "ABC") << "the registered letters are returned";
  EXPECT_STREQ(database->GetTag("XXX").GetTag(), "XXX");
  EXPECT_STREQ(database->GetTag("---").GetTag(), "---");
  // XXX and --- differ in letters but share index 0, so they lead to the same record and compare
  // equal.
  EXPECT_EQ(database->GetTag("XXX").GetCountry(), database->GetTag("---").GetCountry());
  EXPECT_EQ(database->GetTag("XXX"), database->GetTag("---")) << "tags compare by index";
}

// The answer depends on the letters alone: every tag here is given index 0, yet the results
// differ. The match is exact in case, so reb counts as real, and so does the null tag.
TEST_F(CountryDataBaseTest, OnlyTheThreePseudoCountriesAreNotReal)
{
  CCountryDataBase* database = Build(s_Countries);
  struct Case
  {
    char const* letters;
    bool real;
  };
  Case const cases[] = {{"REB", false}, {"NAT", false}, {"PIR", false}, {"ABC", true},
                        {"---", true},  {"reb", true},  {"XXX", true}};
  for (Case const& c : cases)
    EXPECT_EQ(CCountryTag(c.letters, 0).IsReal(), c.real) << c.letters;
  EXPECT_FALSE(database->GetTag("REB").IsReal());
}

TEST_F(CountryDataBaseTest, RegistryKeepsTheFirstOfADuplicateAndSkipsWronglySizedKeys)
{
  // Only keys of exactly three characters that are not yet taken use up an index: ABC gets 1, AB
  // and ABCD are passed over, the second ABC is refused, XYZ gets 2 and XXX gets 3.
  CCountryDataBase* database = Build(
      "ABC = { color = { 10 20 30 } }\n"
      "AB = { color = { 9 9 9 } }\n"
      "ABCD = x.txt\n"
      "ABC = { color = { 200 200 200 } }\n"
      "XYZ = { color = { 4 5 6 } }\n"
      "XXX = { }\n");
  EXPECT_EQ(database->GetNumberOfCountries(), 4) << "the null country, ABC, XYZ and an XXX reachable by index";
  EXPECT_EQ(CountLines("Duplicate Country Tag - ABC"), 1);
  // The newline in the searched text matters: without it the logged line for ABC would match as
  // well.
  EXPECT_FALSE(m_pLogger->Contains("Duplicate Country Tag - AB\n")) << "wrongly sized keys are skipped silently";
  EXPECT_EQ(database->GetTag("XYZ").GetIndex(), 2) << "later indexes are not shifted";
  float r, g, b, a;
  database->GetTag("ABC").GetCountry()->GetMapColor().Get(r, g, b, a);
  EXPECT_NEAR(r, 10.0f / 255, 1e-6) << "the first definition stays";
  EXPECT_EQ(database->GetTag("XXX").GetIndex(), 0) << "lookups of XXX meet the alias";
  // The record defined as XXX can be reached by its index 3 but not by its letters, which lead to
  // index 0.
  EXPECT_STREQ(database->IDToTag(3).GetTag(), "XXX");
}

TEST_F(CountryDataBaseTest, EveryRecordHoldsOneNeighbourFlagPerIndexAndTheNullCountryStandsAtZero)
{
  CCountryDataBase* database = Build(s_Countries);
  ASSERT_EQ(database->GetNumberOfCountries(), 6);
  EXPECT_STREQ(database->IDToTag(0).GetTag(), "---");
  // The highest index is the telling one: a record whose flags were sized before all countries
  // were known would have no entry for it.
  CCountryTag const last = database->IDToTag(5);
  for (int i = 0; i < database->GetNumberOfCountries(); ++i)
  {
    CCountry* country = database->FindCountry(i);
    ASSERT_NE(country, nullptr);
    EXPECT_EQ(country->GetTag().GetIndex(), i);
    EXPECT_FALSE(country->IsNeighbour(last)) << "flags exist for every index and start at 0";
  }
  // Valid indexes run from 0 to 5, so one past the end and a negative one both give null.
  EXPECT_EQ(database->FindCountry(6), nullptr);
  EXPECT_EQ(database->FindCountry(-1), nullptr);
}

// REB is defined empty and stands at index 1, so it would be reported if the checks began there.
// ABC has a colour but too few names, and XYZ lacks the colour, which separates the messages from
// each other.
TEST_F(CountryDataBaseTest, SetupReportNamesEveryCountryAndChecksNamesAndColourFromTheSecondIndex)
{
  Build("REB = { }\n"
        "ABC = { color = { 1 2 3 } leader_names = { \"A\" \"B\" } }\n"
        "XYZ = { }\n");
  EXPECT_TRUE(m_pLogger->Contains("Country ID #0 tag = --- name =  #leader_names = 0", 65536));
  EXPECT_TRUE(m_pLogger->Contains("Country ID #2 tag = ABC name = ABC #leader_names = 2", 65536))
      << "an untranslated name prints as its key";
  EXPECT_FALSE(m_pLogger->Contains("REB has no")) << "index 1 is not checked";
  EXPECT_TRUE(m_pLogger->Contains("ABC has no monarch names ", 65539));
  EXPECT_TRUE(m_pLogger->Contains("ABC has less than 10 random leader names ", 65539));
  EXPECT_TRUE(m_pLogger->Contains("ABC has less than 10 random ship names ", 65539));
  EXPECT_FALSE(m_pLogger->Contains("ABC has no color defined."));
  EXPECT_TRUE(m_pLogger->Contains("XYZ has no color defined. ", 65539));
  // Far fewer tags than 64 are registered, so empty buckets are reported too.
  EXPECT_EQ(CountLines("Bucket #"), 64);
  // A, B, C sum to 198 (bucket 6); X, Y, Z to 267 (bucket 11); X, X, X to 264 (bucket 8).
  EXPECT_TRUE(m_pLogger->Contains("Bucket #6 size = 1", 65536));
  EXPECT_TRUE(m_pLogger->Contains("Bucket #8 size = 1", 65536));
}

TEST_F(CountryDataBaseTest, NamesOfTagsNeverRegisteredAreEmpty)
{
  Build(s_Countries);
  // A name is produced only for registered letters. For those, an untranslated adjective prints as
  // its key, the tag followed by _ADJ.
  EXPECT_EQ(CCountryTag().GetName(), CString());
  EXPECT_EQ(CCountryTag("QQQ", 0).GetAdjective(), CString());
  EXPECT_EQ(CCountryDataBase::AccessInstance()->GetTag("ABC").GetAdjective(), CString("ABC_ADJ"));
}

TEST_F(CountryDataBaseTest, ColoursGoToTheThreeUnitColoursAndAnUnknownTagFeedsTheNullCountry)
{
  CCountryDataBase* database = Build(s_Countries);
  // QQQ is not registered, so its lookup gives index 0 and its yellow lands on the null country.
  // XYZ lists its keys out of order and leaves out color2, which shows that values are placed by
  // key and not by position.
  ReadColors("ABC = { color1 = { 255 0 0 } color2 = { 0 255 0 } color3 = { 0 0 255 } }\n"
             "QQQ = { color1 = { 255 255 0 } color2 = { 0 0 0 } color3 = { 0 0 0 } }\n"
             "XYZ = { color3 = { 0 0 255 } color1 = { 255 0 0 } }\n");
  CCountry* abc = database->GetTag("ABC").GetCountry();
  EXPECT_EQ(abc->GetUnitColor(CCountry::UNIT_COLOR_1), CColor(1, 0, 0, 1));
  EXPECT_EQ(abc->GetUnitColor(CCountry::UNIT_COLOR_2), CColor(0, 1, 0, 1));
  EXPECT_EQ(abc->GetUnitColor(CCountry::UNIT_COLOR_3), CColor(0, 0, 1, 1));
  EXPECT_EQ(database->GetTag("---").GetCountry()->GetUnitColor(CCountry::UNIT_COLOR_1), CColor(1, 1, 0, 1));
  CCountry* xyz = database->GetTag("XYZ").GetCountry();
  EXPECT_EQ(xyz->GetUnitColor(CCountry::UNIT_COLOR_1), CColor(1, 0, 0, 1)) << "keys in another order still land";
  EXPECT_EQ(xyz->GetUnitColor(CCountry::UNIT_COLOR_2), CColor(1, 1, 1, 1)) << "a missing key keeps white";
  EXPECT_EQ(xyz->GetUnitColor(CCountry::UNIT_COLOR_3), CColor(0, 0, 1, 1));
}

TEST_F(CountryDataBaseTest, SwapExchangesTheRecordsAndIdToTagFollowsTheRecord)
{
  CCountryDataBase* database = Build(s_Countries);
  CCountryTag const abc = database->GetTag("ABC");
  CCountryTag const xyz = database->GetTag("XYZ");
  // The record pointers are taken before the swap, because afterwards the same tags resolve to the
  // other record.
  CCountry* abcRecord = abc.GetCountry();
  CCountry* xyzRecord = xyz.GetCountry();
  database->SwapCountry(abc, xyz);
  EXPECT_EQ(abc.GetCountry(), xyzRecord);
  EXPECT_EQ(xyz.GetCountry(), abcRecord);
  // The tag abc still holds index 4, but that slot now contains the record that calls itself XYZ.
  EXPECT_STREQ(database->IDToTag(abc.GetIndex()).GetTag(), "XYZ") << "the tag the record carries";
}

// Hostility towards a pseudo country holds in both directions and needs no declared war. A list
// answers through its members, so an empty list is nobody's enemy.
TEST_F(CountryDataBaseTest, PseudoCountriesAreEnemiesOfEveryOtherCountry)
{
  CCountryDataBase* database = Build(s_Countries);
  CCountryTag const reb = database->GetTag("REB");
  CCountryTag const abc = database->GetTag("ABC");
  CCountryTag const xyz = database->GetTag("XYZ");
  EXPECT_TRUE(abc.GetCountry()->IsEnemy(reb));
  EXPECT_TRUE(reb.GetCountry()->IsEnemy(abc));
  EXPECT_FALSE(reb.GetCountry()->IsEnemy(reb)) << "never its own enemy";
  EXPECT_FALSE(abc.GetCountry()->IsEnemy(xyz)) << "two countries at peace";

  CCountryList rebels;
  rebels.Append(reb);
  EXPECT_TRUE(rebels.IsEnemy(abc));
  EXPECT_FALSE(rebels.IsEnemy(reb));
  EXPECT_FALSE(CCountryList().IsEnemy(abc));
}

TEST_F(CountryDataBaseTest, DefinitionFilesAreReadFromTheCommonFolderAndNeverFromOutsideIt)
{
  WriteCommonFile("abc.txt", "color = { 255 0 0 }\nship_names = { \"One\" \"Two\" }\n");
  // The outside file holds a valid colour, so reading it would mark the map colour of XYZ as
  // defined and fail the check below.
  std::ofstream(m_Scratch / "outside.txt") << "color = { 0 255 0 }\n";
  CCountryDataBase* database = Build("ABC = \"abc.txt\"\n"
                                     "XYZ = \"../outside.txt\"\n"
                                     "DEF = \"/etc/hostname\"\n"
                                     "GHI = \"missing.txt\"\n");
  CCountry* abc = database->GetTag("ABC").GetCountry();
  EXPECT_TRUE(abc->IsMapColorDefined());
  EXPECT_EQ(abc->GetShipNames().GetSize(), 2);
  EXPECT_FALSE(database->GetTag("XYZ").GetCountry()->IsMapColorDefined()) << "no .. step";
  EXPECT_FALSE(database->GetTag("DEF").GetCountry()->IsMapColorDefined()) << "no absolute name";
  EXPECT_TRUE(m_pLogger->Contains("lies outside its data folder", 65539));
  EXPECT_TRUE(m_pLogger->Contains("Could not open the definition file", 65539)) << "a missing file is logged";
  // Four definitions plus the null country: a definition file that is refused or missing costs the
  // country its data, not its index.
  EXPECT_EQ(database->GetNumberOfCountries(), 5) << "every country stays registered";
}

TEST_F(CountryDataBaseTest, ATagResolvesInTheRegistryOfTheMomentAcrossItsDestructionAndRebuilding)
{
  // The tag is copied out by value and outlives the registry it came from. It holds index 4 and no
  // record pointer, so it can be used again once a new registry stands.
  CCountryTag const abc = Build(s_Countries)->GetTag("ABC");
  EXPECT_EQ(abc.GetCountry(), CCountryDataBase::AccessInstance()->GetRecords()[4]);
  CCountryDataBase::AccessInstance()->ReleaseCountries();
  CCountryDataBase::UninitialiseInstance();
  // Built again in another order: the same index names another record, read from the new one.
  CCountryDataBase* rebuilt = Build("XYZ = { }\nREB = { }\nNAT = { }\nPIR = { }\nABC = { }\n");
  // In the new order XYZ, REB, NAT, PIR and ABC take indexes 1 to 5, so the old index 4 now means
  // PIR, although the tag was obtained for ABC. A fresh lookup by letters gives 5.
  EXPECT_STREQ(rebuilt->IDToTag(abc.GetIndex()).GetTag(), "PIR");
  EXPECT_EQ(abc.GetCountry(), rebuilt->GetRecords()[4]);
  EXPECT_EQ(rebuilt->GetTag("ABC").GetCountry(), rebuilt->GetRecords()[5]);
}

// Religions: two levels with indices across the groups, conversions resolved after the whole
// file, the date, papacy and annex flags, the badboy factor and the null religion and group.
#include <gtest/gtest.h>

#include "game/rules/gamelog.h"
#include "game/rules/religion.h"
#include "tests/game/rules/rulestestsupport.h"

namespace
{
// The religion database is a singleton, so it is torn down after each test; otherwise one test's
// religions would still be there for the next.
class ReligionTest : public RulesTest
{
protected:
  void TearDown() override
  {
    CReligionDataBase::UninitialiseInstance();
    RulesTest::TearDown();
  }
  // Each call reads into the same instance, so the pointer returned stays good until TearDown, but
  // religions fetched before a second Read must not be used after it.
  CReligionDataBase* Read(std::string const& text)
  {
    CReligionDataBase::AccessInstance()->InitFromFile(&ReaderOver(text));
    return CReligionDataBase::AccessInstance();
  }
};

// dawnfaith names a religion of a later group, itself and an unknown one. duskfaith has a flag
// value that is neither yes nor no, and an unknown block with a papacy line inside that must not
// leak out.
char const SAMPLE[] =
    "solar = {\n"
    "  dawnfaith = { color = { 230 200 60 } allowed_conversion = { starwatch dawnfaith nothing } papacy = yes\n"
    "                province = { local_revolt_risk = 1 } country = { tolerance = 2 } }\n"
    "  duskfaith = { date = 1470.10.31 papacy = no annex = maybe mystery = { papacy = yes } }\n"
    "}\n"
    "sky = {\n"
    "  starwatch = { annex = yes allowed_conversion = { duskfaith } }\n"
    "  moonwatch = { }\n"
    "}\n";
}

TEST_F(ReligionTest, ReligionsAreNumberedAcrossGroupsAfterTheNullReligion)
{
  CReligionDataBase* base = Read(SAMPLE);
  // The null religion and the four of the sample; the groups likewise are the null group and two
  // more.
  EXPECT_EQ(base->GetNumberOfReligions(), 5);
  ASSERT_EQ(base->GetGroups().GetSize(), 3);
  EXPECT_EQ(base->GetGroups()[0], CNullReligionGroup::GetNullReligionGroup());
  EXPECT_EQ(base->GetGroups()[1]->GetIndex(), 1);
  EXPECT_EQ(base->GetGroups()[2]->GetIndex(), 2);
  char const* const names[] = {"noreligion", "dawnfaith", "duskfaith", "starwatch", "moonwatch"};
  for (int i = 0; i < 5; ++i)
  {
    EXPECT_EQ(base->GetReligion(i)->GetIndex(), i);
    EXPECT_EQ(base->GetReligion(i)->GetKey(), CString(names[i]));
  }
  EXPECT_EQ(base->GetReligion(0), CNullReligion::GetNullReligion());
  EXPECT_FALSE(base->GetReligion(0)->IsValid());
  EXPECT_EQ(base->GetReligion("noreligion"), CNullReligion::GetNullReligion());
  // Names are case-sensitive, and an unknown religion gives a null pointer. An unknown group, by
  // contrast, gives the null group, so callers need different checks.
  EXPECT_EQ(base->GetReligion("Dawnfaith"), nullptr);
  // With five religions the last index is 4, so 5 is the first one out of range.
  EXPECT_EQ(base->GetReligionChecked(5), nullptr);
  EXPECT_EQ(base->GetReligion("starwatch")->GetGroup(), base->GetGroup("sky"));
  EXPECT_EQ(base->GetGroup("none"), CNullReligionGroup::GetNullReligionGroup());
  EXPECT_EQ(CNullReligionGroup::GetNullReligionGroup()->GetName(), CString());
  EXPECT_EQ(CountLines("Religion Group #1 tag = solar name = solar ===>dawnfaith duskfaith ", LOG_SETUP), 1);
  EXPECT_EQ(CountLines("Religion Group #0 tag = none name =  ===>noreligion ", LOG_SETUP), 1);
}

TEST_F(ReligionTest, ConversionsMayNameLaterReligionsButNeitherItselfNorUnknownOnes)
{
  CReligionDataBase* base = Read(SAMPLE);
  CList<CReligion*> const& dawn = base->GetReligion("dawnfaith")->GetConversionList();
  // Of the three names listed, starwatch alone is left. It stands later in the file than
  // dawnfaith, so it can be resolved only once the whole file is read.
  ASSERT_EQ(dawn.GetSize(), 1);
  EXPECT_EQ(dawn.GetHeadData(), base->GetReligion("starwatch"));
  ASSERT_EQ(base->GetReligion("starwatch")->GetConversionList().GetSize(), 1);
  EXPECT_TRUE(base->GetReligion("moonwatch")->GetConversionList().IsEmpty());
}

TEST_F(ReligionTest, FlagsDatesAndValuesComeFromTheBlock)
{
  CReligionDataBase* base = Read(SAMPLE);
  CReligion* dawn = base->GetReligion("dawnfaith");
  CReligion* dusk = base->GetReligion("duskfaith");
  CReligion* star = base->GetReligion("starwatch");
  EXPECT_TRUE(dawn->CanPlayWithPapacy());
  // Only the word yes sets a flag; the block of an unknown key is passed over whole.
  EXPECT_FALSE(dusk->CanPlayWithPapacy());
  // The word here is maybe, which counts as not set.
  EXPECT_FALSE(dusk->CanBeAnnexed());
  EXPECT_TRUE(star->CanBeAnnexed());
  EXPECT_EQ(dawn->GetLocalModifier().GetValue(MT_local_revolt_risk), CFixedPoint(1));
  EXPECT_EQ(dawn->GetGlobalModifier().GetValue(MT_tolerance), CFixedPoint(2));
  EXPECT_NEAR(dawn->GetMapColor().GetRed(), 230.0f / 255.0f, 1e-6);
  // A date disables the religion; without one it is enabled, yet both count as restricted.
  EXPECT_TRUE(dawn->IsEnabled());
  EXPECT_FALSE(dusk->IsEnabled());
  EXPECT_EQ(dusk->GetHistoricalDate().GetQrvString(), CString("1470.10.31"));
  EXPECT_TRUE(dawn->IsHistoricallyRestricted());
  EXPECT_TRUE(dusk->IsHistoricallyRestricted());
  // Either religion with the annex flag makes the factor a fifth.
  EXPECT_EQ(dawn->GetBadboyFactor(star), CFixedPoint::FromRaw(200));
  EXPECT_EQ(star->GetBadboyFactor(dawn), CFixedPoint::FromRaw(200));
  // Neither of these two carries the annex flag, so the factor stays whole.
  EXPECT_EQ(dawn->GetBadboyFactor(dusk), CFixedPoint(1));
  EXPECT_FALSE(dawn->HasDefender());
  // Setting a tag is not enough: XXX with index 0 still counts as having no defender, while KEL
  // with index 2 counts as one.
  dawn->SetDefender(CCountryTag("XXX", 0));
  EXPECT_FALSE(dawn->HasDefender());
  dawn->SetDefender(CCountryTag("KEL", 2));
  EXPECT_TRUE(dawn->HasDefender());
}

TEST_F(ReligionTest, ReadingAgainStartsAfresh)
{
  Read(SAMPLE);
  CReligionDataBase* base = Read("sky = { starwatch = { } }");
  // The null religion and starwatch; nothing of the first reading is left, and numbering starts
  // again at 1.
  EXPECT_EQ(base->GetNumberOfReligions(), 2);
  EXPECT_EQ(base->GetReligion("dawnfaith"), nullptr);
  EXPECT_EQ(base->GetReligion(1)->GetIndex(), 1);
  // The null group is shared by both readings, so a second reading must not add the null religion
  // to it twice.
  EXPECT_EQ(CNullReligionGroup::GetNullReligionGroup()->GetReligions().GetSize(), 1);
}

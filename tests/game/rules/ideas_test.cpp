/*
 * Checks how idea groups and their ideas are read, numbered, described and found by name. The
 * fixture prepares the modifier definitions, and Read replaces the database singleton before each
 * text. Numbers run through all groups, with the shared null group and null idea at 0. Idea
 * pointers may be kept after the database is dropped, and one test holds such a pointer across a
 * second reading.
 */
#include <gtest/gtest.h>

#include "game/country/countrytag.h"
#include "game/rules/ideas.h"
#include "tablefixture.h"

namespace
{
class IdeasTest : public ::testing::Test
{
protected:
  // Ideas carry modifier values such as tax_income, and those names have to be defined before a
  // text is read.
  void SetUp() override { CModifier::InitDefinitions(); }
  void TearDown() override { CIdeaDataBase::UninitialiseInstance(); }

  // Each call begins with a new instance, so numbering starts again and earlier names are
  // forgotten.
  CIdeaDataBase& Read(std::string const& text)
  {
    CTextSource source(text);
    CIdeaDataBase::UninitialiseInstance();
    CIdeaDataBase::AccessInstance()->InitFromFile(source.Get());
    return *CIdeaDataBase::AccessInstance();
  }

  CLogCapture m_Log;
};

// Uses GetIdeas, which leaves out the null idea, so for the null group the result would be empty.
std::vector<std::string> Tags(CIdeaGroup const* group)
{
  std::vector<std::string> tags;
  for (CIdea const* idea : group->GetIdeas())
    tags.push_back(idea->GetTag().GetStdString());
  return tags;
}
} // namespace

TEST_F(IdeasTest, IdeasAreNumberedAcrossGroups)
{
  CIdeaDataBase& db = Read("court = { a = { } b = { tax_income = 1 } }\n"
                           "field = { c = { } d = { } }\n");
  // The group list includes the null group, whereas GetIdeaCount leaves the null idea out: two
  // blocks give 3, four ideas give 4.
  ASSERT_EQ(db.GetGroups().GetSize(), 3);
  EXPECT_EQ(db.GetGroups()[0], CNullIdea::GetNullGroup());
  EXPECT_EQ(db.GetIdeaCount(), 4);
  // Numbering does not restart per group: c opens the second group and still gets 3. An index
  // therefore identifies an idea without its group.
  struct Case
  {
    char const* name;
    int index;
    int group;
  } const cases[] = {{"a", 1, 1}, {"b", 2, 1}, {"c", 3, 2}, {"d", 4, 2}, {"noidea", 0, 0}};
  for (Case const& c : cases)
  {
    CIdea const* idea = db.GetIdea(c.name);
    // Stops the test on a failed lookup, because the pointer is used on the next lines and unknown
    // names give null.
    ASSERT_NE(idea, nullptr) << c.name;
    EXPECT_EQ(idea->GetIndex(), c.index) << c.name;
    EXPECT_EQ(idea->GetGroup(), db.GetGroups()[c.group]) << c.name;
  }
  EXPECT_EQ(Tags(db.GetGroups()[2]), (std::vector<std::string>{"c", "d"}));
  // Groups are not in the name table.
  EXPECT_EQ(db.GetIdea("court"), nullptr);
  EXPECT_EQ(db.GetIdea("e"), nullptr);
  // The null group lists the null idea as a member, but has no ideas to choose.
  EXPECT_TRUE(db.GetGroups()[0]->GetIdeas().GetSize() == 0);
  EXPECT_EQ(db.GetGroups()[0]->GetMembers().GetSize(), 1);
  EXPECT_FALSE(CNullIdea::GetNullIdea()->IsValid());
  EXPECT_EQ(m_Log.Lines(SETUP_LINES), (std::vector<std::string>{
                                          "Idea Group #0 tag = none name = none ===>noidea ",
                                          "Idea Group #1 tag = court name = court ===>a b ",
                                          "Idea Group #2 tag = field name = field ===>c d ",
                                      }));
}

TEST_F(IdeasTest, RightsTriggerAndDescription)
{
  CTextsInstalled texts("MAY_EXPLORE;May explore\n"
                        "NO_RELIGION_PENALTY;No religion penalty\n"
                        "MAY_ATTACK_RELIGIOUS_ENEMIES;Holy war\n"
                        "TAX_INCOME;Tax income\n");
  CIdeaDataBase& db = Read("g = {\n"
                           "  explore = { may_explore = yes }\n"
                           "  two = { no_religion_penalty = yes cb_on_religious_enemies = yes tax_income = 2 }\n"
                           "  cleared = { may_explore = yes may_explore = no cb_on_government_enemies = yes }\n"
                           "  values = { tax_income = 1 }\n"
                           "  repeated = { }\n"
                           "}\n"
                           "h = { repeated = { may_explore = yes } }\n");
  CIdea const* explore = db.GetIdea("explore");
  EXPECT_TRUE(explore->MayExplore());
  EXPECT_EQ(explore->GetFullDescription(), CString("May explore\n"));
  // Rights come in a fixed order ahead of the modifier values: "Holy war" is first although the
  // file gives no_religion_penalty first. Each right ends with a line break, while the value has
  // none after it.
  EXPECT_EQ(db.GetIdea("two")->GetFullDescription(),
            CString("Holy war\nNo religion penalty\nTax income: \xA7G+2.00\xA7W"));
  CIdea const* cleared = db.GetIdea("cleared");
  EXPECT_FALSE(cleared->MayExplore());
  EXPECT_TRUE(cleared->MayAttackGovernmentEnemies());
  EXPECT_FALSE(cleared->MayAttackReligiousEnemies());
  EXPECT_EQ(db.GetIdea("values")->GetFullDescription(), CString("Tax income: \xA7G+1.00\xA7W"));
  // A name used twice gives two ideas; the lookup finds the later.
  EXPECT_EQ(db.GetIdea("repeated")->GetIndex(), 6);
  EXPECT_EQ(db.GetIdeaCount(), 6);

  // An idea without a condition may be taken by every country.
  CCountryTag tag("ABC", 1);
  EXPECT_TRUE(db.GetIdea("values")->MayTake(tag));
  // The condition is an empty trigger, which is what lets any tag pass.
  EXPECT_TRUE(db.GetIdea("values")->GetTrigger().GetSize() == 0);
}

TEST_F(IdeasTest, IdeasOutliveTheDatabase)
{
  // The pointer is taken out of the instance that the next line drops; the idea must not be
  // destroyed along with it.
  CIdea const* kept = Read("g = { a = { tax_income = 1 } }\n").GetIdea("a");
  CIdeaDataBase::UninitialiseInstance();
  // A country may still hold the idea: it stays readable.
  EXPECT_EQ(kept->GetTag(), CString("a"));
  EXPECT_EQ(kept->GetValue(MT_tax_income), CFixedPoint(1));
  CIdeaDataBase& db = Read("g = { b = { } }\n");
  // A new instance numbers from 1 again, so an index is only meaningful within one reading, and
  // the kept idea has the same number as b.
  EXPECT_EQ(db.GetIdea("b")->GetIndex(), 1);
  // The null group is shared by both readings and must not gain a second null idea from the later
  // one.
  EXPECT_EQ(CNullIdea::GetNullGroup()->GetMembers().GetSize(), 1);
}

TEST_F(IdeasTest, DamagedFileKeepsTheRest)
{
  CIdeaDataBase::UninitialiseInstance();
  CIdeaDataBase& db = *CIdeaDataBase::AccessInstance();
  db.InitFromFile(FileReader("tests/game/rules/fixtures/ideas_broken.txt").get());
  // The two usable groups and the null group.
  ASSERT_EQ(db.GetGroups().GetSize(), 3);
  EXPECT_EQ(db.GetIdeaCount(), 3);
  EXPECT_EQ(db.GetIdea("sea_charts")->GetValue(MT_naval_morale), CFixedPoint(0.1f));
  EXPECT_TRUE(db.GetIdea("sea_charts")->MayExplore());
  EXPECT_NE(db.GetIdea("liberators"), nullptr);
  // Collected into one string, so the checks do not depend on the order of the errors and a
  // failure shows the complete log.
  std::string all;
  for (std::string const& line : m_Log.Lines(ERROR_LINES))
    all += line + "|";
  EXPECT_NE(all.find("expected a block after 'loose'"), std::string::npos) << all;
  EXPECT_NE(all.find("expected a block after 'bare'"), std::string::npos) << all;
  EXPECT_NE(all.find("unknown modifier 'navel_morale'"), std::string::npos) << all;
}

TEST_F(IdeasTest, SampleDataHasTwoGroups)
{
  CIdeaDataBase::UninitialiseInstance();
  CIdeaDataBase& db = *CIdeaDataBase::AccessInstance();
  db.InitFromFile(FileReader("data/common/ideas.txt").get());
  // Two groups plus the null group, while the five ideas below are counted without the null idea.
  EXPECT_EQ(db.GetGroups().GetSize(), 3);
  EXPECT_EQ(db.GetIdeaCount(), 5);
  EXPECT_TRUE(m_Log.Lines(ERROR_LINES).empty());
}

/*
 * Checks how culture groups and their cultures are read, numbered, logged and looked up by name.
 * The database is a singleton, so the fixture drops any old instance before a reading and again
 * after the test. Text goes in through InitFromFile, and the results are compared through the
 * group list, the name lookups and the captured log. A shared null group always holds index 0,
 * which is why group counts here are one higher than the number of blocks read.
 */
#include <gtest/gtest.h>

#include "game/rules/culture.h"
#include "tablefixture.h"

namespace
{
// Collects the tags in the group's own order, so one vector comparison checks members, order and
// count together.
std::vector<std::string> Names(CCultureGroup const* group)
{
  std::vector<std::string> names;
  for (CCulture* culture : group->GetCultures())
    names.push_back(culture->GetTag().GetStdString());
  return names;
}

class CultureTest : public ::testing::Test
{
protected:
  // Starts from a new instance on each call, so nothing from an earlier text is left over. A
  // reference returned by an earlier call belongs to the former instance and has to be fetched
  // again.
  CCultureDataBase& Read(std::string const& text)
  {
    CTextSource source(text);
    CCultureDataBase::UninitialiseInstance();
    CCultureDataBase::AccessInstance()->InitFromFile(source.Get());
    return *CCultureDataBase::AccessInstance();
  }
  // The instance is global to the process and would otherwise still be there for the next test.
  void TearDown() override { CCultureDataBase::UninitialiseInstance(); }

  CLogCapture m_Log;
};
} // namespace

TEST_F(CultureTest, GroupsAreNumberedAndCulturesAreBareWords)
{
  CCultureDataBase& db = Read("north = { a b c }\nsouth = { d e }\n");
  // Two blocks give three groups because the null group is entered ahead of them.
  ASSERT_EQ(db.GetGroups().GetSize(), 3);
  EXPECT_EQ(db.GetGroups()[0], CNullCulture::GetNullGroup());
  EXPECT_EQ(db.GetGroups()[1]->GetIndex(), 1);
  EXPECT_EQ(db.GetGroups()[2]->GetIndex(), 2);
  EXPECT_EQ(Names(db.GetGroups()[1]), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Names(db.GetGroups()[2]), (std::vector<std::string>{"d", "e"}));
  EXPECT_EQ(db.GetCulture("e")->GetGroup(), db.GetGroups()[2]);
  EXPECT_TRUE(db.GetCulture("e")->IsValid());
  // A culture's name becomes a keyword of the script format.
  EXPECT_EQ(CLexer::GetString(db.GetCulture("d")->GetToken()), CString("d"));

  // Without localisation texts a display name is its key.
  EXPECT_EQ(m_Log.Lines(SETUP_LINES), (std::vector<std::string>{
                                          "Culture Group #0 tag = noculturegroup name =  ===>noculture ",
                                          "Culture Group #1 tag = north name = north ===>a b c ",
                                          "Culture Group #2 tag = south name = south ===>d e ",
                                      }));
}

TEST_F(CultureTest, LookupRules)
{
  // The five blocks take the indices 1 to 5 in file order, and a repeated name still takes a
  // number: the second "one" is group 3. The culture y stands in groups 1 and 2, while Y in group
  // 5 is a different name.
  CCultureDataBase& db = Read("one = { x y }\ntwo = { y }\none = { z }\nempty = { }\nCase = { Y }\n");
  struct Case
  {
    char const* name;
    char const* group;      // what GetCultureGroup answers
    int groupIndex;
  } const groups[] = {
      {"one", "one", 1},                 // a group name used twice: the first
      {"two", "two", 2},
      {"empty", "empty", 4},             // an empty block makes a group without cultures
      {"unknown", "noculturegroup", 0},  // no such group: the null group
      {"noculturegroup", "noculturegroup", 0},
      {"ONE", "noculturegroup", 0},      // names are case-sensitive
  };
  for (Case const& c : groups)
  {
    CCultureGroup* group = db.GetCultureGroup(c.name);
    EXPECT_EQ(group->GetTag(), CString(c.group)) << c.name;
    EXPECT_EQ(group->GetIndex(), c.groupIndex) << c.name;
  }
  EXPECT_TRUE(db.GetCultureGroup("empty")->GetCultures().GetSize() == 0);

  // A culture in two groups: both exist, each group lists its own, the lookup finds the later.
  CCulture* y = db.GetCulture("y");
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(y->GetGroup(), db.GetGroups()[2]);
  // The last culture of group 1 is its own y, a separate object from the y of group 2 that the
  // lookup returns.
  EXPECT_NE(db.GetGroups()[1]->GetCultures().GetTailData(), y);
  EXPECT_EQ(db.GetCulture("Y")->GetGroup(), db.GetGroups()[5]);
  // An unknown culture gives null, unlike an unknown group, which gives the null group; callers
  // must test the culture pointer.
  EXPECT_EQ(db.GetCulture("unknown"), nullptr);
  EXPECT_EQ(db.GetCulture("noculture"), CNullCulture::GetNullCulture());
  EXPECT_FALSE(CNullCulture::GetNullCulture()->IsValid());
}

TEST_F(CultureTest, NullEntriesOutliveTheDatabaseAndASecondReading)
{
  Read("g = { a }\n");
  // Kept across the two calls below, so that the same address can be compared before and after.
  CCultureGroup* nullGroup = CNullCulture::GetNullGroup();
  CCultureDataBase::UninitialiseInstance();
  CCultureDataBase::UninitialiseInstance(); // twice is harmless
  // The null group and culture stay usable after the database is gone ...
  EXPECT_EQ(CNullCulture::GetNullGroup(), nullGroup);
  EXPECT_EQ(Names(nullGroup), std::vector<std::string>{"noculture"});
  EXPECT_EQ(CNullCulture::GetNullCulture()->GetGroup(), nullGroup);
  // ... and a second reading in the same process starts from them again.
  CCultureDataBase& db = Read("h = { b }\n");
  EXPECT_EQ(db.GetGroups()[0], nullGroup);
  // Still one member: the second reading did not add the null culture to the shared group again.
  EXPECT_EQ(Names(nullGroup), std::vector<std::string>{"noculture"});
  EXPECT_EQ(db.GetCulture("a"), nullptr);
  EXPECT_EQ(db.GetCultureGroup("h")->GetIndex(), 1);
}

TEST_F(CultureTest, DamagedFileKeepsTheGroupsAfterEachFault)
{
  CCultureDataBase::UninitialiseInstance();
  CCultureDataBase& db = *CCultureDataBase::AccessInstance();
  db.InitFromFile(FileReader("tests/game/rules/fixtures/cultures_broken.txt").get());
  // The null group and three read groups; the stray key that is no block takes no index.
  ASSERT_EQ(db.GetGroups().GetSize(), 4);
  EXPECT_EQ(Names(db.GetGroups()[1]), (std::vector<std::string>{"vardic", "ossmeri"}));
  EXPECT_EQ(Names(db.GetGroups()[2]), (std::vector<std::string>{"vardic", "tiranese"}));
  EXPECT_EQ(Names(db.GetGroups()[3]), std::vector<std::string>{"kelvan"});
  EXPECT_EQ(db.GetCulture("vardic")->GetGroup(), db.GetGroups()[2]);
  // Index 0 is the null group, so the stray name was never entered in the lookup.
  EXPECT_EQ(db.GetCultureGroup("stray")->GetIndex(), 0);
  EXPECT_EQ(db.GetCultureGroup("highland"), db.GetGroups()[1]);
  std::vector<std::string> errors = m_Log.Lines(ERROR_LINES);
  // ASSERT rather than EXPECT, since the two elements are indexed below and a shorter list would
  // be read past its end.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Culture group 'stray' is not a block in file "), std::string::npos);
  EXPECT_NE(errors[0].find("cultures_broken.txt"), std::string::npos);
  EXPECT_NE(errors[1].find("Block inside culture group 'highland' skipped"), std::string::npos);
}

TEST_F(CultureTest, SampleData)
{
  CCultureDataBase::UninitialiseInstance();
  CCultureDataBase& db = *CCultureDataBase::AccessInstance();
  db.InitFromFile(FileReader("data/common/cultures.txt").get());
  EXPECT_EQ(db.GetGroups().GetSize(), 3);
  // Errors are checked as well as the count, because a damaged file can still yield groups.
  EXPECT_TRUE(m_Log.Lines(ERROR_LINES).empty());
}

// The rule database frame, on a small database of its own: the null entry at index 0, file
// order and indices, name lookup (case-sensitive, the later duplicate wins), the singleton's
// life and reading the same rules twice in one process.
#include <gtest/gtest.h>

#include <memory>

#include "engine/foundation/lexer.h"
#include "game/rules/gamelog.h"
#include "game/rules/ruledatabase.h"
#include "tests/game/rules/rulestestsupport.h"

namespace
{
// The least a rule entry needs here: a name, an index, a keyword and one value, the weight, to
// show that a block reached its own entry.
class CSample : public CPersistent
{
public:
  // Registering the name with the lexer yields the token kept as keyword; CLexer::GetString turns
  // it back into the name.
  CSample(CString const& name, int index) : m_Name(name), m_nIndex(index), m_nKeyword(CLexer::AddDynamicToken(name)) {}
  virtual bool IsValid() const { return true; }
  CString const& GetKey() const { return m_Name; }
  int GetIndex() const { return m_nIndex; }
  int GetKeyword() const { return m_nKeyword; }
  int GetWeight() const { return m_nWeight; }

  void ReadMember(CReader& reader, int token) override
  {
    // Size is the one key handled here; any other goes to the base class. An entry without it
    // keeps weight 0, as beta does below.
    if (token == KW_size)
      reader.Read(m_nWeight);
    else
      CPersistent::ReadMember(reader, token);
  }

private:
  CString m_Name;
  int m_nIndex;
  int m_nKeyword;
  int m_nWeight = 0;
};

class CNullSample : public CSample
{
public:
  CNullSample() : CSample("nosample", 0) {}
  bool IsValid() const override { return false; }
  // Built on first request and owned by the static pointer, not by a database. That is why the
  // same object can be entered in the table again after a teardown or a second reading.
  static CNullSample* GetNullSample()
  {
    if (!_pNullSample)
      _pNullSample.reset(new CNullSample());
    return _pNullSample.get();
  }

private:
  static inline std::unique_ptr<CNullSample> _pNullSample;
};

class CSampleDataBase : public CRuleDataBaseInstance<CSampleDataBase>
{
public:
  // The order matters: old entries go first, then the null entry takes index 0, and the file's
  // entries follow from 1. Logging comes last and includes the null entry.
  void InitFromFile(CReader* reader)
  {
    m_Table.DeleteEntries();
    m_Table.AddNull(CNullSample::GetNullSample());
    // The reader hands each new entry its name and index, so the index stored in the object
    // matches its place in the table.
    ReadRuleEntries(*reader, m_Table, [](CString const& name, int index) { return new CSample(name, index); });
    for (CSample* sample : m_Table.GetArray())
      LogRuleEntry("Sample #", sample->GetIndex(), sample->GetKey(), sample->GetKey());
  }
  // Gives a null pointer for an unknown name, not the null entry, which is found under its own
  // name.
  CSample* GetSample(CString const& name) const { return m_Table.Find(name); }
  CRuleTable<CSample> const& GetTable() const { return m_Table; }

private:
  CRuleTable<CSample> m_Table;
};

class RuleDataBaseTest : public RulesTest
{
protected:
  // The singleton goes before the base fixture is torn down, so each test begins without a
  // database.
  void TearDown() override
  {
    CSampleDataBase::UninitialiseInstance();
    RulesTest::TearDown();
  }
  CSampleDataBase* Load(std::string const& text)
  {
    CSampleDataBase::AccessInstance()->InitFromFile(&ReaderOver(text));
    return CSampleDataBase::AccessInstance();
  }
};
}

TEST_F(RuleDataBaseTest, AnEmptyFileHoldsOnlyTheNullEntry)
{
  CSampleDataBase* base = Load("");
  ASSERT_EQ(base->GetTable().GetSize(), 1);
  EXPECT_EQ(base->GetTable().Get(0), CNullSample::GetNullSample());
  EXPECT_FALSE(base->GetTable().Get(0)->IsValid());
  EXPECT_EQ(base->GetSample("nosample"), CNullSample::GetNullSample());
  EXPECT_EQ(base->GetSample("anything"), nullptr);
  EXPECT_EQ(CountLines("Sample #0 tag = nosample name = nosample", LOG_SETUP), 1);
}

TEST_F(RuleDataBaseTest, EntriesTakeFileOrderAndNamesAreExact)
{
  CSampleDataBase* base = Load("alpha = { size = 1 } Alpha = { size = 2 } beta = { } alpha = { size = 3 }");
  CRuleTable<CSample> const& table = base->GetTable();
  // The null entry and four from the file: both entries called alpha keep a place, though a lookup
  // by name reaches just one of them.
  ASSERT_EQ(table.GetSize(), 5);
  struct SRow
  {
    int index;
    char const* name;
    int weight;
  };
  SRow const rows[] = {{1, "alpha", 1}, {2, "Alpha", 2}, {3, "beta", 0}, {4, "alpha", 3}};
  for (SRow const& row : rows)
  {
    EXPECT_EQ(table.Get(row.index)->GetIndex(), row.index);
    EXPECT_EQ(table.Get(row.index)->GetKey(), CString(row.name));
    EXPECT_EQ(table.Get(row.index)->GetWeight(), row.weight);
    EXPECT_TRUE(table.Get(row.index)->IsValid());
  }
  // The later of two equal names is found; letter case makes another name.
  EXPECT_EQ(base->GetSample("alpha"), table.Get(4));
  EXPECT_EQ(base->GetSample("Alpha"), table.Get(2));
  EXPECT_EQ(base->GetSample("ALPHA"), nullptr);
  // Entry names become keywords of the script format.
  EXPECT_EQ(CLexer::GetString(table.Get(3)->GetKeyword()), CString("beta"));
  // The last index is 4, so 5 is one past the end; a negative index is refused in the same way.
  EXPECT_EQ(table.GetChecked(5), nullptr);
  EXPECT_EQ(table.GetChecked(-1), nullptr);
  EXPECT_EQ(CountLines("Sample #4 tag = alpha", LOG_SETUP), 1);
}

TEST_F(RuleDataBaseTest, AStatementThatIsNoBlockIsLoggedAndPassedOver)
{
  CSampleDataBase* base = Load("stray = 5 gamma = { size = 4 }");
  // The stray statement uses up no index: the table holds the null entry and gamma, and reading
  // resumes right after the 5.
  ASSERT_EQ(base->GetTable().GetSize(), 2);
  EXPECT_EQ(base->GetSample("gamma")->GetWeight(), 4);
  EXPECT_EQ(base->GetSample("stray"), nullptr);
  EXPECT_EQ(CountLines("expected a block after 'stray'", LOG_ERROR), 1);
}

TEST_F(RuleDataBaseTest, TheRulesCanBeTornDownAndReadAgainInOneProcess)
{
  // Fetched before any database exists, so the comparisons below show that one object serves
  // throughout.
  CNullSample* null = CNullSample::GetNullSample();
  Load("alpha = { size = 1 }");
  CSampleDataBase::UninitialiseInstance();
  // A second teardown with no instance left must do nothing.
  CSampleDataBase::UninitialiseInstance();
  EXPECT_FALSE(CSampleDataBase::HasInstance());
  // The null entry outlives its database: code built earlier still holds it.
  EXPECT_EQ(null->GetKey(), CString("nosample"));
  EXPECT_EQ(CNullSample::GetNullSample(), null);

  CSampleDataBase* base = Load("alpha = { size = 2 }");
  EXPECT_EQ(base->GetTable().Get(0), null);
  EXPECT_EQ(base->GetSample("alpha")->GetWeight(), 2);
  // Reading into a live database starts it afresh.
  base = Load("beta = { }");
  // The null entry and beta. The instance was not torn down in between, so it is InitFromFile
  // itself that removed alpha.
  EXPECT_EQ(base->GetTable().GetSize(), 2);
  EXPECT_EQ(base->GetSample("alpha"), nullptr);
}

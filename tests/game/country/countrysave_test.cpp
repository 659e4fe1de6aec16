#include "countryfixture.h"
#include "engine/foundation/writer.h"
#include "game/country/leader.h"
#include "game/country/loan.h"
#include "game/country/monarch.h"

namespace
{
class CountrySaveTest : public CountryDataBaseTest
{
protected:
  void SetUp() override
  {
    CountryDataBaseTest::SetUp();
    CReferenceObject::TotalInit(0, 0);
    CMonarch::SetHistoricalMonarchIndex(1);
    CLeader::SetHistoricalLeaderIndex(1);
    Build("JUN = { }\nSEN = { }\n");
    m_pJunior = CCountryDataBase::AccessInstance()->GetTag("JUN").GetCountry();
    m_pSenior = CCountryDataBase::AccessInstance()->GetTag("SEN").GetCountry();
  }

  static std::string Text(CCountry& country)
  {
    CBlob blob;
    {
      CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
      country.WriteMembers(writer);
    }
    return std::string(blob.GetData(), blob.GetSize());
  }

  void ReadBlock(CCountry& country, std::string const& text)
  {
    CBlob blob;
    std::unique_ptr<CReader> reader(ReaderOver(text + "}\n", blob));
    reader->Read(country);
  }

  std::unique_ptr<CMonarch> MakeRuler(char const* name)
  {
    std::unique_ptr<CMonarch> ruler(new CMonarch());
    ruler->SetName(name);
    ruler->SetHistoricalID();
    return ruler;
  }

  CCountry* m_pJunior = nullptr;
  CCountry* m_pSenior = nullptr;
};
} // namespace

TEST_F(CountrySaveTest, ABlockWrittenClearedAndReadBackGivesTheSameText)
{
  std::unique_ptr<CMonarch> ruler = MakeRuler("Orvan II");
  std::unique_ptr<CMonarch> earlier = MakeRuler("Orvan I");
  std::unique_ptr<CLeader> general(new CLeader());
  general->SetName("Varn");
  general->SetHistoricalID();

  CCountry& country = *m_pSenior;
  country.SetCurrentMonarch(ruler.get(), false);
  country.AddPreviousMonarch(earlier.get());
  country.AddLeader(general.get(), CQRVDate(CString("1450.2.3")), false);
  country.AddIncome(INCOME_GIFT, CFixedPoint(12));
  country.AddExpense(EXPENSE_PEACE, CFixedPoint(2));
  country.AddEnvoy(ENVOY_SPY, CFixedPoint(3));
  country.AddWarExhaustion(CFixedPoint(1));
  country.SetArmyTradition(CFixedPoint(0.25f));
  country.SetLucky(true);
  country.SetForceConverted();
  country.SetAutoSendingMerchants(false);
  country.GetFlags().SetFlag("crowned");
  country.GetLoans().Append(new CLoan(m_pJunior->GetTag(), CReferenceObject::GetUniqueID(), 4, 50, 12, true));
  country.AddCancelledLoans();

  std::string const written = Text(country);
  country.Clear();
  EXPECT_NE(Text(country), written) << "the clear record writes something else";
  ReadBlock(country, written);
  EXPECT_EQ(Text(country), written);
  EXPECT_EQ(country.GetCurrentMonarch(), ruler.get());
  ASSERT_EQ(country.GetPreviousMonarchs().GetSize(), 1);
  EXPECT_EQ(country.GetPreviousMonarchs().GetHeadData(), earlier.get());
  ASSERT_EQ(country.GetActiveLeaders().GetSize(), 1);
  EXPECT_EQ(country.GetActiveLeaders().GetHeadData(), general.get());
  EXPECT_EQ(country.GetTreasury(), CFixedPoint(10));
  EXPECT_EQ(country.GetAmountOfEnvoys(ENVOY_SPY), CFixedPoint(3));
  EXPECT_TRUE(country.IsLucky());
  EXPECT_FALSE(country.GetAutoSendingMerchants());
  ASSERT_EQ(country.GetLoans().GetSize(), 1);
  EXPECT_EQ(country.GetLoans().GetHeadData()->GetLender(), m_pJunior->GetTag());
  EXPECT_EQ(country.GetCancelledLoans(), 1);
  EXPECT_TRUE(country.GetFlags().IsFlagSet("crowned"));
}

TEST_F(CountrySaveTest, TheJuniorOfAUnionWithTheLowerIndexKeepsTheSharedRulerReadLater)
{
  // The junior's block names the ruler before the senior's block (whose history holds him)
  // is read; the id waits for the pass after every block.
  ReadBlock(*m_pJunior, "monarch = { id = 5 idtype = 37 }\nprevious_monarch = { id = 4 idtype = 37 }\n");
  EXPECT_FALSE(m_pJunior->GetCurrentMonarch()->IsValid());
  CMonarch::SetHistoricalMonarchIndex(4);
  std::unique_ptr<CMonarch> older = MakeRuler("Orvan I");
  std::unique_ptr<CMonarch> shared = MakeRuler("Orvan II");
  ASSERT_EQ(shared->GetID(), CID(37, 5));
  ReadBlock(*m_pSenior, "monarch = { id = 5 idtype = 37 }\n");
  EXPECT_EQ(m_pSenior->GetCurrentMonarch(), shared.get()) << "a block whose ids resolve takes them at once";

  CCountryDataBase::AccessInstance()->ResolveSavedReferences();
  EXPECT_EQ(m_pJunior->GetCurrentMonarch(), shared.get());
  ASSERT_EQ(m_pJunior->GetPreviousMonarchs().GetSize(), 1);
  EXPECT_EQ(m_pJunior->GetPreviousMonarchs().GetHeadData(), older.get());
}

TEST_F(CountrySaveTest, BadIdsAreDroppedWithALogLine)
{
  ReadBlock(*m_pJunior,
            "capital = 99999\n"
            "cancelled_loans = -4\n"
            "monarch = { id = 900 idtype = 37 }\n"
            "leader = { id = 901 idtype = 38 }\n"
            "treasury = 7.5\n");
  CCountryDataBase::AccessInstance()->ResolveSavedReferences();
  EXPECT_EQ(m_pJunior->GetCapital(), 0);
  EXPECT_TRUE(m_pLogger->Contains("capital = 99999 names no province", 65539));
  EXPECT_EQ(m_pJunior->GetCancelledLoans(), 0);
  EXPECT_FALSE(m_pJunior->GetCurrentMonarch()->IsValid());
  EXPECT_TRUE(m_pJunior->GetActiveLeaders().IsEmpty());
  EXPECT_TRUE(m_pLogger->Contains("monarch id 900 type 37 names no object", 65539));
  EXPECT_TRUE(m_pLogger->Contains("leader id 901 type 38 names no object", 65539));
  EXPECT_EQ(m_pJunior->GetTreasury(), CFixedPoint(7.5f)) << "the rest of the block is read";
}

TEST_F(CountrySaveTest, UnknownKeysAreLoggedAndSkippedWholeAndAnotherTagsBlockIsNoError)
{
  ReadBlock(*m_pJunior, "nonsense = { a = 1 b = { 2 } }\nSEN = { value = 10 }\ntreasury = 3\n");
  EXPECT_TRUE(m_pLogger->Contains("Unknown tag ==>'nonsense'<==  in country file", 65539));
  EXPECT_FALSE(m_pLogger->Contains("Unknown tag ==>'SEN'"));
  EXPECT_EQ(m_pJunior->GetTreasury(), CFixedPoint(3));
}

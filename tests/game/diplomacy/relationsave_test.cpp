// The saved forms of a status and of the registry, and a whole saved game of the sample world
// holding every kind of relation: written, read back and written again byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

#include "game/state/gameplaysettings.h"
#include "game/state/savegame.h"
#include "relationsworld.h"
#include "tools/headless/headlessgame.h"

TEST(RelationSaveForm, AStatusWritesItsValueWithThreeDecimalsAndOnlyTheDatesThatAreSet)
{
  CRelationsWorld world;
  CDiplomacyStatus& status = CRelationsWorld::Status("AAA", "BBB");
  EXPECT_EQ(CRelationsWorld::Written(status), "value=0.000\n") << "default dates write the value alone";

  // Raw values count thousandths: 45900 is 45.9 and has to come out as 45.900.
  status.SetValue(CFixedPoint::FromRaw(45900));
  status.SetEmbargoing(true);
  status.SetMilitaryAccess(true);
  status.SetLastWar(CRelationsWorld::Date("1450.2.3"));
  status.SendDiplomat(CRelationsWorld::Date("1453.6.1"));
  std::string const written = CRelationsWorld::Written(status);
  // Each key is looked up by itself, so these checks do not depend on the order in which the keys
  // are written.
  EXPECT_NE(written.find("value=45.900\n"), std::string::npos) << written;
  EXPECT_NE(written.find("trade_refusal=yes\n"), std::string::npos) << written;
  EXPECT_NE(written.find("military_access=yes\n"), std::string::npos) << written;
  EXPECT_NE(written.find("last_war="), std::string::npos) << written;
  EXPECT_NE(written.find("last_send_diplomat="), std::string::npos) << written;

  CDiplomacyStatus& other = CRelationsWorld::Status("BBB", "AAA");
  // BBB's status reads AAA's text with a foreign block added. Writing it again gives the same text
  // only if the reader passes over the whole nested block and takes the rest.
  CRelationsWorld::ReadInto(other, written + "mood = { happy = yes }\n");
  EXPECT_EQ(CRelationsWorld::Written(other), written) << "an unknown key is skipped";

  // Values keep their sign and their thousandths, and the range ends at 200 either way: 250
  // becomes 200000 raw and -1000.5 becomes -200000.
  struct Case
  {
    char const* text;
    int raw;
  } const cases[] = {
      {"value = 45", 45000}, {"value = -45.9", -45900}, {"value = 250", 200000}, {"value = -1000.5", -200000}};
  for (Case const& c : cases)
  {
    CRelationsWorld::ReadInto(other, c.text);
    EXPECT_EQ(other.GetValue().GetRaw(), c.raw) << c.text;
  }
}

TEST(RelationSaveForm, TheRegistryWritesItsRelationsAndReadsThemBackEnabled)
{
  CRelationsWorld world;
  // An empty set of values leaves the option for historical rulers off, which keeps the union's
  // end date out of the text below.
  CRelationsWorld::State().GetGamePlaySettings().SetValues(CArray<int>());
  CUnion* personal = CRelationsWorld::Start<CUnion>("AAA", "BBB", "1440.1.1");
  personal->SetEndDate(CRelationsWorld::Date("1500.1.1"));
  CSubsidies* subsidies = CRelationsWorld::Start<CSubsidies>("CCC", "AAA", "1453.1.1");
  subsidies->SetAmount(12);
  subsidies->SetDuration(6);
  CRelationsWorld::Start<CCasusBelli>("BBB", "CCC", "1453.2.1");
  std::string const written = CRelationsWorld::Written(CRelationsWorld::Registry());
  EXPECT_EQ(written, "union={\nfirst=\"AAA\"\nsecond=\"BBB\"\nstart_date=\"1440.1.1\"\n}\n"
                     "subsidies={\nfirst=\"CCC\"\nsecond=\"AAA\"\nstart_date=\"1453.1.1\"\namount=12\n"
                     "duration=6\n}\n"
                     "casus_belli={\nfirst=\"BBB\"\nsecond=\"CCC\"\nstart_date=\"1453.2.1\"\n}\n")
      << "a union's end date only while rulers are historical";

  // The state is emptied, so the relations found afterwards can only come from the text.
  CRelationsWorld::State().Clear();
  EXPECT_FALSE(CRelationsWorld::Status("AAA", "BBB").HasUnion());
  // Three records are added to the written text: an unknown kind, which is logged; an alliance
  // that cancels, which must not be written again; and a vassal with unknown letters, which is
  // kept under the null country. The records before them have to come through unchanged.
  CRelationsWorld::ReadInto(CRelationsWorld::Registry(),
                            written + "friendship = { first = AAA second = CCC }\n"
                                      "alliance = { first = AAA second = CCC cancel = yes }\n"
                                      "vassal = { first = QQQ second = CCC start_date = 1400.1.1 }\n");
  EXPECT_TRUE(world.m_pLogger->Contains("Unknown tag in diplomacy field in savegame <friendship>"));
  EXPECT_TRUE(CRelationsWorld::Status("BBB", "AAA").IsLesserInUnion()) << "OnEnable rebuilt the pointers";
  EXPECT_TRUE(CRelationsWorld::Status("AAA", "CCC").RecievesSubsidies());
  EXPECT_EQ(CRelationsWorld::Status("BBB", "CCC").GetCasusBellis().GetSize(), 1);
  EXPECT_EQ(CRelationsWorld::Status("CCC", "---").GetDependency()->GetFirst().GetIndex(), 0)
      << "unknown letters are the null country";
  EXPECT_EQ(CRelationsWorld::Written(CRelationsWorld::Registry()),
            written + "vassal={\nfirst=\"---\"\nsecond=\"CCC\"\nstart_date=\"1400.1.1\"\n}\n")
      << "a cancelling record is not written back";

  CArray<int> historical;
  // Thirteen options, all off but the one for rulers; with it on, the same union is written with
  // its end date.
  for (int i = 0; i < 13; ++i)
    historical.Add(i == CGamePlaySettings::MONARCH ? 1 : 0);
  CRelationsWorld::State().GetGamePlaySettings().SetValues(historical);
  CRelationsWorld::State().Clear();
  CRelationsWorld::Start<CUnion>("AAA", "BBB", "1440.1.1")->SetEndDate(CRelationsWorld::Date("1500.1.1"));
  EXPECT_NE(CRelationsWorld::Written(CRelationsWorld::Registry()).find("end_date=\"1500.1.1\""), std::string::npos);
  CRelationsWorld::State().GetGamePlaySettings().SetValues(CArray<int>());
}

namespace
{
// Starts a whole headless game on the sample data for each test, and offers a save and a load that
// work in memory, without a file.
class SavedRelations : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The working directory belongs to the whole test program, so it is noted before the game
    // starts and put back afterwards.
    m_Previous = std::filesystem::current_path();
    SHeadlessOptions options;
    options.dataFolder = PROJECT_SOURCE_DIR "/data";
    m_pGame = std::make_unique<CHeadlessGame>(options);
    // The result is only noted here; the test checks it first and shows the game's own error text.
    m_bStarted = m_pGame->Start();
  }
  void TearDown() override
  {
    // The game goes before the directory is put back, so its shutdown still runs where the game
    // ran.
    m_pGame.reset();
    std::filesystem::current_path(m_Previous);
  }

  static std::string Save()
  {
    CBlob blob;
    CSaveGame::WriteToBlob(CCurrentGameState::AccessInstance(), blob);
    // Built from pointer and length, so the text is taken byte for byte whatever it holds.
    return std::string(blob.GetData(), blob.GetSize());
  }

  static bool Load(std::string const& text)
  {
    CBlob blob;
    blob.Append(text.data(), static_cast<unsigned long>(text.size()));
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    return CCurrentGameState::AccessInstance().Load(reader);
  }

  std::filesystem::path m_Previous;
  std::unique_ptr<CHeadlessGame> m_pGame;
  bool m_bStarted = false;
};
} // namespace

TEST_F(SavedRelations, ASaveHoldingEveryKindIsWrittenAgainByteForByte)
{
  ASSERT_TRUE(m_bStarted) << m_pGame->Error();
  // The sample history brings alliances, a marriage, a vassal, a union, a claim and a market.
  CRelationsWorld::Start<CGuarantee>("KEL", "TIR");
  CRelationsWorld::Start<CWarning>("SOL", "OSS");
  CRelationsWorld::Start<CTradeAgreement>("VAR", "TIR");
  CSubsidies* subsidies = CRelationsWorld::Start<CSubsidies>("OSS", "VAR");
  subsidies->SetAmount(7);
  subsidies->SetDuration(3);
  CRelationsWorld::Status("VAR", "OSS").SetValue(CFixedPoint::FromRaw(45900));
  CRelationsWorld::Status("OSS", "VAR").SetValue(CFixedPoint::FromRaw(-45900));
  CRelationsWorld::Status("TIR", "KEL").SetEmbargoing(true);
  CRelationsWorld::Status("KEL", "SOL").SetMilitaryAccess(true);
  CRelationsWorld::Status("SOL", "VAR").SetLastWar(CRelationsWorld::Date("1452.4.4"));
  // A set counts each kind once however many relations it has: the six kinds from the sample
  // history and the four started above make ten.
  std::set<int> kinds;
  for (CRelation* relation : CRelationsWorld::Registry().GetActiveRelations())
    kinds.insert(relation->GetToken());
  EXPECT_EQ(kinds.size(), 10u) << "every kind is in force";

  std::string const first = Save();
  EXPECT_NE(first.find("value=45.900"), std::string::npos);
  EXPECT_NE(first.find("value=-45.900"), std::string::npos);
  ASSERT_TRUE(Load(first));
  EXPECT_TRUE(CRelationsWorld::Status("KEL", "OSS").IsLesserInVassal());
  EXPECT_TRUE(CRelationsWorld::Status("TIR", "SOL").IsLeadingUnion());
  EXPECT_EQ(CRelationsWorld::Status("VAR", "OSS").GetValue().GetRaw(), 45900) << "the value is not truncated";
  std::string const second = Save();
  // Equal bytes mean that loading lost nothing the save holds and changed no order in it.
  EXPECT_EQ(first, second);
  // Forty days of play show that the loaded state still runs. The save made after them only has to
  // load and is not compared.
  m_pGame->RunDays(40);
  EXPECT_TRUE(Load(Save()));
}

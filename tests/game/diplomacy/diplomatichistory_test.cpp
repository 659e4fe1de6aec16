/*
 * Feeds relation files as text into a diplomatic history, moves the date across their start and
 * end dates in both directions, and checks which relations the registry then holds in force.
 * ReadFile fills the history, MoveTo executes the span from the last date reached, and InForce,
 * Dates and the pair statuses supply what is compared. History and registry meet in the shared
 * world, so a step of the history shows up in the statuses too. The last test wraps the changes in
 * dated blocks and takes them through writing and reading.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/foundation/lexer.h"
#include "game/diplomacy/diplomatichistory.h"
#include "relationsworld.h"

namespace
{
void ReadFile(CDiplomaticHistory& history, std::string const& text, char const* name = "relations.txt")
{
  // The memory file is given a pointer to the blob, so the blob is declared before the reader and
  // destroyed after it.
  CBlob blob;
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), name);
  history.InitFromFile(&reader);
}

// The relations in force as "kind FIRST SECOND" lines, in registry order.
std::string InForce()
{
  std::string lines;
  for (CRelation* relation : CRelationsWorld::Registry().GetActiveRelations())
    lines += CLexer::GetString(relation->GetToken()).GetStdString() + " " + relation->GetFirst().GetTag() + " " +
             relation->GetSecond().GetTag() + "\n";
  return lines;
}

// Keeps the order of the entries and repeats equal dates, so comparing the result checks sorting
// and number at once.
std::vector<std::string> Dates(CHistoryEntry const& history)
{
  std::vector<std::string> dates;
  for (CHistoryEntry* entry : history.GetEntries())
    dates.push_back(entry->GetDate().GetQrvString().GetStdString());
  return dates;
}

class DiplomaticHistoryTest : public ::testing::Test
{
protected:
  // Moves the history to the date, from where it stands.
  void MoveTo(char const* date)
  {
    CQRVDate const to = CRelationsWorld::Date(date);
    // A target earlier than m_At makes this a step backwards, which has to undo the entries it
    // crosses.
    m_History.Execute(m_At, to);
    m_At = to;
  }

  // Declared before the history, so the world is built first and destroyed last.
  CRelationsWorld m_World;
  CDiplomaticHistory m_History;
  CQRVDate m_At = CQRVDate::InitTime();
};
} // namespace

TEST_F(DiplomaticHistoryTest, AnAllianceWithoutEndDateBeginsOnItsStartDate)
{
  ReadFile(m_History, "alliance = { first = \"AAA\" second = \"BBB\" start_date = 1450.1.1 }\n");
  ASSERT_EQ(m_History.GetNumberOfEntries(), 1);
  // The start date counts as in force and the day before does not; stepping back over it ends the
  // alliance again.
  MoveTo("1449.12.31");
  EXPECT_EQ(InForce(), "");
  MoveTo("1450.1.1");
  EXPECT_EQ(InForce(), "alliance AAA BBB\n");
  EXPECT_TRUE(CRelationsWorld::Status("BBB", "AAA").HasAlliance());
  MoveTo("1449.1.1");
  EXPECT_EQ(InForce(), "");
  EXPECT_FALSE(CRelationsWorld::Status("BBB", "AAA").HasAlliance());
}

TEST_F(DiplomaticHistoryTest, AUnionWithAnEndDateIsTwoEntriesOfOneRelation)
{
  ReadFile(m_History, "union = { first = AAA second = CCC start_date = 1450.1.1 end_date = 1500.1.1 }\n");
  ASSERT_EQ(m_History.GetNumberOfEntries(), 2);
  auto const* begin = dynamic_cast<CRelationChange const*>(m_History.GetEntries().GetHeadData());
  auto const* end = dynamic_cast<CRelationChange const*>(m_History.GetEntries().GetTailData());
  ASSERT_TRUE(begin != nullptr && end != nullptr);
  // Both entries point at the same relation object, so the cancelling one ends exactly what the
  // first began.
  EXPECT_EQ(begin->GetRelation(), end->GetRelation());
  EXPECT_FALSE(begin->IsCancel());
  EXPECT_TRUE(end->IsCancel());

  MoveTo("1499.12.31");
  EXPECT_EQ(InForce(), "union AAA CCC\n");
  EXPECT_TRUE(CRelationsWorld::Status("CCC", "AAA").IsLesserInUnion());
  // The end date is already out of force: 1499.12.31 is the union's last day.
  MoveTo("1500.1.1");
  EXPECT_EQ(InForce(), "");
  // Going from 1501 back to 1480 crosses the end entry but not the 1450 beginning, so undoing the
  // cancel alone must restore the union.
  MoveTo("1501.1.1");
  MoveTo("1480.1.1");
  EXPECT_EQ(InForce(), "union AAA CCC\n") << "stepping back re-enables it";
  MoveTo("1449.1.1");
  EXPECT_EQ(InForce(), "");
}

TEST_F(DiplomaticHistoryTest, EqualStartAndEndDatesLeaveTheRelationOutOfForceThatDay)
{
  ReadFile(m_History, "royal_marriage = { first = BBB second = CCC start_date = 1460.6.1 end_date = 1460.6.1 }\n");
  ASSERT_EQ(m_History.GetNumberOfEntries(), 2);
  // With equal dates the order decides: were the cancel executed first, the beginning would leave
  // the marriage in force.
  EXPECT_FALSE(dynamic_cast<CDiplomaticHistoryEntry*>(m_History.GetEntries().GetHeadData())->IsCancel())
      << "the beginning comes first";
  MoveTo("1460.5.31");
  EXPECT_EQ(InForce(), "");
  MoveTo("1460.6.1");
  EXPECT_EQ(InForce(), "");
  EXPECT_FALSE(CRelationsWorld::Status("BBB", "CCC").HasRoyalMarriage());
  // Backwards the pair must be undone in reverse, cancel first; otherwise the marriage would stay
  // in force.
  MoveTo("1460.1.1");
  EXPECT_EQ(InForce(), "");
}

TEST_F(DiplomaticHistoryTest, FilesOutOfDateOrderGiveOneHistoryInDateOrder)
{
  std::size_t const lines = m_World.m_pLogger->m_Lines.size();
  // The vassal gives one entry and the casus belli two; the open market of the second file, dated
  // 1455, must land between them.
  ReadFile(m_History, "vassal = { first = AAA second = BBB start_date = 1470.1.1 }\n"
                      "casus_belli = { first = CCC second = AAA start_date = 1440.1.1 end_date = 1441.1.1 }\n");
  ReadFile(m_History, "open_market = { first = BBB second = CCC start_date = 1455.3.3 }\n"
                      "trade_agreement = { first = BBB second = CCC start_date = 1451.1.1 }\n"
                      "friendship = { first = AAA second = BBB }\n",
           "second.txt");
  EXPECT_EQ(Dates(m_History), (std::vector<std::string>{"1440.1.1", "1441.1.1", "1455.3.3", "1470.1.1"}))
      << "kinds the history does not hold and unknown keys are passed over";
  MoveTo("1440.6.1");
  EXPECT_EQ(InForce(), "casus_belli CCC AAA\n");
  EXPECT_EQ(CRelationsWorld::Status("CCC", "AAA").GetCasusBellis().GetSize(), 1);
  // By now the casus belli has ended in 1441, and the market precedes the vassal because it began
  // earlier, though its file was read later.
  MoveTo("1470.1.1");
  EXPECT_EQ(InForce(), "open_market BBB CCC\nvassal AAA BBB\n");
  EXPECT_TRUE(CRelationsWorld::Status("BBB", "AAA").IsLesserInVassal());
  EXPECT_EQ(m_World.m_pLogger->m_Lines.size(), lines) << "unknown keywords are skipped silently";
}

TEST_F(DiplomaticHistoryTest, UnknownLettersBecomeTheNullCountry)
{
  ReadFile(m_History, "alliance = { first = QQQ second = AAA start_date = 1450.1.1 }\n");
  MoveTo("1451.1.1");
  // The entry is kept rather than dropped: QQQ shows as ---, and the relation can still be stepped
  // back out of force.
  EXPECT_EQ(InForce(), "alliance --- AAA\n");
  MoveTo("1449.1.1");
  EXPECT_EQ(InForce(), "");
}

TEST_F(DiplomaticHistoryTest, ThePersistentFormWritesDatedBlocksAndReadsThemBack)
{
  CRelationsWorld::State().GetGamePlaySettings().SetValues(CArray<int>());
  ReadFile(m_History, "alliance = { first = AAA second = BBB start_date = 1450.1.1 }\n"
                      "union = { first = AAA second = CCC start_date = 1450.1.1 end_date = 1500.1.1 }\n");
  // Dated blocks as the game's history holds them after a start.
  CDiplomaticHistory game;
  for (CHistoryEntry* entry : m_History.GetEntries())
  {
    auto* block = new CDiplomaticHistoryEntry(false);
    // The block is given no date of its own here, so the history's date is set before the block is
    // added.
    game.SetDate(entry->GetDate());
    game.AddHistory(block);
    CRelationChange* change = dynamic_cast<CRelationChange*>(entry);
    block->AddHistory(new CRelationChange(change->IsCancel(), change->GetToken(), change->GetRelation()));
  }
  std::string const written = CRelationsWorld::Written(game);
  EXPECT_NE(written.find("cancel=yes"), std::string::npos) << written;
  EXPECT_NE(written.find("1500.1.1="), std::string::npos) << written;

  CDiplomaticHistory read;
  // Unlike the silent skipping in InitFromFile, this reader logs the unknown key, yet the three
  // dated blocks before it are still read.
  CRelationsWorld::ReadInto(read, written + "warning = { first = AAA second = BBB }\n");
  EXPECT_TRUE(m_World.m_pLogger->Contains("Unknown History Command ==>'warning'<==  for diplomacy: "));
  EXPECT_EQ(Dates(read), (std::vector<std::string>{"1450.1.1", "1450.1.1", "1500.1.1"}));
  EXPECT_EQ(CRelationsWorld::Written(read), written);
  read.ReleaseEntries();
}

/*
 * Replays war histories by date, first for a war fed by hand and then for the sample wars of a
 * started game. In the first half, entries read into a war's history also enter a shared replay
 * list, and moving that list through time applies or undoes them, which fills and empties the
 * sides. In the second half the start date decides whether a war is absent, current or previous,
 * and a save is loaded and written again. The registry has to be set before a text is read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "game/state/historydatabase.h"
#include "game/state/savegame.h"
#include "tools/headless/headlessgame.h"
#include "warworld.h"

namespace
{
CQRVDate Date(char const* text)
{
  return CQRVDate(CString(text));
}

std::string Letters(CCountryList const& side)
{
  std::string text;
  for (CCountryTag const& tag : side)
    text += std::string(text.empty() ? "" : " ") + tag.GetTag();
  return text;
}

// Makes three entries: the undated name and the two dated blocks.
char const* const FILE_TEXT = "name = \"The Border War\"\n"
                              "1450.3.1 = { add_attacker = AAA add_defender = BBB }\n"
                              "1455.8.1 = { rem_attacker = AAA rem_defender = BBB }\n";

class WarHistoryTest : public ::testing::Test
{
protected:
  WarHistoryTest() : m_Replay(nullptr) { m_War.GetHistory().SetRegistry(&m_Replay); }
  ~WarHistoryTest() override
  {
    // A dying history takes its entries out of its registry, so the list is emptied and detached
    // before either is destroyed. Disband then ends the statuses that point at m_War while m_World
    // still exists.
    m_Replay.Clear();
    m_War.GetHistory().SetRegistry(nullptr);
    m_War.Disband();
  }

  // Moves the replay list to the date, from where it stands.
  void MoveTo(char const* date)
  {
    CQRVDate const to = Date(date);
    // Runs backwards when the new date lies before m_At. m_At must follow each move, or entries
    // would be applied or undone twice.
    m_Replay.Execute(m_At, to);
    m_At = to;
  }
  int CountLines(std::string const& part) const
  {
    int count = 0;
    for (auto const& line : m_World.m_pLogger->m_Lines)
      count += line.second.find(part) != std::string::npos ? 1 : 0;
    return count;
  }

  // Declared first and so destroyed last, after the war and the list that work in it.
  CWarWorld m_World;
  CWarHistory m_Replay;
  CWar m_War;
  CQRVDate m_At = CQRVDate::InitTime();
};
} // namespace

TEST_F(WarHistoryTest, ReplayingForwardAndBackFillsAndEmptiesTheSides)
{
  CWarWorld::ReadInto(m_War.GetHistory(), FILE_TEXT, "border.txt");
  ASSERT_EQ(m_War.GetHistory().GetNumberOfEntries(), 3);
  EXPECT_EQ(m_Replay.GetNumberOfEntries(), 3);
  // Reading applies nothing by itself; even the name waits for the replay.
  EXPECT_EQ(m_War.GetName().GetStdString(), "");
  // Undated statements sit in an entry dated 1.1.1, so this date applies the name and is still far
  // before the first block.
  MoveTo("2.1.1");
  EXPECT_EQ(m_War.GetName().GetStdString(), "The Border War");
  EXPECT_FALSE(m_War.IsActive());
  MoveTo("1453.5.30");
  EXPECT_TRUE(m_War.IsActive());
  EXPECT_EQ(CWarWorld::Status("AAA", "BBB").GetWar(), &m_War);
  MoveTo("1460.1.1");
  EXPECT_FALSE(m_War.IsActive());
  EXPECT_EQ(CWarWorld::Status("BBB", "AAA").GetWar(), nullptr);
  // Going back from 1460 undoes the removal of 1455.8.1, which brings back both sides and their
  // status.
  MoveTo("1455.1.1");
  EXPECT_EQ(Letters(m_War.GetAttackers()), "AAA");
  EXPECT_EQ(Letters(m_War.GetDefenders()), "BBB");
  EXPECT_EQ(CWarWorld::Status("AAA", "BBB").GetWar(), &m_War);
  EXPECT_EQ(m_War.GetStartDate(), Date("1450.3.1"));
  // Taken from the history and not from the replay, so the end is known although the list stands
  // before it.
  EXPECT_EQ(m_War.GetEndDate(), Date("1455.8.1"));
  // Back before everything: the name the war had before the change.
  MoveTo("-1.1.1");
  EXPECT_EQ(m_War.GetName().GetStdString(), "");
  EXPECT_FALSE(m_War.IsActive());
  EXPECT_FALSE(m_World.m_pLogger->Contains("Illegal"));
}

TEST_F(WarHistoryTest, BlocksAreSortedAndWrittenAsRead)
{
  // The blocks come with the later date first and the undated name last, so the order checked
  // below can only come from sorting.
  CWarWorld::ReadInto(m_War.GetHistory(),
                      "1460.1.1 = { rem_attacker = AAA }\n1457.2.1 = { add_attacker = AAA add_defender = ZZZ\n"
                      "battle = { name = \"Ford\" result = no attacker = { infantry = 4000 } } }\n"
                      "name = \"The Ford War\"\nfrobnicate = 3\n",
                      "ford.txt");
  std::vector<std::string> dates;
  for (CHistoryEntry* entry : m_War.GetHistory().GetEntries())
    dates.push_back(entry->GetDate().GetQrvString().GetStdString());
  EXPECT_EQ(dates, (std::vector<std::string>{"1.1.1", "1457.2.1", "1460.1.1"}));
  EXPECT_EQ(CountLines("Battleresult missing location for Ford"), 1);
  EXPECT_EQ(CountLines("Unknown countrytag for ZZZ add_defender in "), 1);
  // The unknown country is kept in the history but never made a party.
  MoveTo("1458.1.1");
  EXPECT_EQ(Letters(m_War.GetAttackers()), "AAA");
  EXPECT_TRUE(m_War.GetDefenders().IsEmpty());

  std::string const written = CWarWorld::Written(m_War.GetHistory());
  // This war has no registry, so its entries stay out of m_Replay. The comparison is with the
  // first written form, because the source text has another order.
  CWar copy;
  CWarWorld::ReadInto(copy.GetHistory(), written);
  EXPECT_EQ(CWarWorld::Written(copy.GetHistory()), written);
  ASSERT_EQ(copy.GetHistory().GetNumberOfEntries(), 3);
  // The head is the undated entry, whose name does not count as an entry. The tail holds the one
  // rem_attacker of 1460.
  EXPECT_FALSE(copy.GetHistory().GetEntries().GetHeadData()->HasEntries());
  EXPECT_EQ(copy.GetHistory().GetEntries().GetTailData()->GetNumberOfEntries(), 1);
  // The battle is written although it has no location, so reading the copy logs the same complaint
  // again.
  EXPECT_EQ(CountLines("Battleresult missing location for Ford"), 2);
}

TEST_F(WarHistoryTest, PurgeAndDestructionLeaveTheReplayList)
{
  CWarWorld::ReadInto(m_War.GetHistory(), FILE_TEXT, "border.txt");
  MoveTo("1453.5.30");
  // The purge goes by the date of the game state, so it is set to the day the replay stands at.
  // The block of 1455 lies after it and goes, from the history and the list alike.
  CWarWorld::State().SetDate(Date("1453.5.30"));
  m_War.PurgeFuture();
  EXPECT_EQ(m_War.GetHistory().GetNumberOfEntries(), 2);
  EXPECT_EQ(m_Replay.GetNumberOfEntries(), 2);
  {
    CWar other;
    other.GetHistory().SetRegistry(&m_Replay);
    CWarWorld::ReadInto(other.GetHistory(), "1400.1.1 = { add_attacker = CCC }\n");
    EXPECT_EQ(m_Replay.GetNumberOfEntries(), 3);
  }
  // The other war ended with its scope and took its entry out of the shared list; those of m_War
  // stay.
  EXPECT_EQ(m_Replay.GetNumberOfEntries(), 2);
}

// ---- the sample wars through the history database and a new game

namespace
{
class SampleWars : public ::testing::Test
{
protected:
  void Start(char const* date)
  {
    // Kept so that TearDown can return to it, whatever directory is current after the game has
    // run.
    m_Previous = std::filesystem::current_path();
    SHeadlessOptions options;
    options.dataFolder = PROJECT_SOURCE_DIR "/data";
    options.startDate = date;
    m_pGame = std::make_unique<CHeadlessGame>(options);
    // A fatal assertion needs a function that returns void, so Start cannot hand back a result.
    ASSERT_TRUE(m_pGame->Start()) << m_pGame->Error();
  }
  void TearDown() override
  {
    // The game is destroyed before the directory is changed under it.
    m_pGame.reset();
    std::filesystem::current_path(m_Previous);
  }
  static CGameState& State() { return CCurrentGameState::AccessInstance(); }
  // Gives one line for each war in list order, so one string comparison checks number, order,
  // sides and battles. A war without countries shows as [ / ].
  static std::string Names(CList<CWar*> const& wars)
  {
    std::string text;
    for (CWar const* war : wars)
      text += war->GetName().GetStdString() + " [" + Letters(war->GetAttackers()) + " / " +
              Letters(war->GetDefenders()) + "] battles " + std::to_string(war->GetBattleResults().GetSize()) + "\n";
    return text;
  }

  std::filesystem::path m_Previous;
  std::unique_ptr<CHeadlessGame> m_pGame;
};
} // namespace

TEST_F(SampleWars, BeforeTheWarsNoneIsHandedOver)
{
  Start("1440.1.1");
  EXPECT_EQ(Names(State().GetCurrentWars()), "");
  EXPECT_EQ(Names(State().GetPreviousWars()), "");
}

TEST_F(SampleWars, InsideTheBorderWarItRunsWithItsBattle)
{
  Start("1451.5.30");
  EXPECT_EQ(Names(State().GetCurrentWars()), "The Border War [VAR / TIR] battles 1\n");
  EXPECT_EQ(Names(State().GetPreviousWars()), "");
  CWar* war = State().GetCurrentWars().GetHeadData();
  // The end of the war lay after the start: deleted.
  EXPECT_EQ(war->GetHistory().GetNumberOfEntries(), 2);
  EXPECT_TRUE(CCountryDataBase::AccessInstance()->GetTag("VAR").GetCountry()->GetCurrentAtWarWith().Contains(
      CCountryDataBase::AccessInstance()->GetTag("TIR")));
  // The running war was handed over to the game state, so the database lists no active war and its
  // replay list has lost that war's entries.
  EXPECT_TRUE(CHistoryDataBase::AccessInstance()->GetActiveWars().IsEmpty());
  EXPECT_EQ(CHistoryDataBase::AccessInstance()->GetWarsExecution().GetNumberOfEntries(), 3);  // the Ford War's
}

TEST_F(SampleWars, AfterBothWarsTheyArePreviousWars)
{
  Start("1470.1.1");
  EXPECT_EQ(Names(State().GetCurrentWars()), "");
  EXPECT_EQ(Names(State().GetPreviousWars()), "The Border War [ / ] battles 0\nThe Ford War [ / ] battles 0\n");
}

TEST_F(SampleWars, ASaveWithCurrentAndOldWarsReadsBackByteForByte)
{
  // Lies after the end of the Border War and inside the Ford War, so the save holds one war of
  // each kind.
  Start("1458.1.1");
  EXPECT_EQ(Names(State().GetCurrentWars()), "The Ford War [SOL / KEL] battles 1\n");
  EXPECT_EQ(Names(State().GetPreviousWars()), "The Border War [ / ] battles 0\n");
  CBlob first;
  CSaveGame::WriteToBlob(CCurrentGameState::AccessInstance(), first);
  {
    CReader reader(new CTextLexer(new CMemoryFile(&first, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    ASSERT_TRUE(CCurrentGameState::AccessInstance().Load(reader));
  }
  // A saved war lists every battle of its history.
  EXPECT_EQ(Names(State().GetCurrentWars()), "The Ford War [SOL / KEL] battles 1\n");
  EXPECT_EQ(Names(State().GetPreviousWars()), "The Border War [ / ] battles 1\n");
  CBlob second;
  CSaveGame::WriteToBlob(CCurrentGameState::AccessInstance(), second);
  // Built with explicit sizes, so a zero byte would not cut the comparison short.
  EXPECT_EQ(std::string(second.GetData(), second.GetSize()), std::string(first.GetData(), first.GetSize()));
  // Two saves without a current war could be equal as well, so this makes sure that one was
  // written.
  EXPECT_NE(std::string(first.GetData(), first.GetSize()).find("active_war="), std::string::npos);
}

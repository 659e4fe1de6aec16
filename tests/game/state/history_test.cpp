// The dated history: how entries are filed and run over a span of dates, which history files a
// data folder and a mod give, and the sample world moved forwards and back again.

#include "game/state/history.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/keywords.h"
#include "engine/foundation/system.h"
#include "engine/frame/directorysettings.h"
#include "engine/frame/platformsystem.h"
#include "game/country/centeroftrade.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/countryhistory.h"
#include "game/country/trademanagement.h"
#include "game/country/leader.h"
#include "game/country/monarch.h"
#include "game/map/province.h"
#include "game/map/provincehistory.h"
#include "game/rules/building.h"
#include "game/rules/culture.h"
#include "game/rules/government.h"
#include "game/rules/religion.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/state/applyhistory.h"
#include "game/state/gamestate.h"
#include "game/state/historydatabase.h"
#include "platform/win32/path.h"
#include "tools/headless/headlessgame.h"

namespace
{
// A change that writes what it does into a shared journal.
class CJournalEntry : public CHistoryEntry
{
public:
  // The journal is borrowed, not owned: the vector must outlive each entry that writes to it, so
  // the tests declare it before the history that holds the entries.
  CJournalEntry(std::string name, std::vector<std::string>* journal, int token = KW_owner)
      : m_Name(std::move(name)), m_pJournal(journal), m_nToken(token)
  {
  }
  // Limited execution matches this token against the wanted kind, which is how a test chooses
  // whether a leaf counts as a ruler, a culture or an owner change.
  int GetToken() const override { return m_nToken; }
  using CHistoryEntry::Execute;
  // A leaf notes "+name" when applied and "-name" when undone, so the journal shows both order and
  // direction. The using-declaration above keeps the overload that takes two dates callable here,
  // since this override would otherwise hide it.
  void Execute(bool forward) override
  {
    // An entry with children passes the call to the base class and writes nothing itself, so the
    // name "group" does not turn up in an expected journal.
    if (HasEntries())
      CHistoryEntry::Execute(forward);
    else
      m_pJournal->push_back((forward ? "+" : "-") + m_Name);
  }

private:
  std::string m_Name;
  std::vector<std::string>* m_pJournal;
  int m_nToken;
};

// Stands in for the root of a country's or province's history. Leaves added straight to such an
// entry count as undated changes, unless their token is one that keeps its date, as KW_advisor
// does.
class CJournalTop : public CJournalEntry
{
public:
  using CJournalEntry::CJournalEntry;
  bool IsTopLevel() const override { return true; }
};

CQRVDate Date(char const* text)
{
  return CQRVDate(CString(text));
}

// Files a dated group of one change as the readers do: the parent takes the group's date first.
CJournalEntry* AddGroup(CHistoryEntry& parent, char const* date, std::string const& name,
                        std::vector<std::string>* journal, int token = KW_owner, int groupToken = KW_province)
{
  // The leaf is filed in the group before the group has a date. What comes back is a pointer to an
  // entry the parent now holds, so a caller deletes it only after taking it out with RemoveEntry.
  CJournalEntry* group = new CJournalEntry("group", journal, groupToken);
  group->AddHistory(new CJournalEntry(name, journal, token));
  // This must come before AddHistory: a child takes the date its parent holds at the moment it is
  // added. With the two swapped, the group would be filed under the date of the previous one.
  parent.SetJustOurDate(Date(date));
  parent.AddHistory(group);
  return group;
}
} // namespace

TEST(HistoryEntry, UndatedTopLevelLeavesApplyFromTheBeginningAndGroupsStayInDateOrder)
{
  std::vector<std::string> journal;
  CJournalTop top("top", &journal, KW_province);
  AddGroup(top, "1500.1.1", "b", &journal);
  AddGroup(top, "1450.1.1", "a", &journal);  // earlier, listed later
  AddGroup(top, "1500.1.1", "c", &journal);  // same date: after b
  top.SetJustOurDate(Date("1600.1.1"));
  top.AddHistory(new CJournalEntry("undated", &journal));
  CJournalEntry* advisor = new CJournalEntry("advisor", &journal, KW_advisor);
  top.AddHistory(advisor);
  top.AddHistory(advisor);  // listed once

  // Three groups, the undated leaf and the advisor make five. The second AddHistory of the same
  // advisor pointer adds nothing.
  ASSERT_EQ(top.GetNumberOfEntries(), 5);
  EXPECT_EQ(advisor->GetDate(), Date("1600.1.1"));  // an advisor keeps its date
  // The undated leaf was added last, while the parent's date stood at 1600, yet it runs first. The
  // groups follow by date rather than by order of filing, and b stays ahead of c on their shared
  // date.
  top.Execute(CQRVDate::InitTime(), Date("1700.1.1"));
  EXPECT_EQ(journal, (std::vector<std::string>{"+undated", "+a", "+b", "+c", "+advisor"}));
  journal.clear();
  // A later first date means running backwards, newest change first. The change dated 1450.1.1
  // stays applied because the target day itself still belongs to the past, and the undated leaf is
  // not undone either.
  top.Execute(Date("1700.1.1"), Date("1450.1.1"));
  EXPECT_EQ(journal, (std::vector<std::string>{"-advisor", "-c", "-b"}));
  journal.clear();
  // An empty span runs nothing, even though entry a lies on exactly this date.
  top.Execute(Date("1450.1.1"), Date("1450.1.1"));
  EXPECT_TRUE(journal.empty());
}

TEST(HistoryEntry, LimitedExecutionRunsOnlyTheDaysLeavesOfTheKind)
{
  std::vector<std::string> journal;
  CJournalTop top("top", &journal, KW_country);
  AddGroup(top, "1460.1.1", "old ruler", &journal, KW_monarch);
  CJournalEntry* day = new CJournalEntry("group", &journal, KW_country);
  day->AddHistory(new CJournalEntry("ruler", &journal, KW_monarch));
  day->AddHistory(new CJournalEntry("culture", &journal, KW_primary_culture));
  top.SetJustOurDate(Date("1470.3.3"));
  top.AddHistory(day);
  AddGroup(top, "1480.1.1", "later ruler", &journal, KW_monarch);

  // One day early, nothing runs: a limited run takes the given day alone and does not catch up on
  // the earlier group of 1460.
  top.ExecuteLimited(Date("1470.3.2"), KW_country, KW_monarch);
  EXPECT_TRUE(journal.empty());
  top.ExecuteLimited(Date("1470.3.3"), KW_country, KW_monarch);
  // The second call finds the same day's group but no leaf of kind KW_leader in it, so the journal
  // keeps the single ruler from the call before. The culture leaf of that day is passed over by
  // both calls.
  top.ExecuteLimited(Date("1470.3.3"), KW_country, KW_leader);
  EXPECT_EQ(journal, (std::vector<std::string>{"+ruler"}));
}

// The limited run remembers where the past ends; entries filed before that place or taken out
// of the history leave it on the same child, so no day's leaves are skipped or run twice.
TEST(HistoryEntry, LimitedExecutionKeepsItsPlaceWhileEntriesComeAndGo)
{
  std::vector<std::string> journal;
  CJournalTop top("top", &journal, KW_country);
  CJournalEntry* first = AddGroup(top, "1460.1.1", "a", &journal, KW_monarch, KW_country);
  AddGroup(top, "1470.1.1", "b", &journal, KW_monarch, KW_country);
  AddGroup(top, "1480.1.1", "c", &journal, KW_monarch, KW_country);
  AddGroup(top, "1490.1.1", "d", &journal, KW_monarch, KW_country);
  // No group has this date, so nothing runs, but the call settles the place between b and c.
  // Counted from zero, c is then child 2.
  top.ExecuteLimited(Date("1475.1.1"), KW_country, KW_monarch);
  EXPECT_TRUE(journal.empty());

  // Filing "early" moves c to position 3, removing a brings it back to 2, and "early too" makes it
  // 3 again. A remembered position that did not move along would skip c or point at b.
  AddGroup(top, "1450.1.1", "early", &journal, KW_monarch, KW_country);
  ASSERT_TRUE(top.RemoveEntry(first));
  // RemoveEntry hands the entry back to the caller, who has to free it. The history no longer does
  // so.
  delete first;
  AddGroup(top, "1455.1.1", "early too", &journal, KW_monarch, KW_country);
  top.ExecuteLimited(Date("1480.1.1"), KW_country, KW_monarch);
  top.ExecuteLimited(Date("1490.1.1"), KW_country, KW_monarch);
  EXPECT_EQ(journal, (std::vector<std::string>{"+c", "+d"}));
}

TEST(HistoryEntry, OwnershipStaysWithTheFirstListSoNeitherSideFreesTwice)
{
  std::vector<std::string> journal;
  // Allocated on the heap so that the test can destroy it while the second history is still alive.
  CJournalTop* database = new CJournalTop("database", &journal, KW_province);
  CJournalTop own("own", &journal, KW_province);
  CJournalEntry* group = AddGroup(*database, "1440.1.1", "x", &journal);
  own.SetJustOurDate(group->GetDate());
  // The group now stands in two lists, but the first one it was added to remains its owner. The
  // second list merely borrows it.
  own.AddHistory(group);
  AddGroup(own, "1460.1.1", "recorded", &journal);
  // This has to happen before the delete below. Afterwards the borrowed pointer would lead to a
  // freed group, and even asking who owns it would read dead memory.
  own.ForgetBorrowed();  // what the database will destroy
  delete database;
  // Only the group first filed in this history is left. It is freed with the history at the end of
  // the test.
  EXPECT_EQ(own.GetNumberOfEntries(), 1);
}

// ---- the files of a data folder and a mod

class HistoryFiles : public ::testing::Test
{
protected:
  // The listed paths are relative, so the test moves into a scratch folder, named by process id to
  // keep parallel runs apart. The directory settings are initialised last, once the working
  // folder, the system object and the files are in place.
  void SetUp() override
  {
    m_Previous = std::filesystem::current_path();
    m_Scratch = std::filesystem::temp_directory_path() / ("historyfiles_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_Scratch);
    std::filesystem::current_path(m_Scratch);
    // The system object is one per process and may be left over from an earlier test, so it is
    // destroyed before a new one is installed.
    CSystem::Destroy();
    CSystem::SetInstance(new CMSWIN_DX_System);
    Touch("history/Provinces/1-abc.txt");
    // With the case ignored, 1-abc sorts before 1-ABD; by plain byte order the capitals would come
    // first. The mixed spelling here and in ".TXT" lets the tests tell the two orders apart.
    Touch("history/Provinces/1-ABD.txt");
    Touch("history/Provinces/2 - Two.TXT");
    Touch("history/Provinces/notes.md");
    // Has the same name as the base file 1-abc.txt once case is ignored, so it is the one that
    // replaces it, while 3-x.txt has no counterpart. Neither is listed until a test loads the mod.
    Touch("mod/m/history/provinces/1-ABC.txt");
    Touch("mod/m/history/provinces/3-x.txt");
    CDirectorySettings::Init();
  }

  // Takes things down in the reverse order of SetUp, and leaves the scratch folder before deleting
  // it.
  void TearDown() override
  {
    CDirectorySettings::Deinit();
    CSystem::Destroy();
    std::filesystem::current_path(m_Previous);
    std::filesystem::remove_all(m_Scratch);
  }

  void Touch(std::string const& path)
  {
    std::filesystem::create_directories((m_Scratch / path).parent_path());
    std::ofstream(m_Scratch / path) << "# " << path << "\n";
  }

  static std::vector<std::string> Files()
  {
    std::vector<std::string> files;
    for (CString const& path : CHistoryDataBase::GetHistoryFiles("Provinces"))
      files.push_back(path.GetStdString());
    return files;
  }

  std::filesystem::path m_Previous;
  std::filesystem::path m_Scratch;
};

TEST_F(HistoryFiles, NamesAreListedWithoutCaseAndOpenedAsOnDisc)
{
  EXPECT_EQ(Files(), (std::vector<std::string>{"history/Provinces/1-abc.txt", "history/Provinces/1-ABD.txt",
                                               "history/Provinces/2 - Two.TXT"}));
  // Sorting ignores case, but the returned paths must keep the spelling on disc, or a file system
  // that distinguishes case could not open them.
  for (std::string const& path : Files())
    EXPECT_TRUE(CSystem::AccessInstance()->FileExists(CString(path.c_str()))) << path;
}

TEST_F(HistoryFiles, AnExtendingModReplacesTheFileOfItsNameAndAddsTheRestAfterTheBase)
{
  // The mod's description has to be written before LoadMod reads it. Each test writes its own,
  // which is why SetUp creates only the mod's history files.
  std::ofstream(m_Scratch / "mod/m.mod") << "name = \"M\"\nextend = \"history\"\n";
  ASSERT_TRUE(CDirectorySettings::AccessInstance()->LoadMod("m"));
  std::vector<std::string> const files = Files();
  // Three base files less the replaced 1-abc.txt, plus two from the mod, give four. The mod's
  // files follow the whole base list instead of being merged by name, so "2 - Two" comes before
  // the mod's 1-ABC.
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files[0], "history/Provinces/1-ABD.txt");
  EXPECT_EQ(files[1], "history/Provinces/2 - Two.TXT");
  EXPECT_NE(files[2].find("1-ABC.txt"), std::string::npos);
  EXPECT_NE(files[3].find("3-x.txt"), std::string::npos);
}

TEST_F(HistoryFiles, AReplacingModReadsNoBaseFile)
{
  std::ofstream(m_Scratch / "mod/m.mod") << "name = \"M\"\nreplace = \"history\"\n";
  ASSERT_TRUE(CDirectorySettings::AccessInstance()->LoadMod("m"));
  std::vector<std::string> const files = Files();
  // Under "replace" even "2 - Two.TXT" is gone, although the mod offers no file of that name.
  ASSERT_EQ(files.size(), 2u);
  EXPECT_NE(files[0].find("1-ABC.txt"), std::string::npos);
  EXPECT_NE(files[1].find("3-x.txt"), std::string::npos);
}

TEST(HistoryFileNames, TheProvinceIdIsTheLeadingNumber)
{
  // Leading blanks are skipped and reading stops at the first character that is not a digit, so "
  // 12abc.txt" gives 12. A name without a leading number gives 0.
  EXPECT_EQ(CHistoryDataBase::GetProvinceIdOfFile("6 - Eastmarch.txt"), 6);
  EXPECT_EQ(CHistoryDataBase::GetProvinceIdOfFile("  12abc.txt"), 12);
  EXPECT_EQ(CHistoryDataBase::GetProvinceIdOfFile("Eastmarch.txt"), 0);
}

// ---- the sample world

namespace
{
std::string Name(CCulture const* culture) { return culture != nullptr ? culture->GetKey().GetStdString() : "none"; }

// Every value the history files set, for every country and province of the game.
std::string Snapshot()
{
  // The world is turned into one string so that two moments can be compared with a single
  // equality. A value missing here goes unnoticed by the round-trip test, so a new kind of history
  // change should be added to it.
  CGameState& state = CCurrentGameState::AccessInstance();
  std::ostringstream out;
  for (int index = 1; index < state.GetMaxNumberOfCountries(); ++index)
  {
    CCountry* country = state.GetCountryAt(index);
    out << country->GetTag().GetTag() << " culture " << Name(country->GetPrimaryCulture()) << " religion "
        << country->GetReligion()->GetIndex() << " capital " << country->GetCapital() << " government "
        << (country->GetGovernment() != nullptr ? country->GetGovernment()->GetIndex() : -1) << " group "
        << (country->GetTechnologyGroup() != nullptr ? country->GetTechnologyGroup()->GetIndex() : -1) << " ruler "
        << country->GetCurrentMonarch()->GetName() << " previous " << country->GetPreviousMonarchs().GetSize()
        << " leaders " << country->GetActiveLeaders().GetSize() << " accepted "
        << country->GetAcceptedCultures().GetSize() << " flag "
        << country->GetFlags().IsFlagSet("highland_reform");
    // A country without a technology status writes no levels at all, which still differs visibly
    // from one whose levels are zero.
    if (CTechnologyStatus* status = country->GetTechnologyStatus())
      for (CTechnologyTable* table : CTechnologyDataBase::AccessInstance()->GetTables())
        out << " " << status->GetLevel(table);
    out << "\n";
  }
  for (int id = 1; id < state.GetMaxNumberOfProvinces(); ++id)
  {
    CProvince* province = state.GetProvince(id);
    // Fixed-point amounts are written raw, so the smallest difference left by undoing a change
    // shows up instead of being lost in rounding.
    out << id << " culture " << Name(province->GetCulture()) << " religion " << province->GetReligion()->GetIndex()
        << " tax " << province->GetBaseTax().GetRaw() << " city " << province->GetCitySize().GetRaw() << " capital "
        << province->GetOwnCapitalName().GetStdString() << " natives " << province->GetNativeSize().GetRaw()
        << " owner " << province->GetOwner().GetTag() << " controller " << province->GetController().GetTag();
    for (CBuilding* building : CBuildingDataBase::AccessInstance()->GetBuildings())
      out << (province->HasBuilding(building) ? "1" : "0");
    out << " known by";
    for (int index = 1; index < state.GetMaxNumberOfCountries(); ++index)
      if (province->IsDiscoveredBy(state.GetCountryAt(index)->GetTag()))
        out << " " << state.GetCountryAt(index)->GetTag().GetTag();
    for (CTechnologyGroup* group : CTechnologyDataBase::AccessInstance()->GetGroups())
      out << " " << province->GetDiscoverDate(group).GetQrvString().GetStdString();
    for (CReligion* religion : CReligionDataBase::AccessInstance()->GetReligions())
      out << " " << province->GetReligionDiscoverDate(religion).GetQrvString().GetStdString();
    out << "\n";
  }
  // The exact form of this line matters: a test searches for it with the line breaks on both
  // sides, so that "2" alone is not found within "2 5".
  out << "centres of trade";
  for (CCenterOfTrade const* center : state.GetTradeManagement().GetCenters())
    out << " " << center->GetLocation()->GetID();
  out << "\n";
  return out.str();
}

class SampleWorld : public ::testing::Test
{
protected:
  // Every test gets a newly started game on the sample data. The working folder is saved before
  // the start so that TearDown can restore it once the game is gone.
  void SetUp() override
  {
    m_Previous = std::filesystem::current_path();
    SHeadlessOptions options;
    options.dataFolder = PROJECT_SOURCE_DIR "/data";
    m_pGame = std::make_unique<CHeadlessGame>(options);
    ASSERT_TRUE(m_pGame->Start()) << m_pGame->Error();
  }
  void TearDown() override
  {
    m_pGame.reset();
    std::filesystem::current_path(m_Previous);
  }
  static CCountry* Country(char const* tag)
  {
    return CCurrentGameState::AccessInstance().GetCountry(CCountryDataBase::AccessInstance()->GetTag(tag));
  }

  std::filesystem::path m_Previous;
  std::unique_ptr<CHeadlessGame> m_pGame;
};
} // namespace

TEST_F(SampleWorld, MovingTheStartForwardAndBackRestoresEveryValue)
{
  CHistoryDataBase* history = CHistoryDataBase::AccessInstance();
  CQRVDate const start = Date("1453.5.30");
  CQRVDate const later = Date("1600.1.1");
  std::string const before = Snapshot();
  EXPECT_EQ(Country("VAR")->GetCurrentMonarch()->GetName(), CString("Harald II"));

  history->Execute(start, later);
  // Guards the round trip: if the forward run changed nothing, the final comparison with the first
  // snapshot would pass without proving anything.
  EXPECT_NE(Snapshot(), before);
  CCountry* var = Country("VAR");
  EXPECT_EQ(var->GetCurrentMonarch()->GetName(), CString("Olav III"));
  // Harald II, who ruled at the start, and Ingrid I, who follows him in 1460, have both given way
  // to Olav III by 1600.
  EXPECT_EQ(var->GetPreviousMonarchs().GetSize(), 2);
  EXPECT_TRUE(var->GetFlags().IsFlagSet("highland_reform"));
  EXPECT_EQ(Country("OSS")->GetGovernment()->GetKey(), CString("republic"));
  EXPECT_EQ(Country("OSS")->GetCapital(), 6);
  CProvince* eastmarch = CCurrentGameState::AccessInstance().GetProvince(6);
  EXPECT_EQ(eastmarch->GetBaseTax(), CFixedPoint::FromRaw(5500));
  EXPECT_EQ(CCurrentGameState::AccessInstance().GetProvince(2)->GetCitySize(), CFixedPoint::FromRaw(7250500));
  // Vardemark learns of the land it settles, Kelvar of Tirena.
  EXPECT_TRUE(eastmarch->IsDiscoveredBy(var->GetTag()));
  EXPECT_TRUE(CCurrentGameState::AccessInstance().GetProvince(4)->IsDiscoveredBy(Country("KEL")->GetTag()));
  // Ossgard seats a centre from the beginning, Solmara one from 1520.
  EXPECT_NE(Snapshot().find("\ncentres of trade 2 5\n"), std::string::npos);

  // The same two dates in reverse order undo the span, which requires each change to have kept the
  // value it replaced.
  history->Execute(later, start);
  EXPECT_NE(Snapshot().find("\ncentres of trade 2\n"), std::string::npos);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(SampleWorld, RulersAndLeadersTakeTheirHistoricalIdsInFileOrder)
{
  // Countries are read in the order of their lower-cased file names: kel, oss, sol, tir, var.
  EXPECT_EQ(Country("KEL")->GetCurrentMonarch()->GetID(), CID(CMonarch::ID_TYPE, 1));
  // Ids run on from one country file to the next, so this number depends on the rulers in the
  // files read earlier. Adding a ruler to one of those shifts it.
  EXPECT_EQ(Country("VAR")->GetCurrentMonarch()->GetID(), CID(CMonarch::ID_TYPE, 4));
  EXPECT_EQ(CMonarch::GetHistoricalMonarchIndex(), 7);
  EXPECT_EQ(CLeader::GetHistoricalLeaderIndex(), 2);
  CHistoryDataBase::AccessInstance()->Execute(Date("1453.5.30"), Date("1480.1.1"));
  // Asserted rather than expected, because the next lines dereference the head of the list.
  ASSERT_EQ(Country("VAR")->GetActiveLeaders().GetSize(), 1);
  EXPECT_EQ(Country("VAR")->GetActiveLeaders().GetHeadData()->GetName(), CString("Eirik Stone"));
  EXPECT_EQ(Country("VAR")->GetActiveLeaders().GetHeadData()->GetActivation(), Date("1475.4.2"));
}

TEST_F(SampleWorld, ANewGameTakesOverTheHistoryUpToItsStart)
{
  // Vardemark: seven top-level changes (the crown among them), the ruler of 1400.3.1 and the
  // research the start sets on its own date.
  EXPECT_EQ(Country("VAR")->GetHistory()->GetNumberOfEntries(), 10);
  CProvinceHistory* own = GetOwnProvinceHistory(*CCurrentGameState::AccessInstance().GetProvince(6));
  ASSERT_NE(own, nullptr);
  // Seven changes and the blocks of 1420 and 1440 (1501 is to come); after them only the
  // advisors the start's first monthly pass brought into the province, on the start date.
  int fromHistory = 0;
  for (CHistoryEntry* entry : own->GetEntries())
    if (entry->GetDate() < Date("1453.5.30"))
      ++fromHistory;
    else
    {
      // An entry not earlier than the start must lie exactly on it, so the block of 1501 would
      // fail here if it had been taken over too.
      EXPECT_EQ(entry->GetDate(), Date("1453.5.30"));
      ASSERT_EQ(entry->GetNumberOfEntries(), 1);
      EXPECT_EQ(entry->GetEntries().GetHeadData()->GetToken(), KW_advisor);
    }
  // Seven single changes plus the blocks of 1420 and 1440, each block counting as one entry.
  EXPECT_EQ(fromHistory, 9);
}

TEST_F(SampleWorld, HistoricalRulersArriveOnTheirDayOnceAndOnlyWhenHistorical)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  state.SetGameStarted(true);
  state.SetDate(Date("1460.7.12"));
  ExecuteHistoryOfTheDay(state);
  // The date is already the day of the succession, yet running the day's history leaves the old
  // ruler in place. The change comes with the country's own DailyUpdate below.
  EXPECT_EQ(Country("VAR")->GetCurrentMonarch()->GetName(), CString("Harald II"));  // not the game state's step

  CArray<int> options;
  options.Add(1);
  state.GetGamePlaySettings().SetValues(options);
  Country("VAR")->DailyUpdate();
  EXPECT_EQ(Country("VAR")->GetCurrentMonarch()->GetName(), CString("Ingrid I"));
  EXPECT_EQ(Country("VAR")->GetAcceptedCultures().GetSize(), 0);  // only the ruler of that day
  // A second update one day later must not repeat the succession: the list of previous rulers
  // still holds just Harald II.
  state.SetDate(Date("1460.7.13"));
  Country("VAR")->DailyUpdate();
  EXPECT_EQ(Country("VAR")->GetPreviousMonarchs().GetSize(), 1);
  state.SetGameStarted(false);
}

TEST_F(SampleWorld, AConquestJoinsTheCentreOfTradeOnlyOnceTheGameHasStarted)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CProvince* eastmarch = state.GetProvince(6);
  CCenterOfTrade const* ossgard = state.GetTradeManagement().FindCenter(state.GetProvince(2));
  ASSERT_NE(ossgard, nullptr);
  // A new game's provinces attach at its first monthly pass, which the start runs; a conquest
  // before the game has started moves none.
  CCenterOfTrade* const atStart = eastmarch->GetCenterOfTrade();
  EXPECT_TRUE(IsRealCenter(atStart));
  eastmarch->Conquer(Country("SOL")->GetTag(), state.GetDate(), false);
  EXPECT_EQ(eastmarch->GetCenterOfTrade(), atStart);

  state.SetGameStarted(true);
  eastmarch->Conquer(Country("VAR")->GetTag(), state.GetDate(), false);
  // Both sides of the link are checked: the province points to its new centre, and that centre's
  // list contains the province.
  EXPECT_EQ(eastmarch->GetCenterOfTrade(), ossgard);
  EXPECT_TRUE(ossgard->GetProvinces().Contains(eastmarch));
  state.SetGameStarted(false);
}

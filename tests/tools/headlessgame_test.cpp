// The headless game run as its own process on the sample world, as CI runs it: two runs with
// the same seed and orders print the same lines, and the journal holds the passes in order.

#include "toolrun.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace
{

std::string const ORDERS = std::string(" --script '") + TEST_SOURCE_DIR + "/headlessgame/orders.txt'";

TEST(HeadlessGame, TwoRunsOfTheSampleWorldPrintTheSameLines)
{
  SRun const first = Headless("--days 800 --seed 4242 --log" + ORDERS);
  SRun const second = Headless("--days 800 --seed 4242 --log" + ORDERS);
  ASSERT_EQ(first.nStatus, 0) << first.Output;
  EXPECT_EQ(first.Output, second.Output);
  EXPECT_NE(first.Output.find("script 2 commands"), std::string::npos) << first.Output;
  EXPECT_NE(first.Output.find("days 800 "), std::string::npos) << first.Output;
  // 800 days from 1453.5.30.
  EXPECT_NE(first.Output.find("end date 1455.8.8 seed 4242 draws "), std::string::npos) << first.Output;
  SRun const other = Headless("--days 800 --seed 4243" + ORDERS);
  EXPECT_NE(Lines(other.Output).back(), Lines(first.Output).back());
}

TEST(HeadlessGame, JournalRunsThePassesInOrder)
{
  SRun const run = Headless("--days 800 --log");
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  int daily = 0, monthly = 0, yearly = 0;
  std::string previous, lastDaily;
  for (std::string const& line : Lines(run.Output))
  {
    if (line.rfind("daily update ", 0) == 0)
    {
      ++daily;
      lastDaily = line;
    }
    else if (line.rfind("monthly update ", 0) == 0)
    {
      ++monthly;
      // The month turns after that day's daily pass (the monthly pass may log between them).
      EXPECT_EQ(lastDaily.substr(13), line.substr(15)) << line;
    }
    else if (line.rfind("yearly update ", 0) == 0)
    {
      ++yearly;
      EXPECT_EQ(previous, "monthly update " + line.substr(14)) << line;
    }
    previous = line;
  }
  EXPECT_EQ(daily, 800);
  EXPECT_EQ(monthly, 27); // 1453.6.1 to 1455.8.1
  EXPECT_EQ(yearly, 2);
}

TEST(HeadlessGame, TheRulesAfterTheMapLoadInTheirOrder)
{
  SRun const run = Headless("--days 1 --trace");
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  char const* const steps[] = {"Triggered Modifiers Initialized",          "SpyAction #0 tag = burn_harbour",
                               "SpyAction #1 tag = incite_court",          "SpyActionDatabase Initialized",
                               "Events loaded events/country.txt' #3",    "Events loaded events/Faulty.txt' #2",
                               "Events loaded events/province.txt' #1"};
  std::size_t previous = 0;
  for (char const* step : steps)
  {
    std::size_t const at = run.Output.find(step);
    ASSERT_NE(at, std::string::npos) << step;
    EXPECT_GT(at, previous) << step;
    previous = at;
  }
}

// Each firing and the option the computer took, the same day; two runs alike.
TEST(HeadlessGame, FourHundredDaysLogEveryFiredEventAndItsOptionAlikeInTwoRuns)
{
  auto events = [](SRun const& run) {
    std::vector<std::string> lines;
    for (std::string const& line : Lines(run.Output))
      if (line.rfind("event ", 0) == 0)
        lines.push_back(line);
    return lines;
  };
  SRun const first = Headless("--days 400 --log");
  ASSERT_EQ(first.nStatus, 0) << first.Output;
  std::vector<std::string> const lines = events(first);
  EXPECT_EQ(events(Headless("--days 400 --log")), lines);
  ASSERT_EQ(lines.size() % 2, 0u);
  int countries = 0, provinces = 0;
  for (size_t i = 0; i < lines.size(); i += 2)
  {
    // "event 1001 VAR/0 fired 1453.9.6" then "event 1001 VAR/0 option 1 1453.9.6".
    std::string const fired = lines[i];
    std::string const scope = fired.substr(0, fired.find(" fired "));
    std::string const date = fired.substr(fired.rfind(' '));
    EXPECT_NE(fired.find(" fired "), std::string::npos) << fired;
    EXPECT_EQ(lines[i + 1].rfind(scope + " option ", 0), 0u) << lines[i + 1];
    EXPECT_EQ(lines[i + 1].substr(lines[i + 1].rfind(' ')), date) << lines[i + 1];
    countries += fired.rfind("event 1001 ", 0) == 0;
    provinces += fired.rfind("event 2001 ---/", 0) == 0;
  }
  EXPECT_GT(countries, 0) << first.Output;
  EXPECT_GT(provinces, 0) << first.Output;
  // The faulty file's events never fire by themselves.
  EXPECT_EQ(first.Output.find("event 900"), std::string::npos);
  EXPECT_NE(first.Output.find("Corrupt Event Table Entry - county_event in events/Faulty.txt"), std::string::npos);
}

TEST(HeadlessGame, BadCommandLineAndMissingWorld)
{
  EXPECT_EQ(Headless("--days").nStatus, 2);
  EXPECT_EQ(Headless("--days -4").nStatus, 2);
  SRun const missing = Headless("/nonexistent/folder");
  EXPECT_EQ(missing.nStatus, 1);
  EXPECT_NE(missing.Output.find("headlessgame: "), std::string::npos);
}
} // namespace

namespace
{
// A copy of the sample data folder whose world map is broken the given way.
SRun RunWithBrokenMap(std::string const& file, std::string const& content)
{
  namespace fs = std::filesystem;
  fs::path const folder = fs::temp_directory_path() / ("headless_map_" + std::to_string(::getpid()) + "_" + file);
  fs::remove_all(folder);
  fs::copy(TEST_SOURCE_DIR "/../../data", folder, fs::copy_options::recursive);
  std::ofstream(folder / "map" / file, std::ios::binary | std::ios::trunc) << content;
  SRun const run = Headless("--days 1 '" + folder.string() + "'");
  fs::remove_all(folder);
  return run;
}

TEST(HeadlessGame, BrokenWorldMapEndsWithAMessage)
{
  struct SCase
  {
    char const* file;
    char const* content;
    char const* message;
  } const cases[] = {
      {"default.map", "max_provinces = 0\n", "max_provinces"},
      {"default.map", "max_provinces = 10 sea_starts = { \n", "unreadable"},
      {"terrain.bmp", "BM", "terrain.bmp"},
  };
  for (SCase const& c : cases)
  {
    SRun const run = RunWithBrokenMap(c.file, c.content);
    EXPECT_EQ(run.nStatus, 1) << c.file << ": " << run.Output;
    EXPECT_NE(run.Output.find("headlessgame: cannot load the world map: "), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find(c.message), std::string::npos) << run.Output;
  }
}
} // namespace

TEST(HeadlessGame, ASaveOfTheSampleWorldLoadsAndSavesAgainByteForByte)
{
  std::filesystem::path const folder =
      std::filesystem::temp_directory_path() / ("headless_save_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::string const first = (folder / "first.qrv").string();
  std::string const again = (folder / "again.qrv").string();
  std::string const other = (folder / "other.qrv").string();
  SRun const run = Headless("--days 400 --save '" + first + "'");
  SRun const twin = Headless("--days 400 --save '" + other + "'");
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  EXPECT_EQ(run.Output.substr(0, run.Output.find("saved")), twin.Output.substr(0, twin.Output.find("saved")));
  SRun const loaded = Headless("--days 0 --load '" + first + "' --save '" + again + "'");
  ASSERT_EQ(loaded.nStatus, 0) << loaded.Output;
  std::string const saved = Contents(first);
  EXPECT_EQ(saved, Contents(again));
  // The country block keeps the rule state a history set.
  size_t const block = saved.find("\nVAR={");
  ASSERT_NE(block, std::string::npos);
  std::string const var = saved.substr(block, saved.find("\n}", block) - block);
  EXPECT_NE(var.find("\n    government=monarchy"), std::string::npos) << var;
  EXPECT_NE(var.find("\n    technology_group=western"), std::string::npos) << var;
  // The start sets research by the years since 1453: land level 1 of the levels of 1450.
  EXPECT_NE(var.find("land_tech={1 "), std::string::npos) << var;
  EXPECT_NE(var.find("distribution={"), std::string::npos) << var;
  std::filesystem::remove_all(folder);
}

// The ledger's yearly series: a point a country at each turn of the year, in each of the three
// blocks, the pseudo-country "---" of index 0 first; the player's game loads and saves them alike.
TEST(HeadlessGame, TheYearlySeriesHoldAPointACountryEachYearAndSaveAgainByteForByte)
{
  std::filesystem::path const folder =
      std::filesystem::temp_directory_path() / ("headless_series_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::string const first = (folder / "s.qrv").string();
  std::string const again = (folder / "again.qrv").string();
  SRun const run = Headless("--player VAR --start 1500.1.1 --days 800 --save '" + first + "'");
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  std::string const saved = Contents(first);
  for (char const* series : {"income_statistics={", "nation_size_statistics={", "inflation_statistics={"})
  {
    size_t const begin = saved.find(std::string("\n") + series);
    ASSERT_NE(begin, std::string::npos) << series;
    std::string const block = saved.substr(begin, saved.find("\n}", begin + 1) - begin);
    int countries = 0;
    for (size_t at = block.find("ledger_data={"); at != std::string::npos; at = block.find("ledger_data={", at + 1))
    {
      size_t const end = block.find("\n    }", at);
      std::string const entry = block.substr(at, end - at);
      EXPECT_NE(entry.find("ledger_data_x={1501 1502 }"), std::string::npos) << series << entry;
      if (countries == 0)
      {
        EXPECT_NE(entry.find("name=\"---\""), std::string::npos) << series << entry;
      }
      ++countries;
    }
    EXPECT_GT(countries, 1) << series;
  }
  SRun const loaded = Headless("--player VAR --load '" + first + "' --days 0 --save '" + again + "'");
  ASSERT_EQ(loaded.nStatus, 0) << loaded.Output;
  EXPECT_EQ(Contents(again), saved);
  std::filesystem::remove_all(folder);
}

namespace
{
// The report's line of one country.
std::string ReportLine(std::string const& output, std::string const& tag)
{
  for (std::string const& line : Lines(output))
    if (line.rfind("country " + tag + " ", 0) == 0)
      return line;
  return std::string();
}

} // namespace

TEST(HeadlessGame, ScriptedLoansAndABoostAreBookedAndSaved)
{
  std::filesystem::path const folder =
      std::filesystem::temp_directory_path() / ("headless_loans_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::string const start = (folder / "start.qrv").string();
  std::string const first = (folder / "first.qrv").string();
  std::string const again = (folder / "again.qrv").string();
  // The sample world's countries earn a few ducats a year: Vardemark starts with 500 to boost.
  ASSERT_EQ(Headless("--days 0 --save '" + start + "'").nStatus, 0);
  std::string game = Contents(start);
  size_t const block = game.find("\nVAR={");
  ASSERT_NE(block, std::string::npos);
  size_t const treasury = game.find("\n    treasury=", block);
  ASSERT_NE(treasury, std::string::npos);
  size_t const value = treasury + std::string("\n    treasury=").size();
  game.replace(value, game.find('\n', value) - value, "500.000");
  std::ofstream(start, std::ios::binary) << game;

  std::string const script = std::string(" --script '") + TEST_SOURCE_DIR + "/headlessgame/loans.txt'";
  SRun const run = Headless("--days 400 --report --load '" + start + "' --save '" + first + "'" + script);
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  EXPECT_NE(run.Output.find("script 5 commands"), std::string::npos) << run.Output;
  // Last year (1453) booked the loans taken, the one repaid and the research boost.
  std::string const var = ReportLine(run.Output, "VAR");
  std::string const income = var.substr(var.find(" income"), var.find(" expense") - var.find(" income"));
  std::string const expense = var.substr(var.find(" expense"));
  EXPECT_NE(income.find(" 6:"), std::string::npos) << var;
  EXPECT_NE(expense.find(" 14:"), std::string::npos) << var;
  EXPECT_NE(expense.find(" 10:200.000"), std::string::npos) << var;
  // The extended loan is still owed; it survives a load and saves again byte for byte.
  SRun const loaded = Headless("--days 0 --load '" + first + "' --save '" + again + "'");
  ASSERT_EQ(loaded.nStatus, 0) << loaded.Output;
  std::string const saved = Contents(first);
  EXPECT_EQ(saved, Contents(again));
  EXPECT_NE(saved.find("id=900001"), std::string::npos);
  EXPECT_EQ(saved.find("id=900002"), std::string::npos) << "the repaid loan is gone";
  std::filesystem::remove_all(folder);
}

TEST(HeadlessGame, TwentyYearsMoveEveryCountrysMoneyAlikeInTwoRuns)
{
  SRun const first = Headless("--days 7300 --report");
  SRun const second = Headless("--days 7300 --report");
  ASSERT_EQ(first.nStatus, 0) << first.Output;
  EXPECT_EQ(first.Output, second.Output);
  EXPECT_NE(first.Output.find("end date 1473.5.30 "), std::string::npos) << first.Output;
  std::string const var = ReportLine(first.Output, "VAR");
  ASSERT_FALSE(var.empty()) << first.Output;
  EXPECT_EQ(var.find("treasury 0.000 "), std::string::npos) << var;
  EXPECT_NE(var.find(" income 0:"), std::string::npos) << "taxes booked last year: " << var;
}

TEST(HeadlessGame, FiftyYearsMoveCoresCulturesAndRelationsAndALoadKnowsWhatTheRunKnew)
{
  std::filesystem::path const folder =
      std::filesystem::temp_directory_path() / ("headless_cores_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::string const first = (folder / "first.qrv").string();
  std::string const again = (folder / "again.qrv").string();
  SRun const run = Headless("--days 18250 --report --save '" + first + "'");
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  // Vardemark took Eastmarch from Solmarine in 1440: a core 25 years on, its culture accepted
  // after, and Solmarine's claim gone 50 years after it was made.
  std::string const var = ReportLine(run.Output, "VAR");
  EXPECT_NE(var.find(" neighbours VAR OSS SOL allies OSS cores 1 6 accepted Kelvan relations"), std::string::npos)
      << var;
  EXPECT_EQ(var.find("OSS:0.000"), std::string::npos) << "the allies' relation moved: " << var;
  EXPECT_NE(ReportLine(run.Output, "SOL").find(" cores 5 accepted relations"), std::string::npos) << run.Output;

  SRun const loaded = Headless("--days 0 --report --load '" + first + "' --save '" + again + "'");
  ASSERT_EQ(loaded.nStatus, 0) << loaded.Output;
  EXPECT_EQ(Contents(first), Contents(again));
  for (char const* tag : {"VAR", "OSS", "KEL", "TIR", "SOL"})
    EXPECT_EQ(ReportLine(loaded.Output, tag), ReportLine(run.Output, tag)) << tag;
  std::filesystem::remove_all(folder);
}

TEST(HeadlessGame, ScriptedReformsShowInTheReportAndTheEmpireSavesAndLoadsAlike)
{
  std::filesystem::path const folder =
      std::filesystem::temp_directory_path() / ("headless_realm_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::string const first = (folder / "first.qrv").string();
  std::string const again = (folder / "again.qrv").string();
  std::string const arguments =
      "--days 4900 --report --script '" + std::string(TEST_SOURCE_DIR) + "/headlessgame/realm.txt'";
  SRun const run = Headless(arguments + " --save '" + first + "'");
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  SRun const second = Headless(arguments + " --save '" + again + "'");
  auto const unsaved = [](std::string output) { return output.substr(0, output.rfind("saved ")); };
  EXPECT_EQ(unsaved(second.Output), unsaved(run.Output));
  EXPECT_EQ(Contents(again), Contents(first)) << "two runs alike";
  EXPECT_NE(run.Output.find("script 6 commands"), std::string::npos) << run.Output;
  std::string const var = ReportLine(run.Output, "VAR");
  EXPECT_NE(var.find(" government theocracy religion starwatch capital 6 ideas bureaucracy policies 3 -1 2"),
            std::string::npos)
      << var;
  // The republic is refused (no technology for it yet), the theocracy taken; the electors'
  // friend Ossmeria wears the crown.
  EXPECT_NE(run.Output.find("\nempire emperor OSS members 3 electors KEL SOL\n"), std::string::npos) << run.Output;

  SRun const loaded = Headless("--days 0 --load '" + first + "' --save '" + again + "'");
  ASSERT_EQ(loaded.nStatus, 0) << loaded.Output;
  std::string const saved = Contents(first);
  EXPECT_EQ(saved, Contents(again));
  EXPECT_NE(saved.find("\nemperor=\""), std::string::npos);
  EXPECT_NE(saved.find("elector=yes"), std::string::npos);
  EXPECT_NE(saved.find("hre=yes"), std::string::npos);
  std::filesystem::remove_all(folder);
}

namespace
{
// The lines of a run that begin with the prefix, in order.
std::vector<std::string> LinesStartingWith(std::string const& output, std::string const& prefix)
{
  std::vector<std::string> found;
  for (std::string const& line : Lines(output))
    if (line.rfind(prefix, 0) == 0)
      found.push_back(line);
  return found;
}
} // namespace

TEST(HeadlessGame, ScriptedRecruitsABuildingAndAHireCompleteAndAQueueSavedMidwayGoesOn)
{
  std::filesystem::path const folder =
      std::filesystem::temp_directory_path() / ("headless_queue_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::string const start = (folder / "start.qrv").string();
  std::string const mid = (folder / "mid.qrv").string();
  std::string const again = (folder / "again.qrv").string();
  // The sample world's countries earn a few ducats a year: Vardemark starts with 500 and the
  // men of five regiments.
  ASSERT_EQ(Headless("--days 0 --save '" + start + "'").nStatus, 0);
  std::string game = Contents(start);
  size_t const block = game.find("\nVAR={");
  ASSERT_NE(block, std::string::npos);
  for (auto const& [key, value] : {std::pair<std::string, std::string>{"treasury", "500.000"}, {"manpower", "5.000"}})
  {
    size_t const at = game.find("\n    " + key + "=", block);
    ASSERT_NE(at, std::string::npos) << key;
    size_t const begin = at + key.size() + 6;
    game.replace(begin, game.find('\n', begin) - begin, value);
  }
  // The start stands the temple its technology has long known in every province; the capital
  // loses it here, so that the script builds it.
  size_t const capital = game.find("\n1={");
  size_t const temple = game.find("\n    temple=yes\n", capital);
  ASSERT_LT(temple, game.find("\n    history={", capital));
  game.erase(temple, std::string("\n    temple=yes").size());
  std::ofstream(start, std::ios::binary) << game;

  std::string const script = " --script '" + std::string(TEST_SOURCE_DIR) + "/../../data/scripts/construction.txt'";
  // Three weeks in: both recruits and the temple queued, the second recruit waiting its turn.
  SRun const early = Headless("--days 20 --report --load '" + start + "'" + script);
  ASSERT_EQ(early.nStatus, 0) << early.Output;
  EXPECT_EQ(LinesStartingWith(early.Output, "construction "),
            (std::vector<std::string>{"construction 1 regiment western_levy VAR 1453.5.31 1453.7.30 31%",
                                      "construction 1 regiment western_levy VAR 1453.6.19 1453.8.18 0%",
                                      "construction 1 building temple --- 1453.5.31 1454.5.31 5%"}));

  SRun const run = Headless("--days 400 --report --load '" + start + "'" + script);
  SRun const twin = Headless("--days 400 --report --load '" + start + "'" + script);
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  EXPECT_EQ(run.Output, twin.Output);
  // The starting army and fleet (in Eastmarch, the best port of the home area), then the hire
  // and the two recruits.
  std::vector<std::string> const units = LinesStartingWith(run.Output, "unit VAR ");
  ASSERT_EQ(units.size(), 5u) << run.Output;
  EXPECT_NE(units[0].find("\"1st Army\""), std::string::npos) << units[0];
  EXPECT_NE(units[1].find("\"1st Fleet\" at 6"), std::string::npos) << units[1];
  EXPECT_NE(units[2].find("(hired)"), std::string::npos) << units[2];
  EXPECT_NE(units[4].find("\"4th Army\""), std::string::npos) << units[4];
  EXPECT_TRUE(LinesStartingWith(run.Output, "construction ").empty());
  // Last year (1453) booked three recruits and the temple.
  std::string const var = ReportLine(run.Output, "VAR");
  EXPECT_NE(var.find(" 2:27.000"), std::string::npos) << var;
  EXPECT_NE(var.find(" 13:100.000"), std::string::npos) << var;

  // Saved midway, the queue loads, saves alike, and raises the same units.
  ASSERT_EQ(Headless("--days 50 --load '" + start + "' --save '" + mid + "'" + script).nStatus, 0);
  ASSERT_EQ(Headless("--days 0 --load '" + mid + "' --save '" + again + "'").nStatus, 0);
  EXPECT_EQ(Contents(mid), Contents(again));
  EXPECT_NE(Contents(mid).find("military_construction={"), std::string::npos);
  SRun const resumed = Headless("--days 350 --report --load '" + mid + "'");
  ASSERT_EQ(resumed.nStatus, 0) << resumed.Output;
  EXPECT_EQ(LinesStartingWith(resumed.Output, "unit VAR "), units);
  std::filesystem::remove_all(folder);
}

TEST(HeadlessGame, AdvisorsArriveCardinalsTurnOverAndBothAdvisorModesSaveLoadAndSaveAlike)
{
  std::filesystem::path const folder =
      std::filesystem::temp_directory_path() / ("headless_advisors_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  auto count = [](std::string const& text, std::string const& part) {
    int n = 0;
    for (std::string::size_type at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      ++n;
    return n;
  };
  for (std::string const mod : {"", " --mod historical"})
  {
    std::string const first = (folder / "first.qrv").string();
    std::string const again = (folder / "again.qrv").string();
    SRun const run = Headless("--player VAR --days 730 --log" + mod + " --save '" + first + "'");
    ASSERT_EQ(run.nStatus, 0) << run.Output;
    std::string const saved = Contents(first);
    EXPECT_NE(run.Output.find("message CARDINALDEATH PAP"), std::string::npos) << mod;
    std::string::size_type const papacy = saved.find("\npapacy={");
    ASSERT_NE(papacy, std::string::npos);
    EXPECT_EQ(count(saved.substr(papacy, saved.find("\n}", papacy) - papacy), "\n    cardinal={"), 7) << mod;
    EXPECT_NE(saved.find("\nactive_advisors={"), std::string::npos);
    if (mod.empty())
    {
      // Generated advisors arrive in the player's provinces; their records stand in the histories.
      EXPECT_NE(run.Output.find("message ADVISOR_ARRIVED_PROV VAR"), std::string::npos) << run.Output;
      EXPECT_NE(saved.find("\nadvisor="), std::string::npos);
      EXPECT_NE(saved.find("name=\"Aldric Venn\""), std::string::npos);
    }
    else
    {
      // Historical advisors only: none is generated, and the counter is not saved.
      EXPECT_EQ(run.Output.find("message ADVISOR_ARRIVED_PROV"), std::string::npos) << run.Output;
      EXPECT_EQ(saved.find("\nadvisor="), std::string::npos);
      EXPECT_EQ(saved.find("name=\"Aldric Venn\""), std::string::npos);
      // The historical advisor of Vardemark's capital joined its court at the start.
      EXPECT_NE(saved.find("\n    advisor={\n        id=200\n"), std::string::npos);
    }
    SRun const loaded = Headless("--player VAR --days 0" + mod + " --load '" + first + "' --save '" + again + "'");
    ASSERT_EQ(loaded.nStatus, 0) << loaded.Output;
    EXPECT_EQ(Contents(again), saved) << mod;
  }
  std::filesystem::remove_all(folder);
}

TEST(HeadlessGame, TheSampleForcesMarchBoardLandAndWearDownAlikeThroughASave)
{
  std::string const forces = std::string(" --load '") + PROJECT_SOURCE_DIR + "/data/save games/forces.qrv'";
  SRun const run = Headless("--days 730 --log --report" + forces);
  SRun const twin = Headless("--days 730 --log --report" + forces);
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  EXPECT_EQ(run.Output, twin.Output) << "two runs alike";
  // Vardemark pays for its army and its squadron within its force limits; its bankruptcy in the
  // first year sent the hired regiment home. Solmara's host of 26 regiments, far above its
  // limit, costs it more than its taxes.
  std::string const var = ReportLine(run.Output, "VAR");
  for (char const* part : {" manpower 0.384 ", " forcelimits 11.500/6.600 ", " expense 0:14.252 1:1.488 "})
    EXPECT_NE(var.find(part), std::string::npos) << part << "\n" << var;
  EXPECT_EQ(run.Output.find("\"Vardholm Militia 3\""), std::string::npos);
  std::string const sol = ReportLine(run.Output, "SOL");
  EXPECT_NE(sol.find(" forcelimits 6.000/4.400 "), std::string::npos) << sol;
  auto booked = [&sol](std::string const& kind) {
    size_t const at = sol.find(" " + kind + " 0:");
    return at == std::string::npos ? -1.0 : std::atof(sol.c_str() + at + kind.size() + 4);
  };
  EXPECT_GT(booked("expense"), booked("income")) << sol;
  EXPECT_GT(booked("income"), 0.0) << sol;
  // The saved paths: through waters and land their owners never saw, onto a waiting fleet, and
  // home on another that lands its army at its destination.
  for (char const* what : {"OSS army 39 boards OSS navy 35 in 7", "OSS navy 42 discovers 7", "OSS army 30 lands in 2",
                           "VAR navy 27 discovers 8", "REB army 73 discovers 5", "VAR army 24 enters 6 Eastmarch, its destination",
                           "SOL army 69 attrition 0.050 in 4", "REB army 73 loots", "VAR army 24 reinforced with "})
    EXPECT_NE(run.Output.find(what), std::string::npos) << what << "\n" << run.Output;

  // Saved in the middle of the marches, the game loads and saves alike, and goes on alike on
  // every machine. It does not end as the game played through: a loaded game fills the
  // mercenary pool afresh, which is not saved, so its draws differ from then on.
  std::filesystem::path const folder =
      std::filesystem::temp_directory_path() / ("headless_forces_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::string const middle = (folder / "middle.qrv").string();
  std::string const again = (folder / "again.qrv").string();
  std::string const resumed = (folder / "resumed.qrv").string();
  std::string const twice = (folder / "twice.qrv").string();
  ASSERT_EQ(Headless("--days 40 --save '" + middle + "'" + forces).nStatus, 0);
  ASSERT_EQ(Headless("--days 0 --load '" + middle + "' --save '" + again + "'").nStatus, 0);
  ASSERT_EQ(Headless("--days 690 --load '" + middle + "' --save '" + resumed + "'").nStatus, 0);
  ASSERT_EQ(Headless("--days 690 --load '" + middle + "' --save '" + twice + "'").nStatus, 0);
  EXPECT_NE(Contents(middle).find("movement_progress=40.000"), std::string::npos) << "a march under way";
  EXPECT_EQ(Contents(again), Contents(middle));
  EXPECT_EQ(Contents(twice), Contents(resumed));
  std::filesystem::remove_all(folder);
}

TEST(HeadlessGame, ACenturyOfRandomRulersSucceedsAlikeInTwoRunsAndThroughASave)
{
  std::filesystem::path const folder =
      std::filesystem::temp_directory_path() / ("headless_rulers_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::string const first = (folder / "first.qrv").string();
  std::string const again = (folder / "again.qrv").string();
  SRun const run = Headless("--days 36500 --report --save '" + first + "'");
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  SRun const second = Headless("--days 36500 --report");
  auto const unsaved = [](std::string output) { return output.substr(0, output.rfind("saved ")); };
  EXPECT_EQ(unsaved(run.Output), unsaved(second.Output)) << "one digest, one draw count";
  // Every realm crowned new rulers, numbered after the ones before them; Solmarine shares
  // Tirenza's ruler in their union.
  for (char const* tag : {"VAR", "OSS", "KEL", "TIR", "SOL"})
  {
    std::string const line = ReportLine(run.Output, tag);
    EXPECT_EQ(line.find(" previous 0 "), std::string::npos) << line;
    EXPECT_NE(line.find(" ruler \""), std::string::npos) << line;
  }
  std::string const var = ReportLine(run.Output, "VAR");
  EXPECT_NE(var.find("ruler \"Ivar VIII\""), std::string::npos) << var;
  std::string const ruler = [&] {
    std::string const line = ReportLine(run.Output, "TIR");
    return line.substr(line.find(" ruler "), line.find(" previous ") - line.find(" ruler "));
  }();
  EXPECT_NE(ReportLine(run.Output, "SOL").find(ruler), std::string::npos) << run.Output;

  SRun const loaded = Headless("--days 0 --report --load '" + first + "' --save '" + again + "'");
  ASSERT_EQ(loaded.nStatus, 0) << loaded.Output;
  EXPECT_EQ(Contents(first), Contents(again));
  for (char const* tag : {"VAR", "OSS", "KEL", "TIR", "SOL"})
    EXPECT_EQ(ReportLine(loaded.Output, tag), ReportLine(run.Output, tag)) << tag;

  // In the first forty years two queens reigned in Vardemark and a regency came and went: the
  // developer tool lists their rulers.
  std::string const command = std::string("'") + TEST_BINARY_DIR + "/tools/devtool/devtool' rulers VAR '" +
                              PROJECT_SOURCE_DIR + "/data' --days 14600 --idle-opponents";
  std::string vardemark;
  if (FILE* pipe = popen(command.c_str(), "r"))
  {
    char buffer[4096];
    while (size_t const count = std::fread(buffer, 1, sizeof buffer, pipe))
      vardemark.append(buffer, count);
    EXPECT_EQ(pclose(pipe), 0) << vardemark;
  }
  EXPECT_NE(vardemark.find("previous \"Ingrid II\" adm 8 dip 6 mil 5 female\n"), std::string::npos) << vardemark;
  EXPECT_NE(vardemark.find("previous \"Edrik VIII\" adm 6 dip 7 mil 8\nprevious \"Regent\" adm 6 dip 7 mil 5 regent\n"
                           "ruler \"Sigrun I\" adm 9 dip 5 mil 9 female\naccession 1489.7.30 death threshold 10\n"),
            std::string::npos)
      << vardemark;
  std::filesystem::remove_all(folder);
}

TEST(HeadlessGame, TheDiplomacyScriptSendsItsProposalsOnTheirDaysAndTheComputerAnswers)
{
  std::string const script = " --script '" + std::string(TEST_SOURCE_DIR) + "/../../data/scripts/diplomacy.txt'";
  SRun const run = Headless("--days 200 --seed 11 --log" + script);
  SRun const twin = Headless("--days 200 --seed 11 --log" + script);
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  EXPECT_EQ(run.Output, twin.Output);
  EXPECT_NE(run.Output.find("script 17 commands"), std::string::npos) << run.Output;
  std::vector<std::string> const actions = LinesStartingWith(run.Output, "diplomacy ");
  auto has = [&](std::string const& start) {
    for (std::string const& line : actions)
      if (line.rfind(start, 0) == 0)
        return true;
    return false;
  };
  EXPECT_TRUE(has("diplomacy 1453.6.1 allianceaction TIR VAR type 0 value yes")) << run.Output;
  EXPECT_TRUE(has("diplomacy 1453.6.1 guaranteeaction VAR TIR type 0 value yes treaties guarantee")) << run.Output;
  EXPECT_TRUE(has("diplomacy 1453.6.1 warningaction OSS KEL type 0 value yes treaties warning vassal")) << run.Output;
  EXPECT_FALSE(has("diplomacy 1453.6.2 royal_marriage TIR VAR")) << "the diplomat was still on its way";
  EXPECT_TRUE(has("diplomacy 1453.8.1 royal_marriage TIR VAR type 0")) << run.Output;
  EXPECT_TRUE(has("diplomacy 1453.6.3 royal_marriage OSS VAR type 2")) << "Vardemark's ally and neighbour";
  // Each proposal is answered, by acceptance or refusal, within days (the call to arms of the
  // sample events' war and the peace are not the script's proposals).
  int answers = 0;
  for (std::string const& line : actions)
    if ((line.find(" type 1 ") != std::string::npos || line.find(" type 2 ") != std::string::npos) &&
        line.find(" callaction ") == std::string::npos && line.find(" requestpeace ") == std::string::npos)
      ++answers;
  EXPECT_EQ(answers, 5) << run.Output;
}

TEST(HeadlessGame, TheWarScriptDeclaresCallsAlliesAndMakesPeace)
{
  std::string const script = " --script '" + std::string(TEST_SOURCE_DIR) + "/../../data/scripts/war.txt'";
  // A seed whose answering roll (the opponent's own generator) takes the white peace.
  SRun const run = Headless("--days 420 --seed 5 --log" + script);
  SRun const twin = Headless("--days 420 --seed 5 --log" + script);
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  EXPECT_EQ(run.Output, twin.Output);
  auto has = [&](std::string const& part) { return run.Output.find(part) != std::string::npos; };
  EXPECT_TRUE(has("diplomacy 1453.8.1 callaction TIR PAP type 0")) << "the guarantor";
  EXPECT_TRUE(has("diplomacy 1453.8.1 callaction VAR OSS type 0")) << "the ally";
  EXPECT_TRUE(has("diplomacy 1453.8.1 declarewar VAR TIR type 0")) << run.Output;
  EXPECT_TRUE(has("attackers VAR defenders TIR")) << run.Output;
  EXPECT_TRUE(has("callaction VAR OSS type 1") || has("callaction VAR OSS type 2")) << "the ally answers";
  EXPECT_TRUE(has("requestpeace VAR TIR type 1") || has("requestpeace VAR TIR type 2")) << run.Output;
  EXPECT_TRUE(has(" terms demand=")) << run.Output;
  // The white peace was taken: the war moved to the previous wars the next day.
  EXPECT_TRUE(has("war ended \"")) << run.Output;
}

TEST(HeadlessGame, TheDealingsScriptTradesSubjectsAndMoney)
{
  std::string const script = " --script '" + std::string(TEST_SOURCE_DIR) + "/../../data/scripts/dealings.txt'";
  SRun const run = Headless("--days 90 --seed 5 --log" + script);
  SRun const twin = Headless("--days 90 --seed 5 --log" + script);
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  EXPECT_EQ(run.Output, twin.Output);
  for (char const* sent : {"tradeagreementaction TIR OSS type 0", "embargoaction VAR SOL type 0 value yes treaties embargo",
                           "milaccess OSS VAR type 0", "giftaction SOL TIR type 0", "insultaction KEL TIR type 0",
                           "vassalaction KEL OSS type 0 value no", "offerloan VAR TIR type 0", "sellprov VAR SOL type 0"})
    EXPECT_NE(run.Output.find(sent), std::string::npos) << sent << "\n" << run.Output;
  // The trade, the access, the loan and the sale are answered.
  for (char const* answered : {"tradeagreementaction TIR OSS type ", "milaccess OSS VAR type ", "offerloan VAR TIR type ",
                               "sellprov VAR SOL type "})
  {
    std::string const what = answered;
    EXPECT_TRUE(run.Output.find(what + "1") != std::string::npos || run.Output.find(what + "2") != std::string::npos)
        << what;
  }
}

TEST(HeadlessGame, DevtoolListsTheActionsBetweenTwoCountriesWithTheirTexts)
{
  std::string const command = std::string("'") + TEST_BINARY_DIR + "/tools/devtool/devtool' actions VAR TIR '" +
                              PROJECT_SOURCE_DIR + "/data' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  while (size_t const count = std::fread(buffer, 1, sizeof buffer, pipe))
    output.append(buffer, count);
  EXPECT_EQ(pclose(pipe), 0) << output;
  EXPECT_NE(output.find("declarewar value yes: \"Declare war\""), std::string::npos) << output;
  EXPECT_NE(output.find("request: Do you want to declare war on "), std::string::npos) << output;
  EXPECT_NE(output.find("No casus belli"), std::string::npos) << "the stability lines";
  EXPECT_NE(output.find("allianceaction value yes: \"Offer an alliance\""), std::string::npos) << output;
  EXPECT_NE(output.find("acceptance "), std::string::npos);
}

TEST(HeadlessGame, ScriptedCentreOfTradeGathersMerchantsAndSavesLoadsAndSavesAlike)
{
  std::filesystem::path const folder =
      std::filesystem::temp_directory_path() / ("headless_trade_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::string const start = (folder / "start.qrv").string();
  std::string const mid = (folder / "mid.qrv").string();
  std::string const again = (folder / "again.qrv").string();
  // Vardemark can pay for a centre; Ossmeria and Vardemark for their merchants.
  ASSERT_EQ(Headless("--days 0 --save '" + start + "'").nStatus, 0);
  std::string game = Contents(start);
  for (auto const& [tag, key, value] : {std::tuple<std::string, std::string, std::string>{"VAR", "treasury", "1000.000"},
                                        {"OSS", "treasury", "100.000"},
                                        {"OSS", "merchants", "5.000"}, {"VAR", "merchants", "5.000"}})
  {
    size_t const block = game.find("\n" + tag + "={");
    ASSERT_NE(block, std::string::npos) << tag;
    size_t const at = game.find("\n    " + key + "=", block);
    ASSERT_NE(at, std::string::npos) << tag << " " << key;
    size_t const begin = at + key.size() + 6;
    game.replace(begin, game.find('\n', begin) - begin, value);
  }
  std::ofstream(start, std::ios::binary) << game;

  std::string const script = " --script '" + std::string(TEST_SOURCE_DIR) + "/../../data/scripts/trade.txt'";
  SRun const run = Headless("--days 730 --report --load '" + start + "'" + script);
  SRun const twin = Headless("--days 730 --report --load '" + start + "'" + script);
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  EXPECT_EQ(run.Output, twin.Output);
  std::vector<std::string> const centres = LinesStartingWith(run.Output, "cot ");
  ASSERT_EQ(centres.size(), 1u) << run.Output;
  // Only the sample's centre in Ossgard, the whole sample world its area: Vardholm, its member,
  // may not seat a second one while Ossgard is worth so little. Merchants of both placed, none
  // under way.
  EXPECT_EQ(centres[0].rfind("cot 2 members 6 ", 0), 0u) << centres[0];
  EXPECT_NE(centres[0].find(" OSS:"), std::string::npos) << centres[0];
  EXPECT_EQ(centres[0].find(" OSS:0/"), std::string::npos) << centres[0];
  EXPECT_NE(centres[0].find(" VAR:"), std::string::npos) << centres[0];
  EXPECT_EQ(centres[0].find(" VAR:0/"), std::string::npos) << centres[0];
  EXPECT_EQ(centres[0].find("/1/"), std::string::npos) << centres[0];

  // Saved with merchants under way, the centre loads and saves alike.
  ASSERT_EQ(Headless("--days 90 --load '" + start + "' --save '" + mid + "'" + script).nStatus, 0);
  ASSERT_EQ(Headless("--days 0 --load '" + mid + "' --save '" + again + "'").nStatus, 0);
  EXPECT_EQ(Contents(mid), Contents(again));
  EXPECT_NE(Contents(mid).find("\ntrade={\n    cot={\n        location=2\n"), std::string::npos);
  EXPECT_NE(Contents(mid).find("enroute={"), std::string::npos);
  std::filesystem::remove_all(folder);
}

// A new game's start as the report shows it at day 0, after its first month's pass: each
// country's inflation (generated a quarter year after 1453 at 0.1 a year, then the month's),
// stability, treasury, research, traditions, ships, manpower and merchants; two runs alike to
// the draw, and a save of it loads and saves alike.
TEST(HeadlessGame, ANewGamesGeneratedStartShowsInTheReportAlikeInTwoRunsAndThroughASave)
{
  std::filesystem::path const folder =
      std::filesystem::temp_directory_path() / ("headless_generation_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::string const first = (folder / "first.qrv").string();
  std::string const other = (folder / "other.qrv").string();
  std::string const again = (folder / "again.qrv").string();
  SRun const run = Headless("--days 0 --report --save '" + first + "'");
  SRun const twin = Headless("--days 0 --report --save '" + other + "'");
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  EXPECT_EQ(run.Output.substr(0, run.Output.find("saved")), twin.Output.substr(0, twin.Output.find("saved")));
  int countries = 0;
  for (std::string const& line : Lines(run.Output))
  {
    if (line.rfind("country ", 0) != 0)
      continue;
    ++countries;
    for (char const* part : {" inflation 0.0", " progress land_tech=", " traditions ", " fleet ", " merchants "})
      EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
    EXPECT_EQ(line.find(" treasury 0.000 "), std::string::npos) << "at least 50 for every country: " << line;
  }
  EXPECT_GT(countries, 0) << run.Output;
  std::string const var = ReportLine(run.Output, "VAR");
  EXPECT_NE(var.find(" inflation 0.024 stability 2.000 "), std::string::npos) << var;
  EXPECT_NE(ReportLine(run.Output, "OSS").find(" inflation 0.036 "), std::string::npos) << ReportLine(run.Output, "OSS");
  // A home area with a port (Vardemark's Eastmarch) sails a fleet; one without (Kelwood,
  // Tirena) none.
  EXPECT_NE(var.find(" fleet 1 "), std::string::npos) << var;
  for (char const* tag : {"KEL", "TIR"})
    EXPECT_NE(ReportLine(run.Output, tag).find(" fleet 0 "), std::string::npos) << ReportLine(run.Output, tag);

  SRun const loaded = Headless("--days 0 --load '" + first + "' --save '" + again + "'");
  ASSERT_EQ(loaded.nStatus, 0) << loaded.Output;
  EXPECT_EQ(Contents(first), Contents(again));
  std::filesystem::remove_all(folder);
}

// The sample history seats a centre in Ossgard, whose members attach at the start's first
// monthly pass: Vardholm belongs to it from the first day, so Vardemark's founding of a second
// centre there is refused, and its merchants go to Ossgard.
TEST(HeadlessGame, TradeYearsFillTheOnlyCentreAlikeAndSaveLoadAndSaveAlike)
{
  std::filesystem::path const folder =
      std::filesystem::temp_directory_path() / ("headless_tradeyears_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::string const mid = (folder / "mid.qrv").string();
  std::string const again = (folder / "again.qrv").string();
  std::string const trade = " --player VAR --console cash --console merchant --script '" +
                            std::string(TEST_SOURCE_DIR) + "/../../data/scripts/tradeyears.txt'";
  // The script's years give the same report as the stretch of its orders and arrivals.
  SRun const run = Headless("--days 1500 --report" + trade);
  SRun const twin = Headless("--days 1500 --report" + trade);
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  EXPECT_EQ(run.Output, twin.Output);
  EXPECT_NE(run.Output.find("script 7 commands"), std::string::npos) << run.Output;
  std::vector<std::string> const seats = LinesStartingWith(run.Output, "cot ");
  ASSERT_EQ(seats.size(), 1u) << run.Output;
  // Ossgard draws every province. Four of Vardemark's merchants hold places there beside the
  // three Ossmeria's start put in its own centre. The last year's trade income is booked.
  EXPECT_EQ(seats[0], "cot 2 members 6 value 1.108 stagnation 0.041 level 7 VAR:4/0/0.024 OSS:3/0/0.024");
  EXPECT_NE(ReportLine(run.Output, "VAR").find(" income 0:6.396 1:0.024 "), std::string::npos) << run.Output;

  // Saved with three merchants under way (the automatic sending's, once the script put Ossgard
  // first), the centre loads and saves alike.
  ASSERT_EQ(Headless("--days 8 --save '" + mid + "'" + trade).nStatus, 0);
  ASSERT_EQ(Headless("--player VAR --days 0 --load '" + mid + "' --save '" + again + "'").nStatus, 0);
  EXPECT_EQ(Contents(mid), Contents(again));
  EXPECT_NE(Contents(mid).find("enroute={"), std::string::npos);
  SRun const centres = Devtool(std::string("trade '") + PROJECT_SOURCE_DIR + "/data' --load '" + mid + "'");
  EXPECT_EQ(centres.nStatus, 0) << centres.Output;
  EXPECT_NE(centres.Output.find("\ncot 2 Ossgard value 1.108 stagnation 0.041 level 4\n  members 6: 2 1 3 4 5 6\n"
                                "  VAR level 1 value 0.000 priority 3 enroute 1453.6.15 1453.6.16 1453.6.17\n"
                                "  OSS level 3 value 0.024 priority 0 enroute\n"),
            std::string::npos)
      << centres.Output;
  // The loaded game scores Eastmarch as its area's best port again, though the save names each
  // province's controller before its base tax: Ossgard is a voyage from there, not out of reach.
  EXPECT_NE(centres.Output.find("\nVAR merchants 2.000 treasury 5013.774 monopolies 0 placed 1 cots 0\n"
                                "  2 distance 55.9 "),
            std::string::npos)
      << centres.Output;

  // A member of Ossgard's centre as Vardemark sees it: the centre in the trade map mode, the
  // merchants on the way, ten of importance per unit of distance to Ossgard, three of harbour
  // fees per merchant placed there (Vardemark's one and Ossmeria's three).
  SRun const province = Devtool(std::string("province '") + PROJECT_SOURCE_DIR + "/data' --load '" + mid +
                                    "' --player VAR --tooltip 4 4 --describe 4");
  std::string const& output = province.Output;
  EXPECT_EQ(province.nStatus, 0) << output;
  EXPECT_NE(output.find("4 Tirena tooltip, map mode 4\n instant:\n  Tirena (Tirenza) - Centre of trade Ossgard\n delayed:\n"
                        "  Total value 1.11\\xA4, our merchants: 1, drawing 0.00\\xA4\n"
                        "  Merchants on the way: 3, the first arriving 15 June, 1453\n"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("\n trade:\n  centre 2 distance 20.000 importance 201.780 harbour fees 12.000 export duties 2.424\n"),
            std::string::npos)
      << output;
  std::filesystem::remove_all(folder);
}

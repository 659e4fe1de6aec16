// The chronicle of reigns over copies of the sample data: the records and their merging, the
// reigns and what the gatherer files into each (wars and their roles, province and country
// events at the reigns' boundaries), and the paragraphs written from them. The localisation
// table is a fixture whose every text repeats its key and its named values in the order the
// sentence sets them ("bg_new_gov[$GOVERNMENT$|$MONARCHNAME$|$ADJECTIVE2$]"), so a paragraph
// shows which text was chosen and what was filled in; the idle sentence's rand is pinned.

#include "game/state/chronicle.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/random.h"
#include "game/country/country.h"
#include "game/country/monarch.h"
#include "game/state/gamestate.h"
#include "game/state/statedigest.h"
#include "tools/headless/headlessgame.h"

namespace fs = std::filesystem;

namespace
{
// Every key of the chronicle with the named values its sentence sets, in the order set.
struct SKeyNames
{
  std::string key;
  // Must agree letter for letter with the marks the sentence fills in. A name changed here alone
  // leaves its $NAME$ unfilled in the fixture and fails the check of the shipped table.
  std::vector<std::string> names;
};

std::vector<SKeyNames> const& ChronicleKeys()
{
  // Built once on first use. Both the fixture table and the check of the shipped texts read this
  // list, so a new sentence needs its key here to be covered by either.
  static std::vector<SKeyNames> const keys = [] {
    std::vector<SKeyNames> list = {
        {"bg_sbuilding_1", {"MONARCHNAME", "MONARCHTITLE", "DESCRIPTIVEADJECTIVE", "CONSTRUCTIONADJECTIVE", "SBUILDINGNAME", "PROVINCE"}},
        {"bg_sbuilding_2", {"MONARCHNAME", "MONARCHTITLE", "DESCRIPTIVEAJECTIVE2", "CONSTRUCTIONADJECTIVE2", "SBUILDINGNAME", "PROVINCE"}},
        {"RELIGION_CHANGE_PROVINCE_GOOD", {"DATE", "PROVINCE"}},
        {"RELIGION_CHANGE_PROVINCE_BAD", {"DATE", "PROVINCE", "RELIGION"}},
        {"bg_rel1", {"YEAR", "MONARCHNAME", "RELIGION"}},
        {"bg_rel2", {"YEAR", "MONRACHTITLE", "MONARCHNAME", "RELIGION"}},
        {"bg_rel3", {"MONARCHNAME", "MONRACHTITLE", "YEAR", "RELIGION"}},
        {"bg_rel4", {"YEAR", "MONRACHTITLE", "MONARCHNAME", "RELIGION"}},
        {"bg_new_gov", {"GOVERNMENT", "MONARCHNAME", "ADJECTIVE2"}},
        {"bg_new_culture", {"CULTURE"}},
        {"bg_lost_culture", {"CULTURE"}},
        {"bg_move_capital", {"PROVINCE", "MONARCHNAME"}},
        {"bg_elector", {"YEAR", "COUNTRY"}},
        {"bg_emperor", {"YEAR", "MONARCHNAME", "MONRACHTITLE"}},
        {"bg_slider_1", {"MONARCHTITLE", "MONARCHNAME", "ADJECTIVE", "SLIDERNAME"}},
        {"bg_pl_2", {"MONARCHNAME", "PROVINCE", "GAINED"}},
        {"bg_pl_1", {"PRONOUN", "PROVINCE", "GAINED"}},
        {"bg_idle_1", {"MONARCHNAME", "ADJECTIVE1"}},
        {"bg_idle_2", {"MONARCHNAME", "ADJECTIVE2", "ADJECTIVE3", "PRONOUN2"}},
        {"bg_regent", {}},
        {"bg_war_1_1", {"WARADJECTIVE1", "WARNAME", "NUMBEROF", "YEARS", "RESULT1"}},
        {"bg_war_1_2", {"MONARCHTITLE", "MONARCHNAME", "WARADJECTIVE2", "WARADJECTIVE1", "WARNAME", "RESULT2"}},
        {"bg_war_1_3", {"RESULT3", "WARNAME", "STARTYEAR", "NUMBEROF", "YEARS"}},
        {"bg_war_3_1", {"MOANRCHNAME", "WARNAME"}},
        {"bg_war_3_2", {"MONARCHNAME", "WARNAME"}},
        {"bg_war_5_1", {"YEAR", "ADJECTIVE1", "ADJECTIVE2"}},
        {"bg_war_5_2", {"COUNTRY", "YEAR", "ADJECTIVE2", "WARNAME"}},
        {"bg_war_5_3", {"MORNACHNAME", "ADJECTIVE1", "ADJECITVE2", "WARNAME"}},
        {"bg_war_A_1", {"MONRACHNAME", "WARNAME", "ADJECTIVE1", "ADJECTIVE2"}},
        {"bg_war_A_2", {"MONARCHNAME", "WARNAME", "ADJECTIVE2", "ADJECTIVE3"}},
        {"bg_war_A_3", {"AJECTIVE1", "ADJECTIVE2", "WARNAME", "YEAR"}},
        {"bg_pl_his", {}}, {"bg_pl_her", {}}, {"bg_pl_gained", {}}, {"bg_pl_lost", {}},
        {"bg_year", {}}, {"bg_years", {}}};
    // Adds the numbered word lists, such as bg_time_1 to bg_time_7. These are single words put
    // into other sentences, so they have no named values of their own.
    auto family = [&list](std::string const& prefix, int count) {
      for (int n = 1; n <= count; ++n)
        list.push_back({prefix + std::to_string(n), {}});
    };
    for (char const* prefix : {"bg_da_1_", "bg_ca_1_", "bg_da_2_", "bg_ca_2_", "bg_idle_afj_1_", "bg_idle_afj_2_", "bg_idle_afj_3_"})
      family(prefix, 5);
    for (char const* prefix : {"bg_slider_1_", "bg_slider_2_", "bg_slider_3_"})
      family(prefix, 3);
    for (char const* prefix : {"bg_time_", "bg_part_1_"})
      family(prefix, 7);
    for (char const* prefix : {"bg_war_5_adj_1_", "bg_war_5_adj_2_", "bg_war_A_adj_1_", "bg_war_A_adj_2_", "bg_war_A_adj_3_"})
      family(prefix, 4);
    for (char const* prefix : {"bg_result1_", "bg_result2_", "bg_result3_"})
      for (int n : {1, 2, 4})
        list.push_back({prefix + std::to_string(n), {}});
    return list;
  }();
  return keys;
}

// The fixture table: each text its key, then its named values between brackets.
std::string FixtureTable()
{
  std::string table = "#CODE;ENGLISH;FRENCH;GERMAN;POLISH;SPANISH;ITALIAN;SWEDISH;CZECH;HUNGARIAN;DUTCH;PORTUGUESE;RUSSIAN;FINNISH\n";
  for (SKeyNames const& entry : ChronicleKeys())
  {
    std::string text = entry.key;
    if (!entry.names.empty())
    {
      text += "[";
      // A bar goes before each name but the first, giving bg_new_culture[$CULTURE$] for one name
      // and key[$A$|$B$] for two. Keys without names get no brackets, so their text is the bare
      // key.
      for (std::size_t i = 0; i < entry.names.size(); ++i)
        text += (i > 0 ? "|$" : "$") + entry.names[i] + "$";
      text += "]";
    }
    table += entry.key;
    // Thirteen columns, one for each language of the header, all holding the same text, so the
    // expected paragraphs don't depend on the language in use.
    for (int column = 0; column < 13; ++column)
      table += ";" + text;
    table += "\n";
  }
  return table;
}

std::string ReadText(fs::path const& path)
{
  // Binary mode keeps the bytes and line ends as they are, so an edited file differs from the
  // sample only where a test changed it.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(fs::path const& path, std::string const& text)
{
  std::ofstream out(path, std::ios::binary);
  out << text;
}

void Replace(fs::path const& path, std::string const& from, std::string const& to)
{
  std::string text = ReadText(path);
  std::size_t const at = text.find(from);
  // Only the first match is replaced. If the text isn't found, the test is marked as failed and
  // the file stays unwritten; the assertion leaves this function only, so the caller carries on.
  ASSERT_NE(at, std::string::npos) << path << ": " << from;
  text.replace(at, from.size(), to);
  WriteText(path, text);
}

// Takes the place of the rand behind the idle sentence, where odd gives bg_idle_1 and even
// bg_idle_2. Pinning it keeps whole paragraphs comparable.
int PinnedOdd() { return 1; }
int PinnedEven() { return 2; }

// A copy of the sample data with the fixture table, edited by the caller, started with VAR as
// the player at the date.
class CChronicleGame
{
public:
  CChronicleGame(std::string const& name, std::string const& start, std::function<void(fs::path const&)> const& edit)
  {
    // The process number keeps test runs side by side out of each other's folder, and the name
    // does the same for games within one run.
    m_Scratch = fs::temp_directory_path() / ("chronicle_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(m_Scratch);
    fs::create_directories(m_Scratch);
    fs::path const data = m_Scratch / "data";
    // The game works on a copy, so edits never reach the sample data in the source tree.
    fs::copy(PROJECT_SOURCE_DIR "/data", data, fs::copy_options::recursive);
    WriteText(data / "localisation" / "chronicle.csv", FixtureTable());
    // The edit comes after the fixture table is written and before the game loads anything. An
    // empty function is allowed and leaves the sample histories as they are.
    if (edit)
      edit(data);
    SHeadlessOptions options;
    options.dataFolder = data.string();
    options.country = "VAR";
    options.startDate = start;
    options.startGiven = true;
    options.idleOpponents = true;
    m_pGame = std::make_unique<CHeadlessGame>(options);
    // Setup is skipped when the start fails. A constructor can't use a fatal assertion, so the
    // outcome is kept and each test asks Started() before it touches the game.
    m_bStarted = m_pGame->Start() && m_pGame->RunSetup();
    SetChronicleRand(&PinnedOdd);
  }
  ~CChronicleGame()
  {
    // The pinned function is process-wide and would otherwise stay in force for later tests. The
    // game goes next, before the folder it was loaded from is removed.
    SetChronicleRand(nullptr);
    m_pGame.reset();
    fs::remove_all(m_Scratch);
  }

  bool Started() const { return m_bStarted; }
  std::string Error() const { return m_pGame->Error(); }
  CHeadlessGame& Game() { return *m_pGame; }

private:
  fs::path m_Scratch;
  std::unique_ptr<CHeadlessGame> m_pGame;
  bool m_bStarted = false;
};

// Every reign's paragraph as the end of the game writes it, by monarch name, with the title
// "TITLE".
std::map<std::string, std::string> Paragraphs()
{
  CChronicle chronicle = BuildChronicle();
  // Merging comes before writing: it sums the policy moves and clears provinces both gained and
  // lost, so the paragraphs differ from the raw records that Summary prints.
  for (auto& [id, record] : chronicle)
    record.MergeData();
  std::map<std::string, std::string> paragraphs;
  for (SReign const& reign : GetChronicleReigns())
  {
    CMonarch const& monarch = *reign.m_pMonarch;
    // Keyed by name, so two monarchs of one name would share an entry. The fixtures therefore keep
    // their names distinct.
    paragraphs[monarch.GetName().GetStdString()] =
        chronicle[monarch.GetID().GetNumber()]
            .GetString(monarch.GetName(), CString("TITLE"), monarch.IsFemale(), monarch.IsRegent())
            .GetStdString();
  }
  return paragraphs;
}

std::vector<int> Ids(CList<int> const& list)
{
  std::vector<int> ids;
  for (int id : list)
    ids.push_back(id);
  return ids;
}

CQRVDate Date(char const* text)
{
  return CQRVDate(CString(text));
}
} // namespace

// ---- records

TEST(ChronicleRecords, MergeSumsPoliciesAndCleansTheProvinceLists)
{
  struct SCase
  {
    char const* what;
    // Each case gives raw moves and province ids, then what merging should leave. In the third, 9
    // is both gained and lost and vanishes from both lists, and the repeated 7 is kept once,
    // leaving 3 and 7 gained and 4 lost. In the first, policy 5 becomes 1 + 2 = 3.
    std::vector<std::pair<int, int>> policies;  // index, value
    std::vector<int> gained;
    std::vector<int> lost;
    std::vector<std::pair<int, int>> mergedPolicies;
    std::vector<int> mergedGained;
    std::vector<int> mergedLost;
  };
  std::vector<SCase> const cases = {
      {"sums by index, ascending", {{5, 1}, {2, -3}, {5, 2}}, {}, {}, {{2, -3}, {5, 3}}, {}, {}},
      {"a sum of 0 stays", {{4, 1}, {4, -1}}, {}, {}, {{4, 0}}, {}, {}},
      {"sorted, once each, none both gained and lost", {}, {7, 3, 7, 9}, {9, 4}, {}, {3, 7}, {4}},
      {"nothing at all", {}, {}, {}, {}, {}, {}},
  };
  for (SCase const& test : cases)
  {
    CBackEndData record;
    for (auto [index, value] : test.policies)
      record.SetPolicy(index, value);
    for (int id : test.gained)
      record.m_ProvincesGained.Append(id);
    for (int id : test.lost)
      record.m_ProvincesLost.Append(id);
    // One war and two identical government changes serve as controls: merging must neither drop
    // nor join them.
    record.AddWar(CString("W"), Date("1400.1.1"), Date("1401.1.1"), {}, {}, WAR_WITHIN);
    record.AddGovernmentChange(CString("a"), CString("b"));
    record.AddGovernmentChange(CString("a"), CString("b"));
    // The second pass shows that merging a merged record changes nothing, so calling it again does
    // no harm.
    for (int pass = 1; pass <= 2; ++pass)
    {
      record.MergeData();
      std::vector<std::pair<int, int>> policies;
      for (SBEPolicy const& move : record.m_Policies)
        policies.emplace_back(move.m_nPolicy, move.m_nValue);
      EXPECT_EQ(policies, test.mergedPolicies) << test.what << ", pass " << pass;
      EXPECT_EQ(Ids(record.m_ProvincesGained), test.mergedGained) << test.what << ", pass " << pass;
      EXPECT_EQ(Ids(record.m_ProvincesLost), test.mergedLost) << test.what << ", pass " << pass;
      // The other lists keep their records, repeats included.
      EXPECT_EQ(record.m_Wars.size(), 1u);
      EXPECT_EQ(record.m_Governments.size(), 2u);
    }
  }
}

TEST(ChronicleRecords, ScoresAndALostElectorDignityKept)
{
  CBackEndData record;
  record.AddWar(CString("W"), Date("1400.1.1"), Date("1401.1.1"), {1, 2, 3, 4, 5}, {6, 7, 8}, WAR_WITHIN);
  record.AddReligionChange(CString("new"), CString("old"), Date("1400.1.1"));
  record.SetIsElector(false, Date("1400.1.1"));
  // Five ids in the first list and three in the second give 3 - 5 = -2.
  EXPECT_EQ(record.m_Wars[0].GetScore(), -2);
  EXPECT_EQ(record.m_Religions[0].GetScore(), 100);
  // The new religion is passed first and the old one second. Both are plain strings, so swapping
  // them would still compile.
  EXPECT_EQ(record.m_Religions[0].m_OldReligion, CString("old"));
  ASSERT_EQ(record.m_Electors.size(), 1u);
  EXPECT_FALSE(record.m_Electors[0].m_bElector);
  // The loss is kept in the record, but its sentence is empty, so it adds nothing readable to a
  // paragraph.
  EXPECT_EQ(record.m_Electors[0].GetString(CString("N"), CString("T")), CString());
}

TEST(ChronicleRecords, SimpleRandomSeededOne)
{
  CSimpleRandom random;
  // These five numbers are the well-known sequence of the Microsoft C runtime's rand after
  // srand(1). The words in the expected paragraphs come from seeded draws, so another generator
  // would change them throughout.
  random.Seed(1);
  std::vector<int> draws;
  for (int i = 0; i < 5; ++i)
    draws.push_back(random.GetInteger());
  EXPECT_EQ(draws, (std::vector<int>{41, 18467, 6334, 26500, 19169}));
}

// The fixture world: VAR's monarchs from 1290 (two inaugurated on one day, a regent), four
// wars, and province and country events on and between the reigns' boundaries.
void EditFixtureWorld(fs::path const& data)
{
  fs::path const history = data / "history";
  // Overwrites the sample history, so these dated entries are all that VAR has. The undated lines
  // at the top set the starting state and aren't told as changes. Aldric and Bertil share a day to
  // give a reign of no length, and the regent's name is in brackets to try their removal.
  WriteText(history / "countries" / "VAR - Vardemark.txt", R"(government = monarchy
primary_culture = vardic
religion = dawnfaith
technology_group = western
capital = 1
1290.1.1 = {
	monarch = { name = "Aldric I" DIP = 3 ADM = 3 MIL = 3 }
	monarch = { name = "Bertil I" DIP = 3 ADM = 3 MIL = 3 }
	add_accepted_culture = ossmeri
}
1350.6.1 = { monarch = { name = "Carl I" DIP = 3 ADM = 3 MIL = 3 } }
1400.1.1 = { monarch = { name = "[Ulf]" DIP = 3 ADM = 3 MIL = 3 regent = yes } }
1401.1.1 = { elector = no }
1410.1.1 = { monarch = { name = "Erik I" DIP = 3 ADM = 3 MIL = 3 } }
1411.1.1 = { government = republic }
1412.1.1 = { government = theocracy }
1413.1.1 = { government = monarchy centralization = 3 }
1414.1.1 = {
	emperor = yes
	elector = yes
	remove_accepted_culture = ossmeri
	bureaucracy = yes
}
1415.1.1 = { centralization = 1 }
1441.1.1 = { capital = 6 }
1450.1.1 = { monarch = { name = "Frida I" DIP = 3 ADM = 3 MIL = 3 female = yes } }
1451.1.1 = { elector = no }
1500.1.1 = { monarch = { name = "Gorm I" DIP = 3 ADM = 3 MIL = 3 } }
1501.1.1 = { religion = starwatch }
)");
  // The sample's wars go first, so that only the four written below can show up in the records.
  for (fs::path const& war : {history / "wars" / "border war.txt", history / "wars" / "ford war.txt"})
    fs::remove(war);
  // Begins and ends inside Bertil's reign. Its last day, 1305.9.1, is also the day Tirena changes
  // owner below, which is how the war comes to have a province gained.
  WriteText(history / "wars" / "a short war.txt", R"(name = "The Short War"
1305.2.1 = { add_attacker = VAR add_defender = TIR }
1305.9.1 = { rem_attacker = VAR rem_defender = TIR }
)");
  // Starts under Bertil and ends under Carl, so each of them gets a record of the same war with a
  // different role.
  WriteText(history / "wars" / "b long war.txt", R"(name = "The Long War"
1340.1.1 = { add_attacker = SOL add_defender = VAR }
1399.1.1 = { rem_attacker = SOL rem_defender = VAR }
)");
  // VAR appears here only as leaving. A country that never joined must not have the war told.
  WriteText(history / "wars" / "c silent war.txt", R"(name = "The Silent War"
1460.1.1 = { add_attacker = SOL add_defender = KEL }
1462.1.1 = { rem_attacker = VAR rem_attacker = SOL rem_defender = KEL }
)");
  // With a single date the war is taken to last a hundred years from it, to 1610. That is past the
  // current date of 1600, so it is still unfinished in Gorm's reign.
  WriteText(history / "wars" / "d one day war.txt", R"(name = "The One Day War"
1510.1.1 = { add_attacker = VAR add_defender = KEL }
)");
  fs::path const provinces = history / "provinces";
  // Appended to the sample history. The raw text starts with a line break, so the first entry
  // can't run into the file's last line.
  std::ofstream(provinces / "1 - Vardholm.txt", std::ios::app) << R"(
1290.1.1 = { weavery = yes }
1401.1.1 = { temple = yes }
1451.1.1 = { temple = no }
1502.1.1 = { religion = starwatch }
1503.1.1 = { religion = duskfaith }
)";
  // VAR has to own Kelwood from the start for the Long War to take it: the change to SOL is dated
  // 1399.1.1, the war's last day.
  Replace(provinces / "3 - Kelwood.txt", "owner = KEL", "owner = VAR");
  std::ofstream(provinces / "3 - Kelwood.txt", std::ios::app) << R"(
1399.1.1 = { owner = SOL }
1425.1.1 = { owner = VAR }
)";
  // Tirena is won on the last day of the Short War and returns in 1380 to the owner it began with,
  // a case the gatherer treats differently from other losses.
  std::ofstream(provinces / "4 - Tirena.txt", std::ios::app) << R"(
1305.9.1 = { owner = VAR }
1380.1.1 = { owner = TIR }
)";
  // The Vardemark faith's group is the one the state religion sentences single out.
  Replace(data / "common" / "religion.txt", "solar = {", "christian = {");
  // A manufactory at index 20.
  std::ofstream buildings(data / "common" / "buildings.txt", std::ios::app);
  // Ten fillers take the indexes 10 to 19, so ironworks lands on 20 and nothing stands at 21. The
  // sentence tests use these numbers, so an extra building in the sample table would shift them.
  for (int i = 10; i < 20; ++i)
    buildings << "\nfiller" << i << " = {\n\tcost = 10\n\ttime = 1\n}\n";
  buildings << "\nironworks = {\n\tcost = 10\n\ttime = 1\n\tonmap = yes\n}\n";
}

// What the gatherer filed into a record, list by list, before merging.
std::string Summary(CBackEndData const& record)
{
  std::ostringstream out;
  for (CBackEndWar const& war : record.m_Wars)
  {
    // The role is printed as its number. By the cases below, 0 is a war begun in the reign as
    // attacker and not ended in it, 4 the same as defender, 1 one inherited and ended, 2 one
    // lasting throughout and 3 one begun and ended within.
    out << "war " << war.m_Name.GetStdString() << " role " << war.m_eType << " gained";
    for (int id : war.m_ProvincesGained)
      out << " " << id;
    out << " lost";
    for (int id : war.m_ProvincesLost)
      out << " " << id;
    out << "; ";
  }
  auto ids = [&out](char const* what, CList<int> const& list) {
    // An empty list prints nothing, not even its label, so the expected texts name only what was
    // filed.
    if (list.IsEmpty())
      return;
    out << what;
    for (int id : list)
      out << " " << id;
    out << "; ";
  };
  ids("gained", record.m_ProvincesGained);
  ids("lost", record.m_ProvincesLost);
  for (CBackEndBuilding const& building : record.m_Buildings)
    out << "building " << building.m_nBuilding << " in " << building.m_nProvince << "; ";
  for (CBackEndProvinceReligion const& change : record.m_ProvinceReligions)
    out << "province religion " << change.m_nReligion << " in " << change.m_nProvince << " "
        << change.m_Date.GetQrvString().GetStdString() << "; ";
  for (CBackEndReligion const& change : record.m_Religions)
    out << "religion " << change.m_OldReligion.GetStdString() << " to " << change.m_NewReligion.GetStdString() << "; ";
  for (SBEGovernmentChange const& change : record.m_Governments)
    out << "government " << change.m_NewGovernment.GetStdString() << "; ";
  for (SBEAddCulture const& change : record.m_AddedCultures)
    out << "culture + " << change.m_Culture.GetStdString() << "; ";
  for (SBERemoveCulture const& change : record.m_RemovedCultures)
    out << "culture - " << change.m_Culture.GetStdString() << "; ";
  for (SBEMoveCapital const& move : record.m_Capitals)
    out << "capital " << move.m_nOldCapital << " to " << move.m_nNewCapital << "; ";
  for (SBEElector const& change : record.m_Electors)
    out << "elector " << (change.m_bElector ? "yes" : "no") << " " << change.m_Date.GetYear() << "; ";
  for (SBEEmperor const& change : record.m_Emperors)
    out << "emperor " << change.m_Date.GetYear() << "; ";
  // Each move is printed on its own, since the records aren't merged yet: a slider set to 3 and
  // then to 1 shows as "by 3" and "by -2".
  for (SBEPolicy const& move : record.m_Policies)
    out << "policy " << move.m_nPolicy << " by " << move.m_nValue << "; ";
  for (SBEIdeas const& idea : record.m_Ideas)
    out << "idea " << idea.m_Idea.GetStdString() << "; ";
  return out.str();
}

class ChronicleWorld : public ::testing::Test
{
protected:
  // One game serves the whole suite, as copying and loading the data for each test would be slow.
  // The tests must therefore leave its state unchanged.
  static void SetUpTestSuite() { s_pGame = new CChronicleGame("world", "1600.1.1", &EditFixtureWorld); }
  static void TearDownTestSuite()
  {
    delete s_pGame;
    s_pGame = nullptr;
  }
  void SetUp() override
  {
    ASSERT_TRUE(s_pGame->Started()) << s_pGame->Error();
    // Set again before each test, because one of them switches to the even function and the
    // setting would carry over to the next.
    SetChronicleRand(&PinnedOdd);
  }

  static CChronicleGame* s_pGame;
};
CChronicleGame* ChronicleWorld::s_pGame = nullptr;

TEST_F(ChronicleWorld, ReignsRunFromEachInaugurationToTheNextAndTheLastToToday)
{
  std::vector<std::string> reigns;
  // A reign ends on the day the next begins, so boundary days belong to two reigns. Aldric's reign
  // has no length but is still listed, and Gorm's, having no successor, ends at the game's current
  // date.
  for (SReign const& reign : GetChronicleReigns())
    reigns.push_back(reign.m_pMonarch->GetName().GetStdString() + " " + reign.m_Start.GetQrvString().GetStdString() +
                     " " + reign.m_End.GetQrvString().GetStdString());
  EXPECT_EQ(reigns, (std::vector<std::string>{"Aldric I 1290.1.1 1290.1.1", "Bertil I 1290.1.1 1350.6.1",
                                              "Carl I 1350.6.1 1400.1.1", "[Ulf] 1400.1.1 1410.1.1",
                                              "Erik I 1410.1.1 1450.1.1", "Frida I 1450.1.1 1500.1.1",
                                              "Gorm I 1500.1.1 1600.1.1"}));
}

TEST_F(ChronicleWorld, WarRolesByReign)
{
  struct SCase
  {
    char const* start;
    char const* end;
    // Tells the two unfinished roles apart: the war of 1460 to 1520 gives Frida 0 when attacking
    // and 4 when defending. It makes no difference to Gorm, in whose reign the war ends.
    bool attacker;
    std::vector<std::string> expected;  // "NAME ROLE"
  };
  std::vector<SCase> const cases = {
      // Exactly Carl's reign: tests A, C and D hold for him. Bertil's reign ends on the first
      // day, Ulf's begins on the last.
      {"1350.6.1", "1400.1.1", true, {"Bertil I 0", "Carl I 3", "[Ulf] 1"}},
      {"1460.1.1", "1520.1.1", true, {"Frida I 0", "Gorm I 1"}},
      {"1460.1.1", "1520.1.1", false, {"Frida I 4", "Gorm I 1"}},
      {"1395.1.1", "1415.1.1", true, {"Carl I 0", "[Ulf] 2", "Erik I 1"}},
      {"1305.2.1", "1305.9.1", false, {"Bertil I 3"}},
      // One history date: a hundred years on from it.
      {"1420.1.1", "1420.1.1", true, {"Erik I 0", "Frida I 2", "Gorm I 1"}},
  };
  for (SCase const& test : cases)
  {
    std::vector<std::string> found;
    // The order of the pairs is checked too: monarchs come back in order of reign.
    for (auto const& [monarch, role] : FindMonarch(Date(test.start), Date(test.end), test.attacker))
      found.push_back(monarch->GetName().GetStdString() + " " + std::to_string(role));
    EXPECT_EQ(found, test.expected) << test.start << " to " << test.end << (test.attacker ? " attacking" : " defending");
  }
}

TEST_F(ChronicleWorld, EveryEventIsFiledIntoItsReign)
{
  // Left unmerged on purpose, so repeats and provinces both gained and lost are still visible,
  // such as Erik's 3 in either list.
  CChronicle const chronicle = BuildChronicle();
  std::map<std::string, std::string> summaries;
  for (SReign const& reign : GetChronicleReigns())
    summaries[reign.m_pMonarch->GetName().GetStdString()] = Summary(chronicle.at(reign.m_pMonarch->GetID().GetNumber()));
  // A province that changed hands on a war's last day stands both in the war's record and in the
  // reign's own list: Tirena, 4, is in the Short War and in Bertil's gains. A war's provinces go
  // to each monarch who has a part in it, so Bertil's record of the Long War already shows 3, lost
  // under Carl.
  std::map<std::string, std::string> const expected = {
      // A country event on the day two monarchs took the throne is the first's.
      {"Aldric I", "culture + Ossmeri; "},
      // The Short War's end handed Tirena over; the Long War's end took Kelwood (its own list,
      // not the Short War's as well). The weavery of the shared day is the second monarch's.
      {"Bertil I", "war The Short War role 3 gained 4 lost; war The Long War role 4 gained lost 3; gained 4; "
                   "building 8 in 1; "},
      // Tirena going back to its first owner in 1380 is no change of the player's: its previous
      // owner is the owner the history starts with.
      {"Carl I", "war The Long War role 1 gained lost 3; lost 3; "},
      {"[Ulf]", "building 1 in 1; elector no 1401; "},
      {"Erik I", "gained 3 6; lost 3; government Republic; government Theocracy; government Monarchy; "
                 "culture - Ossmeri; capital 1 to 6; elector yes 1414; emperor 1414; policy 0 by 3; "
                 "policy 0 by -2; idea Bureaucracy; "},
      {"Frida I", "building 1 in 1; elector no 1451; "},
      // The Silent War names the country only as leaving it: not told.
      {"Gorm I", "war The One Day War role 0 gained lost; province religion 3 in 1 1502.1.1; "
                 "province religion 2 in 1 1503.1.1; religion Dawnfaith to Starwatch; "},
  };
  EXPECT_EQ(summaries, expected);
}

TEST_F(ChronicleWorld, ParagraphsPerReign)
{
  // Spaces are part of the expected text. A paragraph without a province sentence has one blank
  // more before its line break, as Aldric's and Gorm's show. The Short War lasted 0 years, since
  // both its dates lie in 1305, and 0 takes the singular bg_year.
  std::map<std::string, std::string> const expected = {
      {"Aldric I", "bg_new_culture[Ossmeri]   \n  \n"},
      {"Bertil I", "bg_war_1_1[bg_time_5|The Short War|0|bg_year|bg_result1_2] "
                   "bg_war_5_2[Vardemark|1340|bg_war_5_adj_2_3|The Long War] "
                   "bg_sbuilding_2[Bertil I|TITLE|bg_da_2_2|bg_ca_2_1|Weavery|Vardholm] "
                   "bg_pl_2[Bertil I|Tirena|bg_pl_gained]  \n  \n"},
      {"Carl I", "bg_war_1_2[TITLE|Carl I|bg_part_1_5|bg_time_7|The Long War|bg_result2_1] "
                 "bg_pl_1[bg_pl_his|Kelwood|bg_pl_lost]  \n  \n"},
      // Only a temple and a lost dignity: blank, so the regent's sentence.
      {"[Ulf]", " bg_regent  \n  \n"},
      // Kelwood lost and regained in the reign is told in neither list; of three governments
      // the last; the policy's two moves (+3, -2) one small move to the right.
      {"Erik I", "bg_new_gov[Monarchy|Erik I|bg_da_1_2] bg_lost_culture[Ossmeri] bg_move_capital[Eastmarch|Erik I] "
                 "bg_elector[1414|Vardemark] bg_emperor[1414|Erik I|TITLE] "
                 "bg_slider_1[TITLE|Erik I|bg_slider_1_2|Centralised] We have a new ideaBureaucracy "
                 "bg_pl_2[Erik I|Eastmarch|bg_pl_gained]  \n  \n"},
      {"Frida I", " bg_idle_1[Frida I|bg_idle_afj_1_2]  \n  \n"},
      {"Gorm I", "bg_war_A_2[Gorm I|The One Day War|bg_war_A_adj_2_3|bg_war_A_adj_3_4] "
                 "RELIGION_CHANGE_PROVINCE_GOOD[1 January, 1502|Vardholm] "
                 "RELIGION_CHANGE_PROVINCE_BAD[1 January, 1503|Vardholm|Duskfaith] "
                 "bg_rel3[Gorm I|TITLE|1501|Starwatch]   \n  \n"},
  };
  EXPECT_EQ(Paragraphs(), expected);
  // The same again, and the same with the other idle choice but for the idle sentence.
  EXPECT_EQ(Paragraphs(), expected);
  // Only the idle sentence uses this function. Frida's paragraph changes to the second form, with
  // the female pronoun, while Erik's, which has events to tell, stays the same.
  SetChronicleRand(&PinnedEven);
  std::map<std::string, std::string> const even = Paragraphs();
  EXPECT_EQ(even.at("Frida I"), " bg_idle_2[Frida I|bg_idle_afj_2_2|bg_idle_afj_3_3|bg_pl_her]  \n  \n");
  EXPECT_EQ(even.at("Erik I"), expected.at("Erik I"));
}

TEST_F(ChronicleWorld, RecordSentences)
{
  // Fills a record by hand, with N and T as the monarch's name and title. For building 20 in
  // province 6 the seed is 20 + 6 = 26: the first draw, 123, is odd and picks sentence 1, then
  // 25034 % 5 = 4 and 26954 % 5 = 4 each pick word 5.
  auto building = [](int index, int province) {
    CBackEndBuilding record;
    record.m_nBuilding = index;
    record.m_nProvince = province;
    return record.GetString(CString("N"), CString("T")).GetStdString();
  };
  // Seeded 26: draws 123 (odd), 25034, 26954.
  EXPECT_EQ(building(20, 6), "bg_sbuilding_1[N|T|bg_da_1_5|bg_ca_1_5|ironworks|Eastmarch]");
  EXPECT_EQ(building(1, 6), "") << "no manufactory";
  // One past the last building. An index outside the table gives an empty sentence, as does the
  // negative one after it.
  EXPECT_EQ(building(21, 6), "") << "no building at the index";
  EXPECT_EQ(building(-1, 6), "");

  auto policy = [](int index, int value) {
    SBEPolicy record;
    record.m_nPolicy = index;
    record.m_nValue = value;
    return record.GetString(CString("N"), CString("T")).GetStdString();
  };
  // A sum of 0, which merging keeps, still gets a sentence and counts as a move to the right. The
  // sign picks the slider's name and the size the word list: 0 uses the first, -2 the second and 4
  // the third.
  EXPECT_EQ(policy(0, 0), "bg_slider_1[T|N|bg_slider_1_3|Centralised]");
  EXPECT_EQ(policy(0, -2), "bg_slider_1[T|N|bg_slider_2_3|Decentralised]");
  EXPECT_EQ(policy(0, 4), "bg_slider_1[T|N|bg_slider_3_1|Centralised]");
  EXPECT_EQ(policy(3, 1), "") << "no policy at the index";

  CBackEndProvinceReligion conversion;
  // Province 1 exists, so the empty result comes from the religion index alone.
  conversion.m_nReligion = 40;
  conversion.m_nProvince = 1;
  EXPECT_EQ(conversion.GetString(CString("N"), CString("T")), CString()) << "no religion at the index";

  // The state religion is Starwatch, outside the christian group.
  CBackEndReligion religion;
  // The sentence depends on the country's present state religion as well as on the record: the new
  // religion being that one gives bg_rel3, another gives bg_rel4. The early event test below shows
  // the other pair, for a state religion within the christian group.
  religion.m_Date = Date("1501.1.1");
  religion.m_NewReligion = CString("Starwatch");
  EXPECT_EQ(religion.GetString(CString("N"), CString("T")), CString("bg_rel3[N|T|1501|Starwatch]"));
  religion.m_NewReligion = CString("Dawnfaith");
  EXPECT_EQ(religion.GetString(CString("N"), CString("T")), CString("bg_rel4[1501|T|N|Dawnfaith]"));

  SBEElector elector;
  elector.m_Date = Date("1414.1.1");
  // Only the date was set on this record, and it yields no sentence.
  EXPECT_EQ(elector.GetString(CString("N"), CString("T")), CString());
}

TEST_F(ChronicleWorld, WarSentences)
{
  // Builds a war without a game history behind it. The first list is provinces gained and the
  // second provinces lost, and the dates also feed the seed, so changing a start may change the
  // variant.
  auto war = [](EWARTYPES type, char const* start, char const* end, std::vector<int> gained, std::vector<int> lost) {
    CBackEndWar record;
    record.m_Name = CString("W");
    record.m_Start = Date(start);
    record.m_End = Date(end);
    record.m_eType = type;
    record.m_ProvincesGained = std::move(gained);
    record.m_ProvincesLost = std::move(lost);
    return record;
  };
  // Cuts the sentence at its first bracket, leaving the key. Without a bracket, find returns npos
  // and the whole text comes back.
  auto keyOf = [](CString const& sentence) { return sentence.GetStdString().substr(0, sentence.GetStdString().find('[')); };

  // Passed by reference: it brings in the variant used last and takes away the one chosen now, so
  // that consecutive wars don't read alike.
  int last = 2;
  EXPECT_EQ(war(static_cast<EWARTYPES>(7), "1400.1.1", "1401.1.1", {}, {}).GetString(CString("N"), CString("T"), last),
            CString());
  EXPECT_EQ(last, 2) << "a type outside 0 to 4 leaves the last variant";

  // Over many starts (each a seed of its own): the variant never repeats the last one; a war
  // ended within its year has two variants; the length word and the result follow the dates
  // and the provinces.
  for (int day = 1; day <= 28; ++day)
  {
    std::string const start = "1400.3." + std::to_string(day);
    // 0 stands for no war told before, so nothing is ruled out. 3 is no variant of a war lasting
    // throughout, so it rules nothing out there either.
    for (int previous : {0, 1, 2, 3})
    {
      int variant = previous;
      CString const throughout = war(WAR_THROUGHOUT, start.c_str(), "1410.1.1", {}, {}).GetString(CString("N"), CString("T"), variant);
      EXPECT_NE(variant, previous);
      EXPECT_TRUE(variant == 1 || variant == 2) << start;
      EXPECT_EQ(keyOf(throughout), "bg_war_3_" + std::to_string(variant));

      // The call above overwrote it, so the previous variant has to be put back.
      variant = previous;
      CString const sameYear = war(WAR_INHERITED, start.c_str(), "1400.11.1", {}, {}).GetString(CString("N"), CString("T"), variant);
      EXPECT_TRUE(variant == 1 || variant == 2) << start;
      if (variant == 1)
      {
        // Both dates are in 1400, so the number is 0 with the singular word, and without provinces
        // on either side the result is the even one, 4.
        EXPECT_TRUE(std::regex_match(sameYear.GetStdString(), std::regex("bg_war_1_1\\[bg_time_[1-7]\\|W\\|0\\|bg_year\\|bg_result1_4\\]")))
            << sameYear.GetCharPtr();
      }
      EXPECT_NE(sameYear.GetStdString().find("bg_result" + std::to_string(variant) + "_4"), std::string::npos) << sameYear.GetCharPtr();
    }
    // The length is the difference in years: 1401 makes it 1 and singular, 1402 makes it 2 and
    // plural.
    for (auto [end, word] : {std::pair{"1401.2.1", "bg_year"}, std::pair{"1402.2.1", "bg_years"}})
    {
      // Starting from 2 rules that variant out and leaves 1 and 3, the two whose sentences contain
      // the word for years.
      int variant = 2;
      CString const sentence = war(WAR_WITHIN, start.c_str(), end, {5}, {}).GetString(CString("N"), CString("T"), variant);
      if (variant == 1 || variant == 3)
      {
        EXPECT_TRUE(std::regex_search(sentence.GetStdString(), std::regex(std::string("\\|") + word + "[|\\]]")))
            << sentence.GetCharPtr();
      }
      // One province gained and none lost must give an uneven result. The pattern accepts either
      // direction and excludes only 4.
      EXPECT_TRUE(std::regex_search(sentence.GetStdString(), std::regex("bg_result" + std::to_string(variant) + "_[12]")))
          << "uneven: " << sentence.GetCharPtr();
    }
    int variant = 1;
    // One gained against one lost counts as even, the same as no provinces at all.
    CString const even = war(WAR_WITHIN, start.c_str(), "1403.1.1", {5}, {6}).GetString(CString("N"), CString("T"), variant);
    EXPECT_NE(even.GetStdString().find("bg_result" + std::to_string(variant) + "_4"), std::string::npos)
        << "as many gained as lost: " << even.GetCharPtr();
  }
}

TEST_F(ChronicleWorld, SectionLimitsAndTheRegentsName)
{
  CBackEndData record;
  // A war lasting throughout has sentences that end in its name, so each can be found by "|War1]".
  // The closing bracket matters: without it, War1 would be found inside War10.
  for (int i = 1; i <= 10; ++i)
    record.AddWar(CString("War") + CString(i), Date("1400.3.1"), Date("1410.1.1"), {}, {}, WAR_THROUGHOUT);
  record.AddGovernmentChange(CString("Republic"), CString("Monarchy"));
  record.AddGovernmentChange(CString("Theocracy"), CString("Republic"));
  record.AddGovernmentChange(CString("Monarchy"), CString("Theocracy"));
  // Three emperor records, of which the paragraph tells the first, unlike the governments, where
  // the last one counts.
  for (int i = 0; i < 3; ++i)
    record.SetIsEmperor(true, Date("1405.1.1"));
  std::string const paragraph = record.GetString(CString("[Ulf]"), CString("TITLE"), false, true).GetStdString();
  // The first eight wars are told and the ninth and tenth left out.
  for (int i = 1; i <= 10; ++i)
    EXPECT_EQ(paragraph.find("|War" + std::to_string(i) + "]") != std::string::npos, i <= 8) << i << ": " << paragraph;
  EXPECT_NE(paragraph.find("bg_new_gov[Monarchy|Ulf|bg_da_1_2]"), std::string::npos) << paragraph;
  EXPECT_EQ(paragraph.find("Republic"), std::string::npos);
  // The title slot is still filled in for a regent, only with nothing, so the sentence keeps its
  // last bar.
  EXPECT_NE(paragraph.find("bg_emperor[1405|Ulf|]"), std::string::npos) << "no title for a regent: " << paragraph;
  // Searches again from one character past the first match, so a second emperor sentence would be
  // found.
  EXPECT_EQ(paragraph.find("bg_emperor", paragraph.find("bg_emperor") + 1), std::string::npos) << "the first only";
  EXPECT_EQ(paragraph.find("[Ulf]"), std::string::npos);
  // Catches a name put in with its brackets still on, which would stand right after the key's own
  // bracket.
  EXPECT_EQ(paragraph.find("[["), std::string::npos);
  EXPECT_EQ(paragraph.substr(paragraph.size() - 6), "  \n  \n");

  // A name too short to be wrapped is kept whole.
  CBackEndData regent;
  // Removing the outer characters of a single letter would leave nothing, so such a name has to be
  // left alone.
  regent.AddGovernmentChange(CString("Republic"), CString("Monarchy"));
  EXPECT_EQ(regent.GetString(CString("U"), CString("TITLE"), false, true), CString("bg_new_gov[Republic|U|bg_da_1_2]   \n  \n"));
  // Also tries an empty name. The regent's sentence has no blank before it here, unlike [Ulf]'s in
  // the fixture world, whose record holds events that give empty sentences.
  EXPECT_EQ(CBackEndData().GetString(CString(""), CString(""), false, true), CString("bg_regent  \n  \n"));
}

// A province event before the first inauguration holds the cursor: no monarch gets one.
TEST(ChronicleEarlyEvent, NoMonarchReceivesProvinceEvents)
{
  // The temple of 1390 comes before any reign. Province events are gone through in order, so one
  // that no reign can take keeps the later ones from being reached.
  CChronicleGame game("early", "1500.1.1", [](fs::path const& data) {
    std::ofstream(data / "history" / "provinces" / "1 - Vardholm.txt", std::ios::app) << "\n1390.1.1 = { temple = yes }\n";
    Replace(data / "common" / "religion.txt", "solar = {", "christian = {");
  });
  ASSERT_TRUE(game.Started()) << game.Error();
  std::map<std::string, std::string> const paragraphs = Paragraphs();
  // Compared with the untouched sample below, the sentence about gaining Eastmarch is missing,
  // while the accepted culture is still told: country events don't wait for the province events.
  EXPECT_EQ(paragraphs.at("Harald II"), "bg_war_1_1[bg_time_6|The Border War|2|bg_years|bg_result1_4] bg_new_culture[Ossmeri]   \n  \n");

  // Vardemark's Dawnfaith belongs to the christian group here.
  CBackEndReligion religion;
  // With a state religion in the christian group the first pair of sentences is used: bg_rel1 for
  // a change to the state religion itself and bg_rel2 for a change to another.
  religion.m_Date = Date("1470.1.1");
  religion.m_NewReligion = CString("Dawnfaith");
  EXPECT_EQ(religion.GetString(CString("N"), CString("T")), CString("bg_rel1[1470|N|Dawnfaith]"));
  religion.m_NewReligion = CString("Starwatch");
  EXPECT_EQ(religion.GetString(CString("N"), CString("T")), CString("bg_rel2[1470|T|N|Starwatch]"));
}

// The sample histories: Vardemark's two reigns by 1500, one by the default start.
TEST(ChronicleSample, VardemarkAtTheBookmarkAndAtTheDefaultStart)
{
  {
    // The inner block ends this game, with its folder and pinned function, before the next one is
    // created, so the two are never alive together.
    CChronicleGame game("bookmark", "1500.1.1", nullptr);
    ASSERT_TRUE(game.Started()) << game.Error();
    std::map<std::string, std::string> const expected = {
        // No province changed hands on the day the Border War ended: the even outcome. The
        // culture Ingrid's first day accepts is Harald's; the culture VAR took at the start from
        // no history change is not told.
        {"Harald II", "bg_war_1_1[bg_time_6|The Border War|2|bg_years|bg_result1_4] bg_new_culture[Ossmeri] "
                      "bg_pl_2[Harald II|Eastmarch|bg_pl_gained]  \n  \n"},
        {"Ingrid I", "bg_idle_1[Ingrid I|bg_idle_afj_1_5]  \n  \n"},
    };
    EXPECT_EQ(Paragraphs(), expected);
  }
  CChronicleGame game("default", "1453.5.30", nullptr);
  ASSERT_TRUE(game.Started()) << game.Error();
  // Ingrid hasn't taken the throne by this date, so the culture accepted on her first day is
  // missing from Harald's paragraph too.
  std::map<std::string, std::string> const expected = {
      {"Harald II", "bg_war_1_1[bg_time_6|The Border War|2|bg_years|bg_result1_4] "
                    "bg_pl_2[Harald II|Eastmarch|bg_pl_gained]  \n  \n"},
  };
  EXPECT_EQ(Paragraphs(), expected);
  ASSERT_EQ(GetChronicleReigns().size(), 1u);
  // Without a successor the reign is closed by the current date of the game, here its start date.
  EXPECT_EQ(GetChronicleReigns()[0].m_End.GetQrvString(), CString("1453.5.30"));
}

// Writing the chronicle draws nothing from the synchronised generator and changes nothing.
TEST(ChronicleSample, TheGameStateIsTheSameAfterTheChronicle)
{
  // Runs on the shipped data and texts directly, with no copy and no start date given. Nothing
  // here edits a file, so the source tree stays as it was.
  SHeadlessOptions options;
  options.dataFolder = PROJECT_SOURCE_DIR "/data";
  options.country = "VAR";
  CHeadlessGame game(options);
  ASSERT_TRUE(game.Start() && game.RunSetup()) << game.Error();
  // No day passes, so a difference between the two summaries could only come from writing the
  // chronicle.
  game.RunDays(0);
  std::string const before = game.Summary();
  // Takes the pinned function away, so the idle sentence makes its choice as it does in play, and
  // a draw from the synchronised generator would show.
  SetChronicleRand(nullptr);
  // The paragraphs are keyed by name and the reigns are a list, so the sizes agree only if no two
  // monarchs share a name. The check after it rules out two empty results.
  EXPECT_EQ(Paragraphs().size(), GetChronicleReigns().size());
  EXPECT_FALSE(GetChronicleReigns().empty());
  EXPECT_EQ(game.Summary(), before);
}

// The shipped texts: every key, each using exactly the named values its sentence sets.
TEST(ChronicleTexts, TheShippedTableHoldsEveryKeyWithItsNamedValues)
{
  std::string const table = ReadText(PROJECT_SOURCE_DIR "/data/localisation/chronicle.csv");
  std::map<std::string, std::string> english;
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);)
  {
    // The header line starts with # and is skipped together with blank lines.
    if (line.empty() || line[0] == '#')
      continue;
    std::size_t const first = line.find(';');
    std::size_t const second = line.find(';', first + 1);
    // The key runs up to the first semicolon and the English text from there to the second. The
    // other languages aren't looked at.
    english[line.substr(0, first)] = line.substr(first + 1, second - first - 1);
  }
  // Matches a name between two dollar signs, and the group holds the name alone, so it can be
  // compared with the list directly.
  std::regex const name("\\$([A-Z0-9]+)\\$");
  for (SKeyNames const& entry : ChronicleKeys())
  {
    auto const found = english.find(entry.key);
    // Fatal on purpose, because the lines below read through the iterator, which a missing key
    // leaves at the end.
    ASSERT_NE(found, english.end()) << entry.key;
    std::set<std::string> used;
    for (std::sregex_iterator it(found->second.begin(), found->second.end(), name), end; it != end; ++it)
      used.insert((*it)[1].str());
    // Compared as sets: a text may use its names in another order or more than once, but a missing
    // name fails, and so does one the sentence never sets.
    EXPECT_EQ(used, std::set<std::string>(entry.names.begin(), entry.names.end())) << entry.key;
    EXPECT_FALSE(found->second.empty()) << entry.key;
  }
}

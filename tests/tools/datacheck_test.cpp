// The data check run as its own process over a temporary copy of the sample data folder,
// as CI runs it: its exit status and the summary it prints, with and without the sample mod,
// and the failures it must report when the data is broken, a text key without its text among them.

#include "toolrun.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class DataCheckTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char pattern[] = "/tmp/datacheck_test_XXXXXX";
    char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    m_Root = made;
    m_Data = m_Root / "data";
    fs::copy(fs::path(PROJECT_SOURCE_DIR) / "data", m_Data, fs::copy_options::recursive);
    // A run of the tool on the source tree may have left its log folder there.
    fs::remove_all(m_Data / "logs");
  }

  void TearDown() override
  {
    std::error_code ignored;
    fs::remove_all(m_Root, ignored);
  }

  SRun Run(std::string const& arguments) const
  {
    return RunProgram("/tools/datacheck", arguments);
  }

  SRun RunOnCopy(std::string const& options = std::string()) const
  {
    return Run(options + " '" + m_Data.string() + "'");
  }

  void WriteFile(std::string const& relative, std::string const& text) const
  {
    fs::path const path = m_Data / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }

  std::string ReadFile(std::string const& relative) const
  {
    std::ifstream in(m_Data / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static long long Checksum(SRun const& run)
  {
    size_t const at = run.Output.find("data checksum ");
    if (at == std::string::npos)
      return -1;
    return std::strtoll(run.Output.c_str() + at + 14, nullptr, 10);
  }

  fs::path m_Root;
  fs::path m_Data;
};

bool Has(SRun const& run, std::string const& text) { return run.Output.find(text) != std::string::npos; }

TEST_F(DataCheckTest, BaseGameChecksOutWithStartUpServices)
{
  SRun const run = RunOnCopy();
  EXPECT_EQ(run.nStatus, 0) << run.Output;
  EXPECT_TRUE(Has(run, "settings: language 1 (ENGLISH)")) << run.Output;
  EXPECT_TRUE(Has(run, "mod: none")) << run.Output;
  EXPECT_TRUE(Has(run, "text: January = \"January\"")) << run.Output;
  EXPECT_TRUE(Has(run, "date: 11 November 1444")) << run.Output;
  int files = 0;
  int statements = 0;
  int errors = -1;
  size_t const scripts = run.Output.find("scripts: ");
  ASSERT_NE(scripts, std::string::npos) << run.Output;
  ASSERT_EQ(std::sscanf(run.Output.c_str() + scripts, "scripts: %d files, %d statements, %d errors", &files,
                        &statements, &errors),
            3);
  EXPECT_GE(files, 3);  // settings.txt, the script format sample, the sound effects
  EXPECT_GT(statements, 0);
  EXPECT_EQ(errors, 0);
  EXPECT_TRUE(Has(run, "result: OK (0 errors)")) << run.Output;
  EXPECT_GT(Checksum(run), 0) << run.Output;

  // The log files of start-up in the user's folder, the routed ones written, the others created
  // empty; none in the data folder.
  fs::path const logs = fs::path(std::getenv("XDG_DATA_HOME")) / "grandstrategy" / "logs";
  std::ifstream system(logs / "system.log", std::ios::binary);
  std::string const systemLog((std::istreambuf_iterator<char>(system)), std::istreambuf_iterator<char>());
  EXPECT_NE(systemLog.find("Kernel Release["), std::string::npos);
  EXPECT_TRUE(fs::exists(logs / "ai.log"));
  EXPECT_EQ(fs::file_size(logs / "ai.log"), 0u);
  EXPECT_FALSE(fs::exists(m_Data / "logs"));
}

// The N of the "localisation: N tables" line; -1 when there is none.
int TableCount(SRun const& run)
{
  std::string const key = "localisation: ";
  size_t const at = run.Output.find(key);
  return at == std::string::npos ? -1 : std::atoi(run.Output.c_str() + at + key.size());
}

TEST_F(DataCheckTest, SampleModAddsItsTableAndName)
{
  SRun const base = RunOnCopy();
  SRun const run = RunOnCopy("--mod sample");
  EXPECT_EQ(run.nStatus, 0) << run.Output;
  EXPECT_TRUE(Has(run, "mod: sample (SAMPLE_MOD)")) << run.Output;
  EXPECT_TRUE(Has(run, "text: SAMPLE_MOD = \"Sample mod\"")) << run.Output;
  EXPECT_TRUE(Has(run, "text: January = \"January\"")) << run.Output;
  // The mod adds its one table to however many the base folder has.
  int const baseTables = TableCount(base);
  EXPECT_GE(baseTables, 1) << base.Output;
  EXPECT_EQ(TableCount(run), baseTables + 1) << run.Output;
}

TEST_F(DataCheckTest, ChecksumCountsOnlyTheFoldersInForce)
{
  long long const before = Checksum(RunOnCopy());
  ASSERT_GT(before, 0);
  // "a=1\n": 97 + 61 + 49 + 10 = 217.
  WriteFile("events/extra.txt", "a=1\n");
  EXPECT_EQ(Checksum(RunOnCopy()), before + 217);
  // The sample mod replaces the events folder, so no base event file counts: the sample events
  // nor the extra one.
  long long const modded = Checksum(RunOnCopy("--mod sample"));
  EXPECT_LT(modded, before);
  fs::remove_all(m_Data / "events");
  fs::create_directories(m_Data / "events");
  EXPECT_EQ(Checksum(RunOnCopy()), modded);
}

TEST_F(DataCheckTest, LanguageComesFromTheSettings)
{
  std::string settings = ReadFile("settings.txt");
  size_t const at = settings.find("l_english");
  ASSERT_NE(at, std::string::npos);
  settings.replace(at, 9, "l_french");
  WriteFile("settings.txt", settings);

  SRun const run = RunOnCopy();
  EXPECT_EQ(run.nStatus, 0) << run.Output;
  EXPECT_TRUE(Has(run, "settings: language 2 (FRENCH)")) << run.Output;
  EXPECT_TRUE(Has(run, "text: January = \"janvier\"")) << run.Output;
}

TEST_F(DataCheckTest, BrokenDataFailsWithFileAndLine)
{
  struct SCase
  {
    char const* rule;
    char const* file;
    std::string text;
    char const* expected;
  };
  SCase const cases[] = {
      {"a value without a key", "events/bad.txt", "a = 1\nb = {\n  = 3\n}\n",
       "events\\bad.txt:3: Malformed token: \"=\""},
      {"a stray closing brace at the top level", "common/stray.txt", "a = 1\n}\nb = 2\n",
       "common\\stray.txt:2: Malformed token: \"}\""},
      {"a block that never closes", "interface/open.gui", "w = {\n  x = 1\n", "interface\\open.gui:3: Malformed token: \"1\""},
      {"a text the writer must cut", "gfx/long.gfx", "t = \"" + std::string(255, 'x') + "\"\n",
       "gfx\\long.gfx: the text form read back differs at line 1"},
      {"blocks nested deeper than any data file", "events/deep.txt",
       "a = " + std::string(200000, '{') + std::string(200000, '}') + "\n", "events\\deep.txt:1: Malformed token: \"{\""},
      // Unknown settings are skipped silently; a block key with a single value is not.
      {"a setting of the wrong shape", "settings.txt", "gui = l_french\n",
       "settings.txt:1: Malformed token: \"l_french\""},
  };
  for (SCase const& fault : cases)
  {
    SCOPED_TRACE(fault.rule);
    std::string const previous = ReadFile(fault.file);
    WriteFile(fault.file, fault.text);
    SRun const run = RunOnCopy();
    EXPECT_EQ(run.nStatus, 1) << run.Output;
    EXPECT_TRUE(Has(run, fault.expected)) << run.Output;
    EXPECT_TRUE(Has(run, "result: FAILED")) << run.Output;
    if (previous.empty())
      fs::remove(m_Data / fault.file);
    else
      WriteFile(fault.file, previous);
  }
  EXPECT_EQ(RunOnCopy().nStatus, 0);
}

TEST_F(DataCheckTest, MissingPiecesFail)
{
  SRun const mod = RunOnCopy("--mod no_such_mod");
  EXPECT_EQ(mod.nStatus, 1) << mod.Output;
  EXPECT_TRUE(Has(mod, "the mod \"no_such_mod\" did not load")) << mod.Output;

  SRun const key = RunOnCopy("--key NO_SUCH_KEY");
  EXPECT_EQ(key.nStatus, 1) << key.Output;
  EXPECT_TRUE(Has(key, "localisation key \"NO_SUCH_KEY\" not found")) << key.Output;
  EXPECT_TRUE(Has(key, "keys: 2 of 3 found")) << key.Output;

  fs::remove_all(m_Data / "localisation");
  SRun const tables = RunOnCopy();
  EXPECT_EQ(tables.nStatus, 1) << tables.Output;
  EXPECT_TRUE(Has(tables, "no localisation table was read")) << tables.Output;

  SRun const folder = Run("'" + (m_Root / "absent").string() + "'");
  EXPECT_EQ(folder.nStatus, 1) << folder.Output;
  EXPECT_EQ(Run("--bogus").nStatus, 2);
}

// Every dialog layout the game opens by name is a dialog record of some interface file: a
// window record of that name does not count.
TEST_F(DataCheckTest, DialogLayoutsTheGameOpensMustExist)
{
  SRun const sample = RunOnCopy();
  EXPECT_EQ(sample.nStatus, 0) << sample.Output;
  EXPECT_FALSE(Has(sample, "no interface file has it")) << sample.Output;

  std::string text = ReadFile("interface/dialogs.gui");
  std::string const declared = "qrvdialogtype = {\n\t\tname = \"DefaultDialog\"";
  size_t const at = text.find(declared);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, std::string("qrvdialogtype").size(), "windowType");
  WriteFile("interface/dialogs.gui", text);
  SRun const missing = RunOnCopy();
  EXPECT_EQ(missing.nStatus, 1) << missing.Output;
  EXPECT_TRUE(Has(missing, "dialog layout \"DefaultDialog\" is opened by the game but no interface file has it"))
      << missing.Output;
}

}  // namespace

// A data file ending inside a quoted string and a number past the fixed-point range are read as
// they stand: the check passes, and says so once each, with the file and the line.
TEST_F(DataCheckTest, AStringCutOffByTheEndOfItsFileIsReportedAsAWarning)
{
  WriteFile("events/cut.txt", "x = 1\ny = 99999999999.5\na = \"never ends\nb = 1\nc = 2\n");
  SRun const run = RunOnCopy();
  EXPECT_EQ(run.nStatus, 0) << run.Output;
  EXPECT_TRUE(Has(run, "warning: A string without its closing quotation mark runs to the end of the file in "))
      << run.Output;
  EXPECT_TRUE(Has(run, "cut.txt # 3")) << run.Output;
  EXPECT_TRUE(Has(run, "warnings: 1")) << run.Output;
  EXPECT_TRUE(Has(run, "result: OK (0 errors)")) << run.Output;
}

// The table's lines without those whose key is one of the given ones.
std::string WithoutKeys(std::string const& table, std::vector<std::string> const& keys)
{
  std::string kept;
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);)
  {
    bool drop = false;
    for (std::string const& key : keys)
      drop = drop || line.rfind(key + ";", 0) == 0;
    if (!drop)
      kept += line + "\n";
  }
  return kept;
}

TEST_F(DataCheckTest, EveryKeyTheDataAndTheCodeNameHasAText)
{
  SRun const sample = RunOnCopy();
  EXPECT_EQ(sample.nStatus, 0) << sample.Output;
  EXPECT_TRUE(Has(sample, "text keys: 0 of ")) << sample.Line("text keys:");
  EXPECT_TRUE(Has(sample, "modifier names: 0 of ")) << sample.Line("modifier names:");

  // Keys taken out of their tables: a province's name, an event's option, a government's ruler,
  // a message type's log line, a layout's caption, a key the code asks for, a built-in
  // modifier kind's name and a technology table's modifier name.
  WriteFile("localisation/worldprovinces.csv", WithoutKeys(ReadFile("localisation/worldprovinces.csv"), {"PROV1"}));
  WriteFile("localisation/events.csv", WithoutKeys(ReadFile("localisation/events.csv"), {"EVT_1001_A"}));
  WriteFile("localisation/rules.csv", WithoutKeys(ReadFile("localisation/rules.csv"), {"monarchy_ruler", "MAXED_OUT"}));
  WriteFile("localisation/messagetypes.csv", WithoutKeys(ReadFile("localisation/messagetypes.csv"), {"NEWIDEAOTHER_LOG"}));
  WriteFile("localisation/captions.csv", WithoutKeys(ReadFile("localisation/captions.csv"), {"CAPTION_MENU_RESUME"}));
  WriteFile("localisation/modifiers.csv",
            WithoutKeys(ReadFile("localisation/modifiers.csv"), {"LAND_MORALE", "land_tech_investment"}));
  SRun const run = RunOnCopy();
  EXPECT_EQ(run.nStatus, 1) << run.Output;
  struct
  {
    char const* key;
    char const* where;
  } const cases[] = {
      {"PROV1", "map/default.map:1"},
      {"EVT_1001_A", "events/country.txt:"},
      {"monarchy_ruler", "common/governments.txt:"},
      {"NEWIDEAOTHER_LOG", "interface/messagetypes.txt:"},
      {"CAPTION_MENU_RESUME", "interface/ingame.gui:"},
      {"MAXED_OUT", "game/country/distributionprogress.cpp:"},
      {"LAND_MORALE", "game/rules/modifiertypes.h:"},
      {"land_tech_investment", "common/technology.txt:"},
  };
  for (auto const& c : cases)
  {
    std::string const line = std::string("localisation key \"") + c.key + "\" has no text; used at " + c.where;
    EXPECT_TRUE(Has(run, line)) << c.key << "\n" << run.Output;
  }
  EXPECT_TRUE(Has(run, "text keys: 8 of ")) << run.Line("text keys:");
  EXPECT_TRUE(Has(run, "modifier names: 2 of ")) << run.Line("modifier names:");
}

// The code's keys: a literal key in the argument of a look-up that holds it, both branches of a
// choice, and not a literal joined into a key made at run time nor one in another argument.
TEST_F(DataCheckTest, TheCodesKeysAreItsLiteralLookUps)
{
  fs::path const sources = m_Root / "sources";
  fs::create_directories(sources / "game" / "rules");
  fs::create_directories(sources / "engine");
  std::ofstream(sources / "game" / "rules" / "sample.cpp")
      << "CString A() { return GetLocalisedText(\"SAMPLE_ONE\"); }\n"
         "CString B(bool b) { return GetRuleText(b ? \"SAMPLE_YES\" : \"SAMPLE_NO\"); }\n"
         "CString C(CString n) { return GetRuleText(n + \"_SAMPLE_SUFFIX\"); }\n"
         "CText D() { return CCreateText(__FILE__, __LINE__)(\"SAMPLE_FUNCTOR\"); }\n"
         "void E(CText& t) { t.Set(\"SAMPLE_VALUE_NAME\", Say(\"SAMPLE_SAID\")); }\n"
         "void F(CList<CMessageValue>& v) { AddText(v, \"SAMPLE_NAMED\", \"SAMPLE_THIRD\"); }\n";
  SRun const run = RunOnCopy("--sources '" + sources.string() + "'");
  for (char const* key : {"SAMPLE_ONE\" has no text; used at game/rules/sample.cpp:1",
                          "SAMPLE_YES\" has no text; used at game/rules/sample.cpp:2",
                          "SAMPLE_NO\" has no text; used at game/rules/sample.cpp:2",
                          "SAMPLE_FUNCTOR\" has no text; used at game/rules/sample.cpp:4",
                          "SAMPLE_SAID\" has no text; used at game/rules/sample.cpp:5",
                          "SAMPLE_THIRD\" has no text; used at game/rules/sample.cpp:6"})
    EXPECT_TRUE(Has(run, key)) << key << "\n" << run.Output;
  EXPECT_FALSE(Has(run, "_SAMPLE_SUFFIX")) << run.Output;
  EXPECT_FALSE(Has(run, "SAMPLE_VALUE_NAME")) << run.Output;
  EXPECT_FALSE(Has(run, "SAMPLE_NAMED")) << run.Output;
  EXPECT_TRUE(Has(run, "text keys: 6 of ")) << run.Line("text keys:");
}

// A world tools/worldgen writes names every key it uses too: its provinces, countries, cultures
// and continents come with their texts.
TEST_F(DataCheckTest, AGeneratedWorldHasATextForEveryKey)
{
  fs::path const world = m_Root / "world";
  SRun const made = RunProgram("/tools/worldgen", "world '" + world.string() + "' 7");
  ASSERT_EQ(made.nStatus, 0) << made.Output;
  SRun const run = Run("'" + world.string() + "'");
  EXPECT_TRUE(Has(run, "text keys: 0 of ")) << run.Line("text keys:") << "\n" << run.Output;
  EXPECT_FALSE(Has(run, "has no text")) << run.Output;
}

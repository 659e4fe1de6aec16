/*
 * Reads message type files into a fresh handler and checks which entry wins, what is written back
 * and what happens on faults. Types keep the order in which they were first read, and a name
 * already known is not overwritten, so reading the player's file before the game's gives the
 * player priority. Each test works in a temporary folder, because loading and saving use paths
 * relative to the current one. The captured log shows how often a fault was reported.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/exception.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/referenceobject.h"
#include "game/diplomacy/war.h"
#include "game/messages/messagehandler.h"
#include "game/military/unit.h"
#include "tests/engine/foundation/capturelogger.h"
#include "tests/engine/foundation/scriptfixture.h"
#include "tests/game/country/ruleworld.h"

namespace fs = std::filesystem;

namespace
{
// Reads types files into a fresh handler, in a folder of its own for the player's file.
class MessageTypesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_pLogger = new CCaptureLogger;
    CLogger::SetInstance(m_pLogger);
    // The handler is a singleton, so types left by an earlier test would win over those read here.
    CMessageHandler::UninitialiseInstance();
    m_Previous = fs::current_path();
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/messagetypesXXXXXX";
    m_Folder = mkdtemp(pattern);
    fs::current_path(m_Folder);
    fs::create_directory("interface");
  }
  void TearDown() override
  {
    CMessageHandler::UninitialiseInstance();
    CLogger::SetInstance(nullptr);
    CLexer::DestroyTokens();
    // The process leaves the folder before it is deleted; otherwise later tests would start in a
    // directory that no longer exists.
    fs::current_path(m_Previous);
    fs::remove_all(m_Folder);
  }

  void Read(std::string const& text)
  {
    m_Inputs.push_back(std::make_unique<SScriptInput>(text));
    // The reader is released to InitTypes, while the input behind it stays in m_Inputs until the
    // fixture ends.
    CMessageHandler::AccessInstance()->InitTypes(m_Inputs.back()->TextReader().release());
  }

  static CMessageType const* Type(char const* name) { return CMessageHandler::AccessInstance()->GetMessageType(name); }
  // Gives the six switches as fixed positions in the order LMPIOZ, with a dash for off: log and
  // popup alone read "L-P---". An unknown name does not crash here, since GetMessageType returns
  // the null type and not a null pointer.
  static std::string Switches(char const* name)
  {
    CMessageType const* type = Type(name);
    std::string text;
    text += type->IsLog() ? "L" : "-";
    text += type->IsOnMap() ? "M" : "-";
    text += type->IsPopup() ? "P" : "-";
    text += type->IsIdle() ? "I" : "-";
    text += type->IsOption() ? "O" : "-";
    text += type->IsPausePopup() ? "Z" : "-";
    return text;
  }
  static std::string Slurp(fs::path const& path)
  {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Counts over the whole test and over all log categories, so a second fault raises an expected 1
  // to 2.
  int Count(std::string const& part) const
  {
    int count = 0;
    for (auto const& line : m_pLogger->m_Lines)
      count += line.second.find(part) != std::string::npos ? 1 : 0;
    return count;
  }

  CCaptureLogger* m_pLogger = nullptr;
  std::vector<std::unique_ptr<SScriptInput>> m_Inputs;
  fs::path m_Previous, m_Folder;
  fs::path const m_Custom = "interface/messagetypes_custom.txt";
};
} // namespace

TEST_F(MessageTypesTest, ThePlayersEntryWinsWholeAndAFaultyEntryEndsItsFile)
{
  // The player's file first, then the game's.
  Read("TECH = { popup = yes }\n");
  Read("TECH = { log = no onmap = yes idle = yes option = yes pausepopup = yes }\nNEWMON = { }\n"
       "BROKEN = { loud = yes }\nLATE = { }\n");
  // Entries are not merged: log stays on by default although the later TECH says no, and its onmap
  // is ignored too.
  EXPECT_EQ(Switches("TECH"), "L-P---") << "log and popup on, the other four off";
  EXPECT_EQ(Switches("NEWMON"), "L-----") << "an empty block holds the defaults";
  EXPECT_EQ(Count("Failed to read message types"), 1);
  EXPECT_EQ(Type("BROKEN"), CNullMessageType::GetType());
  EXPECT_EQ(Type("LATE"), CNullMessageType::GetType()) << "the rest of the file is unread";
  EXPECT_EQ(Count("Failed to find message type: LATE"), 1);
  CList<CMessageType*> const types = CMessageHandler::AccessInstance()->GetTypes();
  // TECH and NEWMON remain; the faulty BROKEN is not added half read.
  ASSERT_EQ(types.GetSize(), 2);
  EXPECT_EQ(types.GetHeadData()->GetName(), "TECH");

  // A name twice in one file keeps its first entry; a bad value is a fault as well.
  Read("DUP = { popup = yes }\nDUP = { onmap = yes }\nBADVALUE = { log = maybe }\n");
  EXPECT_EQ(Switches("DUP"), "L-P---");
  EXPECT_EQ(Type("BADVALUE"), CNullMessageType::GetType());
  EXPECT_EQ(Count("Failed to read message types"), 2);
}

TEST_F(MessageTypesTest, TheSavedFileHoldsEveryTypeInOrderAndReadsBackTheSame)
{
  Read("ZETA = { onmap = yes idle = yes }\nALPHA = { log = no popup = yes option = yes }\nMID = { pausepopup = yes }\n");
  // The head is ZETA, the first one read, which shows that the list is not sorted by name.
  CMessageType* zeta = CMessageHandler::AccessInstance()->GetTypes().GetHeadData();
  ASSERT_TRUE(CMessageHandler::AccessInstance()->SaveTypes());
  std::string const text = Slurp(m_Custom);
  // All six switches are written, defaults included, so log=yes appears though the input never
  // gave it.
  EXPECT_EQ(text.substr(0, text.find("ALPHA")),
            "ZETA={\n    log=yes\n    onmap=yes\n    popup=no\n    idle=yes\n    option=no\n    pausepopup=no\n}\n");
  EXPECT_LT(text.find("ZETA"), text.find("ALPHA"));
  EXPECT_LT(text.find("ALPHA"), text.find("MID"));
  EXPECT_FALSE(fs::exists(m_Custom.string() + ".tmp"));

  // A changed switch reaches the file at the next save; the next start reads it first.
  zeta->SetSwitches(false, true, true, false);
  ASSERT_TRUE(CMessageHandler::AccessInstance()->SaveTypes());
  std::ofstream("interface/messagetypes.txt") << "ZETA = { }\nALPHA = { }\nMID = { }\n";
  // This ends the handler that owned the types, so zeta must not be used from here on.
  CMessageHandler::UninitialiseInstance();
  LoadMessageTypes();
  EXPECT_EQ(Switches("ZETA"), "-MPI--");
  EXPECT_EQ(Switches("ALPHA"), "--P-O-");
  EXPECT_EQ(Switches("MID"), "L----Z");
}

// Saving goes through a temporary file, so a failure there leaves the previous file untouched. The
// switches changed in memory stay changed although SaveTypes returns false.
TEST_F(MessageTypesTest, AFailedSaveKeepsTheOldFileAndTheSwitches)
{
  Read("TECH = { popup = yes }\n");
  ASSERT_TRUE(CMessageHandler::AccessInstance()->SaveTypes());
  std::string const before = Slurp(m_Custom);
  // The temporary file cannot be made: a folder stands in its place.
  fs::create_directories(m_Custom.string() + ".tmp");
  CMessageType* tech = CMessageHandler::AccessInstance()->GetTypes().GetHeadData();
  tech->SetSwitches(true, true, false, false);
  EXPECT_FALSE(CMessageHandler::AccessInstance()->SaveTypes());
  EXPECT_EQ(Slurp(m_Custom), before) << "the old file whole";
  EXPECT_TRUE(tech->IsOnMap()) << "the switches kept";
  EXPECT_EQ(Count("Failed to save message types"), 1);
}

TEST_F(MessageTypesTest, TheGamesFileIsRequiredAndThePlayersIsNot)
{
  // The interface folder exists but is still empty, so neither file can be found.
  EXPECT_THROW(LoadMessageTypes(), CFileException) << "no game file ends the start";
  std::ofstream("interface/messagetypes.txt") << "TECH = { }\nREVOLT = { onmap = yes }\n";
  std::ofstream(m_Custom) << "REVOLT = { popup = yes }\nOWN = { }\n";
  CMessageHandler::UninitialiseInstance();
  LoadMessageTypes();
  // The game's onmap for REVOLT is dropped, since the player's entry was read first.
  EXPECT_EQ(Switches("REVOLT"), "L-P---");
  CList<CMessageType*> const types = CMessageHandler::AccessInstance()->GetTypes();
  std::vector<std::string> names;
  for (CMessageType* type : types)
    names.push_back(type->GetName().GetStdString());
  EXPECT_EQ(names, (std::vector<std::string>{"REVOLT", "OWN", "TECH"})) << "the player's order, then the game's new";
}

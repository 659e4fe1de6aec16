// The country orders of data/scripts/countryorders.txt in the headless game, on a save of the
// sample world's first day in which Vardemark holds Solmara (Solmarine left landless) and a
// regency council rules Tirenza: the saved game shows Solmarine released as Vardemark's vassal
// with its cores, the succession war with Tirenza among the attackers, Ossmeria's discovery
// of Kelwood and Eastmarch's new name. Two runs, and both machines of a network game, alike.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "toolrun.h"

namespace
{
FILE* Start(std::string const& arguments)
{
  return StartCommand(std::string("timeout 150 '") + TEST_BINARY_DIR + "/tools/headlessgame' " + arguments);
}

SRun RunGame(std::string const& arguments)
{
  return FinishCommand(Start(arguments));
}

// The top-level block "\n<key>={" of a save up to its closing line; empty when missing.
std::string Block(std::string const& save, std::string const& key, std::size_t from = 0)
{
  std::size_t const begin = save.find("\n" + key + "={\n", from);
  if (begin == std::string::npos)
    return std::string();
  std::size_t const end = save.find("\n}\n", begin);
  return save.substr(begin, end == std::string::npos ? std::string::npos : end + 3 - begin);
}

// The first value of "\n    key=" in a block, quotes removed; "-" when missing.
std::string Value(std::string const& block, std::string const& key)
{
  std::size_t const at = block.find("\n    " + key + "=");
  if (at == std::string::npos)
    return "-";
  std::size_t const begin = at + key.size() + 6;
  std::string value = block.substr(begin, block.find('\n', begin) - begin);
  std::erase(value, '"');
  return value;
}

// The line after "\n    key={\n" in a block: a list's values.
std::string ListLine(std::string const& block, std::string const& key)
{
  std::string const head = "\n    " + key + "={\n";
  std::size_t const at = block.find(head);
  if (at == std::string::npos)
    return std::string();
  std::size_t const begin = at + head.size();
  return block.substr(begin, block.find('\n', begin) - begin);
}

// What the four orders leave in a save, one line a fact; the same lines in a save without
// them tell what stood before.
std::string Shown(std::string const& save)
{
  std::string shown = "overlord of SOL:";
  std::string const diplomacy = Block(save, "diplomacy");
  std::string const vassal = "\n    vassal={\n        first=\"";
  std::string const ofSolmarine = "\"\n        second=\"SOL\"\n";
  for (std::size_t at = diplomacy.find(vassal); at != std::string::npos; at = diplomacy.find(vassal, at + 1))
  {
    std::size_t const first = at + vassal.size();
    std::size_t const quote = diplomacy.find('"', first);
    if (quote != std::string::npos && diplomacy.compare(quote, ofSolmarine.size(), ofSolmarine) == 0)
      shown += " " + diplomacy.substr(first, quote - first);
  }
  shown += "\n";
  for (int id : {5, 6})
    shown += "owner of " + std::to_string(id) + ": " + Value(Block(save, std::to_string(id)), "owner") + "\n";
  // Each war fought over a throne, with its sides.
  std::string const war = "\nactive_war={\n";
  for (std::size_t at = save.find(war); at != std::string::npos; at = save.find(war, at + 1))
  {
    std::string const sides = Block(save, "active_war", at);
    if (Value(sides, "succession") == "-")
      continue;
    // The sides of the claimants and the contested country; allies called in come and go.
    shown += "succession war over " + Value(sides, "succession") + ":";
    for (char const* tag : {"KEL", "TIR", "VAR"})
      for (char const* side : {"attacker", "defender"})
        if (sides.find(std::string("\n    ") + side + "=\"" + tag + "\"\n") != std::string::npos)
          shown += std::string(" ") + tag + " " + side;
    shown += "\n";
  }
  bool const known = ListLine(Block(save, "3"), "discovered_by").find("\"OSS\"") != std::string::npos;
  shown += std::string("OSS knows 3: ") + (known ? "yes" : "no") + "\n";
  shown += "name of 6: " + Value(Block(save, "6"), "name") + "\n";
  return shown;
}

class HeadlessCountryOrders : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_Folder = std::filesystem::temp_directory_path() / ("headless_countryorders_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_Folder);
    m_Start = File("start.qrv");
    ASSERT_EQ(RunGame("--days 0 --save '" + m_Start + "'").nStatus, 0);
    std::string game = Contents(m_Start);
    // Solmara, Solmarine's capital and core, held by Vardemark, which knows it.
    std::size_t const solmara = game.find("\n5={\n");
    ASSERT_NE(solmara, std::string::npos);
    for (char const* key : {"owner", "controller"})
    {
      std::string const was = std::string("\n    ") + key + "=\"SOL\"";
      std::size_t const at = game.find(was, solmara);
      ASSERT_NE(at, std::string::npos) << key;
      game.replace(at, was.size(), std::string("\n    ") + key + "=\"VAR\"");
    }
    std::string const known = "\n    discovered_by={\n";
    std::size_t const list = game.find(known, solmara);
    ASSERT_NE(list, std::string::npos);
    game.insert(list + known.size(), "\"VAR\" ");
    // A regency council on Tirenza's throne since the start, and the new dynasty of the
    // sample's events already come, so that no event crowns a ruler in its place.
    std::size_t const tirenza = game.find("\nTIR={\n");
    ASSERT_NE(tirenza, std::string::npos);
    std::string const history = "\n    history={\n";
    ASSERT_EQ(game.compare(tirenza + 6, history.size(), history), 0);
    game.insert(tirenza + 6 + history.size(), "        1453.5.30={\n"
                                              "            monarch={\n"
                                              "                name=\"Regency Council\"\n"
                                              "                regent=yes\n"
                                              "                id={\n"
                                              "                    id=9000\n"
                                              "                    idtype=37\n"
                                              "                }\n"
                                              "            }\n"
                                              "        }\n");
    std::string const flags = "\n    flags={\n    }";
    std::size_t const at = game.find(flags, tirenza);
    ASSERT_NE(at, std::string::npos);
    game.replace(at, flags.size(), "\n    flags={\n        new_dynasty=yes\n    }");
    std::size_t const end = game.find("\n}\n", tirenza);
    ASSERT_NE(end, std::string::npos);
    game.insert(end, "\n    monarch={\n        id=9000\n        idtype=37\n    }");
    std::ofstream(m_Start, std::ios::binary) << game;
  }
  void TearDown() override { std::filesystem::remove_all(m_Folder); }

  std::string File(char const* name) const { return (m_Folder / name).string(); }
  static std::string Script()
  {
    return " --script '" + std::string(TEST_SOURCE_DIR) + "/../../data/scripts/countryorders.txt'";
  }

  std::filesystem::path m_Folder;
  std::string m_Start;
};

std::string const g_Before = "overlord of SOL:\n"
                             "owner of 5: VAR\n"
                             "owner of 6: VAR\n"
                             "OSS knows 3: no\n"
                             "name of 6: Eastmarch\n";
std::string const g_After = "overlord of SOL: VAR\n"
                            "owner of 5: SOL\n"
                            "owner of 6: SOL\n"
                            "succession war over TIR: KEL attacker TIR attacker VAR defender\n"
                            "OSS knows 3: yes\n"
                            "name of 6: Nyhavn\n";
} // namespace

TEST_F(HeadlessCountryOrders, TheSaveShowsTheVassalTheWarTheDiscoveryAndTheNameAlikeInTwoRuns)
{
  std::string const save = File("end.qrv");
  std::string const game = "--days 10 --log --load '" + m_Start + "' --save '" + save + "'";
  SRun const plain = RunGame(game);
  ASSERT_EQ(plain.nStatus, 0) << plain.Output;
  EXPECT_EQ(Shown(Contents(save)), g_Before) << "none of it comes without the orders";

  SRun const run = RunGame(game + Script());
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  EXPECT_NE(run.Output.find("\nscript 4 commands\n"), std::string::npos) << run.Output;
  std::string const saved = Contents(save);
  EXPECT_EQ(Shown(saved), g_After);
  SRun const twin = RunGame(game + Script());
  EXPECT_EQ(twin.Output, run.Output);
  EXPECT_EQ(Contents(save), saved);
}

// The host plays Vardemark and gives the orders; the joined machine plays Kelvar, the first
// claimant. Both end alike; only Vardemark, which knows Tirena, hears of the succession war.
TEST_F(HeadlessCountryOrders, BothMachinesOfANetworkGameEndAlikeAndTheWarIsToldWhereTirenaIsKnown)
{
  int const port = FreeLoopbackPort();
  ASSERT_GT(port, 0);
  std::string const game = " --players 2 --days 10 --log --load '" + m_Start + "'";
  FILE* const hosting = Start("--host " + std::to_string(port) + " --country VAR" + game + Script() + " --save '" +
                              File("host.qrv") + "'");
  usleep(300000);
  std::string const join = "--join " + std::to_string(port) + " --name second --country KEL" + game;
  SRun const joined = FinishCommand(Start(join + " --save '" + File("joined.qrv") + "'"));
  SRun const host = FinishCommand(hosting);
  ASSERT_EQ(host.nStatus, 0) << host.Output;
  ASSERT_EQ(joined.nStatus, 0) << joined.Output;
  EXPECT_NE(host.Output.find("\nrefused 0\n"), std::string::npos) << host.Output;
  std::size_t const end = host.Output.find("\nend ");
  ASSERT_NE(end, std::string::npos) << host.Output;
  std::string const summary = host.Output.substr(end, host.Output.find('\n', end + 1) - end);
  EXPECT_NE(joined.Output.find(summary + "\n"), std::string::npos) << summary << "\n" << joined.Output;
  std::string const hosted = Contents(File("host.qrv"));
  EXPECT_EQ(Shown(hosted), g_After);
  EXPECT_EQ(UnplayedSave(Contents(File("joined.qrv"))), UnplayedSave(hosted));
  EXPECT_NE(host.Output.find("\nmessage SUCCESSIONWAR TIR "), std::string::npos) << host.Output;
  EXPECT_EQ(joined.Output.find("SUCCESSIONWAR"), std::string::npos) << joined.Output;
}

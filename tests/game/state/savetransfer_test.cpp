// The saved game of the setup page between machines: separate processes on 127.0.0.1, one host
// and one or two joining machines, each loading the sample world first. What a joining machine
// receives it loads from memory and only then keeps; an identical copy of its own is loaded
// instead; a damaged stream or a name that leaves the save folder never touches its files; the
// host loads only once every machine has reported done, and all end with one game state.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/session/savegametransfer.h"
#include "game/state/savetransfersteps.h"
#include "tools/headless/headlessgame.h"

namespace fs = std::filesystem;

namespace
{
std::string Bytes(fs::path const& file)
{
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(fs::path const& file, std::string const& bytes)
{
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// The lines of one machine's run.
struct SMachine
{
  std::string m_Output;
  bool Has(std::string const& line) const { return m_Output.find(line + "\n") != std::string::npos; }
  std::string Value(std::string const& key) const
  {
    std::size_t const at = m_Output.find(key + " ");
    if (at == std::string::npos)
      return std::string();
    std::size_t const end = m_Output.find_first_of(" \n", at + key.size() + 1);
    return m_Output.substr(at + key.size() + 1, end - at - key.size() - 1);
  }
  std::string Digest() const { return Value("digest"); }
};

class SaveTransfer : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char folder[] = "/tmp/savetransferXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    m_Folder = folder;
    m_Save = Bytes(fs::path(PROJECT_SOURCE_DIR) / "data" / "save games" / "forces.qrv");
    ASSERT_GT(m_Save.size(), 10000u);
    Write(Folder("host") / "forces.qrv", m_Save);
  }
  void TearDown() override { fs::remove_all(m_Folder); }

  fs::path Folder(std::string const& machine) const { return m_Folder / machine; }

  // The host with the arguments and the joining machines with their folders, at once; the
  // host first so that it listens before anyone asks.
  std::vector<SMachine> Run(std::string const& host, std::vector<std::string> const& joiners, int seconds = 60)
  {
    static int s_nRun = 0;
    int const port = 20000 + static_cast<int>(getpid() % 2000) * 8 + (s_nRun++ % 8);
    std::string const peer = std::string(TEST_BINARY_DIR) + "/tools/savetransferpeer";
    std::string const limit = " --seconds " + std::to_string(seconds);
    std::vector<std::string> lines = {peer + " --host " + std::to_string(port) + " --players " +
                                      std::to_string(joiners.size()) + " --save-folder '" +
                                      Folder("host").string() + "' " + host + limit};
    for (std::string const& joiner : joiners)
    {
      fs::create_directories(Folder(joiner));
      lines.push_back(peer + " --join " + std::to_string(port) + " --save-folder '" + Folder(joiner).string() + "'" +
                      limit);
    }
    std::vector<FILE*> pipes;
    for (std::string const& line : lines)
      pipes.push_back(popen(("timeout " + std::to_string(seconds + 30) + " " + line + " 2>/dev/null").c_str(), "r"));
    std::vector<SMachine> machines(pipes.size());
    for (std::size_t i = 0; i < pipes.size(); ++i)
    {
      if (pipes[i] == nullptr)
        continue;
      char buffer[4096];
      std::size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, pipes[i])) > 0)
        machines[i].m_Output.append(buffer, n);
      pclose(pipes[i]);
    }
    return machines;
  }

  fs::path m_Folder;
  std::string m_Save;
};

// §G, §Y and §W as the progress text holds them.
std::string Colour(char letter)
{
  return std::string("\xA7") + letter;
}

TEST_F(SaveTransfer, JoinedMachinesLoadWhatTheyReceiveOrTheirOwnIdenticalCopyAndTheHostLoadsLast)
{
  // One machine holds another game under the name, the other the very same file.
  Write(Folder("other") / "forces.qrv", "date=\"1500.1.1\"\n");
  Write(Folder("same") / "forces.qrv", m_Save);
  std::vector<SMachine> const machines = Run("--send forces.qrv", {"other", "same"});
  SMachine const& host = machines[0];
  SMachine const& other = machines[1];
  SMachine const& same = machines[2];
  ASSERT_TRUE(host.Has("message TRANSERING_SAVE")) << host.m_Output;
  EXPECT_TRUE(host.Has("message SAVE_TRANSFER_DONE")) << host.m_Output;
  EXPECT_TRUE(host.Has("message SAVE_LOADED")) << host.m_Output;
  EXPECT_EQ(host.Value("result"), "LOADED") << host.m_Output;
  // Both machines' rows end green at 100 on the host.
  for (char const* machine : {"2", "3"})
    EXPECT_NE(host.m_Output.find(std::string("progress ") + machine + " " + Colour('G') + "100%" + Colour('W')),
              std::string::npos)
        << host.m_Output;

  EXPECT_TRUE(other.Has("message TRANSERING_SAVE")) << other.m_Output;
  EXPECT_TRUE(other.Has("message SAVE_TRANSFER_DONE")) << other.m_Output;
  EXPECT_EQ(other.Value("result"), "LOADED") << other.m_Output;
  EXPECT_NE(other.Value("chunks"), "0") << other.m_Output;
  EXPECT_EQ(Bytes(Folder("other") / "forces.qrv"), m_Save) << "the received game replaces the other one";

  EXPECT_TRUE(same.Has("message LOADING_LOCAL_SAVE")) << same.m_Output;
  EXPECT_FALSE(same.Has("message TRANSERING_SAVE")) << same.m_Output;
  EXPECT_EQ(same.Value("result"), "LOADED_LOCAL") << same.m_Output;
  EXPECT_EQ(same.Value("chunks"), "0") << same.m_Output;

  ASSERT_FALSE(host.Digest().empty());
  EXPECT_EQ(other.Digest(), host.Digest());
  EXPECT_EQ(same.Digest(), host.Digest());
}

TEST_F(SaveTransfer, DamagedStreamLoadsNothingKeepsTheLocalFileAndIsNeverReportedDone)
{
  std::string const local = "date=\"1500.1.1\"\nplayer=\"---\"\n";
  Write(Folder("joiner") / "forces.qrv", local);
  std::vector<SMachine> const machines = Run("--send forces.qrv --flip-byte 200", {"joiner"}, 15);
  SMachine const& host = machines[0];
  SMachine const& joiner = machines[1];
  EXPECT_TRUE(joiner.Has("message LOAD_GAME_FAILED")) << joiner.m_Output;
  EXPECT_EQ(joiner.Value("result"), "FAILED") << joiner.m_Output;
  EXPECT_EQ(Bytes(Folder("joiner") / "forces.qrv"), local);
  // The host's row of the machine stays yellow, all chunks acknowledged, and it loads nothing.
  EXPECT_NE(host.m_Output.find("progress 2 " + Colour('Y') + "100%" + Colour('W')), std::string::npos)
      << host.m_Output;
  EXPECT_EQ(host.Value("result"), "TIMEOUT") << host.m_Output;
  EXPECT_FALSE(host.Has("message SAVE_LOADED"));
}

TEST_F(SaveTransfer, NamesThatLeaveTheSaveFolderAreNeverLookedUpOrStored)
{
  // A name with a folder in it is loaded from memory only: the identical file at that path is
  // not taken for a local copy, and nothing is written.
  Write(Folder("joiner") / "a" / "b.qrv", m_Save);
  Write(Folder("joiner") / "a\\b.qrv", m_Save);
  std::vector<SMachine> machines = Run("--send forces.qrv --announce 'a\\b.qrv'", {"joiner"});
  EXPECT_TRUE(machines[1].Has("message TRANSERING_SAVE")) << machines[1].m_Output;
  EXPECT_EQ(machines[1].Value("result"), "LOADED") << machines[1].m_Output;
  EXPECT_EQ(machines[1].Digest(), machines[0].Digest());
  EXPECT_EQ(machines[0].Value("result"), "LOADED") << machines[0].m_Output;
  std::vector<std::string> files;
  for (auto const& entry : fs::recursive_directory_iterator(Folder("joiner")))
    if (entry.is_regular_file())
      files.push_back(fs::relative(entry.path(), Folder("joiner")).string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"a/b.qrv", "a\\b.qrv"}));

  // A name reaching out of the folder is refused with its announcement: nothing arrives.
  machines = Run("--send forces.qrv --announce ../escaped.qrv", {"joiner"}, 10);
  EXPECT_EQ(machines[1].Value("result"), "TIMEOUT") << machines[1].m_Output;
  EXPECT_FALSE(machines[1].Has("message TRANSERING_SAVE")) << machines[1].m_Output;
  EXPECT_FALSE(fs::exists(m_Folder / "escaped.qrv"));
  EXPECT_NE(machines[0].Value("result"), "LOADED");
}
TEST(SaveTransferProgress, YellowWhileChunksAreAcknowledgedGreenOnlyOnceTheMachineReportsDone)
{
  SHeadlessOptions options;
  options.dataFolder = PROJECT_SOURCE_DIR "/data";
  CHeadlessGame game(options);
  ASSERT_TRUE(game.Start()) << game.Error();
  CSaveGameTransfer transfer(nullptr, CString("/nonexistent-progress-folder"));
  EXPECT_FALSE(transfer.HasTransfer(2));
  struct SCase
  {
    float m_fProgress;
    bool m_bDone;
    char const* m_Shown;
  };
  for (SCase const& test : {SCase{0.5f, false, "\xA7Y50%\xA7W"}, SCase{0.999f, false, "\xA7Y99%\xA7W"},
                            SCase{1.0f, false, "\xA7Y100%\xA7W"}, SCase{1.0f, true, "\xA7G100%\xA7W"}})
  {
    transfer.IncomingFileChunkAck(2, test.m_fProgress, test.m_bDone);
    EXPECT_EQ(SaveProgressText(transfer, 2).GetStdString(), test.m_Shown) << test.m_fProgress;
    EXPECT_EQ(transfer.IsReportedDone(2), test.m_bDone);
  }
  EXPECT_TRUE(transfer.HasTransfer(2));
  EXPECT_EQ(SaveProgressText(transfer, 3).GetStdString(), "\xA7Y0%\xA7W") << "a machine with nothing yet";
}
} // namespace

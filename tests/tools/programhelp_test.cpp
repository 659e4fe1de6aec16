// Every program the project builds answers --help with its options, one line each, and status 0;
// an unknown option is named, the usage follows and the status is 2. The programs run as a
// player or developer starts them, with no display: neither answer opens a window.

#include "toolrun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
struct SProgram
{
  char const* path;                  // below the build folder
  std::vector<char const*> options;  // options the help must list (beside --help)
};

std::vector<SProgram> const kPrograms = {
    {"/game/app/grandstrategy",
     {"--new-game", "--load", "--speed", "--frames", "--screenshot", "--save", "--positions", "--dialog", "--message",
      "--console", "--script", "--until", "--trace", "--frame-times", "--nudge", "--host", "--players", "--join",
      "--name", "--bind", "--scan-network"}},
    {"/tools/headlessgame",
     {"--days", "--start", "--seed", "--script", "--console", "--load", "--save", "--mod", "--provinces", "--generate",
      "--host", "--players", "--join", "--name", "--country", "--player", "--forge", "--setup-pause", "--crash-at-day",
      "--peer-timeout", "--idle-opponents", "--speed", "--ai-slice", "--rand-draws", "--log", "--report", "--trace"}},
    {"/tools/worldgen", {}},
    {"/tools/datacheck", {"--mod", "--key"}},
    {"/tools/devtool/devtool", {"rules", "country", "province", "siege"}},
    {"/tools/widgetgallery", {"--list", "--show", "--script", "--size", "--rows"}},
    {"/tools/gfxview", {"--frames", "--page", "--size"}},
    {"/tools/netpeer",
     {"--port", "--clients", "--orders", "--per-frame", "--blob-bytes", "--blob-repetitive", "--ban-first",
      "--game-host", "--serve-seconds", "--name", "--data-version", "--expect-file", "--leave-after", "--wait-seconds",
      "--save-folder", "--seed", "--network", "--sweep", "--log", "--timing"}},
    {"/tools/texturegen", {}},
    {"/tools/modelgen", {}},
    {"/tools/fontgen", {}},
    {"/tools/soundgen", {}},
    {"/tools/moviegen", {"--large"}},
    {"/tools/movieplayer", {"--fullscreen", "--size"}},
    {"/tools/savetransferpeer",
     {"--host", "--join", "--players", "--save-folder", "--send", "--announce", "--flip-byte", "--seconds",
      "--generate"}},
    {"/tools/shellstandin", {"--log", "--size", "--fullscreen"}},
};

std::string Name(char const* path)
{
  return std::filesystem::path(path).filename().string();
}

TEST(ProgramHelp, EveryProgramListsItsOptionsAndRefusesAnUnknownOne)
{
  for (SProgram const& program : kPrograms)
  {
    SCOPED_TRACE(program.path);
    std::string const name = Name(program.path);
    SRun const help = RunProgram(program.path, "--help");
    EXPECT_EQ(help.nStatus, 0) << help.Output;
    EXPECT_EQ(help.Output.rfind("usage: " + name, 0), 0u) << help.Output;
    for (char const* option : program.options)
      EXPECT_NE(help.Output.find(std::string("\n  ") + option + " "), std::string::npos) << option << "\n" << help.Output;
    EXPECT_NE(help.Output.find("\n  --help "), std::string::npos) << help.Output;

    // An unknown option anywhere on the line, after a valid word or none.
    // (devtool's first word names a subcommand, whose own words it reads itself.)
    for (char const* arguments : {"--no-such-option", "data --no-such-option"})
    {
      if (name == "devtool" && std::string(arguments) != "--no-such-option")
        continue;
      SRun const unknown = RunProgram(program.path, arguments);
      EXPECT_EQ(unknown.nStatus, 2) << arguments << "\n" << unknown.Output;
      EXPECT_NE(unknown.Output.find(name + ": unknown option --no-such-option"), std::string::npos) << unknown.Output;
      EXPECT_NE(unknown.Output.find("usage: " + name), std::string::npos) << unknown.Output;
    }
  }
}

// An option's own words are its arguments however they look: "--help" given as a console line
// is the line, not a request for the usage; the game then fails only for its missing folder.
TEST(ProgramHelp, AnOptionsArgumentIsNotReadAsAnOption)
{
  SRun const run = RunProgram("/tools/headlessgame", "--days 1 --console --help /no/such/folder");
  EXPECT_NE(run.nStatus, 0) << run.Output;
  EXPECT_NE(run.nStatus, 2) << run.Output;
  EXPECT_EQ(run.Output.find("usage:"), std::string::npos) << run.Output;
}
} // namespace

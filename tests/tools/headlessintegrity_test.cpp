// The integrity check of a loaded game: a committed save of the sample world's first day, with
// Solmara held by Ossmeria in peace, Tirena unknown to its owner and a union of Vardemark and
// Kelvar without an alliance (beside the Tirenzan regency and union the sample starts with),
// prints exactly its findings and plays on.

#include "toolrun.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// The error lines of the journal that begin with the date.
std::vector<std::string> Findings(std::string const& output, std::string const& date)
{
  std::vector<std::string> lines;
  std::istringstream in(output);
  std::string const prefix = "65539 " + date;
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0)
      lines.push_back(line.substr(6));
  return lines;
}
} // namespace

TEST(HeadlessIntegrity, ALoadedSaveReportsEachInconsistencyOnceAndPlaysOn)
{
  std::string const save = std::string(TEST_SOURCE_DIR) + "/saves/integrity.qrv";
  SRun const run = Headless("--days 2 --log --load '" + save + "'");
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  std::vector<std::string> const expected = {
      "1453.5.30 : 4 (Tirena ) is not discovered by their owner TIR",
      "1453.5.30 : Inconsistency in owner/controller for #5 (Solmara )   (Owner = SOL ) (Controller = OSS ) when not at war.",
      "1453.5.30 Vardemark and Kelvar is set to be in a union, but lacks a military alliance.",
      "1453.5.30 Kelvar and Vardemark is set to be in a union, but lacks a military alliance.",
      "1453.5.30 Tirenza lacks a ruler.",
      "1453.5.30 Tirenza and Solmarine is set to be in a union, but lacks a military alliance.",
      "1453.5.30 Solmarine and Tirenza is set to be in a union, but lacks a military alliance.",
  };
  EXPECT_EQ(Findings(run.Output, "1453.5.30"), expected) << run.Output;
  // The check only reports: the days after the load go on.
  EXPECT_NE(run.Output.find("\nend date 1453.6.1 "), std::string::npos) << run.Output;
  SRun const twin = Headless("--days 2 --log --load '" + save + "'");
  EXPECT_EQ(twin.Output, run.Output);
}

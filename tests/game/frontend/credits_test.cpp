// The credits file as the credits page reads it: one row a line, bold after a leading 0xA7,
// the read that meets the end of the file a row too, at most 126 bytes a row.
#include "game/frontend/creditsscreen.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

TEST(CreditsFile, LinesAsRows)
{
  struct SCase
  {
    char const* what;
    std::string file;
    std::vector<std::string> rows;  // "*" before a bold row's text
  };
  std::string const longLine = std::string(126, 'a') + std::string(74, 'b');
  std::vector<SCase> const cases = {
      {"a bold first line, a plain one", "\xA7" "Title\nplain", {"*Title", "plain"}},
      {"a lone section sign, an empty line", "\xA7\n\nend", {"*", "", "end"}},
      {"an empty file", "", {""}},
      {"a line feed at the end", "one\ntwo\n", {"one", "two", ""}},
      {"a line of 200 bytes", longLine + "\nnext", {std::string(126, 'a'), "next"}},
      {"no trimming, no keys", "  FE_BACK  \n", {"  FE_BACK  ", ""}},
  };
  fs::path const file = fs::temp_directory_path() / ("credits_" + std::to_string(::getpid()) + ".txt");
  for (SCase const& test : cases)
  {
    std::ofstream(file, std::ios::binary) << test.file;
    std::vector<std::string> rows;
    for (CCreditsScreen::CTextLine const& line : CCreditsScreen::ReadLines(CString(file.string())))
      rows.push_back((line.m_bBold ? "*" : "") + line.m_Text.GetStdString());
    EXPECT_EQ(rows, test.rows) << test.what;
  }
  fs::remove(file);
  EXPECT_EQ(CCreditsScreen::ReadLines(CString(file.string())).GetSize(), 0) << "a missing file";
}

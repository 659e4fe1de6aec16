// Damaged layout files as a mod may ship them: each fault is told by one line naming the file
// and the line, and the rest is read as it stands; windows nested deeper than the reader's
// limit are refused whole (the game goes on without the record), however deep they go.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/gui/fixedwindow.h"
#include "engine/gui/instanttextboxtype.h"
#include "engine/gui/positiontype.h"
#include "engine/gui/windowtype.h"
#include "guiwindow.h"

namespace
{
using namespace guitest;

class DamagedLayouts : public GuiWindow
{
protected:
  void ReadPath(std::string const& path)
  {
    CReader reader(new CTextLexer(CString(path.c_str())), "UNNAMED_SESSION");
    gui->Read(reader);
    gui->InitGUI();
  }
  void ReadFixture(std::string const& name) { ReadPath(std::string(TEST_SOURCE_DIR) + "/fixtures/" + name); }
  // The lines that hold every part.
  std::vector<std::string> LinesWith(std::vector<std::string> const& parts) const
  {
    std::vector<std::string> found;
    for (std::string const& line : logger->lines)
    {
      bool all = true;
      for (std::string const& part : parts)
        all = all && line.find(part) != std::string::npos;
      if (all)
        found.push_back(line);
    }
    return found;
  }
  // The text as a layout file of its own.
  std::string WriteText(std::string const& text, char const* tag)
  {
    std::string const path =
        (std::filesystem::temp_directory_path() / (std::string(tag) + "-" + std::to_string(getpid()) + ".gui")).string();
    std::ofstream(path, std::ios::binary) << text;
    written.push_back(path);
    return path;
  }
  // Windows nested depth deep, one a line from line 2, then a record after them.
  std::string WriteNested(int depth)
  {
    std::string text = "guitypes = {\n";
    text.reserve(static_cast<size_t>(depth) * 80 + 200);
    for (int level = 0; level < depth; ++level)
      text += "windowType = { name = \"w" + std::to_string(level) +
              "\" position = { x = 1 y = 1 } size = { x = 10 y = 10 }\n";
    text += std::string(static_cast<size_t>(depth), '}') + "\n";
    text += "positionType = { name = \"after_deep\" position = { x = 1 y = 2 } }\n}\n";
    return WriteText(text, ("nested-" + std::to_string(depth)).c_str());
  }
  void TearDown() override
  {
    for (std::string const& path : written)
      std::filesystem::remove(path);
    GuiWindow::TearDown();
  }
  std::vector<std::string> written;
};

// Each damaged fixture: the one line that tells its fault, what is still read and what not.
TEST_F(DamagedLayouts, EachFaultIsOneLineWithTheFileAndLineAndTheRestIsReadAsItStands)
{
  struct SCase
  {
    char const* file;
    std::vector<std::vector<std::string>> lines;  // each: the parts of one expected line
    std::vector<char const*> kept, missing;
  } const cases[] = {
      {"cut.gui",
       {{"The file ends inside the block opened here", "cut.gui # 3"}},
       {"before_cut", "cut_window"},
       {}},
      {"stray.gui", {{"closes no block", "stray.gui # 4"}}, {"before_stray"}, {"after_stray"}},
      {"wrongkind.gui",
       {{"The key \"colour\"", "wrongkind.gui # 4"},
        {"Malformed token: wide, near line: 5", "wrongkind.gui"},
        {"The value \"sideways\"", "\"format\"", "wrongkind.gui # 6"}},
       {"odd_text", "after_odd"},
       {}},
  };
  for (SCase const& c : cases)
  {
    SCOPED_TRACE(c.file);
    logger->lines.clear();
    ReadFixture(c.file);
    for (std::vector<std::string> const& parts : c.lines)
      EXPECT_EQ(LinesWith(parts).size(), 1u) << parts.front();
    for (char const* name : c.kept)
      EXPECT_NE(gui->GetGuiType(CString(name)), nullptr) << name;
    for (char const* name : c.missing)
      EXPECT_EQ(gui->GetGuiType(CString(name)), nullptr) << name;
  }
  // The odd record keeps what it read right.
  auto* odd = dynamic_cast<CInstantTextBoxType*>(gui->GetGuiType("odd_text"));
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->GetFormat(), FONT_FORMAT_LEFT) << "an unknown format word keeps the format";
}

// Depth within the limit is read and made whole; beyond it the outermost record is refused
// with a line naming the file and the line of the block too deep, and the record after it is
// read. 16,000 levels take no more stack than 70.
TEST_F(DamagedLayouts, WindowsNestedBeyondTheLimitAreRefusedWithTheirLineHoweverDeep)
{
  // The interface object's block is the first level, the outermost window the second.
  int const deepest = CReader::MAX_RECORD_DEPTH - 1;
  struct SCase
  {
    int depth;
    bool kept;
  } const cases[] = {{deepest, true}, {deepest + 1, false}, {70, false}, {16000, false}};
  for (SCase const& c : cases)
  {
    SCOPED_TRACE(c.depth);
    logger->lines.clear();
    gui = std::make_unique<CGui>(*graphics, guiSettings);
    std::string const path = WriteNested(c.depth);
    ReadPath(path);
    std::string const file = std::filesystem::path(path).filename().string();
    EXPECT_NE(gui->GetGuiType("after_deep"), nullptr);
    if (c.kept)
    {
      ASSERT_NE(gui->GetGuiType("w0"), nullptr);
      EXPECT_TRUE(LinesWith({"nested deeper"}).empty());
      CFixedWindow* window = gui->CreateFixedWindow("w0");
      ASSERT_NE(window, nullptr);
      int made = 1;
      for (CFixedWindow* inner = window; (inner = inner->GetSubWindow(CString("w") + CString(made))) != nullptr;)
        ++made;
      EXPECT_EQ(made, c.depth) << "every window of the record made";
      continue;
    }
    EXPECT_EQ(gui->GetGuiType("w0"), nullptr) << "the record is refused whole";
    // The block of window w63 (line 65) is the one too deep.
    EXPECT_EQ(LinesWith({"a block nested deeper than 64 levels, near line: " + std::to_string(deepest + 2), file}).size(),
              1u);
    EXPECT_EQ(LinesWith({"A record holding a block nested too deep is dropped", file + " # 2"}).size(), 1u);
  }
}
// The shipped layouts hold none of these faults: reading them logs no warning (the game's own
// dialog records, which only the game's interface object knows, are no concern here).
TEST_F(DamagedLayouts, TheShippedLayoutsReadWithoutAWarning)
{
  int files = 0;
  for (auto const& entry : std::filesystem::directory_iterator(PROJECT_SOURCE_DIR "/data/interface"))
    if (entry.path().extension() == ".gui")
    {
      ReadPath(entry.path().string());
      ++files;
    }
  EXPECT_GT(files, 3);
  for (std::string const& line : logger->lines)
    EXPECT_EQ(line.find("Warning:"), std::string::npos) << line;
}
// A record whose name begins with a zero byte has no name to look it up by: each kind, at the
// top, in a window and nested in scroll bars, radio groups and layouts, is dropped with its line
// (the sanitizer build finds one kept nowhere), its siblings are kept.
TEST_F(DamagedLayouts, RecordsNamedFromAZeroByteAreDroppedWithALine)
{
  std::string const unnamed = "name = \"" + std::string(1, '\0') + "x\"";
  std::string text = "guitypes = {\n positionType = { " + unnamed + " }\n";
  text += " windowType = { name = \"holder\" size = { x = 10 y = 10 }\n";
  for (char const* kind : {"guiButtonType", "multiSpriteButtonType", "textBoxType", "checkboxType"})
    text += std::string("  ") + kind + " = { " + unnamed + " }\n";
  text += "  guiButtonType = { name = \"kept\" }\n }\n";
  text += " scrollbarType = { name = \"bar\" guiButtonType = { " + unnamed + " } }\n";
  text += " radioButtonGroupType = { name = \"radio\" priority = 1 guiButtonType = { " + unnamed + " } }\n";
  text += " scrollbargroupType = { name = \"bars\" priority = 1 scrollbarType = { " + unnamed + " } }\n";
  text += " layout = { name = \"places\" positionType = { " + unnamed + " } }\n}\n";
  ReadPath(WriteText(text, "zero-names"));
  EXPECT_EQ(LinesWith({"without a name"}).size(), 9u);
  auto* holder = dynamic_cast<CWindowType*>(gui->GetGuiType("holder"));
  ASSERT_NE(holder, nullptr);
  EXPECT_NE(holder->GetGuiType(CString("kept")), nullptr);
  EXPECT_EQ(holder->GetChildren().buttons.size(), 1u);
  EXPECT_TRUE(holder->GetChildren().multiSpriteButtons.empty());
  for (char const* name : {"bar", "radio", "bars", "places"})
    EXPECT_NE(gui->GetGuiType(CString(name)), nullptr) << name;
}
} // namespace

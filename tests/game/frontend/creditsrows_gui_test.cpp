// The credits page's rows over an interface of its own, with clocks the test steps: 40 lines
// start as 35 rows 20 pixels apart from y 260; the rows rise 20 pixels a second, show once above
// y 220, come back 700 pixels lower with the next line when they pass y -86, and stay at -186
// once the lines have run out; an empty file scrolls its one row away; entering again starts
// from the first line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/gui/fixedwindow.h"
#include "engine/gui/instanttextbox.h"
#include "game/frontend/creditsscreen.h"
#include "tests/engine/gui/guiwindow.h"
#include "tests/engine/gui/steppedclock.h"

namespace fs = std::filesystem;

namespace
{
class CreditsRows : public guitest::GuiWindow
{
protected:
  void SetUp() override
  {
    GuiWindow::SetUp();
    guitest::InstallSteppedSystem();
    guitest::gNow = 0.0;
    std::unique_ptr<CReader> reader(ReaderOf(
        "guitypes = {\n"
        "  windowType = { name = \"CreditsWindow\" position = { x = 0 y = 200 } size = { x = 100 y = 40 }\n"
        "    guiButtonType = { name = \"back_button\" position = { x = 0 y = 0 } } }\n"
        "  instantTextBoxType = { name = \"CreditsText\" font = \"Sample_BitmapFont\" maxWidth = 300 maxHeight = 20 }\n"
        "  instantTextBoxType = { name = \"CreditsTextBold\" font = \"Sample_BitmapFont\" maxWidth = 300 maxHeight = 20 }\n"
        "}\n"));
    gui->Read(*reader);
    gui->InitGUI();
    m_Folder = fs::temp_directory_path() / ("creditsrows_" + std::to_string(::getpid()));
    fs::create_directories(m_Folder / "interface");
    m_Data = fs::current_path();
  }
  void TearDown() override
  {
    m_pPage.reset();
    fs::remove_all(m_Folder);
    GuiWindow::TearDown();
  }
  // The page entered over a credits file of that text.
  CCreditsScreen& Enter(std::string const& text)
  {
    std::ofstream(m_Folder / "interface" / "credits.txt", std::ios::binary) << text;
    if (m_pPage == nullptr)
      m_pPage = std::make_unique<CCreditsScreen>(nullptr, *gui, *graphics, gui->GetNullGraphicsSet());
    // The page reads its file from the working folder.
    fs::current_path(m_Folder);
    m_pPage->Initialize();
    fs::current_path(m_Data);
    return *m_pPage;
  }
  void Step(double seconds)
  {
    guitest::gNow += seconds;
    m_pPage->Update();
  }

  fs::path m_Folder;
  fs::path m_Data;
  std::unique_ptr<CCreditsScreen> m_pPage;
};

std::string Lines(int count)
{
  std::string text;
  for (int i = 0; i < count; ++i)
    text += (i == 0 ? "\xA7" : "") + std::string("line ") + std::to_string(i) + (i + 1 < count ? "\n" : "");
  return text;
}
} // namespace

TEST_F(CreditsRows, FortyLinesRiseRecycleAndPark)
{
  CCreditsScreen& page = Enter(Lines(40));
  for (int slot = 0; slot < CCreditsScreen::ROWS; ++slot)
  {
    ASSERT_NE(page.GetRow(slot), nullptr) << slot;
    EXPECT_EQ(page.GetRowY(slot), 260.0f + 20.0f * slot) << slot;
    EXPECT_EQ(page.GetRow(slot)->GetString(), CString("line " + std::to_string(slot)));
    EXPECT_FALSE(page.GetRow(slot)->IsVisible()) << "not yet risen into view";
  }
  EXPECT_EQ(page.GetRow(0)->GetName(), CString("CreditsTextBold")) << "the bold first line";
  EXPECT_EQ(page.GetRow(1)->GetName(), CString("CreditsText"));

  // Two seconds and a bit: row 0 passes y 220 and shows; row 1 does not yet.
  Step(2.05);
  EXPECT_TRUE(page.GetRow(0)->IsVisible());
  EXPECT_FALSE(page.GetRow(1)->IsVisible());
  // A ten-second pause moves every row 200 pixels in one frame.
  float const before = page.GetRowY(3);
  Step(10.0);
  EXPECT_FLOAT_EQ(page.GetRowY(3), before - 200.0f);
  // Row 0 has risen 346 pixels once it passes -86: it comes back 700 pixels lower with line 35.
  Step(5.3);
  EXPECT_NEAR(page.GetRowY(0), 260.0f - 347.0f + 700.0f, 0.01f) << "recycled";
  EXPECT_EQ(page.GetRow(0)->GetString(), CString("line 35"));
  // The first five rows come back with lines 35 to 39; the sixth, once the lines have run out,
  // stays hidden at -186.
  Step(5.0);
  for (int slot = 0; slot < 5; ++slot)
    EXPECT_EQ(page.GetRow(slot)->GetString(), CString("line " + std::to_string(35 + slot))) << slot;
  EXPECT_EQ(page.GetRow(5)->GetString(), CString("line 5"));
  EXPECT_LT(page.GetRowY(5), -86.0f);
  Step(60.0);
  EXPECT_FLOAT_EQ(page.GetRowY(5), -186.0f);
  EXPECT_FALSE(page.GetRow(5)->IsVisible());

  // Entering again starts from the first line.
  Enter(Lines(40));
  EXPECT_EQ(page.GetRowY(0), 260.0f);
  EXPECT_EQ(page.GetRow(0)->GetString(), CString("line 0"));
  ASSERT_NE(page.GetWindow(), nullptr);
  EXPECT_TRUE(page.GetWindow()->IsVisible());
}

TEST_F(CreditsRows, AnEmptyFileScrollsItsOneRowAwayAndAMissingOneMakesNone)
{
  CCreditsScreen& page = Enter("");
  ASSERT_NE(page.GetRow(0), nullptr);
  EXPECT_EQ(page.GetRow(1), nullptr);
  EXPECT_EQ(page.GetRow(0)->GetString(), CString(""));
  Step(30.0);
  EXPECT_FLOAT_EQ(page.GetRowY(0), -186.0f);
  EXPECT_FALSE(page.GetRow(0)->IsVisible());

  fs::remove(m_Folder / "interface" / "credits.txt");
  fs::current_path(m_Folder);
  page.Initialize();
  fs::current_path(m_Data);
  EXPECT_EQ(page.GetRow(0), nullptr);
  Step(5.0);
  EXPECT_EQ(page.GetRow(0), nullptr);
  ASSERT_NE(page.GetWindow(), nullptr) << "the window and its back button still come";
  EXPECT_NE(page.GetWindow()->GetButton(CString("back_button")), nullptr);
}

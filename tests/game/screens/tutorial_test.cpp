// The tutorial without a window: the chapter files of a scratch data folder read into chapters
// and pages (order, defaults, window entries, arguments, damaged forms), the chapter and page
// progress, the pause rule, and the actions a reading page sends through a recording idler.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/foundation/system.h"
#include "engine/frame/platformsystem.h"
#include "game/screens/tutorial.h"
#include "game/screens/tutorialchapter.h"
#include "game/screens/tutorialpage.h"
#include "tests/game/state/stateworld.h"

namespace
{
namespace fs = std::filesystem;

// Records every tutorial action and map centring as one line.
class CTutorialIdler : public CRecordingIdler
{
public:
  // Joins the fields with single spaces, so empty arguments show up as runs of spaces: a close_all
  // without arguments and with number 0 is recorded as "close_all   0". The expected strings in
  // the tests depend on that exact spacing.
  void TutorialAction(CString const& action, CString const& argument, CString const& argument2, int number) override
  {
    m_Events.push_back(action.GetStdString() + " " + argument.GetStdString() + " " + argument2.GetStdString() + " " +
                       std::to_string(number));
  }
  void CenterToProvince(CProvince const* province) const override
  {
    // A centring on no province is kept as -1 rather than skipped, so the size of the list counts
    // every call.
    m_Centred.push_back(province != nullptr ? province->GetID() : -1);
  }
  // Mutable because the centring override is const and still has to record.
  mutable std::vector<int> m_Centred;
};

// CTutorial is given no path, so the fixture moves the whole process into a scratch folder and
// lets the chapters be found from the current directory. Files must therefore be written before a
// CTutorial is constructed.
class Tutorial : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_Previous = fs::current_path();
    // The process id keeps test processes that run at the same time out of each other's folders.
    m_Scratch = fs::temp_directory_path() / ("tutorialfiles_" + std::to_string(::getpid()));
    fs::create_directories(m_Scratch / "tutorial");
    fs::current_path(m_Scratch);
    CSystem::Destroy();
    CSystem::SetInstance(new CMSWIN_DX_System);
    m_pWorld = std::make_unique<CStateWorld>("VAR = { }\nTIR = { }\n");
    // The state is handed only the address of the idler. The idler is a fixture member and the
    // world is reset in TearDown, so it outlives the state that points to it.
    CStateWorld::State().SetGraphicsOwner(&m_Idler);
  }
  void TearDown() override
  {
    // Undoes SetUp in reverse: the world goes while the system it was built under still exists.
    m_pWorld.reset();
    CSystem::Destroy();
    // The process has to leave the scratch folder before it is deleted; otherwise the next SetUp
    // would ask for a current directory that no longer exists.
    fs::current_path(m_Previous);
    fs::remove_all(m_Scratch);
  }
  void Write(std::string const& name, std::string const& text)
  {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // text is on disk before any chapter is read.
    std::ofstream(m_Scratch / "tutorial" / name) << text;
  }
  // The one chapter of a folder holding only this file.
  CTutorialChapter& Only(std::string const& text)
  {
    // A second call in the same test overwrites the file and replaces m_pTutorial, so a chapter
    // reference from an earlier call must not be used afterwards.
    Write("only.txt", text);
    m_pTutorial = std::make_unique<CTutorial>();
    EXPECT_EQ(m_pTutorial->GetNumChapters(), 1);
    // GetChapter counts from 1, whereas StartChapter and GetCurrentChapter count from 0.
    return *m_pTutorial->GetChapter(1);
  }

  fs::path m_Previous, m_Scratch;
  std::unique_ptr<CStateWorld> m_pWorld;
  CTutorialIdler m_Idler;
  std::unique_ptr<CTutorial> m_pTutorial;
};

// The second chapter is written first, so creation order cannot give the expected result. The
// extension itself is matched exactly: c.TXT would otherwise appear as a third chapter.
TEST_F(Tutorial, ChaptersAreTheTxtFilesInTheirNamesOrderWithoutCase)
{
  Write("b.txt", "t = { title = \"second\" }\n");
  Write("A.txt", "t = { title = \"first\" }\n");
  Write("c.TXT", "t = { title = \"never\" }\n");
  Write("notes.md", "t = { title = \"never\" }\n");
  CTutorial tutorial;
  ASSERT_EQ(tutorial.GetNumChapters(), 2);
  EXPECT_EQ(tutorial.GetChapter(1)->GetTitle().GetStdString(), "first");
  EXPECT_EQ(tutorial.GetChapter(2)->GetTitle().GetStdString(), "second");
}

TEST_F(Tutorial, NoChapterFilesStartNothingAndPauseFreely)
{
  CTutorial tutorial;
  EXPECT_EQ(tutorial.GetNumChapters(), 0);
  // With nothing to clamp to, the start leaves the current chapter at -1, and Update then reports
  // false, not the true of a finished chapter.
  tutorial.StartChapter(0);
  EXPECT_EQ(tutorial.GetCurrentChapter(), -1);
  EXPECT_FALSE(tutorial.Update());
  EXPECT_TRUE(tutorial.CanPause());
}

// Defaults are taken over while the file is read from top to bottom, so moving a chapter key below
// a page changes that page. The first page here precedes all of them and keeps plain values.
TEST_F(Tutorial, ChapterDefaultsReachOnlyThePagesReadAfterThem)
{
  CTutorialChapter& chapter = Only(R"(chapter = {
  page = { text1 = "A" }
  tutorial_window = "basic"
  exclusive = yes
  interactive = YES
  country = "var"
  save_game = "war.qrv"
  page = { text1 = "B" exclusive = no }
  page = { interactive = yes }
})");
  ASSERT_EQ(chapter.GetNumPages(), 3);
  EXPECT_EQ(chapter.GetCountry(), CStateWorld::Tag("VAR")) << "tags are looked up without case";
  EXPECT_EQ(chapter.GetSaveGame().GetStdString(), "war.qrv");
  CTutorialPage const& before = *chapter.GetPage(0);
  EXPECT_TRUE(before.GetTutorialWindow().IsEmpty());
  EXPECT_FALSE(before.IsExclusive());
  EXPECT_FALSE(before.GetCountry().IsCountry());
  CTutorialPage const& after = *chapter.GetPage(1);
  EXPECT_EQ(after.GetTutorialWindow().GetStdString(), "basic");
  EXPECT_FALSE(after.IsExclusive()) << "the page's own key wins";
  EXPECT_FALSE(after.IsInteractive()) << "only the exact word yes is true";
  EXPECT_EQ(after.GetCountry(), CStateWorld::Tag("VAR"));
  EXPECT_EQ(after.GetText(1).GetStdString(), "B");
  // Its own key makes it interactive over the chapter's YES, which reads as false, while exclusive
  // comes from the chapter.
  EXPECT_TRUE(chapter.GetPage(2)->IsInteractive());
  EXPECT_TRUE(chapter.GetPage(2)->IsExclusive());
}

TEST_F(Tutorial, APagesOnlyChapterLeadsNoCountryAndPlainPages)
{
  CTutorialChapter& chapter = Only("chapter = { page = { text1 = \"A\" } page = { } }\n");
  EXPECT_FALSE(chapter.GetCountry().IsCountry());
  ASSERT_EQ(chapter.GetNumPages(), 2);
  for (int i = 0; i < 2; ++i)
  {
    EXPECT_FALSE(chapter.GetPage(i)->IsInteractive());
    EXPECT_FALSE(chapter.GetPage(i)->IsExclusive());
  }
  // An unknown country is no country either.
  EXPECT_FALSE(Only("chapter = { country = \"XYZ\" }\n").GetCountry().IsCountry());
}

// Text and size belong to the latest window entry before them, so "lost" and 5 by 5 have no owner,
// and W2 gets its size but no text.
TEST_F(Tutorial, WindowEntriesArgumentsAndTheirDamagedForms)
{
  CTutorialChapter& chapter = Only(R"(chapter = {
  page = {
    text = "lost"
    window_size = { 5 5 }
    window = "W1"
    text = "T1"
    window = "W2"
    window_size = { 300 200 }
    tutorial_window_position = { -10 20 }
    args = { A = "1" B = "2" C = "3" }
    args = { D = "4" }
    select_province = 0
    goto = 7
    zoom = 60
    mapmode = "political"
    select_units = 3
    close_window = "all"
    panel = "economy"
    province_panel = "build_army"
    domestic_panel = "court"
  }
  page = {
    window = "1" window = "2" window = "3" window = "4" window = "5" window = "6"
    window = "7" window = "8" window = "9" window = "10" window = "11"
    text = "last"
    args = { a = "1" b = "2" c = "3" d = "4" e = "5" f = "6" g = "7" h = "8" i = "9" j = "10" k = "11" }
  }
})");
  ASSERT_EQ(chapter.GetNumPages(), 2);
  CTutorialPage const& page = *chapter.GetPage(0);
  EXPECT_EQ(page.GetWindowCount(), 2);
  EXPECT_EQ(page.GetWindowName(0).GetStdString(), "W1");
  EXPECT_EQ(page.GetWindowText(0).GetStdString(), "T1");
  EXPECT_EQ(page.GetWindowSize(0).x, 0) << "the size before any window is dropped";
  EXPECT_EQ(page.GetWindowName(1).GetStdString(), "W2");
  EXPECT_TRUE(page.GetWindowText(1).IsEmpty());
  EXPECT_EQ(page.GetWindowSize(1).x, 300);
  EXPECT_EQ(page.GetWindowSize(1).y, 200);
  EXPECT_EQ(page.GetTutorialWindowPosition().x, -10);
  EXPECT_EQ(page.GetTutorialWindowPosition().y, 20);
  std::vector<std::string> args;
  for (int i = 0; i < 4; ++i)
    args.push_back(page.GetArgument(i).name.GetStdString() + "=" + page.GetArgument(i).value.GetStdString());
  // Each args block fills from slot 0 again without clearing the rest: D=4 replaces A=1, B and C
  // stay, and the unused fourth slot reads as an empty name and value.
  EXPECT_EQ(args, (std::vector<std::string>{"D=4", "B=2", "C=3", "="}));
  EXPECT_EQ(page.GetSelectProvince(), 0);
  EXPECT_EQ(page.GetGoto(), 7);
  EXPECT_EQ(page.GetZoom(), 60);
  EXPECT_EQ(page.GetMapMode().GetStdString(), "political");
  EXPECT_EQ(page.GetUnitsProvince(), 3);
  // The keys panel, province_panel and domestic_panel all feed this one list.
  EXPECT_EQ(page.GetPanels().GetSize(), 3);
  EXPECT_EQ(page.GetWindowsToClose().GetSize(), 1);
  // Ten entries and ten pairs at most; the text goes to the last entry kept.
  CTutorialPage const& full = *chapter.GetPage(1);
  EXPECT_EQ(full.GetWindowCount(), CTutorialPage::MAX_WINDOWS);
  EXPECT_EQ(full.GetWindowName(9).GetStdString(), "10");
  EXPECT_EQ(full.GetWindowText(9).GetStdString(), "last");
  EXPECT_EQ(full.GetArgument(9).name.GetStdString(), "j");
}

// The sending order is fixed and does not follow the file: the closings come first although they
// are written after the panels. Unknown names such as "other" and "nonsense" send nothing, and
// build_army goes out as a province tab.
TEST_F(Tutorial, AReadingPageSendsItsActionsInOrder)
{
  CTutorialChapter& chapter = Only(R"(chapter = {
  page = {
    select_province = 1 goto = 2 zoom = 60 mapmode = "political" select_units = 4
    panel = "economy" panel = "build_army" panel = "nonsense" panel = "ledger"
    close_window = "all" close_window = "other" close_window = "all"
    exclusive = yes
  }
  page = { select_province = 0 goto = 0 zoom = 0 select_units = 0 }
  page = { select_province = -1 goto = -5 zoom = -60 select_units = -2 }
})");
  chapter.Show();
  EXPECT_EQ(m_Idler.m_Events,
            (std::vector<std::string>{"close_all   0", "close_all   0", "province open  1", "zoom   60",
                                      "mapmode political  0", "units   4", "economy   0", "province tab build_army 0",
                                      "ledger   0", "exclusive yes  0"}));
  // The centring of "goto" first, then the selected province's.
  EXPECT_EQ(m_Idler.m_Centred.size(), 2u);
  // Without an interface the page makes no window and ends at its first update.
  m_Idler.m_Events.clear();
  m_Idler.m_Centred.clear();
  // One chapter update ends page 0 and shows page 1 at once, so the events recorded here already
  // belong to page 1. False means that pages remain.
  EXPECT_FALSE(chapter.Update());
  EXPECT_EQ(chapter.GetCurrentPage(), 1);
  EXPECT_EQ(m_Idler.m_Events, (std::vector<std::string>{"province open  0", "exclusive no  0"}))
      << "province 0 is selected, zoom and units 0 are not";
  EXPECT_EQ(m_Idler.m_Centred.size(), 2u) << "goto 0 and select 0 both centre";
  m_Idler.m_Events.clear();
  EXPECT_FALSE(chapter.Update());
  EXPECT_EQ(m_Idler.m_Events, (std::vector<std::string>{"exclusive no  0"})) << "negatives are ignored";
  m_Idler.m_Events.clear();
  EXPECT_TRUE(chapter.Update());
  EXPECT_EQ(m_Idler.m_Events, (std::vector<std::string>{})) << "the last page ends the chapter";
  chapter.Hide();
  EXPECT_EQ(m_Idler.m_Events, (std::vector<std::string>{"close_all   0"}));
}

// The clamp of 99 lands on index 1, the chapter with two pages, so the first update moves on to
// its second page and the next one finishes it.
TEST_F(Tutorial, StartingClampsAndTheEndStaysReported)
{
  Write("a.txt", "chapter = { page = { } }\n");
  Write("b.txt", "chapter = { page = { } page = { } }\n");
  CTutorial tutorial;
  EXPECT_TRUE(tutorial.CanPause()) << "no chapter yet";
  tutorial.StartChapter(-3);
  EXPECT_EQ(tutorial.GetCurrentChapter(), 0);
  tutorial.StartChapter(99);
  EXPECT_EQ(tutorial.GetCurrentChapter(), 1);
  EXPECT_FALSE(tutorial.CanPause()) << "a reading page holds the pause";
  EXPECT_FALSE(tutorial.Update());
  EXPECT_TRUE(tutorial.Update()) << "the last page is done";
  EXPECT_TRUE(tutorial.CanPause()) << "past the last page";
  EXPECT_TRUE(tutorial.Update());
  EXPECT_TRUE(tutorial.Update());
}

// Pages are driven directly here, and their Update reads the other way round from the chapter's:
// false means the page is over. The effect grants 150 on showing, which meets the condition of
// 100.
TEST_F(Tutorial, TheConditionEndsAReadingPageAndNothingElseDoes)
{
  CCountry* var = CStateWorld::Country("VAR");
  ASSERT_NE(var, nullptr);
  CTutorialChapter& chapter = Only(R"(chapter = {
  country = "VAR"
  page = { trigger = { treasury = 100 } effect = { treasury = 150 } }
  page = { trigger = { } }
})");
  CTutorialPage& page = *chapter.GetPage(0);
  page.Show();
  EXPECT_GT(var->GetTreasury().GetRaw(), 0) << "the effect ran when shown";
  EXPECT_FALSE(page.Update()) << "its condition held when shown: done at the first update";
  CTutorialPage& open = *chapter.GetPage(1);
  // An empty trigger block counts as having no trigger, so it cannot end the page by itself.
  EXPECT_FALSE(open.HasTrigger());
  open.Show();
  // Ends only by its Next (here without its window, a broken page ends anyway).
  open.Next();
  EXPECT_TRUE(open.IsDone());
  EXPECT_FALSE(open.Update());
}

TEST_F(Tutorial, AnInteractivePageLetsThePlayerPause)
{
  Write("a.txt", "chapter = { page = { interactive = yes } page = { } }\n");
  CTutorial tutorial;
  tutorial.StartChapter(0);
  EXPECT_TRUE(tutorial.CanPause());
  // Not even the "exclusive no" that a plain reading page sends when shown is recorded.
  EXPECT_EQ(m_Idler.m_Events, (std::vector<std::string>{})) << "an interactive page sends no action";
}
} // namespace

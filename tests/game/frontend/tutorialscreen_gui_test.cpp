// The tutorial screen on the front end over a window of its own, on a copy of the sample data
// and its two chapters: a chapter button sets the tutorial flag and chapter, turns the game's
// messages off, posts the local player and the chapter's country, and asks for the launch
// only once the session has made the player that country; buttons past the chapters do
// nothing; Back clears the flag and returns to the main menu.
#include "engine/session/session.h"
#include "game/messages/messagehandler.h"
#include "game/screens/tutorial.h"
#include "game/state/controlcommands.h"
#include "tests/game/frontend/frontendwindow.h"

namespace
{
class TutorialScreen : public FrontEnd
{
protected:
  void SetUp() override
  {
    FrontEnd::SetUp();
    Menu().Tutorial();
    screen = dynamic_cast<CTutorialScreen*>(frontEnd->GetPage(CFrontEndView::VIEW_TUTORIAL));
    ASSERT_NE(screen, nullptr);
  }
  void TearDown() override
  {
    CCurrentGameState& state = CCurrentGameState::AccessInstance();
    state.SetTutorial(false);
    state.SetTutorialChapter(0);
    state.ClearHumans();
    FrontEnd::TearDown();
  }
  void Click(char const* name)
  {
    TButton* button = screen->IsShown() ? frontEnd->GetBackground()->GetSubWindow(CString("tutorial_panel"))->GetButton(CString(name)) : nullptr;
    ASSERT_NE(button, nullptr) << name;
    screen->Click(button);
  }
  CTutorialScreen* screen = nullptr;
};

TEST_F(TutorialScreen, AChapterButtonPostsThePlayerAndItsCountryThenLaunches)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  ASSERT_EQ(screen->GetTutorial().GetNumChapters(), 2);
  EXPECT_EQ(CTutorialScreen::ChapterOfButton(CString("tutorial_button_3a")), 5);
  EXPECT_EQ(CTutorialScreen::ChapterOfButton(CString("tutorial_button_2a")), 6);
  EXPECT_EQ(CTutorialScreen::ChapterOfButton(CString("back_button")), 0);
  for (char const* name : {"tutorial_button_1c", "tutorial_button_1d", "tutorial_button_3a", "tutorial_button_2a",
                           "tutorial_button_2b", "tutorial_button_2c"})
  {
    Click(name);
    EXPECT_FALSE(state.IsTutorial()) << name;
    EXPECT_FALSE(screen->IsLaunchPending()) << name;
  }
  // A chapter: its date, the flag and the messages at once; the launch once the orders ran.
  CSession& session = *sApplication->GetSession();
  Click("tutorial_button_1a");
  EXPECT_TRUE(state.IsTutorial());
  EXPECT_EQ(state.GetTutorialChapter(), 1);
  EXPECT_FALSE(CMessageHandler::AccessInstance()->IsEnabled());
  EXPECT_EQ(state.GetDate().GetQrvString(), CString("1453.5.30"));
  EXPECT_TRUE(screen->IsLaunchPending());
  screen->Update();
  EXPECT_FALSE(frontEnd->IsLaunching()) << "the orders have not run yet";
  for (int i = 0; i < 3 && !frontEnd->IsLaunching(); ++i)
  {
    sApplication->Update();
    screen->Update();
  }
  EXPECT_TRUE(frontEnd->IsLaunching());
  ASSERT_EQ(state.GetHumans().GetSize(), 1);
  CHuman const& human = state.GetHumans().GetHeadData();
  EXPECT_EQ(human.GetName(), CString("Mr Human"));
  EXPECT_EQ(human.GetSessionID(), static_cast<int>(session.GetInternalSessionID()));
  EXPECT_EQ(CString(human.GetCountry().GetTag()), CString("VAR"));
  EXPECT_EQ(CString(state.GetPlayer().GetTag()), CString("VAR"));

  // Back: the flag and chapter cleared, the main menu.
  screen->Back();
  EXPECT_FALSE(state.IsTutorial());
  EXPECT_EQ(state.GetTutorialChapter(), 0);
  EXPECT_EQ(frontEnd->GetViewState(), CFrontEndView::VIEW_MAINMENU);
}

TEST_F(TutorialScreen, TheSavedChapterStartsFromItsSave)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  Click("tutorial_button_1b");
  EXPECT_TRUE(state.IsTutorial());
  EXPECT_EQ(state.GetTutorialChapter(), 2);
  EXPECT_EQ(state.GetDate().GetQrvString(), CString("1453.6.1"));
  EXPECT_TRUE(screen->IsLaunchPending());
}
} // namespace

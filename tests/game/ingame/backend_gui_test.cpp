// The end-of-game screen over a window of its own, on a copy of the sample data with a game
// launched at 1500.1.1 for Vardemark: the header's texts and shields, and a second build of the
// screen (a restored device) leaving one window. (The list's rows are read in the program's own
// window test, tests/game/ingame/chronicle_gui_test.cpp.)
#include <gtest/gtest.h>

#include <string>

#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "game/app/launchgame.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/ingame/backendidler.h"
#include "game/state/gamestate.h"
#include "tests/game/screens/launchedwindow.h"

namespace
{
using namespace launchedwindow;

class BackEndScreen : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    sWin.Open("backend", [](fs::path const&) {},
              {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx", "interface/map.gfx",
               "interface/realm.gfx"},
              {"interface/backend.gui", "interface/chronicle.gui"});
  }
  static void TearDownTestSuite() { sWin.Close(); }

  static std::string Text(CFixedWindow* window, char const* name)
  {
    CInstantTextBox* box = window != nullptr ? window->GetInstantTextBox(CString(name)) : nullptr;
    return box != nullptr ? box->GetString().GetStdString() : std::string("<none>");
  }
  static int ShownScreens()
  {
    int count = 0;
    for (CGuiObject* object : sWin.gui->GetObjects())
      if (auto* window = dynamic_cast<CFixedWindow*>(object))
        count += window->GetName() == CString("back_end") && !window->IsKilled() ? 1 : 0;
    return count;
  }

  static SLaunchedWindow sWin;
};
SLaunchedWindow BackEndScreen::sWin;
} // namespace

TEST_F(BackEndScreen, TheCountryAndItsReignsAndASecondBuild)
{
  CString error;
  CCountryTag const tag = CCountryDataBase::AccessInstance()->GetTag(CString("VAR"));
  ASSERT_TRUE(LaunchGame(*sWin.application, CQRVDate(CString("1500.1.1")), tag, 1, error)) << error.GetStdString();
  CCountry* country = CCurrentGameState::AccessInstance().GetCountry(tag);
  ASSERT_NE(country, nullptr);
  {
    CBackEndIdler screen(*sWin.graphics, *sWin.gui, sWin.application);
    screen.RestoreDeviceObjects();
    CFixedWindow* window = screen.GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Text(window, "country_value"), "Vardemark");
    EXPECT_EQ(Text(window, "reputation_value"), "Reputation: " + country->GetBadboyDescription().GetStdString());
    EXPECT_EQ(Text(window, "prestige_value"), country->GetPrestigeDescription().GetStdString());
    for (char const* name : {"player_shield", "player_shield_right"})
    {
      CQRIcon* shield = window->GetIcon(CString(name));
      ASSERT_NE(shield, nullptr) << name;
      EXPECT_EQ(shield->GetCustomValue(), tag.GetIndex()) << name;
    }
    // A restored device builds the screen again: one window, one set of rows.
    screen.RestoreDeviceObjects();
    EXPECT_EQ(ShownScreens(), 1);
    ASSERT_NE(screen.GetWindow(), nullptr);
    EXPECT_NE(screen.GetWindow(), window) << "built anew";
    EXPECT_EQ(Text(screen.GetWindow(), "country_value"), "Vardemark");
  }
  sWin.gui->KillAll();
  sWin.application->ResetGame(true);
}

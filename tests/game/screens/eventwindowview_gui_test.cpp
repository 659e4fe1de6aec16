// The drawn event window over a window of its own, on a copy of the sample data with a game
// launched for Vardemark and a clock the test steps: an event fired for the player gets its
// window in the same frame, with one button per option at the layout's places carrying the
// option's scope text and a background grown for the third option; a press in the first
// second chooses nothing, one after it chooses the pressed option once and the order runs on
// the session; the same event fired again or fired for a computer country opens nothing.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/loggers.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textdatabase.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/clock.h"
#include "engine/frame/directorysettings.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/guisettings.h"
#include "engine/frame/inputevent.h"
#include "engine/frame/mouse.h"
#include "engine/frame/platformsystem.h"
#include "engine/frame/settings.h"
#include "engine/frame/startupservices.h"
#include "engine/graphics/displaywindow.h"
#include "engine/gui/buttondrag.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/fixedwindow.h"
#include "engine/session/commandfactory.h"
#include "engine/session/session.h"
#include "game/app/launchgame.h"
#include "game/app/qrvapplication.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/rules/ruledatabases.h"
#include "game/screens/eventwindowview.h"
#include "game/script/event.h"
#include "game/script/eventmanager.h"
#include "game/script/eventwindow.h"
#include "game/state/commandinit.h"
#include "game/state/gamestate.h"
#include "game/worldmap/qrvgraphics.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"
#include "tests/engine/gui/testsprites.h"
#include "tests/game/screens/launchedwindow.h"

namespace
{
using namespace launchedwindow;

// The window idler over the launched game's session, with the test's clock.
class CTestIdler : public CQRVWindowIdler
{
public:
  CTestIdler(CQRVGui& gui, CGraphics& graphics, CQRVApplication& application)
    : CQRVWindowIdler(gui), m_Graphics(graphics), m_Application(application)
  {
  }
  CSession* GetSession() override { return m_Application.GetSession(); }
  CGraphicsSet& GetSet() override { return m_Set; }
  CGraphics* GetGraphics() override { return &m_Graphics; }
  CToolTip GetCurrentTooltip() override { return CToolTip(); }
  CClock* GetClock() override { return &clock; }
  CDisplayWindow* GetDisplayWindow() override { return &window; }
  CToolTip GetInterfaceToolTip(CGuiObject*) override { return CToolTip(); }

  CSteppedClock clock;
  CDisplayWindow window{CVector2<int>(kWidth, kHeight)};

private:
  CGraphics& m_Graphics;
  CQRVApplication& m_Application;
  CGraphicsSet m_Set;
};

class EventWindowView : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    sWin.Open("eventview", [](fs::path const&) {},
              {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx"},
              {"interface/gallery.gui", "interface/dialogs.gui"});
  }
  static void TearDownTestSuite() { sWin.Close(); }
  void SetUp() override
  {
    CString error;
    ASSERT_TRUE(LaunchGame(*sWin.application, CQRVDate(CString("1453.6.1")), Tag("VAR"), 1, error)) << error.GetStdString();
    m_pIdler = std::make_unique<CTestIdler>(*sWin.gui, *sWin.graphics, *sWin.application);
    CCurrentGameState::AccessInstance().SetGraphicsOwner(m_pIdler.get());
  }
  void TearDown() override
  {
    CCurrentGameState::AccessInstance().SetGraphicsOwner(nullptr);
    // No open event window is left to get a view in the last frame.
    Manager().ClearGame();
    m_pIdler->Deinitialize();
    Frame();
    m_pIdler.reset();
    CRandom::SetForBidden(true);
  }

  static CCountryTag Tag(char const* tag) { return CCountryDataBase::AccessInstance()->GetTag(CString(tag)); }
  static CEventManager& Manager() { return *CEventManager::AccessInstance(); }
  static CEvent* Event(int number) { return Manager().FindEvent(number); }
  void Fire(int number, char const* tag, int seed = 7)
  {
    CEventScope scope;
    scope.SetCountry(Tag(tag));
    scope.SetDate(CCurrentGameState::AccessInstance().GetDate());
    scope.SetSeed(seed);
    Manager().TriggerEvent(Event(number), scope);
  }
  std::vector<CEventWindowView*> Views() const
  {
    std::vector<CEventWindowView*> views;
    for (auto it = m_pIdler->GetUpdateables().GetHead(); it.IsValid(); ++it)
      if (auto* view = dynamic_cast<CEventWindowView*>(*it))
        views.push_back(view);
    return views;
  }
  // One frame: the mouse's events to the interface, then the idler's pass.
  void Frame(CList<CInputEvent>& events)
  {
    guitest::DrawAndPass(*sWin.graphics, *sWin.gui, m_Mouse, events, kWidth, kHeight);
    m_pIdler->Idle();
  }
  void Frame()
  {
    CList<CInputEvent> none;
    Frame(none);
  }
  // A press and release over the middle of the button, then the mouse away.
  void Click(CButtonStandard& button, CFixedWindow& window)
  {
    CVector2<short> const size = button.GetSize();
    m_Mouse.at = CPoint<int>(window.GetPosition().x + button.GetPosition().x + size.x / 2,
                             window.GetPosition().y + button.GetPosition().y + size.y / 2);
    Frame();
    for (bool down : {true, false})
    {
      m_Mouse.left = down;
      CList<CInputEvent> events;
      events.Append(CInputEvent(&m_Mouse, down ? CInputEvent::MOUSE_DOWN : CInputEvent::MOUSE_UP, CInputEvent::MOUSE_LEFT));
      Frame(events);
    }
    m_Mouse.at = CPoint<int>(2, 2);
    Frame();
  }

  inline static SLaunchedWindow sWin;
  CTestMouse m_Mouse;
  std::unique_ptr<CTestIdler> m_pIdler;
};

TEST_F(EventWindowView, AFiringForThePlayerShowsItsOptionsAtTheirPlacesThatFrame)
{
  ASSERT_NE(Event(1001), nullptr);
  ASSERT_EQ(Event(1001)->GetOptions().GetSize(), 3);
  Fire(1001, "VAR", 56);
  Frame();
  std::vector<CEventWindowView*> views = Views();
  ASSERT_EQ(views.size(), 1u);
  CEventWindowView& view = *views.front();
  ASSERT_NE(view.GetWindow(), nullptr);
  EXPECT_TRUE(view.GetWindow()->IsVisible());
  ASSERT_EQ(view.GetOptionButtons().size(), 3u);
  for (int i = 0; i < 3; ++i)
  {
    CButtonStandard* button = view.GetOptionButtons()[i];
    EXPECT_EQ(view.GetWindow()->GetGuiObject(CString(("event_option" + std::to_string(i)).c_str())), button);
    EXPECT_EQ(button->GetPosition(), CVector2<short>(12, static_cast<short>(130 + 30 * i))) << i;
    EXPECT_EQ(button->GetScope(), CString(("1001_" + std::to_string(i) + "_56_0").c_str())) << i;
  }
  // Three options: the background is one step taller than the window.
  EXPECT_EQ(view.GetWindow()->GetDragBar()->GetSize(), CVector2<short>(480, 230));

  // Fired again while open: no second window. Fired for a computer country: none either.
  Fire(1001, "VAR", 57);
  Fire(1001, "OSS");
  Frame();
  EXPECT_EQ(Views().size(), 1u);

  struct SCase
  {
    int event, option, seed, province;
    char const* text;
  } const cases[] = {{1234, 2, 56, 78, "1234_2_56_78"}, {1234, 2, 56, 0, "1234_2_56_0"}, {-1, 0, -5, 3, "4294967295_0_-5_3"}};
  for (SCase const& c : cases)
    EXPECT_EQ(CEventWindowView::OptionScope(c.event, c.option, c.seed, c.province), CString(c.text));
}

TEST_F(EventWindowView, ThePressedOptionCountsFromTheFirstSecondAndRunsOnce)
{
  CCountry* papacy = Tag("PAP").GetCountry();
  ASSERT_NE(papacy, nullptr);
  CFixedPoint const before = papacy->GetTreasury();
  Fire(1001, "VAR");
  Frame();
  ASSERT_EQ(Views().size(), 1u);
  CEventWindowView* view = Views().front();
  CFixedWindow& window = *view->GetWindow();
  CButtonStandard& tithe = *view->GetOptionButtons()[1];

  // Half a second in: the buttons are disabled and the press reaches no option.
  m_pIdler->clock.now = 0.5;
  Click(tithe, window);
  EXPECT_EQ(tithe.GetState(), BUTTON_DISABLED);
  ASSERT_EQ(Views().size(), 1u);
  ASSERT_NE(CEventWindowView::FindModel(view->GetFiring()), nullptr) << "still open";

  // A second in: the press chooses the tithe; the window ends with its model closed.
  m_pIdler->clock.now = 1.0;
  Click(tithe, window);
  EXPECT_TRUE(Views().empty());
  EXPECT_TRUE(Manager().GetEventWindows().empty() || Manager().GetEventWindows().front()->IsClosed());
  // The order runs on the session: the Holy See gets its tithe, once.
  for (int i = 0; i < 5; ++i)
    sWin.application->Update();
  EXPECT_EQ(papacy->GetTreasury(), before + CFixedPoint(10));
}

TEST_F(EventWindowView, OneOrTwoOptionsKeepTheBackgroundAndAClosedModelEndsTheView)
{
  CEvent* envoy = Event(1002);
  ASSERT_NE(envoy, nullptr);
  ASSERT_EQ(envoy->GetOptions().GetSize(), 1);
  Fire(1002, "VAR");
  Frame();
  ASSERT_EQ(Views().size(), 1u);
  EXPECT_EQ(Views().front()->GetWindow()->GetDragBar()->GetSize(), CVector2<short>(480, 200));
  // The deadline is the model's: once it answers, the view goes in the next frame.
  CEventWindow* model = CEventWindowView::FindModel(Views().front()->GetFiring());
  ASSERT_NE(model, nullptr);
  delete model->Choose(0);
  Frame();
  EXPECT_TRUE(Views().empty());
}
} // namespace

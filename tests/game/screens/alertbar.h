#pragma once
// The alert bar's tests over a window of their own: a copy of a game data folder (the world's
// change done to it), a game launched for the world's player in every test, a system clock the
// test steps and a window idler that records the alert actions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/random.h"
#include "game/app/launchgame.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/screens/alertmanager.h"
#include "game/state/gamestate.h"
#include "tests/game/screens/gamewindow.h"
#include "tests/game/screens/launchedwindow.h"

namespace alertbar
{
using namespace launchedwindow;
using A = CAlertManager;

// The window idler over the launched game's session; it records the alert actions.
class CTestIdler : public gamewindow::CStillIdler
{
public:
  CTestIdler(CQRVGui& gui, CGraphics& graphics, CQRVApplication& application)
    : CStillIdler(gui, graphics, application, kWidth, kHeight)
  {
  }
  void OnAlertAction(CString const& name) override { actions.push_back(name.GetStdString()); }

  std::vector<std::string> actions;
};

// TWorld names the suite (Name), changes the copied data folder (Change) and gives the
// launch's date and player (Date, Player).
template <class TWorld>
class TAlertBar : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    sWin.Open(TWorld::Name(), &TWorld::Change, {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/messages.gfx"},
              {"interface/gallery.gui", "interface/messages.gui"});
  }
  static void TearDownTestSuite() { sWin.Close(); }
  void SetUp() override
  {
    CString error;
    ASSERT_TRUE(LaunchGame(*sWin.application, CQRVDate(CString(TWorld::Date())), Tag(TWorld::Player()), 1, error))
        << error.GetStdString();
    m_pIdler = std::make_unique<CTestIdler>(*sWin.gui, *sWin.graphics, *sWin.application);
    m_pSystemClock = CSystem::_pClock;
    CSystem::_pClock = &m_Clock;
    m_pAlerts = std::make_unique<CAlertManager>(m_pIdler.get(), *sWin.gui, *sWin.graphics);
  }
  void TearDown() override
  {
    m_pAlerts.reset();
    CSystem::_pClock = m_pSystemClock;
    m_pIdler->Deinitialize();
    m_pIdler.reset();
    CRandom::SetForBidden(true);
  }

  static CCountryTag Tag(char const* tag) { return CCountryDataBase::AccessInstance()->GetTag(CString(tag)); }
  static CCountry& Player() { return *Tag(TWorld::Player()).GetCountry(); }
  static CCurrentGameState& State() { return CCurrentGameState::AccessInstance(); }
  static CQRVDate Today() { return State().GetDate(); }
  // The next evaluation: three seconds on.
  void Evaluate()
  {
    m_pAlerts->Update();
    m_Clock.now += A::EVALUATION_PERIOD;
  }
  std::string Delayed(A::ALERT alert) const { return m_pAlerts->GetAlert(alert).tooltip.m_Delayed.GetStdString(); }

  inline static SLaunchedWindow sWin;
  CSteppedClock m_Clock;
  CClock* m_pSystemClock = nullptr;
  std::unique_ptr<CTestIdler> m_pIdler;
  std::unique_ptr<CAlertManager> m_pAlerts;
};
} // namespace alertbar

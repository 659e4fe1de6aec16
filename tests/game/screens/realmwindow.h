#pragma once
// A game launched for Vardemark on 1500.1.1 with its in-game idler over a window of its own, on
// the shipped realm layouts, for the tests of the realm's windows: the orders every stage posted
// or ran, the idler made and freed around each test, a frame stepped with the sound muted, and
// the small readers of the shown texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/instanttextbox.h"
#include "engine/session/command.h"
#include "engine/session/sessiontiming.h"
#include "game/app/launchgame.h"
#include "game/country/countrydatabase.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/multiplayerconfiguration.h"
#include "game/state/gamestate.h"
#include "tests/engine/gui/testsprites.h"
#include "tests/game/screens/launchedwindow.h"

namespace realmwindow
{
using namespace launchedwindow;

inline SLaunchedWindow sWin;
// Each order as "<stage> <token>", with what OrderDetail adds for the orders a test reads closer.
inline std::vector<std::string> gOrders;
inline std::string (*OrderDetail)(CCommand&) = nullptr;

inline void Record(char const* stage, CCommand& command)
{
  std::string line = std::string(stage) + " " + CLexer::GetString(static_cast<int>(command.GetTokenType())).GetStdString();
  if (OrderDetail != nullptr)
    line += OrderDetail(command);
  gOrders.push_back(line);
}

inline CCountryTag Tag(char const* tag)
{
  return CCountryDataBase::AccessInstance()->GetTag(CString(tag));
}

// The localised text of key with its fields set, as plain strings or (asText) as keys of their own.
inline std::string Filled(char const* key, std::vector<std::pair<char const*, std::string>> const& values,
                          bool asText = false)
{
  CText text = CCreateText(__FILE__, __LINE__)(CString(key));
  for (auto const& [name, value] : values)
    asText ? text.Set(CString(name), CCreateText(__FILE__, __LINE__)(CString(value.c_str())))
           : text.Set(CString(name), CString(value.c_str()));
  return text.GetString(CSettings::AccessInstance()->GetTextFormatCondition()).GetStdString();
}

inline std::string Box(CFixedWindow* window, char const* name)
{
  return window->GetInstantTextBox(CString(name))->GetString().GetStdString();
}

// The suite's fixture: a suite opens the window by name in its own SetUpTestSuite.
class CRealmWindowTest : public ::testing::Test
{
protected:
  static void OpenWindow(char const* name)
  {
    sWin.Open(name, [](fs::path const&) {},
              {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx", "interface/map.gfx",
               "interface/realm.gfx"},
              {"interface/gallery.gui", "interface/dialogs.gui", "interface/ingame.gui", "interface/realm.gui"});
  }
  static void TearDownTestSuite() { sWin.Close(); }

  void SetUp() override
  {
    CString error;
    ASSERT_TRUE(LaunchGame(*sWin.application, CQRVDate(CString("1500.1.1")), Tag("VAR"), 1, error)) << error.GetStdString();
    m_pIdler = std::make_unique<CInGameIdler>(*sWin.graphics, *sWin.gui, *sWin.application, false, m_Configuration);
    m_pIdler->InitInput(&m_Mouse, nullptr);
    SetCommandStageTrace(&Record);
    m_pIdler->RestoreDeviceObjects();
    for (int i = 0; i < 3; ++i)
      Frame();
    gOrders.clear();
  }
  void TearDown() override
  {
    SetCommandStageTrace(nullptr);
    m_pIdler->FreeDeviceObjects();
    m_pIdler.reset();
    CList<CInputEvent> none;
    sWin.gui->HandelInput(&m_Mouse, nullptr, none);
    CCurrentGameState::AccessInstance().SetDate(CQRVDate(CString("1400.1.1")));
  }
  void Frame()
  {
    CList<CInputEvent> none;
    sWin.gui->HandelInput(&m_Mouse, nullptr, none);
    float const volume = CSettings::AccessInstance()->GetMasterVolume();
    CSettings::AccessInstance()->SetMasterVolume(-1.0f);
    m_pIdler->Idle();
    CSettings::AccessInstance()->SetMasterVolume(volume);
  }

  CMultiplayerConfiguration m_Configuration;
  std::unique_ptr<CInGameIdler> m_pIdler;
  CTestMouse m_Mouse;
};
} // namespace realmwindow

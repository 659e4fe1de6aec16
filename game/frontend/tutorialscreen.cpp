/*
 * Turns a click on a chapter button into a running tutorial game, in two stages spread over
 * frames. Click looks up the chapter, marks the game state as a tutorial, has Prepare load or
 * reset the game, and posts two orders to the session. It then leaves the chapter's country in
 * m_Pending. Update watches the list of humans until the local machine's human holds that country,
 * and only then asks the front end to launch.
 */
#include "game/frontend/tutorialscreen.h"

#include <cstdio>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/system.h"
#include "engine/foundation/text.h"
#include "engine/frame/mouse.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/fixedwindow.h"
#include "engine/session/session.h"
#include "game/app/qrvapplication.h"
#include "game/frontend/frontend.h"
#include "game/messages/messagehandler.h"
#include "game/screens/tutorial.h"
#include "game/screens/tutorialchapter.h"
#include "game/state/controlcommands.h"
#include "game/state/gamestate.h"
#include "game/state/savegame.h"

namespace
{
// The buttons in the order the glue is attached, with the chapter each starts.
struct SChapterButton
{
  char const* name;
  int chapter;
};
// The chapter numbers do not follow the button names: tutorial_button_3a starts chapter 5, while
// 2a to 2c start 6 to 8. Attaching, detaching, the lookup and the widget report all walk this
// table, so the names are spelled only here.
constexpr SChapterButton BUTTONS[] = {
    {"tutorial_button_1a", 1}, {"tutorial_button_1b", 2}, {"tutorial_button_1c", 3}, {"tutorial_button_1d", 4},
    {"tutorial_button_2a", 6}, {"tutorial_button_2b", 7}, {"tutorial_button_2c", 8}, {"tutorial_button_3a", 5},
};

CQRVDate FirstStartDate()
{
  // Calendar fields count from 0: 30 May 1453.
  CQRVDate date;
  date.SetYear(1453);
  date.SetMonth(4);
  date.SetDay(29);
  return date;
}

void SetCursor(CFrontEnd& frontEnd, CMouse::MOUSE_CURSOR cursor)
{
  if (CMouse* mouse = frontEnd.GetSuper()->AccessMouse())
    mouse->SetCursor(cursor);
}
} // namespace

CTutorialScreen::CTutorialScreen(CFrontEnd* frontEnd, CFixedWindow* window)
  : CFrontEndView(frontEnd), m_pWindow(window), m_pTutorial(std::make_unique<CTutorial>())
{
  // One glue object serves all the chapter buttons. Its handler sits in a slot that passes the
  // clicked object, and Click tells the buttons apart by that object's name; the back button's
  // handler needs no object.
  m_pChapterGlue = std::make_unique<Glue>(*this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          &CTutorialScreen::Click, nullptr, nullptr);
  m_pBackGlue = std::make_unique<Glue>(*this, &CTutorialScreen::Back, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr);
  if (m_pWindow == nullptr)
    return;
  if (TButton* button = m_pWindow->GetButton(CString("back_button")))
    button->Attach(m_pBackGlue.get());
  for (SChapterButton const& entry : BUTTONS)
    if (TButton* button = m_pWindow->GetButton(CString(entry.name)))
      button->Attach(m_pChapterGlue.get());
}

CTutorialScreen::~CTutorialScreen()
{
  if (m_pWindow == nullptr)
    return;
  // Both glue objects are destroyed after this body, so each button that was given one must drop
  // it here.
  if (TButton* button = m_pWindow->GetButton(CString("back_button")))
    button->Detach(m_pBackGlue.get());
  for (SChapterButton const& entry : BUTTONS)
    if (TButton* button = m_pWindow->GetButton(CString(entry.name)))
      button->Detach(m_pChapterGlue.get());
}

int CTutorialScreen::ChapterOfButton(CString const& name)
{
  for (SChapterButton const& entry : BUTTONS)
    if (name == entry.name)
      return entry.chapter;
  // Chapters count from 1, so 0 is free to mean no chapter; Click turns it away.
  return 0;
}

void CTutorialScreen::Show()
{
  if (m_pWindow != nullptr)
    m_pWindow->Show();
  // With the set emptied, the buttons are reported again after each Show, even if none has moved.
  m_Reported.clear();
}

void CTutorialScreen::Hide()
{
  if (m_pWindow != nullptr)
    m_pWindow->Hide();
}

bool CTutorialScreen::IsShown() const
{
  return m_pWindow != nullptr && m_pWindow->IsVisible();
}

void CTutorialScreen::ReportWidgets()
{
  if (m_pWindow == nullptr || !m_pWindow->IsVisible())
    return;
  // Where the page's buttons stand, each once: "tutorial: widget NAME X Y W H".
  auto report = [this](char const* name) {
    TButton* button = m_pWindow->GetButton(CString(name));
    if (button == nullptr || !button->IsVisible())
      return;
    CVector2<short> const at = button->GetPositionAtScreen();
    CVector2<short> const size = button->GetSize();
    std::string const line = std::string("tutorial: widget ") + name + " " + std::to_string(at.x) + " " +
                             std::to_string(at.y) + " " + std::to_string(size.x) + " " + std::to_string(size.y);
    // The whole line is the key, so a button that moves or changes size is printed again, and one
    // that stays put is not. A back button at 100, 200 that measures 80 by 30 gives "tutorial:
    // widget back_button 100 200 80 30".
    if (m_Reported.insert(line).second)
      std::printf("%s\n", line.c_str());
  };
  report("back_button");
  for (SChapterButton const& entry : BUTTONS)
    report(entry.name);
  std::fflush(stdout);
}

void CTutorialScreen::Update()
{
  ReportWidgets();
  if (!m_Pending.IsCountry())
    return;
  // The front end builds the game in the frame it is asked to: the orders must have made the
  // local human the chapter's country before.
  CSession* session = GetFrontEnd()->GetSession();
  int const machine = session != nullptr ? static_cast<int>(session->GetInternalSessionID()) : -1;
  // Both tests are needed: the local human may be listed before it has its country, and another
  // machine's human must not set off the launch here.
  for (CHuman const& human : CCurrentGameState::AccessInstance().GetHumans())
    if (human.GetSessionID() == machine && human.GetCountry() == m_Pending)
    {
      // Cleared before the launch, so that the next Update does not launch the same chapter again.
      m_Pending = CCountryTag();
      GetFrontEnd()->LaunchGame();
      return;
    }
}

// Decides whether Click may go on. A chapter without a save needs the first start date, and the
// reset is skipped when the state already stands there with its start not yet run. When a load
// fails, the state is reset before false is returned, so nothing of the broken save stays behind.
bool CTutorialScreen::Prepare(CString const& save)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CQRVApplication& application = *GetFrontEnd()->GetSuper();
  CQRVDate const start = FirstStartDate();
  if (save.IsEmpty())
  {
    // History applies forward only: a later date, or a start that already ran, goes back to
    // the first start date as every launch does.
    if (!(state.GetDate() == start) || state.HasStartExecuted())
      application.ResetGame(true, start);
    return true;
  }
  CString const path = CString("tutorial\\") + save;
  CSystem* system = CSystem::AccessInstance();
  if (system == nullptr || !system->FileExists(path))
    return true;
  SetCursor(*GetFrontEnd(), CMouse::CURSOR_BUSY);
  system->SetReadWrite(path);
  bool const loaded = CSaveGame::LoadFile(path);
  SetCursor(*GetFrontEnd(), CMouse::CURSOR_NORMAL);
  if (loaded)
    return true;
  // A half-read game is no game to show.
  application.ResetGame(true, start);
  return false;
}

void CTutorialScreen::Click(CGuiObject* clicked)
{
  // While a launch is waiting, further clicks are ignored, so no second reset can disturb the game
  // whose orders are already posted.
  if (clicked == nullptr || m_Pending.IsCountry())
    return;
  int const number = ChapterOfButton(clicked->GetName());
  if (number <= 0 || number > m_pTutorial->GetNumChapters())
    return;
  CTutorialChapter const& chapter = *m_pTutorial->GetChapter(number);
  CCountryTag const country = chapter.GetCountry();
  if (!country.IsCountry())
  {
    // Its game would end at once: the player would own no province.
    if (m_Refused.insert(number).second)
      Log(__FILE__, __LINE__, LogCategory::GAME_ERROR)
          << "The tutorial chapter " << number << " names no country and cannot start." << std::endl;
    return;
  }
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  // Set before Prepare runs, so the failure branch below has to take both values back.
  state.SetTutorial(true);
  state.SetTutorialChapter(number);
  CMessageHandler::AccessInstance()->Disable();
  if (!Prepare(chapter.GetSaveGame()))
  {
    state.SetTutorial(false);
    state.SetTutorialChapter(0);
    GetFrontEnd()->ShowInfoDialog(CString("DefaultInfoDialog"),
                                  CCreateText(__FILE__, __LINE__)(CString("LOAD_GAME_FAILED"))
                                      .GetString(CSettings::AccessInstance()->GetTextFormatCondition()),
                                  CString());
    return;
  }
  // After the reset, which clears the humans and the player.
  state.SetPlayer(country);
  CSession* session = GetFrontEnd()->GetSession();
  if (session == nullptr)
    return;
  int const machine = static_cast<int>(session->GetInternalSessionID());
  // The order matters: the first command adds the human for this machine, the second gives the
  // country to that same machine id. Update later looks for a human with this id and country.
  session->Post(new CAddPlayer(CString(LOCAL_PLAYER), machine, true), false);
  session->Post(new CSetCountryControllerCommand(country, CCountryTag(), machine), false);
  // Set last, so that each early return above leaves it empty and the page still takes clicks.
  m_Pending = country;
}

void CTutorialScreen::Back()
{
  // Leaving the page ends the tutorial state, so a game started from the main menu does not carry
  // a chapter over from an earlier click.
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  state.SetTutorial(false);
  state.SetTutorialChapter(0);
  GetFrontEnd()->ChangeState(VIEW_MAINMENU);
}

// The in-game menu over the running game: its pages, the quit and resign confirmations, the
// screenshot and the pause switch that the pause command drives.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textdatabase.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/textbox.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/screenshot.h"
#include "game/screens/ingamesettingsscreen.h"
#include "game/screens/messagesettingwindow.h"
#include "game/screens/quitdialog.h"
#include "game/state/gamestate.h"
#include "game/worldmap/qrvgraphics.h"

namespace
{
// Wires the in-game menu's buttons and moves the player between its main page and its sub-pages,
// settings screen and confirmation dialogs. Opening and closing call each other: opening an open
// menu closes it, and closing from a page reopens the main one. Screenshots pass from a request
// flag through a cooldown to an on-screen notice, each step advancing once per call. Pausing
// records who paused and when, and a countdown built on that record decides who may lift the
// pause.
CString const SCREENSHOT_EXTENSION(".tga");
// Frames after an attempt in which screenshot requests are dropped.
constexpr int SCREENSHOT_COOLDOWN = 10;
// Frames the notice of a screenshot stays.
constexpr int SCREENSHOT_NOTICE_FRAMES = 15;
// Seconds in which only the pausing player lifts a network pause.
constexpr int PAUSE_COUNTDOWN = 30;

// Frames for which requests are still dropped; kept across idlers.
int s_nScreenshotCounter = 0;

// Without a text database the key itself is returned, so callers still have something to show.
CString Localised(char const* key)
{
  CTextDatabase* texts = CTextDatabase::AccessInstance();
  return texts != nullptr
             ? texts->CreateText(CString(key)).GetString(CSettings::AccessInstance()->GetTextFormatCondition())
             : CString(key);
}

// A null parent or a missing page counts as not shown, so callers need no checks of their own.
bool IsShown(CFixedWindow* parent, char const* name)
{
  CFixedWindow* page = parent != nullptr ? parent->GetSubWindow(CString(name)) : nullptr;
  return page != nullptr && page->IsVisible();
}
} // namespace

void CInGameIdler::BuildMenuInterface()
{
  using Glue = CButtonObserverGlue<CInGameIdler>;
  // The list owns each glue and the button gets a bare pointer. Growth of the vector moves only
  // the unique_ptrs, so pointers handed out earlier stay valid.
  auto plain = [this](void (CInGameIdler::*click)()) {
    m_MenuGlue.push_back(
        std::make_unique<Glue>(*this, click, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    return m_MenuGlue.back().get();
  };
  // These four are made once and survive a rebuild of the interface, unlike the glue in
  // m_MenuGlue, which is replaced on every call.
  if (m_pLogGlue == nullptr)
  {
    m_pLogGlue = std::make_unique<Glue>(*this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        &CInGameIdler::OnLogMessageClick, &CInGameIdler::OnLogMessageRightClick,
                                        nullptr);
    m_pMessageSelectGlue = std::make_unique<Glue>(*this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                  &CInGameIdler::OnMessageSelect, nullptr, nullptr);
    m_pMessageChangeGlue = std::make_unique<Glue>(*this, &CInGameIdler::OnMessageChange, nullptr, nullptr, nullptr,
                                                  nullptr, nullptr, nullptr, nullptr, nullptr);
    m_pSaveEntryGlue = std::make_unique<CCheckBoxObserverGlue<CInGameIdler>>(*this, nullptr, nullptr, nullptr,
                                                                             &CInGameIdler::SaveGameSelect);
  }
  m_MenuGlue.clear();
  // A missing window or button is skipped quietly, so a layout may leave one out.
  auto attach = [](CFixedWindow* window, char const* name, Glue* glue) {
    if (window != nullptr)
      if (TButton* button = window->GetButton(CString(name)))
        button->Attach(glue);
  };
  CFixedWindow* log = m_pMenuBar != nullptr ? m_pMenuBar->GetSubWindow(CString("messagelog_window")) : nullptr;
  attach(m_pMenuBar, "menu_button", plain(&CInGameIdler::OpenIngameMenu));
  attach(m_pMenuBar, "OPENbutton", plain(&CInGameIdler::OpenLog));
  attach(log, "closebutton", plain(&CInGameIdler::OpenLog));
  m_bLogOpen = log != nullptr && log->IsVisible();
  if (m_pMenu != nullptr)
  {
    // The open menu takes every click: none reaches the map or the panels behind it.
    if (CQRIcon* backdrop = m_pMenu->GetIcon(CString("menu")))
      backdrop->SetExclusive(true);
    CFixedWindow* panel = m_pMenu->GetSubWindow(CString("menu_panel"));
    attach(panel, "menu_close_button", plain(&CInGameIdler::CloseIngameMenu));
    attach(panel, "menu_save_button", plain(&CInGameIdler::OpenSaveWindow));
    attach(panel, "menu_message_button", plain(&CInGameIdler::OpenMessageSettings));
    attach(panel, "menu_options_button", plain(&CInGameIdler::OpenSettings));
    attach(panel, "menu_resign_button", plain(&CInGameIdler::Resign));
    attach(panel, "menu_quit_button", plain(&CInGameIdler::Quit));
    CFixedWindow* save = m_pMenu->GetSubWindow(CString("menu_save"));
    attach(save, "save", plain(&CInGameIdler::SaveGame));
    // Cancel works through the toggle: the menu is visible, so OpenIngameMenu calls
    // CloseIngameMenu, which finds menu_save shown, hides the menu and opens it again on the main
    // page.
    attach(save, "cancel", plain(&CInGameIdler::OpenIngameMenu));
    CFixedWindow* settings = m_pMenu->GetSubWindow(CString("menu_message_settings"));
    attach(settings, "close", plain(&CInGameIdler::CloseMessageSettings));
    attach(settings, "reset", plain(&CInGameIdler::ResetMessageSettings));
  }
  m_pIngameSettings = std::make_unique<CIngameSettingsScreen>(this);
  m_pIngameSettings->Hide();
}

// Acts as a toggle. The recursion with CloseIngameMenu ends because that method hides the menu
// before it calls back here, so the second entry takes the opening path.
void CInGameIdler::OpenIngameMenu()
{
  if (m_pMenu == nullptr)
    return;
  if (m_pMenu->IsVisible())
  {
    CloseIngameMenu();
    return;
  }
  // Alone the game waits while the menu is open; a network game runs on.
  if (!m_bPaused && !IsMultiplayer())
    PauseGameSpeed();
  // The country screen and the realm panels give way to the menu.
  HideAll();
  m_pMenu->Show();
  // Whichever page was left showing is cleared first, so that only the main panel appears.
  m_pMenu->HideAllSubWindows();
  if (CFixedWindow* panel = m_pMenu->GetSubWindow(CString("menu_panel")))
    panel->Show();
  m_pMenu->MoveToFront();
  DeselectAll();
  Trace("menu open");
}

void CInGameIdler::CloseIngameMenu()
{
  if (m_pMenu == nullptr)
    return;
  // Must be read before anything is hidden, since the result decides whether this close leaves the
  // menu or only steps back to the main page.
  bool const page = IsShown(m_pMenu, "menu_save") || IsShown(m_pMenu, "menu_message_settings") ||
                    (m_pMessageSettingWindow != nullptr && m_pMessageSettingWindow->GetWindow() != nullptr &&
                     m_pMessageSettingWindow->GetWindow()->IsVisible()) ||
                    (m_pIngameSettings != nullptr && m_pIngameSettings->IsShown());
  m_pMenu->Hide();
  if (m_pIngameSettings != nullptr)
    m_pIngameSettings->Hide();
  Trace("menu close");
  // A page goes back to the main page; the game stays paused until the player resumes it.
  if (page)
    OpenIngameMenu();
}

void CInGameIdler::ResetIngameMenu()
{
  CloseIngameMenu();
  OpenIngameMenu();
}

// The settings screen is an object of its own and no sub-window of the menu, so it is shown and
// hidden separately. The menu window itself stays visible beneath, which lets a later close step
// back from the settings.
void CInGameIdler::OpenSettings()
{
  if (m_pMenu != nullptr)
    m_pMenu->HideAllSubWindows();
  if (m_pIngameSettings != nullptr)
    m_pIngameSettings->Show();
  Trace("menu settings");
}

void CInGameIdler::Quit()
{
  // The key tells this dialog from the one for resigning. The dialog is handed to AddUpdateable
  // and no pointer to it is kept here.
  auto* dialog = new CQuitDialog(this, CString("QUIT"));
  dialog->SetLeftCountry(GetPlayer());
  dialog->SetRightCountry(GetPlayer());
  AddUpdateable(dialog);
  Trace("menu quit");
}

void CInGameIdler::Resign()
{
  auto* dialog = new CQuitDialog(this, CString("RESIGN"));
  dialog->SetLeftCountry(GetPlayer());
  dialog->SetRightCountry(GetPlayer());
  AddUpdateable(dialog);
  Trace("menu resign");
}

int CInGameIdler::GetScreenshotCooldown() { return s_nScreenshotCounter; }

void CInGameIdler::ResetScreenshotCooldown() { s_nScreenshotCounter = 0; }

// A successful shot sets the counter to 10 and the same call lowers it to 9, so requests in the
// next nine calls are dropped and the one after those can shoot again.
void CInGameIdler::HandleScreenshot()
{
  if (m_bScreenshotRequested && s_nScreenshotCounter == 0)
  {
    // With every number taken the request is dropped.
    CString file;
    if (!TakeNumberedScreenshot(m_Graphics, SCREENSHOT_EXTENSION, "ingame", file))
    {
      // Leaving here starts neither the cooldown nor the notice, so a new request can try again in
      // the next call.
      m_bScreenshotRequested = false;
      return;
    }
    s_nScreenshotCounter = SCREENSHOT_COOLDOWN;
    m_bScreenshotTaken = true;
  }
  // Cleared even when the cooldown blocked the request: it is dropped, not kept for later.
  m_bScreenshotRequested = false;
  if (s_nScreenshotCounter > 0)
    --s_nScreenshotCounter;
}

void CInGameIdler::DrawScreenshotNotice()
{
  // Takes over the flag that HandleScreenshot set. The notice is then drawn in 15 calls, this one
  // included, and a new shot meanwhile starts the count again.
  if (m_bScreenshotTaken)
    m_nScreenshotNotice = SCREENSHOT_NOTICE_FRAMES;
  m_bScreenshotTaken = false;
  if (m_nScreenshotNotice <= 0)
    return;
  --m_nScreenshotNotice;
  m_Graphics.ShowLoadText(Localised("SCREENSHOT_TAKEN"), false, false);
}

void CInGameIdler::Pause(bool forced, CString const& who)
{
  // Recorded only when a pause begins. A forced pause laid over an ordinary one therefore keeps
  // the first player's name and countdown.
  if (!m_bPaused)
  {
    m_PausingPlayer = who;
    m_fPauseStart = CSystem::AccessInstance()->GetTime();
    m_nPauseCountdown = PAUSE_COUNTDOWN;
  }
  // An unforced request during a forced pause matches no branch and changes nothing. The first
  // forced request always pauses, even a game already paused; the next forced one clears both
  // flags. For example, if A pauses and B asks ten seconds later, B is ignored while A can resume.
  if (!forced && !m_bForcedPause)
  {
    // While the countdown runs only the player who paused lifts the pause.
    if (m_nPauseCountdown == 0 || who == m_PausingPlayer)
      m_bPaused = !m_bPaused;
  }
  else if (forced && !m_bForcedPause)
    m_bPaused = m_bForcedPause = true;
  else if (forced)
    m_bPaused = m_bForcedPause = !m_bPaused;
  Trace("pause %s %d forced %d countdown %d", who.GetCharPtr(), m_bPaused ? 1 : 0, m_bForcedPause ? 1 : 0,
        m_nPauseCountdown);
}

void CInGameIdler::CountDownPause(double now)
{
  // Each call takes off at most one second, when the whole seconds passed exceed those already
  // counted. At 5.7 seconds the floor is 5, so repeated calls bring 30 down to 25 and stop there;
  // after a long gap the count catches up one step per call.
  double const elapsed = std::floor(now - m_fPauseStart);
  if (elapsed > PAUSE_COUNTDOWN - m_nPauseCountdown && m_nPauseCountdown > 0)
    --m_nPauseCountdown;
}

void CInGameIdler::ShowPauseCountdown()
{
  // Runs before the text box is checked, so the countdown advances even when there is nothing to
  // show it in.
  CountDownPause(CSystem::AccessInstance()->GetTime());
  auto* text = dynamic_cast<CTextBox*>(m_pPauseText2);
  if (text == nullptr)
    return;
  // The text is composed again only when the number changed or the main pause text is not visible,
  // which spares the database lookups in other calls.
  bool const changed = m_nPauseCountdown != m_nShownCountdown;
  m_nShownCountdown = m_nPauseCountdown;
  if (!m_PausingPlayer.IsEmpty() && (m_pPauseText == nullptr || !m_pPauseText->IsVisible() || changed))
  {
    CTextDatabase* texts = CTextDatabase::AccessInstance();
    STextFormatCondition const condition = CSettings::AccessInstance()->GetTextFormatCondition();
    if (texts != nullptr)
    {
      CText name = texts->CreateText(CString("CORE_MP_PAUSED_NAME"));
      name.Set(CString("PLAYER"), m_PausingPlayer);
      CText time = texts->CreateText(CString("CORE_MP_PAUSED"));
      time.Set(CString("TIME"), m_nPauseCountdown);
      text->ChangeString(name.GetString(condition) + "\n" + time.GetString(condition));
    }
  }
  // The text disappears at zero, the same value at which Pause lets any player lift an ordinary
  // pause.
  m_nPauseCountdown >= 1 ? text->Show() : text->Hide();
}

void CInGameIdler::ForgetMenuScreens()
{
  m_pIngameSettings.reset();
  // The window is handed to AddUpdateable instead of being deleted here. Clearing the pointer
  // afterwards keeps CloseIngameMenu from asking a window this idler has given up.
  if (m_pMessageSettingWindow != nullptr)
    AddUpdateable(m_pMessageSettingWindow);
  m_pMessageSettingWindow = nullptr;
}

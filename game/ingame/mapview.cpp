// How the running game shows the map and how fast it runs: the six map modes, the camera's
// buttons and the speed and pause controls.
#include <string>

#include "engine/foundation/textdatabase.h"
#include "engine/frame/settings.h"
#include "engine/frame/sound.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/textbox.h"
#include "engine/session/session.h"
#include "game/app/qrvapplication.h"
#include "game/screens/tutorial.h"
#include "game/country/country.h"
#include "game/ingame/ingameidler.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/state/gamestate.h"
#include "game/state/human.h"
#include "game/state/ingamempcommands.h"
#include "game/state/timercommands.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/qrvcamera.h"

namespace
{
// The calendar ends with this year: after it the game stays paused.
constexpr int LAST_YEAR = 1821;

// One row per map mode, found by the mode's number, so the order of the table is part of its
// meaning.
struct SMapMode
{
  // The map's method that computes the colours of this mode.
  void (CQRVGraphicalMap::*colours)();
  // The objects to draw, one bit each. 0xffbe clears the bits 0x41, and 0xffba clears 0x04 as
  // well.
  uint32_t mask;
  CMapRenderingOptions::MODE mode;
  // The text key of the mode's name, which the trace prints untranslated.
  char const* key;
};

// Terrain shows every map object; the coloured modes leave out trees and map objects, all but
// the political one shadows too.
SMapMode const MAP_MODES[6] = {
    {&CQRVGraphicalMap::SetTerrainColors, 0xffff, CMapRenderingOptions::MODE_TERRAIN, "MAPMODE_TER"},
    {&CQRVGraphicalMap::SetCountryColors, 0xffbe, CMapRenderingOptions::MODE_POLITICAL, "MAPMODE_POL"},
    {&CQRVGraphicalMap::SetReligionColors, 0xffba, CMapRenderingOptions::MODE_RELIGION, "MAPMODE_REL"},
    {&CQRVGraphicalMap::SetEmpireColors, 0xffba, CMapRenderingOptions::MODE_EMPIRE, "MAPMODE_EMP"},
    {&CQRVGraphicalMap::SetEconomicalMapMode, 0xffba, CMapRenderingOptions::MODE_TRADE, "MAPMODE_TRA"},
    {&CQRVGraphicalMap::SetAllyColors, 0xffba, CMapRenderingOptions::MODE_DIPLOMACY, "MAPMODE_DIP"},
};

// Without a text database the key itself is returned, so the label is never blank for want of one.
CString Localised(char const* key)
{
  CString text(key);
  if (CTextDatabase* texts = CTextDatabase::AccessInstance())
    text = texts->CreateText(CString(key)).GetString(CSettings::AccessInstance()->GetTextFormatCondition());
  return text;
}

// The feedback sound, unless it is already playing.
void Click(CInGameIdler const& idler)
{
  idler.Trace("click");
  CSound* sound = CSound::AccessInstance();
  int const id = CSound::GetIdFromName(CString("click"), false);
  // GetIdFromName may give a negative id, which must not reach the player.
  if (sound != nullptr && id >= 0 && !sound->IsPlaying(id))
    sound->Play(id);
}
} // namespace

// Brings the menu bar, the map's colours and the drawing options to the same mode. Choosing the
// current mode again makes no sound but applies all the rest, so a repeated call refreshes the
// colours.
void CInGameIdler::SetMapMode(int mode)
{
  if (mode < 0 || mode > 5)
    return;
  SMapMode const& chosen = MAP_MODES[mode];
  if (m_nMapMode != mode)
    Click(*this);
  if (m_pMenuBar != nullptr)
  {
    // The buttons are named from 1 and the modes count from 0: mode 2 puts mapmode_3 on frame 2
    // and the other five on frame 1.
    for (int button = 1; button <= 6; ++button)
      if (TButton* b = m_pMenuBar->GetButton(CString(("mapmode_" + std::to_string(button)).c_str())))
        b->SetFrame(button == mode + 1 ? 2 : 1);
    if (CTextBox* name = m_pMenuBar->GetTextBox(CString("mapmode_name")))
      name->ChangeString(Localised(chosen.key));
  }
  m_nMapMode = mode;
  if (CQRVGraphicalMap* map = GetGraphicalMap())
  {
    (map->*chosen.colours)();
    // Mode 0, the terrain, does without this step; the coloured modes upload what was just
    // computed, so it has to follow the colour call.
    if (mode != 0)
      map->UpdateColorTexture();
  }
  CMapRenderingOptions* options = CSettings::AccessInstance()->GetMapRenderOptions();
  options->SetMapOptions(chosen.mask);
  options->SetMode(chosen.mode);
  Trace("mapmode %d %s mask 0x%x mode %d", mode, chosen.key, chosen.mask, static_cast<int>(chosen.mode));
}

// Does nothing when the province, its template or the camera is missing, so callers may pass on a
// failed lookup.
void CInGameIdler::CenterToProvince(CProvince const* province) const
{
  if (province == nullptr || province->GetTemplate() == nullptr || m_pCamera == nullptr)
    return;
  CPixel const& centre = province->GetTemplate()->GetCenter();
  m_pCamera->Set2dFocus(CVector2<float>(static_cast<float>(centre.x), static_cast<float>(centre.y)));
}

void CInGameIdler::CenterToProvince(int id) const
{
  CenterToProvince(CCurrentGameState::AccessInstance().GetProvince(id));
}

// The capital is held as a province id, so this goes through the overload that looks it up.
void CInGameIdler::HomeButton()
{
  CCountryTag const player = CCurrentGameState::AccessInstance().GetPlayer();
  if (CCountry const* country = player.IsCountry() ? player.GetCountry() : nullptr)
    CenterToProvince(country->GetCapital());
}

void CInGameIdler::ZoomIn()
{
  Click(*this);
  m_pCamera->ZoomIn();
}

void CInGameIdler::ZoomOut()
{
  Click(*this);
  m_pCamera->ZoomOut();
}

// Either asks the session for a pause or flips the local flag, never both.
void CInGameIdler::PauseGameSpeed()
{
  // A started network game pauses on every machine.
  if (IsMultiplayer())
  {
    // Before the lobby's game has started, a network game falls through to the local switch below.
    if (IsLobbyGameStarted())
    {
      // m_bPaused is not touched on this path; the command carries the local player's name.
      if (CSession* session = GetSession())
        session->Post(new CPauseGame(CCurrentGameState::AccessInstance().GetLocalHuman().GetName(), false, false));
      return;
    }
  }
  // Past the calendar's end nothing resumes; a tutorial page may hold the game as it is.
  if (m_bPaused && CCurrentGameState::AccessInstance().GetDate().GetYear() > LAST_YEAR)
    return;
  // Applies to pausing and resuming alike, as both pass through this one switch.
  if (m_pTutorial != nullptr && !m_pTutorial->CanPause())
    return;
  m_bPaused = !m_bPaused;
  Trace("paused %d", m_bPaused ? 1 : 0);
}

// Changes no speed itself: it posts a command to the session, even in a single-player game.
// Without a session, or on a client of a network game, there is neither command nor sound.
void CInGameIdler::IncreaseGameSpeed()
{
  CSession* session = GetSession();
  if (session == nullptr || (IsMultiplayer() && !session->IsHost()))
    return;
  session->Post(new CIncreaseGameSpeedCommand());
  Click(*this);
}

void CInGameIdler::DecreaseGameSpeed()
{
  CSession* session = GetSession();
  // The host test is repeated here so that callers other than the keyboard obey it too.
  if (session == nullptr || (IsMultiplayer() && !session->IsHost()))
    return;
  session->Post(new CDecreaseGameSpeedCommand());
  Click(*this);
}

#pragma once
// A page of the front end: one screen the front end shows, hides, initialises and updates while
// it is current. The pages share one value for the whole run, the lobby state: whether the game
// being prepared is played alone, hosted or joined. Only the game setup page has a use for
// province clicks, bookmarks and received saves; every other page ignores them.

#include "engine/foundation/string.h"
#include "game/state/tooltip.h"

class CBlob;
class CBookmark;
class CFrontEnd;
class CGuiObject;
class CProvince;

class CFrontEndView
{
public:
  // The slot of each page in the front end's table.
  enum EViewState
  {
    VIEW_MAINMENU = 0,
    VIEW_EMPTY = 1,
    VIEW_SETTINGS = 2,
    VIEW_GAMESETUP = 3,
    VIEW_MULTIPLAYER = 4,
    VIEW_METASERVER = 5,
    VIEW_TUTORIAL = 6,
    VIEW_CREDITS = 7,
  };
  static constexpr int VIEW_COUNT = 8;

  enum ELobbyState
  {
    LOBBY_SINGLEPLAYER = 0,
    LOBBY_HOST = 1,
    LOBBY_CLIENT = 2,
  };

  explicit CFrontEndView(CFrontEnd* frontEnd) : m_pFrontEnd(frontEnd) {}
  virtual ~CFrontEndView() = default;
  CFrontEndView(CFrontEndView const&) = delete;
  CFrontEndView& operator=(CFrontEndView const&) = delete;

  virtual void Initialize() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Once a frame, on the current page only.
  virtual void Update() = 0;
  virtual void OnProvinceClicked(CProvince const*) {}
  virtual CToolTip GetToolTip(CGuiObject*) { return CToolTip(); }
  virtual void OnBookMarkSelected(CBookmark const&) {}
  virtual CString const& GetBookMarkNameSelected();
  virtual void ClearBookmark() {}
  // The page owns the blob from now on; the base drops it.
  virtual void AddSave(CBlob* save);
  virtual void NotifyLoadStart() {}
  virtual void ResetScreen() {}

  // The lobby state outlives every page and front end.
  static void SetState(ELobbyState state) { s_State = state; }
  static ELobbyState GetState() { return s_State; }

protected:
  CFrontEnd* GetFrontEnd() const { return m_pFrontEnd; }

private:
  CFrontEnd* const m_pFrontEnd;
  static ELobbyState s_State;
};

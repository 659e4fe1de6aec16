#pragma once
// The window half of every idler that shows the game: the interface object, the input
// devices, what the map must redraw (the needs-update mask and the province queue), the
// short-lived interface objects and the tooltip box. The model reaches it through CQRVIdler;
// the running game and the front end derive from it.
//
// The needs-update mask: 0x1 owner or controller, 0x2 fog of war, 0x4 discovery, 0x8 winter
// on or off, 0x10 winter level, 0x100 the diplomacy-dependent map modes. The queue holds at most
// 110 province ids; -1 stands for every province.

#include <deque>
#include <set>

#include "engine/foundation/list.h"
#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "game/state/qrvidler.h"
#include "game/state/tooltip.h"

class CClock;
class CDisplayWindow;
class CGraphics;
class CGraphicsSet;
class CGuiObject;
class CKeyBoard;
class CMouse;
class CProvince;
class CQRVGui;
class CTextBox;
class CUpdateable;

class CQRVWindowIdler : public CQRVIdler
{
public:
  // The most province ids the queue holds.
  static constexpr size_t MAX_QUEUED_PROVINCES = 110;

  explicit CQRVWindowIdler(CQRVGui& gui);
  // Frees the list nodes and the queue; what the lists point at is not deleted here.
  ~CQRVWindowIdler() override;

  // The base frame step: the updateables, then the dialogs of the player's incoming requests.
  void Idle() override;
  void InitInput(CMouse* mouse, CKeyBoard* keyboard) override;
  // The tooltip box from the layout "ToolTip": active, in front, transparent to the mouse,
  // hidden.
  void RestoreDeviceObjects() override;
  // The tooltip box killed, then Deinitialize.
  void FreeDeviceObjects() override;
  // Deletes every updateable still registered.
  void Deinitialize();

  virtual CQRVGui& GetGui() { return m_Gui; }
  virtual CGraphicsSet& GetSet() = 0;
  virtual CGraphics* GetGraphics() = 0;
  // The tooltip to show this frame.
  virtual CToolTip GetCurrentTooltip() = 0;
  // The idler's clock, in seconds.
  virtual CClock* GetClock() = 0;
  // The map's viewport, whose size bounds the tooltip box.
  virtual CDisplayWindow* GetDisplayWindow() = 0;
  // The tooltip of an interface widget.
  virtual CToolTip GetInterfaceToolTip(CGuiObject* object) = 0;

  // "widget NAME X Y W H" for every shown widget (a window's attached ones by their names, at
  // the screen) not printed before, for tests that click them.
  void WriteShownWidgets();
  // The next WriteShownWidgets writes every shown widget again (they moved).
  void ForgetShownWidgets() { m_ShownWidgets.clear(); }

  void SetMultiplayerStatus(bool multiplayer) { m_bMultiplayer = multiplayer; }
  bool IsMultiplayer() const override { return m_bMultiplayer; }

  // ORs the kinds in; a province id (0: none) joins the queue while it holds fewer than 110.
  // One more makes the queue the single id -1, so that no province keeps stale colours.
  void SetNeedsUpdate(unsigned int mask, int province) override;
  unsigned int NeedsUpdate() const { return m_nNeedsUpdate; }
  std::deque<int> GetNeedsUpdateProvinces() const { return m_NeedsUpdateProvinces; }
  void ResetNeedsUpdate();

  // The idler owns the object from now on and updates it once a frame until it is done.
  void AddUpdateable(CUpdateable* object);
  CList<CUpdateable*> const& GetUpdateables() const { return m_Updateables; }

  // The message's pop-up on the layout of its type's popup kind, among the updateables; the
  // game log notes it ("pop-up TYPE").
  void ShowMessagePopup(CMessage* message) override;
  // The pointer on the screen; (0, 0) before the input is set up.
  CPoint<int> GetMousePosition() const;

  // A notice of a dialog layout with its title and description, until the player closes it.
  void ShowInfoDialog(CString const& layout, CString const& title, CString const& description) override;

  // The provinces the spread of discoveries just revealed to the player; the frame announces
  // and empties them.
  void AddDiscoveredProvince(CProvince* province) override { m_DiscoverySpread.Append(province); }
  CList<CProvince*>& GetDiscoverySpread() { return m_DiscoverySpread; }

  // Shows this frame's tooltip near its position, with the delayed text once the mouse has
  // rested more than a second; the box stays inside the display window's right and bottom.
  void UpdateTooltip();
  CTextBox* GetTooltipBox() const { return m_pTooltipBox; }
  CString const& GetLastTooltipText() const { return m_LastTooltipText; }

protected:
  CMouse* GetMouse() const { return m_pMouse; }
  CKeyBoard* GetKeyBoard() const { return m_pKeyboard; }

private:
  CList<CProvince*> m_DiscoverySpread;  // owns nothing
  CString m_LastTooltipText;
  CTextBox* m_pTooltipBox = nullptr;    // the interface's
  CQRVGui& m_Gui;
  CMouse* m_pMouse = nullptr;
  CKeyBoard* m_pKeyboard = nullptr;
  bool m_bMultiplayer = false;
  unsigned int m_nNeedsUpdate = 0;
  std::deque<int> m_NeedsUpdateProvinces;
  CList<CUpdateable*> m_Updateables;    // owned
  // The mouse position of the previous tooltip pass and the whole second it last moved.
  CPoint<int> m_LastMousePosition{0, 0};
  double m_fLastMoveTime = 0.0;
  std::set<unsigned long long> m_ShownWidgets;  // serials of the widgets WriteShownWidgets printed
};

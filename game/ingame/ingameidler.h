#pragma once
// The idler of a running game. Its constructor prepares the game for play (the game state's
// start steps, the same the headless game runs) with the synchronised generator allowed, and
// makes the idler the graphics owner of the game state and the map: from then on the model
// reaches the screen through it. The screens its constructor builds (the alert bar, the go-to
// box, the war overview, the right-click menu) live until the idler goes; the rest of the
// interface is made and freed with its device objects.

#include <memory>
#include <vector>

#include "engine/foundation/list.h"
#include "engine/foundation/system.h"
#include "engine/frame/inputevent.h"
#include "engine/graphics/graphicsset.h"
#include "engine/graphics/lostdeviceinterface.h"
#include "game/ingame/multiplayerconfiguration.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/state/qrvdate.h"

class CAlertManager;
class CAnimatedMapText;
class CDisplayWindow;
class CFixedWindow;
class CGotoBox;
class CQRVApplication;
class CQRVCamera;
class CQRVGraphicalMap;
class CQRVGraphics;
class CWarOverview;

class CInGameIdler : public CQRVWindowIdler, public CLostDeviceInterface
{
public:
  CInGameIdler(CQRVGraphics& graphics, CQRVGui& gui, CQRVApplication& application, bool multiplayer,
               CMultiplayerConfiguration& configuration);
  // Saves the settings, unregisters from the graphics and deletes what the constructor made.
  ~CInGameIdler() override;
  CInGameIdler(CInGameIdler const&) = delete;
  CInGameIdler& operator=(CInGameIdler const&) = delete;

  // Frees the interface in its order: the display window, the game's windows, the tooltip box
  // and the updateables, and marks the game no longer started, last.
  void FreeDeviceObjects() override;
  void QueueInput(CInputEvent const& event) override { m_InputQueue.Append(event); }

  CGraphicsSet& GetSet() override { return m_Set; }
  CGraphics* GetGraphics() override;
  CToolTip GetCurrentTooltip() override { return CToolTip(); }
  CClock* GetClock() override { return m_pClock.get(); }
  CDisplayWindow* GetDisplayWindow() override { return m_pDisplayWindow; }
  CToolTip GetInterfaceToolTip(CGuiObject*) override { return CToolTip(); }
  CSession* GetSession() override;
  int GetMapMode() const override { return m_nMapMode; }
  bool IsPaused() override { return m_bPaused; }
  // The base frame, then the message texts on the map rise and the finished ones go.
  void Idle() override;
  // A message text rising from the province: the map's "MessageMapText" with the text,
  // attached to the province's object. Nothing without the type or the map.
  void AddMapText(CProvince const* province, CString const& text) override;
  std::vector<CAnimatedMapText*> const& GetMapTexts() const { return m_MapTexts; }

  CQRVGraphicalMap* GetGraphicalMap();
  // Replaces the game session; the old one is deleted.
  void ChangeSession(CSession* session);
  CQRVCamera& GetCamera() { return *m_pCamera; }
  CQRVApplication* GetSuper() const { return &m_Application; }
  CMultiplayerConfiguration const& GetMultiplayerConfiguration() const { return m_Configuration; }
  CAlertManager* GetAlertManager() const { return m_pAlertManager.get(); }
  CGotoBox* GetGotoBox() const { return m_pGotoBox.get(); }
  CWarOverview* GetWarOverview() const { return m_pWarOverview.get(); }
  CFixedWindow* GetRightClickMenu() const { return m_pRightClickMenu; }
  CList<CInputEvent>& GetInputQueue() { return m_InputQueue; }
  CQRVDate const& GetGameDate() const { return m_GameDate; }

protected:
  // Tests and the frame replace the clock.
  void SetClock(CClock* clock) { m_pClock.reset(clock); }

private:
  CQRVGraphics& m_Graphics;
  CQRVApplication& m_Application;
  CMultiplayerConfiguration m_Configuration;
  CGraphicsSet m_Set;
  std::unique_ptr<CQRVCamera> m_pCamera;
  std::unique_ptr<CClock> m_pClock;
  CDisplayWindow* m_pDisplayWindow = nullptr;  // the graphics'
  CList<CInputEvent> m_InputQueue;             // this frame's
  CQRVDate m_GameDate;
  int m_nMapMode = 0;
  bool m_bPaused = false;
  // The game's windows, built with the interface; null until then.
  CFixedWindow* m_pTopBar = nullptr;
  CFixedWindow* m_pMenuBar = nullptr;
  CFixedWindow* m_pDomesticPanel = nullptr;
  CFixedWindow* m_pMenu = nullptr;
  CGuiObject* m_pMinimap = nullptr;
  CGuiObject* m_pMinimapBackground = nullptr;
  CGuiObject* m_pPauseText = nullptr;
  CGuiObject* m_pPauseText2 = nullptr;
  CGuiObject* m_pPauseBackground = nullptr;
  // Made by the constructor, for the idler's whole life.
  std::unique_ptr<CAlertManager> m_pAlertManager;
  std::unique_ptr<CGotoBox> m_pGotoBox;
  std::unique_ptr<CWarOverview> m_pWarOverview;
  CFixedWindow* m_pRightClickMenu = nullptr;  // the interface's
  // The message texts on the map, in the map's object set; deleted here once risen.
  std::vector<CAnimatedMapText*> m_MapTexts;
  double m_fLastMapTextTime = -1.0;
};

#pragma once
// A page of the province panel: its own sub-window of the panel, the panel and the province it
// shows. The panel switches between its pages, gives the current one its province and updates
// it each frame.

#include "engine/gui/buttonobserver.h"
#include "game/state/tooltip.h"

class CFixedWindow;
class CGuiObject;
class CProvince;
class CProvinceView;

class CSubProvinceView
{
public:
  CSubProvinceView(CFixedWindow* window, CProvinceView* owner) : m_pWindow(window), m_pOwner(owner) {}
  virtual ~CSubProvinceView() = default;
  CSubProvinceView(CSubProvinceView const&) = delete;
  CSubProvinceView& operator=(CSubProvinceView const&) = delete;

  virtual void Show();
  virtual void Hide();
  // The panel window comes with a reset of the whole panel, none with a page switch.
  virtual void SetProvince(CProvince* province, CFixedWindow* panelWindow) = 0;
  virtual void Update() = 0;
  virtual CToolTip GetToolTip(CGuiObject* widget) = 0;

  bool IsShown() const;
  CFixedWindow* GetWindow() const { return m_pWindow; }
  CProvinceView* GetOwner() const { return m_pOwner; }
  CProvince* GetProvince() const { return m_pProvince; }

protected:
  CFixedWindow* m_pWindow;   // the panel's
  CProvinceView* m_pOwner;
  CProvince* m_pProvince = nullptr;
};

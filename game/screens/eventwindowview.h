#pragma once
// The drawn event window: one per open event window of the event manager (the model, which
// keeps the record, the deadline and the order). The view keeps the model's firing, never a
// pointer, so a model that closes or goes ends the view. It shows the title, the description
// and a button per option ("event_option0", ...); the buttons take clicks from one second on
// the idler's clock, and a click chooses through the model and posts the order on the
// session. The deadline stays the model's: the view never posts option 0 itself.

#include <string>
#include <vector>

#include "engine/foundation/string.h"
#include "engine/gui/buttonobserver.h"
#include "game/ingame/updateable.h"
#include "game/script/eventmanager.h"

class CButtonStandard;
class CEventWindow;
class CFixedWindow;
class CQRVWindowIdler;

class CEventWindowView : public CUpdateable
{
public:
  CEventWindowView(CQRVWindowIdler& idler, CEventManager::SFiring const& firing);
  ~CEventWindowView() override;
  CEventWindowView(CEventWindowView const&) = delete;
  CEventWindowView& operator=(CEventWindowView const&) = delete;

  // Enables the buttons from one second after opening; false once the model is closed or gone.
  bool Update() override;
  // The click on any option button: the one under the mouse is chosen, once.
  void Select();

  CEventManager::SFiring const& GetFiring() const { return m_Firing; }
  CFixedWindow* GetWindow() const { return m_pWindow; }
  std::vector<CButtonStandard*> const& GetOptionButtons() const { return m_Buttons; }

  // The open model of the firing; null when it is closed or gone.
  static CEventWindow* FindModel(CEventManager::SFiring const& firing);
  // A view for every open model that has none among the idler's updateables; each registered.
  static void ShowEventWindows(CQRVWindowIdler& idler);
  // The text each option button carries as its scope: event, option, seed and province by "_".
  static CString OptionScope(int event, int option, int seed, int province);

private:
  double Now() const;

  CQRVWindowIdler& m_Idler;
  CEventManager::SFiring m_Firing;
  CFixedWindow* m_pWindow = nullptr;  // the interface's; killed with the view
  std::vector<CButtonStandard*> m_Buttons;
  CButtonObserverGlue<CEventWindowView> m_OptionGlue;
  float m_fOpened = 0.0f;
  bool m_bChosen = false;
};

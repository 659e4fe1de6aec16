#pragma once
// Sending spies against the owner of a foreign province, on the province panel's sub-window
// "spies": a row per spy action of the rules (its name on its button, its cost and its chance
// against the province), enabled while the player's country may send it there now. Costs,
// chances and enabled states are those of the moment the list was built. A row's button opens
// a confirmation; Agree posts the spy order and hides the view, Decline rebuilds the list. The
// confirmation keeps the province and the target it was opened for, whatever the panel shows
// meanwhile, and ends unanswered once the spy can no longer be sent there.

#include <memory>

#include "engine/gui/buttonobserver.h"
#include "engine/gui/standardlistbox.h"
#include "game/country/countrytag.h"
#include "game/screens/qrvdialog.h"
#include "game/state/tooltip.h"

class CFixedWindow;
class CGuiObject;
class CInGameIdler;
class CProvince;
class CProvinceView;
class CSpyAction;
class CSpyView;

// A cost of 12 reads "12.0" and the money sign (the byte 0xA4); a chance of 33.7 reads "34%".
CString SpyCostText(float cost);
CString SpyChanceText(float chance);

class CSpyActionItem : public CStandardlistboxItem
{
public:
  // Enabled exactly when the player's country may send the action against the province.
  CSpyActionItem(CInGameIdler* idler, CSpyAction* action, CSpyView* view);
  ~CSpyActionItem() override;

  // The button's click: the view opens the action's confirmation.
  virtual void Select();
  // Instant: why the action can or cannot be sent; delayed: what it does.
  CToolTip GetToolTip() const;
  // The row's button, banner, cost or chance.
  bool HasObject(CGuiObject* widget) const;
  CSpyAction* GetAction() const { return m_pAction; }
  bool IsEnabled() const { return m_bEnabled; }

private:
  CInGameIdler* m_pIdler;
  CSpyAction* m_pAction;  // the rules'
  CSpyView* m_pView;
  CButtonObserverGlue<CSpyActionItem> m_ClickGlue;
  bool m_bEnabled = false;
};

// The confirmation of one spy action: the player's and the target's shields, the action's name
// and its description (cost, success and discovery chances).
class CStandadSpyDialogue : public CQRVDialog
{
public:
  // Against the province and target the view shows now.
  CStandadSpyDialogue(CQRVIdler* idler, CSpyAction* action, CSpyView* view);

  void OnAccept() override;
  void OnDecline() override;
  // The player's country may still send the action against the province it was opened for.
  bool IsValid() override;
  int GetProvinceId() const { return m_nProvince; }
  CCountryTag const& GetTarget() const { return m_Target; }

private:
  CProvince* Province() const;

  CQRVIdler* m_pIdler;
  CSpyAction* m_pAction;  // the rules'
  CSpyView* m_pView;
  std::weak_ptr<bool> m_ViewAlive;  // the view may go first, at the game's end
  int m_nProvince = -1;
  CCountryTag m_Target;
};

class CSpyView
{
public:
  CSpyView(CProvinceView* panel, CFixedWindow* window);
  ~CSpyView();
  CSpyView(CSpyView const&) = delete;
  CSpyView& operator=(CSpyView const&) = delete;

  // The target, its name and shield, the rows rebuilt; its widgets answer in the scope "spy_view".
  void SetCountry(CCountryTag const& country);
  CCountryTag const& GetCountry() const { return m_Country; }
  void RefreshActionList(CCountryTag const& country);
  void Show();
  void Hide();
  bool IsShown() const;
  // A row's button: the action's confirmation beside the panel.
  void ActionSelected(CSpyAction* action);
  // The row's tooltip for its button; empty for any other widget.
  CToolTip GetToolTip(CGuiObject* widget) const;
  // "back_button": the panel goes back.
  void Cancel();

  CFixedWindow* GetWindow() const { return m_pWindow; }
  CProvinceView* GetPanel() const { return m_pPanel; }
  // The province the panel shows now, and the player's country's tag.
  CProvince* GetProvince() const;
  CCountryTag GetPlayer() const;
  CInGameIdler* GetIdler() const;
  // Expires with the view.
  std::weak_ptr<bool> GetAlive() const { return m_pAlive; }

private:
  CStandardlistbox* ActionList() const;

  CButtonObserverGlue<CSpyView> m_BackGlue;
  CCountryTag m_Country;       // "---" until SetCountry
  CFixedWindow* m_pWindow;     // the panel's
  bool m_bShown = false;
  CProvinceView* m_pPanel;
  std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};

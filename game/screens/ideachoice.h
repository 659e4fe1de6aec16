#pragma once
// The two choices of the policies page besides its sliders: an idea entry of the idea selection
// window (one per idea, its button enabled for the slot clicked last) and a row of the
// government list, each opening its confirmation, which posts "changeidea" or "changefog".

#include "engine/foundation/vector.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/standardlistbox.h"
#include "game/screens/qrvdialog.h"
#include "game/state/tooltip.h"

class CButtonStandard;
class CGovernment;
class CGuiObject;
class CIdea;
class CInGameIdler;
class TWindow;

class CSelectNewIdea
{
public:
  // The button goes into the window, hidden, under the idea's name.
  CSelectNewIdea(CInGameIdler* idler, CIdea const* idea, int slot, TWindow* window);
  ~CSelectNewIdea();
  CSelectNewIdea(CSelectNewIdea const&) = delete;
  CSelectNewIdea& operator=(CSelectNewIdea const&) = delete;

  void MoveTo(CPoint<int> point);
  // Enabled when the country may put the idea into the slot now.
  void SetCurrentSlot(int slot);
  void Select();
  CToolTip GetToolTip() const;
  CIdea const* GetIdea() const { return m_pIdea; }
  CButtonStandard* GetButton() const { return m_pButton; }

  // The same test as the order: the idea not held, no replacement below stability 0, and the
  // idea's own condition.
  static bool MayPut(CIdea const* idea, int slot);

private:
  CButtonObserverGlue<CSelectNewIdea> m_ClickGlue;
  CIdea const* m_pIdea;
  CInGameIdler* m_pIdler;
  int m_nSlot;
  CButtonStandard* m_pButton;  // the window's
};

class CSelectNewFoG : public CStandardlistboxItem
{
public:
  CSelectNewFoG(CInGameIdler* idler, CGovernment const* government);
  ~CSelectNewFoG() override;

  virtual void Select();
  CToolTip GetToolTip() const;
  CToolTip GetStabilityTooltip() const;
  bool HasGuiObject(CGuiObject* widget) const;
  CGovernment const* GetGovernment() const { return m_pGovernment; }

  // The stability the row shows for a change from the player's government: 2 x the conversion
  // factor, at least 1; 0 when the conversion is not allowed.
  static float StabilityCost(CGovernment const* government);

private:
  CButtonObserverGlue<CSelectNewFoG> m_ClickGlue;
  CGovernment const* m_pGovernment;
  CInGameIdler* m_pIdler;
};

class CConfirmNewIdea : public CQRVDialog
{
public:
  CConfirmNewIdea(CInGameIdler* idler, CIdea const* idea, int slot);

  void OnAccept() override;
  void OnDecline() override;
  // While the order would still be taken: a second dialog for an idea taken meanwhile ends.
  bool IsValid() override;

private:
  CInGameIdler* m_pIdler;
  CIdea const* m_pIdea;
  int m_nSlot;
};

class CConfirmNewFoG : public CQRVDialog
{
public:
  CConfirmNewFoG(CInGameIdler* idler, CGovernment const* government);

  void OnAccept() override;
  void OnDecline() override;

private:
  CInGameIdler* m_pIdler;
  CGovernment const* m_pGovernment;
};

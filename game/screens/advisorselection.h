#pragma once
// Choosing an advisor for a court seat: a candidate row (hire button, costs, exclusivity), the
// order of the candidates (best skill first) and the confirmation that hires the candidate or
// dismisses the seat's advisor, posting one "change_advisor". Rows and the hiring dialog hold the
// candidate by reference: one that died or was hired away resolves to none.

#include "engine/foundation/ref.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/standardlistbox.h"
#include "game/rules/advisor.h"
#include "game/screens/qrvdialog.h"
#include "game/state/tooltip.h"

class CCourtView;
class CGuiObject;
class CInGameIdler;

struct CAdvisorComparator
{
  // True when a's skill is lower than b's.
  bool operator()(CAdvisor const* a, CAdvisor const* b) const;
};

class CSelectNewAdvisor : public CStandardlistboxItem
{
public:
  CSelectNewAdvisor(CInGameIdler* idler, CAdvisor* advisor, int slot, CCourtView* view);
  ~CSelectNewAdvisor() override;

  // Opens the hiring dialog.
  virtual void Select();
  // The hire button follows whether the country may hire the candidate now.
  void Update(CMouse*) override { Update(); }
  void Update();
  bool HasObject(CGuiObject* widget) const;
  CToolTip GetTooltip() const;
  // The candidate; null once it died or left the pools' records.
  CAdvisor* GetAdvisor() const { return m_Advisor.GetPtr(); }

private:
  CButtonObserverGlue<CSelectNewAdvisor> m_ClickGlue;
  CRef<CAdvisor> m_Advisor;
  CInGameIdler* m_pIdler;
  int m_nSlot;
  CCourtView* m_pView;
};

class CConfirmNewAdvisor : public CQRVDialog
{
public:
  // advisor: the candidate, null for a dismissal; replaced: the advisor leaving the seat.
  CConfirmNewAdvisor(CInGameIdler* idler, CAdvisor* advisor, int slot, CAdvisor* replaced);

  void OnAccept() override;
  void OnDecline() override;
  // A hiring while its candidate is still in a pool; a dismissal always.
  bool IsValid() override;

private:
  CInGameIdler* m_pIdler;
  CRef<CAdvisor> m_Advisor;
  bool m_bHiring;
  int m_nSlot;
};

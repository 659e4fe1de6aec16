#pragma once
// The country screen's court page: the ruler's title, name, accession date and skill stars, and
// the three advisor seats. A click on a seat opens its sub-menu: the advisor in it with the
// dismiss button, and the candidates the country may hire, best first. Hiring and dismissing go
// through the confirmation of advisorselection.h; the page posts nothing itself.

#include "engine/foundation/list.h"
#include "engine/gui/buttonobserver.h"
#include "game/screens/countryview.h"

class CAdvisor;
class CCourtView;
class CFixedWindow;

class CCourtAdvisorSlot
{
public:
  CCourtAdvisorSlot(CInGameIdler& idler, int index, CCourtView& view);
  ~CCourtAdvisorSlot();
  CCourtAdvisorSlot(CCourtAdvisorSlot const&) = delete;
  CCourtAdvisorSlot& operator=(CCourtAdvisorSlot const&) = delete;

  // Shows the advisor (the null advisor: the empty seat).
  void Reset(CAdvisor* advisor);
  void Change();
  CAdvisor* GetAdvisor() const { return m_pAdvisor; }
  CFixedWindow* GetWindow() const { return m_pWindow; }

private:
  CButtonObserverGlue<CCourtAdvisorSlot> m_ClickGlue;
  CFixedWindow* m_pWindow;  // the interface's; killed with the seat
  int m_nIndex;
  CCourtView* m_pView;
  CAdvisor* m_pAdvisor;
};

class CCourtView : public CCountryView
{
public:
  CCourtView(CString const& name, CInGameIdler& idler);
  ~CCourtView() override;

  void Show() override;
  void Hide() override;
  void Update() override;
  CToolTip GetToolTip(CGuiObject* widget) override;
  CString GetName() const override { return CString("COURT"); }

  void Back();
  void Sack();
  void HideCourt();
  void ConfigureGreatMen();
  void OpenSubMenuFor(int slot);

  CCourtAdvisorSlot* GetSlot(int index) const;
  CFixedWindow* GetSubMenu() const;

  // The advisor texts the seats, the sub-menu and the candidate rows share.
  static CString EffectText(CAdvisor& advisor);
  static CString MonthlyCostText(CAdvisor const& advisor);
  static CString DescriptionText(CAdvisor const& advisor);
  // The type picture's frame of an empty seat: one past the last type.
  static int EmptyTypeFrame();

private:
  CList<CCourtAdvisorSlot*> m_Slots;
  CAdvisor* m_pSelectedAdvisor = nullptr;
  int m_nSelectedSlot = -1;
  CButtonObserverGlue<CCourtView> m_BackGlue;
  CButtonObserverGlue<CCourtView> m_DismissGlue;
};

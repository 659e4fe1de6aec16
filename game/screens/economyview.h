#pragma once
// The country screen's economy page: last month's budget of the player's country and one budget
// slider per distribution setting (the treasury, stability, each technology table). The sliders
// share out the estimated monthly income; while the player drags one, the page moves the others
// a step a frame until they add up to the whole income again. Leaving the page posts the split
// as one "change_investment"; a boost, a bank loan and war taxes are one order each.

#include "engine/foundation/list.h"
#include "engine/gui/buttonobserver.h"
#include "game/screens/countryview.h"

class CDistributionSetting;
class CFixedWindow;
class CScrollbar;

class CEconomySlider
{
public:
  CEconomySlider(CInGameIdler& idler, CDistributionSetting& setting);
  ~CEconomySlider();
  CEconomySlider(CEconomySlider const&) = delete;
  CEconomySlider& operator=(CEconomySlider const&) = delete;

  float GetValue() const;
  // Sets the bar's value (rounded to thousandths and snapped to its step) and marks it changed.
  void SetValue(float value);
  // The bar's maximum to one decimal.
  float GetMax() const;
  void SetMax(float max);
  bool IsLocked() const;
  // Takes over the bar's changed flag, clearing it.
  void CheckWasChanged();
  // Changed since the last check, or held or dragged by the player now.
  bool WasChanged() const;
  void ClearChanged() { m_bChanged = false; }
  // The setting's share of the budget total, then the progress; a maxed setting is locked at 0.
  void Reset();
  // The boost button, the value, the progress icon and the level; locks a maxed setting.
  void UpdateProgress();
  // Posts a boost of the setting.
  void Boost();
  void HideBoost();

  float GetLockedValue() const { return m_fLockedValue; }
  CDistributionSetting& GetSetting() const { return *m_pSetting; }
  CFixedWindow* GetWindow() const { return m_pWindow; }
  CScrollbar* GetScrollbar() const;

private:
  CButtonObserverGlue<CEconomySlider> m_ClickGlue;
  CInGameIdler* m_pIdler;
  CFixedWindow* m_pWindow;  // the interface's; killed with the slider
  CDistributionSetting* m_pSetting;  // not owned
  float m_fValue = 0.0f;
  bool m_bChanged = false;
  float m_fLockedValue = 0.0f;
};

class CEconomyView : public CCountryView
{
public:
  CEconomyView(CString const& name, CInGameIdler& idler);
  ~CEconomyView() override;

  void Show() override;
  void Hide() override;
  // Posts the sliders' split (nothing without a budget, or when the page was never shown).
  void AtClose() override;
  void Update() override;
  CString GetName() const override { return CString("ECONOMY"); }

  void TakeLoan();
  void RaiseTaxes();
  // The budget texts; keeps the budget total at the estimated monthly income.
  void SetTexts();
  // Moves an unlocked slider by about delta (one decimal) within 0 and its maximum; returns the
  // change applied.
  float ModifySlider(CEconomySlider* slider, float delta);
  // The value of the slider of that index in distribution order (0 the treasury); 0 past the end.
  virtual float GetSliderPosition(int index) const;

  // The sliders in the reverse of the distribution order: the treasury's is the last.
  CList<CEconomySlider*> const& GetSliders() const { return m_Sliders; }
  float GetBudgetTotal() const { return m_fBudgetTotal; }

  // One decimal, halves away from zero.
  static float RoundToTenth(float value);

private:
  void Balance();

  CButtonObserverGlue<CEconomyView> m_LoanGlue;
  CButtonObserverGlue<CEconomyView> m_TaxesGlue;
  CList<CEconomySlider*> m_Sliders;  // owned
  float m_fBudgetTotal = 0.0f;
};

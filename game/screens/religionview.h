#pragma once
// The country screen's religion page: the state religion, a tolerance slider for each religion
// of the player's group and one for each other group (a slider stands at the tolerance + 5),
// the defender of the faith or the button claiming that title, and a convert button on every
// religion the state religion may change to. The sliders share a budget: the ones the player
// did not touch absorb what a touched one moved. Leaving the page posts the whole table as one
// "changetolerance"; a confirmed conversion posts "convert", the claim "claimdefender".

#include "engine/foundation/list.h"
#include "engine/foundation/vector.h"
#include "engine/gui/buttonobserver.h"
#include "game/country/countrytag.h"
#include "game/screens/countryview.h"
#include "game/screens/qrvdialog.h"

class CReligion;
class CScrollbar;

class CEntryForReligion
{
public:
  // The row's window, hidden, at the position against the page window.
  CEntryForReligion(CInGameIdler& idler, CReligion const* religion, CCountryTag country, CPoint<int> position,
                    bool locked);
  float GetValue() const;
  float GetMin() const;
  float GetMax() const;
  void SetValue(float value);
  bool IsLocked() const;
  void CheckWasChanged();
  // Changed this frame, or its handle pressed, dragged or held.
  bool WasChanged() const;
  void ClearChanged() { m_bChanged = false; }

  CFixedWindow* GetWindow() const { return m_pWindow; }
  CScrollbar* GetSlider() const;
  CReligion const* GetReligion() const { return m_pReligion; }
  // Whether the row stands for the player's group (a religion) or another group.
  bool IsOwnGroup() const { return m_bOwnGroup; }

private:
  CFixedWindow* m_pWindow;  // hung under the page window, killed with it
  CReligion const* m_pReligion;
  CCountryTag m_Country;
  float m_fValue;
  bool m_bChanged = false;
  bool m_bOwnGroup;
};

class CReligionView : public CCountryView
{
public:
  CReligionView(CString const& layout, CInGameIdler& idler);
  ~CReligionView() override;

  void Show() override;
  void AtClose() override;
  void Update() override;
  CToolTip GetToolTip(CGuiObject* widget) override;
  CString GetName() const override { return CString("RELIGION"); }

  void ConfigureWindow();
  void UpdateSliders();
  // Moves the row by the whole part of the step within its range; the change applied.
  float ModifySlider(CEntryForReligion* entry, float step);
  void Convert(CGuiObject* button);
  void ClaimDefender();
  void SeeDefender();
  CString GetDetailedToolTip(CEntryForReligion const* entry) const;

  CList<CEntryForReligion*> const& GetEntries() const { return m_Entries; }
  // The table AtClose posts, one value per religion index.
  CArray<CFixedPoint> ToleranceTable() const;

private:
  void SetConvertButton(CEntryForReligion& entry) const;
  void ShowDefender(CCountryTag const& defender);
  bool DefenderAlive() const;
  void DetachGlues();

  CButtonObserverGlue<CReligionView> m_DefenderGlue;
  CList<CEntryForReligion*> m_Entries;  // owned
  CString m_Layout;
  CReligion const* m_pReligion = nullptr;
  CButtonObserverGlue<CReligionView> m_ConvertGlue;
  CButtonObserverGlue<CReligionView> m_ClaimGlue;
  CCountryTag m_ShownDefender;
};

class CConfirmConversion : public CQRVDialog
{
public:
  CConfirmConversion(CInGameIdler* idler, CReligion const* religion);
  void OnAccept() override;
  void OnDecline() override;
  bool IsValid() override { return m_pReligion != nullptr; }

private:
  CInGameIdler* m_pIdler;
  CReligion const* m_pReligion;
};

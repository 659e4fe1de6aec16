#pragma once
// The country screen's policies page: a slider per domestic policy with its two ends and the
// limit the government sets (an arrow posts one "changepolicies" with every position), the
// twelve idea slots (a click opens the ideas, a column per idea group) and the form of
// government ("FOG_button" opens the forms the country may adopt). The choices go through the
// confirmations of ideachoice.h.

#include <vector>

#include "engine/foundation/vector.h"
#include "engine/gui/buttonobserver.h"
#include "game/screens/countryview.h"

class CButtonStandard;
class CGovernment;
class CSelectNewIdea;

class CPoliciesView : public CCountryView
{
public:
  static constexpr int IDEA_BUTTONS = 12;

  CPoliciesView(CString const& window, CInGameIdler& idler);
  ~CPoliciesView() override;

  void Show() override;
  void Hide() override;
  void Update() override;
  CToolTip GetToolTip(CGuiObject* widget) override;
  CString GetName() const override { return CString("POLICIES"); }

  // The click handlers: an idea button, "back_button" of either selection, an arrow of a
  // slider, "FOG_button".
  void Change();
  void BackFromSelection();
  void ChangePolicy();
  void OpenFogChange();
  // The idea selection for the slot, each entry enabled for it.
  void OpenIdeaChoice(int slot);

  CFixedWindow* GetIdeaSelection() const { return m_pIdeaSelection; }
  CFixedWindow* GetFogSelection() const { return m_pFogSelection; }
  std::vector<CButtonStandard*> const& GetIdeaButtons() const { return m_IdeaButtons; }
  std::vector<CFixedWindow*> const& GetSliderWindows() const { return m_Sliders; }
  std::vector<std::vector<CSelectNewIdea*>> const& GetIdeaEntries() const { return m_Entries; }
  int GetCurrentSlot() const { return m_nCurrentSlot; }

  // The first level of the government technology allowing more idea slots than the country
  // has now (the number of levels when none does), and the country's level.
  static int NextIdeaLevel(int allowed);
  static int GovernmentLevel();

private:
  void ConfigureView();
  void Retitle();
  void SetIdeaTooltip(CToolTip& tooltip, int slot) const;
  CString PreviewDescription(int slider, int step) const;
  void AddLockNote(CToolTip& tooltip) const;

  std::vector<CButtonStandard*> m_IdeaButtons;  // the page window's
  CButtonObserverGlue<CPoliciesView> m_ChangeGlue;
  CButtonObserverGlue<CPoliciesView> m_BackGlue;
  CButtonObserverGlue<CPoliciesView> m_PolicyGlue;
  CButtonObserverGlue<CPoliciesView> m_FogGlue;
  CFixedWindow* m_pIdeaSelection = nullptr;  // the interface's; killed by the destructor
  CFixedWindow* m_pFogSelection = nullptr;   // the same
  int m_nCurrentSlot = -1;
  int m_nAppliedIdeas = 0;
  std::vector<CFixedWindow*> m_Sliders;     // hung under the page window, killed with it
  std::vector<CPoint<int>> m_SliderPlaces;  // against the page window
  CGovernment const* m_pShownGovernment = nullptr;
  std::vector<std::vector<CSelectNewIdea*>> m_Entries;  // owned; a column per idea group with ideas
};

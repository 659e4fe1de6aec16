#pragma once
// The country screen's first page: the player's government, ruler and culture, the country's
// diplomatic ties, religion, prestige, rank and reputation, its relations with every country it
// knows (by value or by name, either way), an icon per temporary or triggered modifier, the
// emperor's and the curia's shields while the player holds the title, and the way to release a
// vassal. The page reads the model when it is shown and every frame; it posts orders only
// through the release dialog.

#include "engine/foundation/list.h"
#include "engine/foundation/string.h"
#include "engine/gui/buttonobserver.h"
#include "game/country/countrytag.h"
#include "game/screens/countryview.h"
#include "game/state/qrvdate.h"

class CCountry;
class CGuiObject;
class CStaticModifier;
class CStandardlistbox;

struct SStaticModifierContainer
{
  CGuiObject* icon = nullptr;                 // the page window's
  CStaticModifier const* modifier = nullptr;  // the rules'
  CQRVDate endDate;                           // -1.1.1: it does not expire
};

class COverviewView : public CCountryView
{
public:
  COverviewView(CString const& windowType, CInGameIdler& idler);
  ~COverviewView() override;

  void Show() override;
  void Update() override;
  CToolTip GetToolTip(CGuiObject* widget) override;
  CString GetName() const override { return CString("OVERVIEW"); }

  void SortByNation();
  void SortByRelation();
  void ShowCreateVassal();
  void BackFromVassal();
  // Shows the empire view when it is hidden, else hides it.
  void ToggleHRE();
  // The player accepted the release: the button stays disabled until the vassal holds land.
  void SetVassalPending(CCountryTag const& vassal);

  CCountryTag const& GetPendingVassal() const { return m_PendingVassal; }
  std::vector<SStaticModifierContainer> GetModifierIcons() const;
  // The relation rows' countries, top to bottom.
  std::vector<CCountryTag> GetListedCountries() const;

  // The wrapped lines of a text as the page shows them: a line without a colour code of its own
  // takes the colour of the last line that had one.
  static std::vector<CString> CarryColours(CString const& wrapped);
  // The country's ties wrapped to the rows' width, a "domestic_entry" per line, each line
  // without a colour code of its own in the last one's (the diplomacy panel's list too).
  static void FillTies(CInGameIdler& idler, CStandardlistbox& list, CCountry& country);
  // The x of the first of n icons centred on start.
  static int FirstIconX(int startX, int offsetX, int count);

private:
  CCountry* Player() const;
  CStandardlistbox* List(char const* name) const;
  void WriteValues(CCountry& country);
  void FillSummary(CCountry& country);
  void FillRelations(bool byName);
  void MakeModifierIcons(CCountry& country);
  bool HasPendingVassal() const;
  CToolTip VassalsTip(CCountry& country) const;
  CToolTip PrestigeTip(CCountry& country) const;
  CToolTip CultureTip(CCountry& country) const;
  CToolTip ModifierTip(CGuiObject* widget) const;
  CToolTip RelationTip(CGuiObject* widget) const;
  CToolTip VassalRowTip(CGuiObject* widget) const;

  CButtonObserverGlue<COverviewView> m_EmpireGlue;
  CButtonObserverGlue<COverviewView> m_NameSortGlue;
  CButtonObserverGlue<COverviewView> m_RelationSortGlue;
  CButtonObserverGlue<COverviewView> m_VassalsGlue;
  CButtonObserverGlue<COverviewView> m_BackGlue;
  bool m_bRelationDirection = true;
  bool m_bNameDirection = false;
  CCountryTag m_PendingVassal;
  float m_fShownPrestige = 0.0f;
  int m_nShownRank = 0;
  CString m_ShownReputation;
  CList<SStaticModifierContainer> m_ModifierIcons;
};

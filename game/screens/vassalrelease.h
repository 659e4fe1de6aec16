#pragma once
// Releasing a vassal from the country overview: one row per country the player may release
// (a landless country with a core among the player's provinces and its capital in the
// player's hands), naming the provinces it would receive, and the dialog that confirms the
// release and posts it. Both shields of the dialog show the vassal.

#include "engine/foundation/list.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/standardlistbox.h"
#include "game/country/countrytag.h"
#include "game/screens/qrvdialog.h"
#include "game/state/tooltip.h"

class CGuiObject;
class CInGameIdler;
class COverviewView;
class CProvince;
class CQRVIdler;

class CVassalEntry : public CStandardlistboxItem
{
public:
  CVassalEntry(CInGameIdler* idler, CCountryTag const& country, COverviewView* page);
  ~CVassalEntry() override;

  // Opens the release dialog and returns the page to its overview.
  virtual void Select();
  CToolTip GetToolTip() const;
  // Whether the widget is the row's "vassal_selection_button" or its "name".
  bool HasGuiObject(CGuiObject* widget) const;
  CList<CProvince*> const& GetProvinces() const { return m_Provinces; }

private:
  CButtonObserverGlue<CVassalEntry> m_SelectGlue;
  CCountryTag m_Country;
  CInGameIdler* m_pIdler;
  CList<CProvince*> m_Provinces;  // the cores the player owns and controls; the map's
  COverviewView* m_pPage;
};

class CVassalCreateionDialogDialogue : public CQRVDialog
{
public:
  CVassalCreateionDialogDialogue(CQRVIdler* idler, COverviewView* page, CCountryTag const& vassal,
                                 CCountryTag const& overlord);
  ~CVassalCreateionDialogDialogue() override;

  void OnAccept() override;
  void OnDecline() override;
  // While the vassal holds no province.
  bool IsValid() override;

private:
  CQRVIdler* m_pIdler;
  COverviewView* m_pPage;
  CCountryTag m_Overlord;
  CCountryTag m_Vassal;
};

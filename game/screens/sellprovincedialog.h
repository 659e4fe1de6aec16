#pragma once
// The offer of one of the player's provinces to another country for money, opened from the
// diplomacy panel: the player's provinces but the capital, one check box each (one at most
// ticked), a price slider as a share of the highest price (economy define 17), the buyer's
// likely answer and a summary of the offer. Agree sends the sale; the buyer answers it as a
// request. The dialog lives while the panel is shown.

#include <memory>

#include "engine/gui/checkbox.h"
#include "engine/gui/standardlistbox.h"
#include "game/screens/diplomacypanellink.h"
#include "game/screens/qrvdialog.h"

class CGraphicsSet;
class CGui;
class CInstantTextBox;
class CProvince;
class CScrollbar;
class CSellProvince;
class CSellProvinceDialog;

// Orders provinces by name, byte by byte: true when a's name sorts after b's.
class CProvinceNameComparator
{
public:
  bool operator()(CProvince const* a, CProvince const* b) const;
};

// One province of the list: its name and its check box, which selects the row.
class CProvinceItem : public CStandardlistboxItem
{
public:
  CProvinceItem(CProvince const& province, CSellProvinceDialog* dialog, CGui& gui, CGraphicsSet& set);
  ~CProvinceItem() override;

  // The box is put back up, silently, when another row takes the selection.
  void SetSelected(bool selected) override;
  CProvince const* GetProvince() const { return m_pProvince; }
  CCheckBox* GetCheckBox() const;

private:
  void OnDown();
  void OnUp();

  CCheckBoxObserverGlue<CProvinceItem> m_CheckGlue;
  CSellProvinceDialog* m_pDialog;
  CProvince const* m_pProvince;
};

class CSellProvinceDialog : public CQRVDialog
{
public:
  // Keeps a copy of the sale; the panel must outlive the dialog or expire its token.
  CSellProvinceDialog(CQRVIdler* idler, CSellProvince const& sale, CDiplomacyPanelLink* panel);
  ~CSellProvinceDialog() override;

  // The offer follows the chosen row and the slider; Agree only for a province still the seller's.
  bool Update() override;
  void OnAccept() override;
  bool IsValid() override;

  int GetProvince() const { return m_nProvince; }
  int GetPrice() const { return m_nPrice; }
  CSellProvince const& GetSale() const { return *m_pSale; }
  CStandardlistbox* GetProvinceList() const;
  CScrollbar* GetSlider() const;

private:
  int SliderPrice() const;
  int ChosenProvince() const;
  void SetText(char const* box, CString const& text) const;

  std::unique_ptr<CSellProvince> m_pSale;
  int m_nProvince = -1;
  int m_nPrice = 0;
  CDiplomacyPanelHold m_Panel;
};

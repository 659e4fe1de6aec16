#pragma once
// The province panel's centre-of-trade page, on the sub-window "marketplace": whose merchants
// hold the centre seated in the panel's province, one row of country shields per merchant
// level (the top row one shield for the monopoly), the centre's value, what the player's
// merchants draw, the cost and chance of the next merchant, the free places and the player's
// merchants on the way. Its buttons send a merchant, step the automatic-sending priority, open
// the ledger on its centres page and go back. It reads the model every frame and changes it
// only by posting orders. A centre that is no longer real takes the panel back.

#include <map>
#include <vector>

#include "engine/gui/buttonobserver.h"
#include "game/country/countrytag.h"
#include "game/screens/subprovinceview.h"

class CCenterOfTrade;
class CCountry;
class CQRIcon;

class CCenterOfTradeView : public CSubProvinceView
{
public:
  // Pixels between the shields of a row showing under 10, under 15 and more countries.
  static constexpr int LARGE_STEP = 23, MEDIUM_STEP = 15, SMALL_STEP = 10;

  CCenterOfTradeView(CFixedWindow* window, CProvinceView* owner);
  ~CCenterOfTradeView() override;

  void Show() override;
  void Hide() override;
  void SetProvince(CProvince* province, CFixedWindow*) override;
  void Update() override;
  CToolTip GetToolTip(CGuiObject* widget) override;

  // The buttons.
  void Back();
  void SendMerchant();
  void ChangePriority();
  void LedgerShortcut();

  // Row 0 is the monopoly's; row r below it holds merchant level N - r.
  int GetRowCount() const { return static_cast<int>(m_Rows.size()); }
  std::vector<CQRIcon*> const& GetRow(int row) const { return m_Rows[static_cast<size_t>(row)]; }
  std::vector<CCountryTag> const& GetRowCountries(int row) const { return m_RowCountries[static_cast<size_t>(row)]; }
  std::vector<CQRIcon*> const& GetEnrouteIcons() const { return m_EnrouteIcons; }
  int GetFreeSlotWrites() const { return m_nFreeSlotWrites; }

private:
  struct SPlace
  {
    int row = 0, index = 0;
  };
  // The real centre seated in the page's province; null when there is none (any more).
  CCenterOfTrade* Centre() const;
  // Leaves the page for a centre that stopped being real; true when it did.
  bool LeaveIfGone();
  void UpdateView();
  void UpdateEnroute();
  void RearrangeIcons();
  void WriteFreeSlots(CCenterOfTrade const& centre);
  void SetText(char const* box, CString const& text) const;
  bool Embargoes(CCenterOfTrade const& centre, CCountryTag const& country) const;
  CToolTip ShieldTip(CGuiObject* shield) const;
  CToolTip SendTip() const;
  CToolTip EnrouteTip(CGuiObject* icon) const;
  CToolTip TotalValueTip() const;

  CButtonObserverGlue<CCenterOfTradeView> m_BackGlue, m_SendGlue, m_PriorityGlue, m_LedgerGlue;
  int m_nLevels;   // the monopoly level: the rows and en-route icons
  int m_nPlaces;   // the merchant levels a centre holds in all
  std::vector<std::vector<CQRIcon*>> m_Rows;            // the interface's icons
  std::vector<std::vector<CCountryTag>> m_RowCountries;  // who fills each shown shield
  std::map<CGuiObject const*, SPlace> m_Places;          // each shield's row and index
  std::vector<CQRIcon*> m_EnrouteIcons;
  bool m_bShown = false;
  int m_nEnroute = 0;
  int m_nShownTotalLevel = 0;
  int m_nFreeSlotWrites = 0;
};

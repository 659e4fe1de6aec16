#pragma once
// The province panel's recruiting pages, the regiments' and the ships': up to four types the
// province may raise, a row each (name, kind, ratings, cost and days) whose banner posts the
// recruit order, and below them every military unit being raised in the province, each with a
// button that posts its cancellation. Each frame a row follows whether the player may raise
// its type now, and the page fills itself again when a shown cost or the number of works has
// changed. The rows show the owner's costs and times; the enabling and the tooltips are the
// player's. The orders check again when they run.
#include <memory>
#include <vector>

#include "engine/gui/standardlistbox.h"
#include "game/screens/subprovinceview.h"
#include "game/state/qrvdate.h"

class CCountry;
class CQRVIdler;
class CSubUnitDefinition;
class TButton;

class CRecruitView : public CSubProvinceView
{
public:
  static constexpr int ROWS = 4;

  // rowType: the layout of a row ("unit" or "naval_unit").
  CRecruitView(CFixedWindow* window, CProvinceView* owner, char const* rowType);
  ~CRecruitView() override;

  // The window, and only the rows of the types shown.
  void Show() override;
  void SetProvince(CProvince* province, CFixedWindow* panelWindow) override;
  void Update() override;
  CToolTip GetToolTip(CGuiObject* widget) override;

  // A banner's click: the recruit order of its row's type.
  void Recruit(CGuiObject* banner);
  void Back(CGuiObject*);

  CFixedWindow* GetRow(int index) const;
  std::vector<CSubUnitDefinition const*> const& GetShownTypes() const { return m_ShownTypes; }
  CStandardlistbox* GetQueue() const;
  // Times the page was filled, for the refill's count.
  int GetFills() const { return m_nFills; }

protected:
  // The types the province offers, in its order.
  virtual std::vector<CSubUnitDefinition const*> TypesOf(CProvince const& province) const = 0;
  // The row's rating icons.
  virtual void FillRatings(CFixedWindow& row, CSubUnitDefinition const& type) const = 0;
  // Whether the player may raise the type in the province now.
  virtual bool MayRecruit(CCountry& player, CSubUnitDefinition const& type) const = 0;
  // The tooltip of a widget of the row; false when the widget is none of the row's.
  virtual bool RowToolTip(CGuiObject* widget, CFixedWindow& row, CSubUnitDefinition const& type, bool disabled,
                          CToolTip& tip) const = 0;
  // The instant text of the labels "label_fire", "label_shock", "label_morale".
  virtual char const* LabelKey(int label) const = 0;

  // The player's country, or null.
  static CCountry* Player();
  // The province's controller is not the player.
  bool Occupied() const;
  // The player's cost of the type, truncated.
  int PlayerCost(CSubUnitDefinition const& type) const;

private:
  int MilitaryWorks() const;

  std::vector<CFixedWindow*> m_Rows;  // attached to the page's window
  std::vector<CSubUnitDefinition const*> m_ShownTypes;
  std::vector<float> m_ShownCosts;
  int m_nFills = 0;
  std::vector<std::unique_ptr<CButtonObserverGlue<CRecruitView>>> m_Glues;
};

// A unit being raised in the province, on "queue_entry": its type, its completion date (the
// first) or "queued", and a button that cancels it.
class CBuildQueueEntry : public CStandardlistboxItem
{
public:
  CBuildQueueEntry(CQRVIdler* idler, CSubUnitDefinition const* type, CQRVDate const& date, int index, CProvince* province);
  ~CBuildQueueEntry() override;
  // Posts the cancellation of the index-th military work of the province when it is still of
  // the entry's type; nothing otherwise.
  void Cancel(CGuiObject*);

private:
  std::unique_ptr<CButtonObserverGlue<CBuildQueueEntry>> m_pGlue;
  CQRVIdler* m_pIdler;
  CSubUnitDefinition const* m_pType;
  CQRVDate m_Date;
  int m_nIndex;
  CProvince* m_pProvince;
};

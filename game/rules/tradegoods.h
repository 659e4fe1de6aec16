#pragma once
// Trade goods, read from "tradegoods.txt" right after the buildings: every province produces
// one good. Besides its rules (base price, bounds of demand, the buildings that consume it, the
// gold and plantation flags, a colour) each good keeps a small world market that the game
// state updates once a month: the world's production, a supply factor and a demand factor,
// from which the current price follows:
//
//   supply = produced x 0.01, at most 1.75, then at least 0.01
//   demand = minimum demand + weight x world count of each weighted building
//            + war demand x wars going on + 0.01 x production of every plantation good
//            (when the good has the plantation demand flag), at most the maximum demand,
//            then at least the minimum (the lower bound is applied last)
//   price  = base price x (2 - supply) x demand
//
// The database has the one-level shape: the null good "nogoods" at index 0, then the file's
// goods from 1; provinces find their good by index. After its own report the database lets
// every building resolve its bonus goods.

#include <vector>

#include "engine/foundation/color.h"
#include "engine/foundation/persistent.h"
#include "game/rules/ruledatabase.h"

class CBuilding;

// One building whose presence in a province of the world adds demand for a good.
class CWeightedBuilding
{
public:
  CWeightedBuilding(CBuilding const* building, CFixedPoint weight) : m_pBuilding(building), m_Weight(weight) {}
  CBuilding const* GetBuilding() const { return m_pBuilding; }
  CFixedPoint GetValue() const { return m_Weight; }

private:
  CBuilding const* m_pBuilding;  // not owned
  CFixedPoint m_Weight;          // demand per province that has the building
};

class CTradeGoods : public CPersistent
{
public:
  // The defaults; the name becomes a keyword, its display name and description are looked up.
  CTradeGoods(CString const& name, int index);
  ~CTradeGoods() override;
  CTradeGoods(CTradeGoods const&) = delete;
  CTradeGoods& operator=(CTradeGoods const&) = delete;

  // base_price, min_demand, max_demand, war, goldtype, plantation, plantation_demand, color,
  // and a building's name with its weight; any other key is logged and skipped.
  void ReadMember(CReader& reader, int token) override;
  virtual bool IsValid() const { return true; }

  CString GetKey() const { return m_Name; }
  CString const& GetTag() const { return m_Name; }
  int GetIndex() const { return m_nIndex; }
  int GetToken() const { return m_nToken; }
  CString const& GetName() const { return m_DisplayName; }
  CString const& GetDescription() const { return m_Description; }

  CFixedPoint GetBasePrice() const { return m_BasePrice; }
  CFixedPoint GetMinDemand() const { return m_MinDemand; }
  CFixedPoint GetMaxDemand() const { return m_MaxDemand; }
  CFixedPoint GetWarDemand() const { return m_WarDemand; }
  bool IsGoldType() const { return m_bGold; }
  bool IsPlantation() const { return m_bPlantation; }
  bool IsPlantationDemand() const { return m_bPlantationDemand; }
  CColor const& GetColor() const { return m_Color; }
  std::vector<CWeightedBuilding> const& GetWeightedBuildings() const { return m_WeightedBuildings; }

  // base price x (2 - supply) x demand.
  CFixedPoint GetCurrentPrice() const;
  CFixedPoint GetSupply() const { return m_Supply; }
  CFixedPoint GetDemand() const { return m_Demand; }
  CFixedPoint GetTotalProduced() const { return m_Produced; }
  void ClearTotalProduced() { m_Produced = CFixedPoint(); }
  void AddTotalProduced(CFixedPoint amount) { m_Produced += amount; }

  // Recomputes supply and demand from this month's world (see the top of this file).
  void MonthlyUpdate();
  // The same with the number of wars going on given.
  void CalculateSupplyAndDemand(int wars);

private:
  int m_nToken;  // keyword id of the name
  CString m_Name;
  CString m_DisplayName;
  CString m_Description;  // the text of the name followed by "DESC"
  int m_nIndex;
  CFixedPoint m_BasePrice;
  CFixedPoint m_MinDemand;
  CFixedPoint m_MaxDemand;
  bool m_bGold;
  bool m_bPlantation;
  bool m_bPlantationDemand;
  std::vector<CWeightedBuilding> m_WeightedBuildings;  // file order; a building named twice counts twice
  CFixedPoint m_WarDemand;  // per war going on
  CFixedPoint m_Demand;     // 1 until the first monthly update
  CFixedPoint m_Supply;     // 1 until the first monthly update
  CFixedPoint m_Produced;   // this month's world production
  CColor m_Color;
};

class CNullTradeGoods : public CTradeGoods
{
public:
  bool IsValid() const override { return false; }
  // "nogoods", index 0; made on first use, lives for the process.
  static CNullTradeGoods* GetNullTradeGoods();

private:
  CNullTradeGoods();
  static CNullTradeGoods* _pNullTradeGoods;
};

class CTradeGoodsDataBase : public CRuleDataBaseInstance<CTradeGoodsDataBase>
{
public:
  // Takes the trade good names out of the condition keys.
  ~CTradeGoodsDataBase();
  // Reads the whole file, logs one line per good, then lets every building resolve its bonus
  // goods. The buildings must have been read.
  void InitFromFile(CReader* reader);

  // The good of that name (the later of two), or null.
  CTradeGoods* GetTradeGoods(CString const& name) const { return m_Table.Find(name); }
  // The good at an index read from outside (a province, a save): null outside the table.
  CTradeGoods* GetTradeGoodsChecked(int index) const { return m_Table.GetChecked(index); }
  int GetSize() const { return m_Table.GetSize(); }
  CArray<CTradeGoods*> const& GetTradeGoodsArray() const { return m_Table.GetArray(); }

  // The monthly world price, once the provinces' production and the buildings' world counts
  // of the month are in: MonthlyUpdate of every good in index order, the null good included.
  void MonthlyUpdate(int wars);

private:
  CRuleTable<CTradeGoods> m_Table;
};

/*
 * Reads the trade goods and works out their prices from world production, buildings and wars.
 * ReadMember fills the rules of a good, CalculateSupplyAndDemand turns the month's totals into two
 * bounded factors, and GetCurrentPrice multiplies them with the base price on each call. The goods
 * depend on the buildings in both directions: building names must be known while the goods are
 * read, and the buildings resolve their bonus goods once the table is complete.
 */
#include "game/rules/tradegoods.h"

#include "engine/foundation/lexer.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "game/rules/building.h"
#include "game/rules/gamelog.h"
#include "game/rules/ruletext.h"
#include "game/script/rulelookuptriggers.h"
#include "game/state/gamestate.h"

// With supply and demand both at 1, the price before the first update is base x (2 - 1) x 1, the
// base price itself.
CTradeGoods::CTradeGoods(CString const& name, int index)
    : m_nToken(CLexer::AddDynamicToken(name)), m_Name(name), m_DisplayName(GetRuleText(name)),
      m_Description(GetRuleText(name + "DESC")), m_nIndex(index), m_BasePrice(1), m_MinDemand(0.01f), m_MaxDemand(1),
      m_bGold(false), m_bPlantation(false), m_bPlantationDemand(false), m_Demand(1), m_Supply(1)
{
}

CTradeGoods::~CTradeGoods() = default;

void CTradeGoods::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_base_price:
    reader.Read(m_BasePrice);
    return;
  case KW_min_demand:
    reader.Read(m_MinDemand);
    return;
  case KW_max_demand:
    reader.Read(m_MaxDemand);
    return;
  case KW_war:
    reader.Read(m_WarDemand);
    return;
  case KW_goldtype:
    m_bGold = reader.GetValue().Match(KW_yes);
    return;
  case KW_plantation:
    m_bPlantation = reader.GetValue().Match(KW_yes);
    return;
  case KW_plantation_demand:
    m_bPlantationDemand = reader.GetValue().Match(KW_yes);
    return;
  case KW_color:
    reader.Read(m_Color);
    return;
  default:
    break;
  }
  // Building names are data and not fixed keywords, so they are matched by text after the switch
  // has found no case. This needs the building database to be filled already.
  CString const key = GetStatementName(reader);
  if (CBuilding const* building = CBuildingDataBase::AccessInstance()->GetBuilding(key))
  {
    CFixedPoint weight;
    reader.Read(weight);
    m_WeightedBuildings.emplace_back(building, weight);
    return;
  }
  Log(__FILE__, __LINE__, LOG_ERROR) << "unknown trade-goods command '" << key << "' in file " << reader.GetFileName()
                                     << std::endl;
  // A block standing as the value is skipped whole, so the keys after it are still read.
  reader.SkipToken();
}

void CTradeGoods::CalculateSupplyAndDemand(int wars)
{
  // Supply: the upper bound first, then the lower.
  m_Supply = m_Produced * CFixedPoint(0.01f);
  // The cap keeps the price factor 2 - supply above zero. A production of 50 gives supply 0.5 and
  // factor 1.5; a production of 200 would give 2 and a price of nothing, but is held at 1.75 and
  // leaves factor 0.25.
  if (m_Supply > CFixedPoint(1.75f))
    m_Supply = CFixedPoint(1.75f);
  if (m_Supply < CFixedPoint(0.01f))
    m_Supply = CFixedPoint(0.01f);

  m_Demand = m_MinDemand;
  // Starts from the minimum and adds to it: a minimum of 0.1 and a weight of 0.05 with 4 such
  // buildings in the world give 0.3.
  for (CWeightedBuilding const& weighted : m_WeightedBuildings)
    m_Demand += weighted.GetValue() * CFixedPoint(weighted.GetBuilding()->GetTotalCountInWorld());
  m_Demand += m_WarDemand * CFixedPoint(wars);
  if (m_bPlantationDemand)
  {
    // Every plantation good counts, this one included; the null good never does.
    CArray<CTradeGoods*> const& goods = CTradeGoodsDataBase::AccessInstance()->GetTradeGoodsArray();
    // Reads the production totals of the other goods and not their supply or demand, so the order
    // in which goods are updated does not matter. The totals themselves must be complete before
    // the first good is calculated.
    for (int i = 1; i < goods.GetSize(); ++i)
      if (goods[i]->IsPlantation())
        m_Demand += CFixedPoint(0.01f) * goods[i]->GetTotalProduced();
  }
  // Demand: the upper bound first, then the lower, so the minimum wins when they cross.
  if (m_Demand > m_MaxDemand)
    m_Demand = m_MaxDemand;
  if (m_Demand < m_MinDemand)
    m_Demand = m_MinDemand;
}

void CTradeGoods::MonthlyUpdate()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  // Without a running game the wars count as 0.
  CalculateSupplyAndDemand(state != nullptr ? static_cast<int>(state->GetCurrentWars().GetSize()) : 0);
}

CFixedPoint CTradeGoods::GetCurrentPrice() const
{
  // A base price of 10, supply 0.5 and demand 0.8 give 10 x 1.5 x 0.8 = 12.
  return m_BasePrice * (CFixedPoint(2) - m_Supply) * m_Demand;
}

CNullTradeGoods* CNullTradeGoods::_pNullTradeGoods = nullptr;

CNullTradeGoods::CNullTradeGoods() : CTradeGoods("nogoods", 0) {}

CNullTradeGoods* CNullTradeGoods::GetNullTradeGoods()
{
  if (_pNullTradeGoods == nullptr)
  {
    static CNullTradeGoods s_Goods;
    _pNullTradeGoods = &s_Goods;
  }
  return _pNullTradeGoods;
}

void CTradeGoodsDataBase::InitFromFile(CReader* reader)
{
  m_Table.DeleteEntries();
  // Goes in before the file is read so that it holds index 0 and the goods of the file follow from
  // 1; the demand loop over plantation goods relies on this by starting at 1.
  m_Table.AddNull(CNullTradeGoods::GetNullTradeGoods());
  ReadRuleEntries(*reader, m_Table, [](CString const& name, int index) { return new CTradeGoods(name, index); });
  for (CTradeGoods const* goods : m_Table.GetArray())
    LogRuleEntry("TradeGoods #", goods->GetIndex(), goods->GetTag(), goods->GetName(),
                 CString(" base_price = ") + CString(goods->GetBasePrice()));
  for (CBuilding* building : CBuildingDataBase::AccessInstance()->GetBuildings())
    building->DetermineBonusGoods();
  // Trade good names serve as condition keys from now on.
  InstallRuleNameLookup(CTrigger::LOOKUP_TRADE_GOODS);
}

CTradeGoodsDataBase::~CTradeGoodsDataBase()
{
  RemoveRuleNameLookup(CTrigger::LOOKUP_TRADE_GOODS);
}

void CTradeGoodsDataBase::MonthlyUpdate(int wars)
{
  for (CTradeGoods* goods : m_Table.GetArray())
    goods->CalculateSupplyAndDemand(wars);
}

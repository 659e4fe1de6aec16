/*
 * Turns the building file into a table of rule entries and answers questions about them. Loading
 * runs in steps: ReadMember stores references to other buildings and to goods as bare names, and
 * later passes swap them for pointers, since a target may not exist yet when its name is met.
 * Buildings are resolved once the table is full, goods only when DetermineBonusGoods is called,
 * and both passes empty the name lists they used. The classification queries work from the
 * modifier values and the manufactory flag, which keeps a building out of the military and
 * economical kinds.
 */
#include "game/rules/building.h"

#include "engine/foundation/lexer.h"
#include "engine/foundation/log.h"
#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "game/country/country.h"
#include "game/rules/defines.h"
#include "game/rules/gamelog.h"
#include "game/rules/ruletext.h"
#include "game/rules/tradegoods.h"
#include "game/state/gamestate.h"
#include "game/script/rulelookuptriggers.h"

namespace
{
// A block of bare names up to its "}", each appended; a value that is no block is reported and
// dropped, and a block inside the list is skipped whole, so the building's later keys survive.
void ReadNameList(CReader& reader, std::vector<CString>& names)
{
  if (!reader.GetValue().Match(TOKEN_OPEN_BRACE))
  {
    reader.ReportMalformed();
    return;
  }
  reader.GetValue().Clear();
  while (!reader.IsAtListEnd())
  {
    reader.ReadToken();
    CToken const& token = *reader.GetLast();
    if (token.Match(TOKEN_OPEN_BRACE))
    {
      reader.ReportMalformed();
      // The depth starts at 1 for the brace just read: for "{ a { b } }" it goes 1, 2, 1, 0 and
      // the loop stops after the last brace. A zero from ReadToken ends it even with the block
      // still open.
      for (int depth = 1; depth > 0 && reader.ReadToken() != 0;)
        depth += reader.GetLast()->Match(TOKEN_OPEN_BRACE) ? 1 : reader.GetLast()->Match(TOKEN_CLOSE_BRACE) ? -1 : 0;
      continue;
    }
    names.push_back(CString(token.GetString(), token.GetLength()));
  }
  // Takes the closing brace that ended the loop, so that it is not met as the building's next key.
  reader.ReadToken();
}

// Resolves building names into the list: unknown names and the building itself are logged and
// left out.
void ResolveBuildings(CBuilding const* self, std::vector<CString>& names, CList<CBuilding const*>& resolved,
                      char const* unknownTail, char const* selfTail)
{
  CBuildingDataBase const* database = CBuildingDataBase::AccessInstance();
  // A name listed twice is appended twice, and a bad name does not stop the rest from being
  // resolved.
  for (CString const& name : names)
  {
    CBuilding const* building = database->GetBuilding(name);
    if (building == nullptr)
      Log(__FILE__, __LINE__, LOG_ERROR) << "Unknown building '" << name << unknownTail << std::endl;
    else if (building == self)
      Log(__FILE__, __LINE__, LOG_ERROR) << "Building '" << name << selfTail << std::endl;
    else
      resolved.Append(building);
  }
  names.clear();
}

// Economy define 18: the income a manufactory yields, shown in its description.
CFixedPoint ManufactoryIncome()
{
  return CDefines::AccessInstance()->GetValue(ECONOMY_MANUFACTORY_INCOME);
}

// The capital of this machine's player; none without a game, a player country or a capital.
CProvince* LocalPlayerCapital()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (state == nullptr || !state->GetPlayer().IsCountry())
    return nullptr;
  CCountry const* country = state->GetCountry(state->GetPlayer());
  return country != nullptr ? country->GetCapitalLocation() : nullptr;
}

bool Above(CFixedPoint value, CFixedPoint limit)
{
  return value > limit;
}
} // namespace

CBuilding::CBuilding(CString const& name, int index)
    : m_nTechnologyYear(9999), m_nToken(CLexer::AddDynamicToken(name)), m_Name(name), m_DisplayName(GetRuleText(name)),
      m_nIndex(index), m_nTime(0), m_bCapital(false), m_bPort(false), m_fAIQuality(0.0f), m_bManufactory(false),
      m_nWorldCount(0), m_bConfirm(false)
{
}

CBuilding::~CBuilding() = default;

void CBuilding::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_cost:
    reader.Read(m_Cost);
    break;
  case KW_time:
    reader.Read(m_nTime);
    break;
  // Any other value than yes leaves these flags as they were.
  case KW_capital:
    if (reader.GetValue().Match(KW_yes))
      m_bCapital = true;
    break;
  case KW_port:
    if (reader.GetValue().Match(KW_yes))
      m_bPort = true;
    break;
  case KW_onmap:
    if (reader.GetValue().Match(KW_yes))
      m_bManufactory = true;
    break;
  case KW_confirm:
    // Unlike the flags above, this one follows the last value read: yes and then no ends as false
    // here, whereas capital would stay true.
    m_bConfirm = reader.GetValue().Match(KW_yes);
    break;
  case KW_prerequisites:
    ReadNameList(reader, m_PreRequisiteNames);
    break;
  case KW_not_if_x_exists:
    ReadNameList(reader, m_BlockerNames);
    break;
  // Only the goods come from this key; the manufactory flag itself is set by onmap.
  case KW_manufactory:
    ReadNameList(reader, m_BonusGoodsNames);
    break;
  default:
    CModifier::ReadMember(reader, token);
    break;
  }
}

CString CBuilding::GetName() const
{
  return m_DisplayName;
}

CString CBuilding::GetShortName() const
{
  return GetRuleText(m_Name + "_short");
}

CString CBuilding::GetFullDescription() const
{
  CString description;
  if (m_bManufactory)
  {
    CString const value(ManufactoryIncome());
    // The text with goods is chosen only when a good has been resolved, so before
    // DetermineBonusGoods a manufactory shows the plain line.
    CText income = CCreateText(__FILE__, __LINE__)(m_BonusGoods.GetSize() > 0 ? "MANU_INCOME_D" : "MANU_INCOME");
    income.Set("VALUE", value);
    if (m_BonusGoods.GetSize() > 0)
    {
      // "a", "a OR b", "a, b OR c": commas between the goods, the OR text before the last.
      CString goods;
      int const count = m_BonusGoods.GetSize();
      int position = 0;
      for (CTradeGoods const* good : m_BonusGoods)
      {
        // The letter after \xA7 must not be a hex digit, or the escape would swallow it; Y and W
        // are not.
        goods += CString("\xA7Y") + good->GetName() + "\xA7W";
        ++position;
        // With three goods, position 1 adds a comma, position 2 the OR text and position 3
        // nothing; a single good gets no separator.
        if (position == count - 1)
          goods += CString(" ") + GetRuleText("OR") + " ";
        else if (position < count)
          goods += ", ";
      }
      income.Set("GOODS", goods);
    }
    description += income.GetString(CSettings::AccessInstance()->GetTextFormatCondition());
    description += "\n";
  }
  return description + CModifier::GetFullDescription();
}

bool CBuilding::IsBonus(CTradeGoods const* goods) const
{
  // Compares pointers, and finds nothing until DetermineBonusGoods has filled the list.
  for (CTradeGoods const* bonus : m_BonusGoods)
    if (bonus == goods)
      return true;
  return false;
}

bool CBuilding::IsFort() const
{
  // Above is strict, so a level equal to the limit makes no fort.
  return Above(GetValue(MT_fort_level), CFixedPoint(0.02f));
}

bool CBuilding::IsMilitary() const
{
  if (m_bManufactory)
    return false;
  if (IsFort())
    return true;
  // One value over the threshold is enough; negative values do not count.
  CFixedPoint const threshold(0.001f);
  for (ModifierType type : {MT_army_tradition, MT_navy_tradition, MT_local_manpower_modifier, MT_regiment_recruit_speed,
                            MT_ship_recruit_speed})
    if (Above(GetValue(type), threshold))
      return true;
  return false;
}

bool CBuilding::IsEconomical() const
{
  if (m_bManufactory)
    return false;
  CFixedPoint const threshold(0.001f);
  for (ModifierType type : {MT_local_tax_modifier, MT_population_growth, MT_direct_tax_percentage})
    if (Above(GetValue(type), threshold))
      return true;
  // Unlike the values above, a change in either direction counts here, so a building that lowers
  // the revolt risk is economical too.
  return GetValue(MT_local_revolt_risk) != CFixedPoint();
}

void CBuilding::CalculateAIQuality()
{
  // Reset first, so that a value from an earlier call does not survive when there is no capital
  // now.
  m_fAIQuality = 0.0f;
  CProvince const* capital = LocalPlayerCapital();
  if (capital != nullptr)
    m_fAIQuality = GetQualityFor(capital).Get();
}

void CBuilding::PostReadConvertLists()
{
  ResolveBuildings(this, m_PreRequisiteNames, m_PreRequisites, "' referred to in prerequisited list.",
                   "' defined as its own prerequisit.");
  ResolveBuildings(this, m_BlockerNames, m_Blockers, "' referred to in not-if list.", "' defined as its own not-if.");
}

void CBuilding::DetermineBonusGoods()
{
  CTradeGoodsDataBase const* database = CTradeGoodsDataBase::AccessInstance();
  for (CString const& name : m_BonusGoodsNames)
  {
    CTradeGoods const* goods = database->GetTradeGoods(name);
    if (goods == nullptr)
      Log(__FILE__, __LINE__, LOG_ERROR) << "Unknown tradegoods for buildingdatabase " << name << std::endl;
    else
      m_BonusGoods.Append(goods);
  }
  m_BonusGoodsNames.clear();
}

CNullBuilding* CNullBuilding::_pNullBuilding = nullptr;

CNullBuilding::CNullBuilding() : CBuilding("nobuilding", 0) {}

CNullBuilding* CNullBuilding::GetNullBuilding()
{
  if (_pNullBuilding == nullptr)
  {
    // Built inside the function, at the first call, because the constructor already registers a
    // keyword and looks up a text; an object at namespace scope would do both during static
    // initialisation, before main runs.
    static CNullBuilding s_Building;
    _pNullBuilding = &s_Building;
  }
  return _pNullBuilding;
}

void CBuildingDataBase::InitFromFile(CReader* reader)
{
  m_Table.DeleteEntries();
  m_Table.AddNull(CNullBuilding::GetNullBuilding());
  ReadRuleEntries(*reader, m_Table, [](CString const& name, int index) { return new CBuilding(name, index); });
  // A separate pass over the full table, so that a building may name one that stands later in the
  // file.
  for (CBuilding* building : m_Table.GetArray())
    building->PostReadConvertLists();
  for (CBuilding const* building : m_Table.GetArray())
    LogRuleEntry("Building #", building->GetIndex(), building->GetTag(), building->GetName());
  // Building names serve as condition keys from now on.
  InstallRuleNameLookup(CTrigger::LOOKUP_BUILDING);
}

CBuildingDataBase::~CBuildingDataBase()
{
  RemoveRuleNameLookup(CTrigger::LOOKUP_BUILDING);
}

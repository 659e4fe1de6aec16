// The province block of a saved game: the game state opens a block keyed by the province id and
// the province writes its current values in a fixed order, leaving out what is empty. Names of
// rule entries travel as their keywords; tags and the capital as strings; dates as
// year.month.day.
//
// The block is untrusted (a joining machine reads the host's save): an unknown tag, name or
// date, a winter level outside 0 .. 3, a timed modifier of no known modifier and dates beyond
// the databases are logged with the file and line and dropped; quantities are held to their
// ranges. Nothing read here indexes an array unchecked.
#include "game/map/province.h"

#include <algorithm>
#include <string>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/country/countrydatabase.h"
#include "game/map/provincetemplate.h"
#include "game/rules/building.h"
#include "game/rules/culture.h"
#include "game/rules/religion.h"
#include "game/rules/timedmodifier.h"
#include "game/rules/tradegoods.h"

namespace
{
CFixedPoint NotNegative(CFixedPoint value)
{
  return value < CFixedPoint(0) ? CFixedPoint(0) : value;
}

void WriteDates(CWriter& writer, int key, CArray<CQRVDate> const& dates)
{
  if (dates.GetSize() == 0)
    return;
  CArray<CString> texts;
  for (int i = 0; i < dates.GetSize(); ++i)
    texts.Add(dates[i].GetQrvString());
  writer.WriteUniformWithSpace(key, texts);
}

// A date text with three parts; false leaves the date alone.
// As the daily update has it: looted from the looting day through the 179th day after it.
bool IsLootedOn(CQRVDate const& looted, CQRVDate const& today)
{
  CQRVDate limit = today;
  limit -= 180 * CQRVDate::nMySecondsInDay;
  return limit < looted;
}

bool ParseDate(CString const& text, CQRVDate& date)
{
  int points = 0;
  for (int i = 0; i < text.GetSize(); ++i)
    if (text.GetCharPtr()[i] == '.')
      ++points;
  if (points != 2)
    return false;
  CQRVDate parsed;
  CQRVDate const before = parsed;
  parsed.SetFromString(text);
  if (parsed == before && text != before.GetQrvString())
    return false;
  date = parsed;
  return true;
}
} // namespace

// ---- writing

void CProvince::WriteMembers(CWriter& writer)
{
  writer.Write(KW_flags, m_Flags);
  writer.Write(KW_name, GetName());
  if (m_Owner.IsCountry())
    writer.Write(KW_owner, m_Owner.GetString());
  if (m_Controller.IsCountry())
    writer.Write(KW_controller, m_Controller.GetString());
  for (CCountryTag const& core : m_Cores)
    writer.Write(KW_core, core.GetString());
  if (m_pCulture->IsValid())
    writer.WriteTokenValue(KW_culture, m_pCulture->GetToken());
  if (m_pReligion->IsValid())
    writer.WriteTokenValue(KW_religion, m_pReligion->GetKeyword());
  if (!m_CapitalName.IsEmpty())
    writer.Write(KW_capital, m_CapitalName);
  WriteQuantities(writer);
  if (m_bInEmpire)
    writer.WriteTokenValue(KW_hre, KW_yes);
  if (m_pTradeGoods->IsValid())
    writer.WriteTokenValue(KW_trade_goods, m_pTradeGoods->GetToken());
  for (int i = 0; i < m_Buildings.GetSize(); ++i)
    if (m_Buildings[i]->IsValid())
      writer.WriteTokenValue(m_Buildings[i]->GetToken(), KW_yes);
  if (!AccessHistory().IsEmpty())
    writer.Write(KW_history, AccessHistory());
  WriteDiscovery(writer);
  if (m_NativeSize > CFixedPoint(0) || HasCombat())
  {
    writer.Write(KW_native_size, m_NativeSize);
    writer.Write(KW_native_hostileness, m_nNativeHostileness);
    writer.Write(KW_native_ferocity, m_nNativeFerocity);
  }
  if (m_bLooted)
    writer.Write(KW_looted, m_LootedDate.GetQrvString());
  if (m_nWinterLevel > 0)
    writer.Write(KW_winter, m_nWinterLevel);
  for (CTimedModifier* modifier : m_TemporaryModifiers)
    writer.Write(KW_modifier, *modifier);
  WriteConstructions(writer);
}

void CProvince::WriteQuantities(CWriter& writer)
{
  CFixedPoint const zero(0);
  if (m_CitySize > zero)
    writer.Write(KW_citysize, m_CitySize);
  if (m_Garrison > zero)
    writer.Write(KW_garrison, m_Garrison);
  if (m_BaseTax > zero)
    writer.Write(KW_base_tax, m_BaseTax);
  if (m_Manpower > zero)
    writer.Write(KW_manpower, m_Manpower);
  if (m_BaseRevoltRisk > zero)
    writer.Write(KW_revolt_risk, m_BaseRevoltRisk);
}

void CProvince::WriteDiscovery(CWriter& writer)
{
  WriteDates(writer, KW_discovery_dates, m_DiscoveryDates);
  WriteDates(writer, KW_discovery_religion_dates, m_ReligionDiscoveryDates);
  CArray<CString> tags;
  CCountryDataBase const* countries = CCountryDataBase::AccessInstance();
  for (size_t i = 0; i < m_DiscoveredBy.size(); ++i)
    if (m_DiscoveredBy[i] != 0)
      tags.Add(countries->IDToTag(static_cast<int>(i)).GetString());
  if (tags.GetSize() > 0)
  {
    writer.WriteUniformWithSpace(KW_discovered_by, tags);
    return;
  }
  // Written even when nobody has discovered the province.
  writer.WriteLabel(KW_discovered_by);
  writer.WriteStartList();
  writer.WriteEndList();
}

// ---- reading

void CProvince::LogBadValue(CReader& reader, char const* key, CString const& value) const
{
  Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << "Province " << m_nID << ": " << key << " = '" << value
                                                   << "' is not known; dropped, in " << reader.GetFileName() << " # "
                                                   << reader.GetLineNumber() << std::endl;
}

void CProvince::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_flags: reader.Read(m_Flags); return;
  case KW_name:
  {
    CString name;
    reader.Read(name);
    if (name != GetName())
      SetName(name);
    return;
  }
  case KW_owner:
  case KW_controller:
  case KW_core: ReadTag(reader, token); return;
  case KW_history: reader.Read(AccessHistory()); return;
  case KW_modifier: ReadTimedModifier(reader); return;
  case KW_last_control_change: reader.SkipToken(); return;
  case KW_colony_construction:
  case KW_building_construction:
  case KW_military_construction:
  case KW_missionary_construction: ReadConstruction(reader, token); return;
  default: break;
  }
  if (ReadRuleMember(reader, token) || ReadQuantityMember(reader, token) || ReadDiscoveryMember(reader, token))
    return;
  ReadBuilding(reader, token);
}

void CProvince::ReadTag(CReader& reader, int token)
{
  CString text;
  reader.Read(text);
  // Any case: the registry's buckets go by the letters as given, so they are put in its case.
  CString letters = text;
  letters.ToUpper();
  CCountryTag const tag = CCountryDataBase::AccessInstance()->GetTag(letters);
  if (!tag.IsCountry())
  {
    LogBadValue(reader, reader.GetKey().GetString(), text);
    return;
  }
  if (token == KW_owner)
    SetOwner(tag, CQRVDate(), false, false);
  else if (token == KW_controller)
    SetController(tag, CQRVDate(), false);
  else
    AddAsCore(tag, false);
}

bool CProvince::ReadRuleMember(CReader& reader, int token)
{
  if (token != KW_culture && token != KW_religion && token != KW_trade_goods && token != KW_hre &&
      token != KW_capital)
    return false;
  CString text;
  reader.Read(text);
  // A name the database does not hold leaves the field as it was.
  auto apply = [&](auto* entry, auto set) {
    if (entry != nullptr)
      (this->*set)(entry, false);
    else
      LogBadValue(reader, reader.GetKey().GetString(), text);
  };
  switch (token)
  {
  case KW_culture: apply(CCultureDataBase::AccessInstance()->GetCulture(text), &CProvince::SetCulture); break;
  case KW_religion: apply(CReligionDataBase::AccessInstance()->GetReligion(text), &CProvince::SetReligion); break;
  case KW_trade_goods:
    apply(CTradeGoodsDataBase::AccessInstance()->GetTradeGoods(text), &CProvince::SetTradeGoods);
    break;
  case KW_hre:
    if (reader.GetValue().Match(KW_yes))
      AddToEmpire(false);
    break;
  default: SetCapitalName(text, false); break;
  }
  return true;
}

bool CProvince::ReadQuantityMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_citysize:
  case KW_garrison:
  case KW_base_tax:
  case KW_manpower:
  case KW_revolt_risk:
  case KW_native_size:
  {
    CFixedPoint value;
    reader.Read(value);
    value = NotNegative(value);
    if (token == KW_citysize)
      m_CitySize = std::min(value, CFixedPoint(MAX_CITY_SIZE));
    else if (token == KW_garrison)
      m_Garrison = value;
    else if (token == KW_base_tax)
      m_BaseTax = value;
    else if (token == KW_manpower)
      m_Manpower = value;
    else if (token == KW_revolt_risk)
      m_BaseRevoltRisk = value;
    else
      SetNativeSize(CFixedPoint(value.GetTruncated()), false);  // whole natives only
    return true;
  }
  case KW_native_hostileness:
  case KW_native_ferocity:
  case KW_winter:
  {
    int value = 0;
    reader.Read(value);
    if (token == KW_native_hostileness)
      SetNativeHostileness(value, false);
    else if (token == KW_native_ferocity)
      SetNativeFerocity(value, false);
    else if (value < 0 || value > MAX_WINTER_LEVEL)
    {
      LogBadValue(reader, "winter", CString(std::to_string(value).c_str()));
      m_nWinterLevel = 0;
    }
    else
      m_nWinterLevel = value;
    return true;
  }
  case KW_looted:
  {
    CString text;
    reader.Read(text);
    if (!ParseDate(text, m_LootedDate))
      LogBadValue(reader, "looted", text);
    else
      m_bLooted = IsLootedOn(m_LootedDate, GetToday());
    return true;
  }
  default: return false;
  }
}

bool CProvince::ReadDiscoveryMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_discovery_dates: ReadDates(reader, m_DiscoveryDates, "discovery_dates"); return true;
  case KW_discovery_religion_dates: ReadDates(reader, m_ReligionDiscoveryDates, "discovery_religion_dates"); return true;
  case KW_discovered_by: ReadDiscoveredBy(reader); return true;
  default: return false;
  }
}

void CProvince::ReadDates(CReader& reader, CArray<CQRVDate>& dates, char const* key)
{
  CArray<CString> texts;
  reader.ReadUniform(texts);
  for (int i = 0; i < texts.GetSize(); ++i)
  {
    if (i >= dates.GetSize())
    {
      // One date per group or religion: the rest name nothing.
      LogBadValue(reader, key, texts[i]);
      continue;
    }
    if (!ParseDate(texts[i], dates[i]))
      LogBadValue(reader, key, texts[i]);
  }
}

void CProvince::ReadDiscoveredBy(CReader& reader)
{
  CArray<CString> texts;
  reader.ReadUniform(texts);
  CCountryDataBase const* countries = CCountryDataBase::AccessInstance();
  for (int i = 0; i < texts.GetSize(); ++i)
  {
    CCountryTag const tag = countries->GetTag(texts[i]);
    if (tag.IsCountry() && static_cast<size_t>(tag.GetIndex()) < m_DiscoveredBy.size())
      SetDiscoveredBy(tag, true);
    else
      LogBadValue(reader, "discovered_by", texts[i]);
  }
}

void CProvince::ReadTimedModifier(CReader& reader)
{
  auto* modifier = new CTimedModifier();
  reader.Read(*modifier);
  if (modifier->GetModifier() == nullptr)
  {
    // It would add nothing; keeping it would only write a nameless block.
    LogBadValue(reader, "modifier", CString("(no known modifier)"));
    delete modifier;
    return;
  }
  m_TemporaryModifiers.Append(modifier);
}

void CProvince::ReadBuilding(CReader& reader, int token)
{
  // Of two buildings of one name the later is found, as everywhere.
  CBuilding* building = CBuildingDataBase::AccessInstance()->GetBuilding(CString(reader.GetKey().GetString()));
  if (building == nullptr || !building->IsValid() || building->GetToken() != token)
  {
    // Any other key is passed over, a block value whole.
    reader.SkipToken();
    return;
  }
  if (reader.GetValue().Match(KW_yes))
    AddBuilding(building, false);
  else
    RemoveBuilding(building, false);
}

// The records of a centre of trade, their saved form and the centre as a selectable map object.
// The daily arrivals and the monthly income are in centeroftradeupdate.cpp.
#include "game/country/centeroftrade.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/countrytext.h"
#include "game/country/datefield.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/province.h"
#include "game/rules/defines.h"
#include "game/rules/gamelog.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

namespace
{
CString TwoDecimals(CFixedPoint value)
{
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value.Get()));
  return CString(text);
}

// The tag an entry at the tag's index carries: the database's for the index. A country's tag
// is that one; it is taken as given because a tag change exchanges the database's records
// before it exchanges the centres' entries.
CCountryTag EntryTag(CCountryTag const& tag)
{
  // A tag that is not a country's still carries an index, and the database supplies the tag for
  // it.
  return tag.IsCountry() ? tag : CCountryDataBase::AccessInstance()->IDToTag(tag.GetIndex());
}

// The entry of a country without a record: untouched, with its tag (a later game may load
// other countries at the same indices).
CCoTMerchant const* BlankMerchant(CCountryTag const& given)
{
  // One cache serves all centres. Growing the vector moves only the owning pointers, so entries
  // handed out earlier stay where they are. The index must not be negative; GetMerchant checks
  // that before calling.
  static std::vector<std::unique_ptr<CCoTMerchant>> blanks;
  CCountryTag const tag = EntryTag(given);
  size_t const index = static_cast<size_t>(given.GetIndex());
  if (blanks.size() <= index)
    blanks.resize(index + 1);
  std::unique_ptr<CCoTMerchant>& blank = blanks[index];
  // Both the tag and its text must match. Otherwise the blank is replaced, which destroys the old
  // one, so callers should not hold the pointer across a change of countries.
  if (blank == nullptr || !(blank->GetCountry() == tag) ||
      std::strcmp(blank->GetCountry().GetTag(), tag.GetTag()) != 0)
    blank = std::make_unique<CCoTMerchant>(tag);
  return blank.get();
}
} // namespace

// ---- merchants under way and a country's stake

CCoTEnroute::CCoTEnroute() : m_Arrival(CQRVDate::EndOfTime())
{
  // The dated constructor counts as well. A merchant read from a save therefore also raises the
  // count, and a first arrival remembered under the old count no longer holds.
  ++s_nMade;
}

void CCoTEnroute::WriteMembers(CWriter& writer)
{
  writer.Write(KW_date, m_Arrival.GetQrvString());
}

void CCoTEnroute::ReadMember(CReader& reader, int token)
{
  if (token == KW_date)
    ReadDate(reader, m_Arrival);
  else
    reader.SkipToken();
}

CCoTMerchant::~CCoTMerchant()
{
  DeleteEnroute();
}

// The list owns its merchants. It is emptied after the deletes so that no dangling pointer remains
// and a second call does nothing.
void CCoTMerchant::DeleteEnroute()
{
  for (CCoTEnroute* enroute : m_Enroute)
    delete enroute;
  m_Enroute.RemoveAll();
}

// Income alone does not count: an entry with level 0, nobody under way, priority 0 and a value of
// 1.5 is not blank, yet it is not written.
bool CCoTMerchant::NeedsSaving() const
{
  return m_Country.IsCountry() && (m_nLevel > 0 || GetNumberEnroute() > 0 || m_nPriority > 0);
}

void CCoTMerchant::WriteMembers(CWriter& writer)
{
  writer.Write(KW_level, m_nLevel);
  writer.Write(KW_value, m_Value);
  // One key for each merchant, in list order. ReadMember appends them in the same order, which the
  // arrivals depend on.
  for (CCoTEnroute* enroute : m_Enroute)
    writer.Write(KW_enroute, *enroute);
  writer.Write(KW_priority, m_nPriority);
}

void CCoTMerchant::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_level: reader.Read(m_nLevel); return;
  case KW_value: reader.Read(m_Value); return;
  case KW_priority: reader.Read(m_nPriority); return;
  case KW_enroute:
  {
    // A value that is not a block is skipped before anything is allocated.
    if (!reader.GetValue().Match(TOKEN_OPEN_BRACE))
    {
      reader.SkipToken();
      return;
    }
    // If the block holds no date, the merchant keeps the end of time as its arrival. The list
    // takes ownership.
    CCoTEnroute* enroute = new CCoTEnroute();
    reader.Read(*enroute);
    m_Enroute.Append(enroute);
    return;
  }
  default: reader.SkipToken(); return;
  }
}

// ---- the centre

CCenterOfTrade::CCenterOfTrade()
{
  Init();
}

CCenterOfTrade::CCenterOfTrade(CProvince* location) : m_pLocation(location)
{
  Init();
}

CCenterOfTrade::~CCenterOfTrade() = default;

// The count is fixed when the centre is made and bounds the tag indices that GetMerchant and
// AccessMerchant accept, even if the database grows later.
void CCenterOfTrade::Init()
{
  m_nCountries = CCountryDataBase::AccessInstance()->GetNumberOfCountries();
}

int CCenterOfTrade::MonopolyLevel()
{
  return CDefines::AccessInstance()->GetValue(ECONOMY_MONOPOLY_LEVEL).GetTruncated();
}

int CCenterOfTrade::Capacity()
{
  return CDefines::AccessInstance()->GetValue(ECONOMY_MERCHANT_PLACES).GetTruncated();
}

CCoTMerchant const* CCenterOfTrade::GetMerchant(CCountryTag const& tag) const
{
  int const index = tag.GetIndex();
  // With 200 countries, indices 0 to 199 pass and 200 gives null.
  if (index < 0 || index >= m_nCountries)
    return nullptr;
  auto const record = m_Merchants.find(index);
  // Reading makes no record, so looking at a country leaves the map of merchants as it was.
  return record != m_Merchants.end() ? &record->second : BlankMerchant(tag);
}

CCoTMerchant* CCenterOfTrade::AccessMerchant(CCountryTag const& tag)
{
  int const index = tag.GetIndex();
  if (index < 0 || index >= m_nCountries)
    return nullptr;
  auto record = m_Merchants.find(index);
  if (record == m_Merchants.end())
    record = m_Merchants.try_emplace(index, EntryTag(tag)).first;
  return &record->second;
}

CCoTMerchant* CCenterOfTrade::FindMerchant(CCountryTag const& tag)
{
  // Needs no range check, since an index outside the database is simply not found.
  auto const record = m_Merchants.find(tag.GetIndex());
  return record != m_Merchants.end() ? &record->second : nullptr;
}

bool CCenterOfTrade::HasMonopoly(CCountryTag const& tag) const
{
  CCoTMerchant const* merchant = GetMerchant(tag);
  // At or above the level counts, while the tooltip names only a holder exactly at it.
  return merchant != nullptr && merchant->GetLevel() >= MonopolyLevel();
}

bool CCenterOfTrade::HasAMonopoly() const
{
  int const monopoly = MonopolyLevel();
  for (auto const& [index, merchant] : m_Merchants)
    if (merchant.GetLevel() >= monopoly)
      return true;
  return false;
}

// Summed afresh from the records. SetLevel on an entry does not touch this total, so it is only as
// recent as the last call.
void CCenterOfTrade::CalculateTotalLevel()
{
  m_nTotalLevel = 0;
  for (auto const& [index, merchant] : m_Merchants)
    m_nTotalLevel += merchant.GetLevel();
}

// Likewise a snapshot: changes to the trade area or to a province's trade value show only after
// the next call.
void CCenterOfTrade::CalculateTotalValue()
{
  m_TotalValue = CFixedPoint();
  for (CProvince const* province : m_Provinces)
    m_TotalValue += province->GetTradeValue();
}

void CCenterOfTrade::ClearMerchantValues()
{
  // Only the income goes; a record that becomes blank by this stays in the map.
  for (auto& [index, merchant] : m_Merchants)
    merchant.ClearValue();
}

void CCenterOfTrade::WriteMembers(CWriter& writer)
{
  // A missing seat is written as 0, which ReadMember turns back into null. The member provinces
  // are not written.
  writer.Write(KW_location, m_pLocation != nullptr ? m_pLocation->GetID() : 0);
  writer.Write(KW_stagnation, m_Stagnation);
  writer.Write(KW_value, m_TotalValue);
  writer.Write(KW_level, m_nTotalLevel);
  for (auto& [index, merchant] : m_Merchants)
    if (index > 0 && merchant.NeedsSaving())
      writer.Write(merchant.GetCountry().GetString(), &merchant);
}

void CCenterOfTrade::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_stagnation: reader.Read(m_Stagnation); return;
  case KW_level: reader.Read(m_nTotalLevel); return;
  case KW_value: reader.Read(m_TotalValue); return;
  case KW_location:
  {
    int id = 0;
    reader.Read(id);
    CCurrentGameState const* state = CCurrentGameState::GetInstance();
    // A seat outside the map is logged; the trade management drops a centre without one.
    m_pLocation = state != nullptr && id > 0 && id < state->GetMaxNumberOfProvinces() ? state->GetProvince(id) : nullptr;
    if (m_pLocation == nullptr)
      Log(__FILE__, __LINE__, LOG_ERROR) << "Centre of trade at province " << id << " outside the map in "
                                         << reader.GetFileName() << std::endl;
    return;
  }
  default: break;
  }
  // Any other key is tried as a country tag, the form in which WriteMembers stores the merchants.
  CCountryTag const tag = CCountryDataBase::AccessInstance()->GetTag(CString(reader.GetKey().GetString()));
  // Tested with GetMerchant so that a skipped block leaves no record behind. Passing it also means
  // that AccessMerchant below cannot return null.
  if (!tag.IsCountry() || GetMerchant(tag) == nullptr || !reader.GetValue().Match(TOKEN_OPEN_BRACE))
  {
    reader.SkipToken();
    return;
  }
  reader.Read(*AccessMerchant(tag));
}

CToolTip CCenterOfTrade::GetTooltip(CProvince*)
{
  CToolTip tooltip;
  CText instant = CCreateText(__FILE__, __LINE__)("COT_TOOLTIP");
  instant.Set("CASH", TwoDecimals(m_TotalValue));
  tooltip.m_Instant = FinishText(instant);
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  CCoTMerchant const* own = state != nullptr ? GetMerchant(state->GetPlayer()) : nullptr;
  CText share = CCreateText(__FILE__, __LINE__)("COT_TOOLTIPSHARE");
  // Without a game, or for a player with no entry here, the share reads 0.00.
  share.Set("SHARE", TwoDecimals(own != nullptr ? own->GetValue() : CFixedPoint()));
  tooltip.m_Delayed = FinishText(share);
  if (HasAMonopoly())
  {
    // Only a level of exactly the monopoly level names its holder.
    int const monopoly = MonopolyLevel();
    for (auto const& [index, merchant] : m_Merchants)
      if (merchant.GetLevel() == monopoly)
      {
        CText line = CCreateText(__FILE__, __LINE__)("COT_TOOLTIP_MONOPOLY");
        line.Set("COUNTRY", merchant.GetCountry().GetName());
        tooltip.m_Delayed += CString("\n") + FinishText(line);
        // Records run in index order, so the lowest index at that level is the one named.
        break;
      }
  }
  return tooltip;
}

void CCenterOfTrade::OnSelect(CSelectionList* selection)
{
  // The centre takes itself out of the selection and clears its own flag, since the view opened
  // below belongs to its seat.
  if (selection != nullptr)
    selection->Remove(this);
  SetSelected(false);
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (CQRVIdler* idler = state != nullptr ? state->GetGraphicsOwner() : nullptr)
    idler->ForceCoTView(m_pLocation);
}

// Callers tell this centre from a real one through IsValid, which IsRealCenter tests along with
// null.
CNullCenter* CNullCenter::GetNullCenter()
{
  // Made once with the database as it stands; it holds no seat and no members.
  static CNullCenter* s_pNull = new CNullCenter();
  return s_pNull;
}

// ---- relations the trade code asks about

CDiplomacyStatus* TradeRelation(CCountryTag const& from, CCountryTag const& towards)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  CCountry const* country = state != nullptr ? state->GetCountry(from) : nullptr;
  // Null covers a missing game, a missing country and whatever GetRelation gives as null, so
  // callers must test the result.
  return country != nullptr ? country->GetRelation(towards) : nullptr;
}

bool IsEmbargoing(CCountryTag const& from, CCountryTag const& towards)
{
  // The record is read from the first country's side only, so swapping the arguments asks a
  // different question. No record means no embargo.
  CDiplomacyStatus const* status = TradeRelation(from, towards);
  return status != nullptr && status->IsEmbargoing();
}

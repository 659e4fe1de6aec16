// The records of a centre of trade, their saved form and the centre as a selectable map object.
// The daily arrivals and the monthly income are in centeroftradeupdate.cpp.
#include "game/country/centeroftrade.h"

#include <cstdio>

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
} // namespace

// ---- merchants under way and a country's stake

CCoTEnroute::CCoTEnroute() : m_Arrival(CQRVDate::EndOfTime()) {}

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

void CCoTMerchant::DeleteEnroute()
{
  for (CCoTEnroute* enroute : m_Enroute)
    delete enroute;
  m_Enroute.RemoveAll();
}

bool CCoTMerchant::NeedsSaving() const
{
  return m_Country.IsCountry() && (m_nLevel > 0 || GetNumberEnroute() > 0 || m_nPriority > 0);
}

void CCoTMerchant::WriteMembers(CWriter& writer)
{
  writer.Write(KW_level, m_nLevel);
  writer.Write(KW_value, m_Value);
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
    if (!reader.GetValue().Match(TOKEN_OPEN_BRACE))
    {
      reader.SkipToken();
      return;
    }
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

CCenterOfTrade::~CCenterOfTrade()
{
  for (int i = 0; i < m_Merchants.GetSize(); ++i)
    delete m_Merchants[i];
}

void CCenterOfTrade::Init()
{
  CCountryDataBase* database = CCountryDataBase::AccessInstance();
  int const countries = database->GetNumberOfCountries();
  for (int index = 0; index < countries; ++index)
    m_Merchants.Add(new CCoTMerchant(database->IDToTag(index)));
}

int CCenterOfTrade::MonopolyLevel()
{
  return CDefines::AccessInstance()->GetValue(ECONOMY_MONOPOLY_LEVEL).GetTruncated();
}

int CCenterOfTrade::Capacity()
{
  return CDefines::AccessInstance()->GetValue(ECONOMY_MERCHANT_PLACES).GetTruncated();
}

CCoTMerchant* CCenterOfTrade::GetMerchant(CCountryTag const& tag) const
{
  int const index = tag.GetIndex();
  return index >= 0 && index < m_Merchants.GetSize() ? m_Merchants[index] : nullptr;
}

bool CCenterOfTrade::HasMonopoly(CCountryTag const& tag) const
{
  CCoTMerchant const* merchant = GetMerchant(tag);
  return merchant != nullptr && merchant->GetLevel() >= MonopolyLevel();
}

bool CCenterOfTrade::HasAMonopoly() const
{
  int const monopoly = MonopolyLevel();
  for (int i = 0; i < m_Merchants.GetSize(); ++i)
    if (m_Merchants[i]->GetLevel() >= monopoly)
      return true;
  return false;
}

void CCenterOfTrade::CalculateTotalLevel()
{
  m_nTotalLevel = 0;
  for (int i = 0; i < m_Merchants.GetSize(); ++i)
    m_nTotalLevel += m_Merchants[i]->GetLevel();
}

void CCenterOfTrade::CalculateTotalValue()
{
  m_TotalValue = CFixedPoint();
  for (CProvince const* province : m_Provinces)
    m_TotalValue += province->GetTradeValue();
}

void CCenterOfTrade::ClearMerchantValues()
{
  for (int i = 0; i < m_Merchants.GetSize(); ++i)
    m_Merchants[i]->ClearValue();
}

void CCenterOfTrade::WriteMembers(CWriter& writer)
{
  writer.Write(KW_location, m_pLocation != nullptr ? m_pLocation->GetID() : 0);
  writer.Write(KW_stagnation, m_Stagnation);
  writer.Write(KW_value, m_TotalValue);
  writer.Write(KW_level, m_nTotalLevel);
  for (int i = 1; i < m_Merchants.GetSize(); ++i)
    if (m_Merchants[i]->NeedsSaving())
      writer.Write(m_Merchants[i]->GetCountry().GetString(), m_Merchants[i]);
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
  CCountryTag const tag = CCountryDataBase::AccessInstance()->GetTag(CString(reader.GetKey().GetString()));
  CCoTMerchant* merchant = tag.IsCountry() ? GetMerchant(tag) : nullptr;
  if (merchant == nullptr || !reader.GetValue().Match(TOKEN_OPEN_BRACE))
  {
    reader.SkipToken();
    return;
  }
  reader.Read(*merchant);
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
  share.Set("SHARE", TwoDecimals(own != nullptr ? own->GetValue() : CFixedPoint()));
  tooltip.m_Delayed = FinishText(share);
  if (HasAMonopoly())
  {
    // Only a level of exactly the monopoly level names its holder.
    int const monopoly = MonopolyLevel();
    for (int i = 0; i < m_Merchants.GetSize(); ++i)
      if (m_Merchants[i]->GetLevel() == monopoly)
      {
        CText line = CCreateText(__FILE__, __LINE__)("COT_TOOLTIP_MONOPOLY");
        line.Set("COUNTRY", m_Merchants[i]->GetCountry().GetName());
        tooltip.m_Delayed += CString("\n") + FinishText(line);
        break;
      }
  }
  return tooltip;
}

void CCenterOfTrade::OnSelect(CSelectionList* selection)
{
  if (selection != nullptr)
    selection->Remove(this);
  SetSelected(false);
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (CQRVIdler* idler = state != nullptr ? state->GetGraphicsOwner() : nullptr)
    idler->ForceCoTView(m_pLocation);
}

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
  return country != nullptr ? country->GetRelation(towards) : nullptr;
}

bool IsEmbargoing(CCountryTag const& from, CCountryTag const& towards)
{
  CDiplomacyStatus const* status = TradeRelation(from, towards);
  return status != nullptr && status->IsEmbargoing();
}

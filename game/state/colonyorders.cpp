#include "game/state/colonyorders.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "engine/session/commandfactory.h"
#include "game/country/construction.h"
#include "game/country/country.h"
#include "game/map/province.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

namespace
{
CCurrentGameState& State()
{
  return CCurrentGameState::AccessInstance();
}

CQRVDate DaysAfterToday(int days)
{
  CQRVDate date = State().GetDate();
  date += static_cast<long long>(days) * CQRVDate::nMySecondsInDay;
  return date;
}
} // namespace

CEnvoyOrder::CEnvoyOrder(uint32_t token, CCountryTag const& country, CProvince const* province)
    : CCountryOrder(token, country), m_nProvince(province != nullptr ? province->GetID() : 0)
{
}

void CEnvoyOrder::WriteMembers(CWriter& writer)
{
  CCountryOrder::WriteMembers(writer);
  writer.Write(KW_location, m_nProvince);
}

void CEnvoyOrder::ReadMember(CReader& reader, int token)
{
  if (token == KW_location)
    reader.Read(m_nProvince);
  else
    CCountryOrder::ReadMember(reader, token);
}

CProvince* CEnvoyOrder::GetProvince() const
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && m_nProvince >= 0 && m_nProvince < state->GetMaxNumberOfProvinces()
             ? state->GetProvince(m_nProvince)
             : nullptr;
}

// --- send_colonist

CSendColonistCommand::CSendColonistCommand(CCountryTag const& country, CProvince const* province)
    : CEnvoyOrder(KW_send_colonist, country, province)
{
}

bool CSendColonistCommand::IsValid()
{
  CProvince const* province = GetProvince();
  CCountry const* country = GetCountry();
  if (province == nullptr || country == nullptr || province->HasNonMilitaryConstruction())
    return false;
  if (province->GetOwner().IsCountry() && province->GetOwner() != m_Country)
    return false;
  // What the senders test, tested again: a peer may send what no screen offers.
  return country->CanPlaceColonist(province);
}

void CSendColonistCommand::Execute()
{
  if (!IsValid())
    return;
  CProvince* province = GetProvince();
  CCountry& country = *GetCountry();
  auto* colonist = new CColonyConstruction();
  colonist->SetCountry(country.GetTag());
  colonist->SetFrom(country.GetCapitalLocation());
  colonist->SetDates(State().GetDate(), DaysAfterToday(country.GetColonistTime(province)));
  province->AddConstruction(colonist);
  country.UseEnvoy(ENVOY_COLONIST);
  country.AddExpense(EXPENSE_COLONISTS, country.GetColonistCost(province));
  if (country.IsLocalPlayer())
    if (CQRVIdler* idler = State().GetGraphicsOwner())
      idler->DetermineFogOfWar();
}

CCommand* CSendColonistCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// --- send_missionary

CSendMissionaryCommand::CSendMissionaryCommand(CCountryTag const& country, CProvince const* province)
    : CEnvoyOrder(KW_send_missionary, country, province)
{
}

bool CSendMissionaryCommand::IsValid()
{
  CProvince const* province = GetProvince();
  CCountry const* country = GetCountry();
  if (province == nullptr || country == nullptr || province->HasNonMilitaryConstruction())
    return false;
  // Owner, controller and faith too: a peer may send what no screen offers.
  return country->CanPlaceMissionary(province);
}

void CSendMissionaryCommand::Execute()
{
  if (!IsValid())
    return;
  CProvince* province = GetProvince();
  CCountry& country = *GetCountry();
  auto* missionary = new CMissionaryConstruction();
  missionary->SetCountry(country.GetTag());
  missionary->SetDates(State().GetDate(), DaysAfterToday(country.GetMissionaryTime(province)));
  province->AddConstruction(missionary);
  country.UseEnvoy(ENVOY_MISSIONARY);
  country.AddExpense(EXPENSE_MISSIONARIES, country.GetMissionaryCost(province));
}

CCommand* CSendMissionaryCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

void AddColonyOrderPrototypes()
{
  CCommandFactory::AddPrototype(new CSendColonistCommand());
  CCommandFactory::AddPrototype(new CSendMissionaryCommand());
}

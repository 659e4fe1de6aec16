// The country's own history and the setters of historical state that file their change in it:
// with the history flag set, a setter files the matching change at today's date, and all
// changes of one day made in a row share one dated block at the end of the history.
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/country/countryhistory.h"
#include "game/country/monarch.h"
#include "game/country/policy.h"
#include "game/country/researchspread.h"
#include "game/rules/government.h"
#include "game/rules/technology.h"
#include "game/state/gamestate.h"

CCountryHistory* CCountry::GetHistory()
{
  if (m_pHistory == nullptr)
    m_pHistory = new CCountryHistory(*this);
  return m_pHistory;
}

void CCountry::DeleteHistory()
{
  delete m_pHistory;
  m_pHistory = nullptr;
}

void CCountry::ReleaseHistory()
{
  if (m_pHistory != nullptr)
    m_pHistory->ReleaseEntries();
}

void CCountry::AddHistory(CCountryHistoryEntry* entry)
{
  GetHistory()->AddHistory(entry);
}

void CCountry::AddHistory(CCountryHistoryEntry* entry, CQRVDate const& date)
{
  CCountryHistory* history = GetHistory();
  CHistoryEntry* block = nullptr;
  if (history->HasEntries() && history->GetEntries().GetTailData()->GetDate() == date &&
      history->GetEntries().GetTailData()->HasEntries())
    block = history->GetEntries().GetTailData();
  else
  {
    block = new CCountryHistoryEntry(*this);
    block->SetJustOurDate(date);
  }
  history->SetJustOurDate(date);
  block->AddHistory(entry);
  history->AddHistory(block);
  block->SetDate(date);
}

void CCountry::WriteHistoryBlock(CWriter& writer)
{
  if (m_pHistory != nullptr && m_pHistory->HasEntries())
    writer.Write(KW_history, *m_pHistory);
}

void CCountry::SetGovernment(CGovernment const* government, bool history)
{
  m_pGovernment = government != nullptr ? government : CNullGovernment::GetNullGovernment();
  if (history)
  {
    CGovernmentChange* change = new CGovernmentChange(*this);
    change->AssignMember(m_pGovernment);
    AddHistory(change, GetToday());
  }
}

void CCountry::SetTechnologyGroup(CTechnologyGroup const* group, bool history)
{
  m_pTechnologyGroup = group != nullptr ? group : CNullTechnologyGroup::GetNullTechnologyGroup();
  ResearchSpread::Touch();
  if (history)
  {
    CTechGroupChange* change = new CTechGroupChange(*this);
    change->AssignMember(m_pTechnologyGroup);
    AddHistory(change, GetToday());
  }
}

void CCountry::SetCapital(int id, bool history)
{
  m_nCapital = IsProvinceId(id) ? id : 0;
  if (history)
  {
    CCountryCapitalChange* change = new CCountryCapitalChange(*this);
    change->AssignProvince(m_nCapital);
    AddHistory(change, GetToday());
  }
}

void CCountry::ChangePolicy(int index, int position, bool history)
{
  CPolicy* policy = GetPolicy(index);
  if (policy == nullptr)
    return;
  int const before = policy->GetPosition();
  policy->SetPosition(position);
  if (history && policy->GetPosition() != before)
  {
    CPolicyChange* change = new CPolicyChange(*this, policy->GetPolicyDefinition());
    change->AssignMember(policy->GetPosition());
    AddHistory(change, GetToday());
    CalculateModifier();
    CalcMaxManpower();
  }
}

bool CCountry::CanChangePolicy()
{
  return GetToday() >= m_LastPolicyChange;
}


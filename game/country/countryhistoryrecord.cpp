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

// A change alone on its date is filed without a block of its own (centuries of rulers and
// leaders, one or two a reign); the second change of that date puts both into one block, as the
// save writes them. A change dated 1.1.1 or an advisor would be written undated: it keeps its
// block.
void CCountry::AddHistory(CCountryHistoryEntry* entry, CQRVDate const& date)
{
  CCountryHistory* history = GetHistory();
  CHistoryEntry* const tail = history->HasEntries() ? history->GetEntries().GetTailData() : nullptr;
  bool const today = tail != nullptr && tail->GetDate() == date;
  CHistoryEntry* block = nullptr;
  if (today && tail->HasEntries())
    block = tail;
  else if (today && history->IsAloneOnItsDate(*tail))
  {
    block = new CCountryHistoryEntry(*this);
    history->MoveDatedChangeIntoBlock(tail, block);
  }
  else if (date.GetCount() != CQRVDate().GetCount() && entry->GetToken() != KW_advisor && !entry->HasEntries())
  {
    entry->SetJustOurDate(date);
    history->SetJustOurDate(date);
    history->AddDatedChange(entry);
    return;
  }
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

bool CCountry::AddHistoryIfNew(CCountryHistoryEntry* change, bool unchanged)
{
  using EKeyMatch = CHistoryEntry::EKeyMatch;
  EKeyMatch const newest = m_pHistory != nullptr ? m_pHistory->MatchNewest(*change) : EKeyMatch::OTHER_KEY;
  if (newest == EKeyMatch::SAME_VALUE || (newest == EKeyMatch::OTHER_KEY && unchanged))
  {
    delete change;
    return false;
  }
  AddHistory(change, GetToday());
  return true;
}

void CCountry::WriteHistoryBlock(CWriter& writer)
{
  if (m_pHistory != nullptr && m_pHistory->HasEntries())
    writer.Write(KW_history, *m_pHistory);
}

void CCountry::SetGovernment(CGovernment const* government, bool history)
{
  CGovernment const* const before = m_pGovernment;
  m_pGovernment = government != nullptr ? government : CNullGovernment::GetNullGovernment();
  if (history)
  {
    CGovernmentChange* change = new CGovernmentChange(*this);
    change->AssignMember(m_pGovernment);
    AddHistoryIfNew(change, m_pGovernment == before);
  }
}

void CCountry::SetTechnologyGroup(CTechnologyGroup const* group, bool history)
{
  CTechnologyGroup const* const before = m_pTechnologyGroup;
  m_pTechnologyGroup = group != nullptr ? group : CNullTechnologyGroup::GetNullTechnologyGroup();
  ResearchSpread::Touch();
  if (history)
  {
    CTechGroupChange* change = new CTechGroupChange(*this);
    change->AssignMember(m_pTechnologyGroup);
    AddHistoryIfNew(change, m_pTechnologyGroup == before);
  }
}

// A capital set again to the province it is files nothing.
void CCountry::SetCapital(int id, bool history)
{
  int const before = m_nCapital;
  m_nCapital = IsProvinceId(id) ? id : 0;
  if (history)
  {
    CCountryCapitalChange* change = new CCountryCapitalChange(*this);
    change->AssignProvince(m_nCapital);
    AddHistoryIfNew(change, m_nCapital == before);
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
    AddHistoryIfNew(change, false);
    CalculateModifier();
    CalcMaxManpower();
  }
}

bool CCountry::CanChangePolicy()
{
  return GetToday() >= m_LastPolicyChange;
}


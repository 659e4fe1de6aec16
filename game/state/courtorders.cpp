#include "game/state/courtorders.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "engine/session/commandfactory.h"
#include "game/country/country.h"
#include "game/rules/advisor.h"
#include "game/rules/advisorpool.h"
#include "game/state/gamestate.h"
#include "game/state/opponentstats.h"

namespace
{
CCurrentGameState& State()
{
  return CCurrentGameState::AccessInstance();
}

// The advisor the court held at that place, in court order; null outside the court.
CAdvisor* AdvisorAt(CCountry& country, int place)
{
  CList<CAdvisor*>& court = country.GetCourt();
  if (place < 0 || place >= court.GetSize())
    return nullptr;
  return *court.GetIteratorAt(place);
}

// The court's place goes; a real advisor goes back to the pools, the empty one only leaves.
void TakeOut(CCountry& country, int place)
{
  CAdvisor* previous = AdvisorAt(country, place);
  if (previous == nullptr)
    return;
  // By place: empty places look alike, and taking out another one would reorder the court.
  CList<CAdvisor*>& court = country.GetCourt();
  court.Remove(court.GetIteratorAt(place));
  country.CalculateModifier();
  country.CalcMaxManpower();
  if (previous->IsValid())
    State().GetAdvisorManagement().AddAdvisor(previous);
}
} // namespace

CChangeAdvisorCommand::CChangeAdvisorCommand(CCountryTag const& country, CAdvisor const* advisor, int index)
    : CCountryOrder(KW_change_advisor, country),
      m_Advisor(advisor != nullptr && advisor->IsValid() ? advisor : nullptr), m_nIndex(index)
{
}

void CChangeAdvisorCommand::WriteMembers(CWriter& writer)
{
  CCountryOrder::WriteMembers(writer);
  writer.Write(KW_index, m_nIndex);
  if (m_Advisor.GetPtr() != nullptr)
    writer.Write(KW_advisor, m_Advisor.GetID());
}

void CChangeAdvisorCommand::ReadMember(CReader& reader, int token)
{
  if (token == KW_index)
    reader.Read(m_nIndex);
  else if (token == KW_advisor)
    reader.Read(m_Advisor);
  else
    CCountryOrder::ReadMember(reader, token);
}

bool CChangeAdvisorCommand::IsValid()
{
  CCountry* country = GetCountry();
  if (country == nullptr || m_nIndex < 0)
    return false;  // a negative place would read before the court
  CAdvisor* advisor = m_Advisor.GetPtr();
  if (advisor == nullptr)
    return true;  // a dismissal, also of an advisor that has gone meanwhile
  if (!State().GetAdvisorManagement().IsAvailable(advisor))
    return false;
  if (m_nIndex >= country->GetCourt().GetSize() && !country->CanAddAdvisor())
    return false;
  // What the court screen and the computer test before posting, tested again.
  return advisor->CanHire(m_Country);
}

void CChangeAdvisorCommand::Execute()
{
  if (!IsValid())
    return;
  CCountry& country = *GetCountry();
  if (CAdvisor* advisor = m_Advisor.GetPtr())
    Hire(country, *advisor);
  else
    Dismiss(country);
}

void CChangeAdvisorCommand::Hire(CCountry& country, CAdvisor& advisor)
{
  advisor.CalculateModifier();
  State().GetAdvisorManagement().RemoveAdvisor(&advisor);
  TakeOut(country, m_nIndex);
  country.AddAdvisor(&advisor);
  if (COpponentStats::IsComputer(m_Country))
    ++COpponentStats::Access().advisors;
  if (!State().IsControllerAI(m_Country))
    country.AddExpense(EXPENSE_ADVISOR_HIRING, advisor.GetPurchaseCost(m_Country, State().GetDate()));
}

void CChangeAdvisorCommand::Dismiss(CCountry& country)
{
  CAdvisor* previous = AdvisorAt(country, m_nIndex);
  if (previous == nullptr || !previous->IsValid())
    return;
  TakeOut(country, m_nIndex);
  country.AddAdvisor(CNullAdvisor::GetNullAdvisor());
}

CCommand* CChangeAdvisorCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

void AddCourtOrderPrototypes()
{
  CCommandFactory::AddPrototype(new CChangeAdvisorCommand());
}

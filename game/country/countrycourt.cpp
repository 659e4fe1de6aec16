// The court and the curia as the country sees them: the advisors' modifiers and pay, their
// deaths, the court given back to the pools, the court's ids of a save, the cardinals the
// country controls and whether it holds the curia.
#include "engine/foundation/referenceobject.h"
#include "game/country/country.h"
#include "game/rules/advisor.h"
#include "game/rules/advisorpool.h"
#include "game/rules/gamelog.h"
#include "game/rules/papacy.h"
#include "game/state/gameplaysettings.h"
#include "game/state/gamestate.h"

void CCountry::AddAdvisorModifiers()
{
  for (CAdvisor* advisor : m_Court)
  {
    // The advisor's modifier is worked out afresh before it is read. The sum goes on top of
    // m_GlobalModifier, so a second call without a reset in between would count the court twice.
    advisor->CalculateModifier();
    m_GlobalModifier += advisor->GetModifier();
  }
}

bool CCountry::IsCuriaController() const
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  // Index 0 is ruled out first, or a tag without a country would match a controller index of 0.
  return state != nullptr && m_Tag.GetIndex() != 0 &&
         state->GetPapacy().GetCuriaController().GetIndex() == m_Tag.GetIndex();
}

void CCountry::CountCardinals()
{
  // Reset before the early return, so that no old count survives it.
  m_nCardinals = 0;
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (state == nullptr || m_Tag.GetIndex() == 0)
    return;
  for (CCardinal const* cardinal : state->GetPapacy().GetCardinals())
    if (cardinal->GetController().GetIndex() == m_Tag.GetIndex())
      ++m_nCardinals;
}

void CCountry::PayAdvisors()
{
  CQRVDate const today = GetToday();
  // The walk goes over a copy because RemoveAdvisor takes entries out of m_Court meanwhile.
  CList<CAdvisor*> const court = m_Court;
  for (CAdvisor* advisor : court)
  {
    if (!advisor->IsValid())
      continue;  // an empty place
    if (advisor->ShouldDie(today))
    {
      // The dead advisor leaves the court before his death is handled, and draws no pay for this
      // month.
      RemoveAdvisor(advisor);
      advisor->OnDeath(m_Tag);
      continue;
    }
    AddExpense(EXPENSE_ADVISOR_UPKEEP, advisor->GetMonthlyCost(m_Tag));
  }
}

void CCountry::CheckAdvisorDeaths()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  // Only the setting 1 brings this check into play; unlike PayAdvisors it books no upkeep.
  if (state == nullptr || state->GetGamePlaySettings().GetValue(CGamePlaySettings::ADVISOR) != 1)
    return;
  CQRVDate const today = GetToday();
  CList<CAdvisor*> const court = m_Court;
  for (CAdvisor* advisor : court)
    if (advisor->IsValid() && advisor->ShouldDie(today))
    {
      RemoveAdvisor(advisor);
      advisor->OnDeath(m_Tag);
    }
}

void CCountry::ReturnCourtToPool()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  while (!m_Court.IsEmpty())
  {
    CAdvisor* advisor = m_Court.GetHeadData();
    // The loop ends only because this takes the head out of m_Court; the pointer is fetched
    // beforehand for the pool.
    RemoveAdvisor(advisor);
    // Empty places leave the court but don't enter the pool.
    if (state != nullptr && advisor->IsValid())
      state->GetAdvisorManagement().AddAdvisor(advisor);
  }
}

void CCountry::ResolveSavedCourt()
{
  // The places are appended in saved order, and the advisors must already be registered under
  // their ids. An id that finds nothing, or an object of another kind, is logged and leaves no
  // gap.
  for (CID const& id : m_SavedCourt)
  {
    if (id.IsNull())
      m_Court.Append(CNullAdvisor::GetNullAdvisor());  // an empty place keeps its place
    else if (CAdvisor* advisor = dynamic_cast<CAdvisor*>(CReferenceObject::GetObjectFromID(id)))
      m_Court.Append(advisor);
    else
      Log(__FILE__, __LINE__, LOG_ERROR) << m_Tag.GetTag() << ": advisor " << id.GetNumber()
                                         << " names no advisor; dropped" << std::endl;
  }
  // Emptied so that a second call can't append the same court again.
  m_SavedCourt.RemoveAll();
}

// National ideas: a fixed number of slots, each holding an idea or the null idea; adopted
// ideas fill the slots from the front. Adding or removing an idea does not rebuild the global
// modifier: callers that want it at once ask for it.
#include "game/country/country.h"
#include "game/country/countryhistory.h"
#include "game/rules/ideas.h"

bool CCountry::HasIdea(CIdea const* idea) const
{
  for (CIdea const* held : m_Ideas)
    if (held == idea)
      return true;
  return false;
}

void CCountry::AddIdea(CIdea const* idea, int slot, bool history)
{
  if (idea == nullptr || slot < 0 || slot >= m_Ideas.GetSize() || HasIdea(idea))
    return;
  if (history && m_Ideas[slot]->IsValid())
  {
    CIdeaChange* removal = new CIdeaChange(*this, m_Ideas[slot]);
    removal->AssignMember(false);
    AddHistory(removal, GetToday());
  }
  m_Ideas[slot] = idea;
  if (history)
  {
    CIdeaChange* change = new CIdeaChange(*this, idea);
    change->AssignMember(true);
    AddHistory(change, GetToday());
  }
}

void CCountry::AddIdea(CIdea const* idea, bool history)
{
  for (int slot = 0; slot < m_Ideas.GetSize(); ++slot)
    if (!m_Ideas[slot]->IsValid())
    {
      AddIdea(idea, slot, history);
      return;
    }
}

void CCountry::RemoveIdea(CIdea const* idea)
{
  for (int slot = 0; slot < m_Ideas.GetSize(); ++slot)
    if (m_Ideas[slot] == idea)
    {
      m_Ideas[slot] = CNullIdea::GetNullIdea();
      return;
    }
}

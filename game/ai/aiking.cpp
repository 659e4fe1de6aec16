#include "game/ai/aiking.h"

#include "game/military/unit.h"

CAIKing::CAIKing(CCountryTag const& country)
{
  SetCountry(country);
}

CAIKing::~CAIKing()
{
  DeleteKilledAgents();
  // The units it held are let go of by the agent's destruction; its lists only point at them.
  m_Armies.RemoveAll();
  m_Fleets.RemoveAll();
}

void CAIKing::Update()
{
  CAIAgent::Update();
  DeleteKilledAgents();
}

void CAIKing::Kill()
{
  ClearRejectionList();
}

void CAIKing::KillMe(CAIAgent& agent)
{
  if (&agent == this || m_KillList.Contains(&agent))
    return;
  m_KillList.Append(&agent);
}

bool CAIKing::IsQueuedForDeletion(CAIAgent const& agent) const
{
  return m_KillList.Contains(const_cast<CAIAgent*>(&agent));
}

void CAIKing::DeleteKilledAgents()
{
  // A destructor never queues another agent, but the list is taken whole all the same.
  while (!m_KillList.IsEmpty())
  {
    CAIAgent* agent = m_KillList.GetHeadData();
    m_KillList.RemoveHead();
    delete agent;
  }
}

bool CAIKing::AssignArmy(CArmy& army)
{
  return AcceptUnit(army);
}

void CAIKing::DetachArmy(CArmy& army)
{
  m_Armies.Remove(&army);
}

bool CAIKing::AssignFleet(CNavy& navy)
{
  return AcceptUnit(navy);
}

void CAIKing::DetachFleet(CNavy& navy)
{
  m_Fleets.Remove(&navy);
}

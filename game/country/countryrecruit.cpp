// Recruiting leaders and turning the ruler into a general: the tests the orders run before they
// execute, the posting of the orders, and the leaders and rulers a country made in play, which
// it destroys with the game.
#include "game/country/country.h"
#include "game/country/leader.h"
#include "game/country/monarch.h"
#include "game/rules/ideas.h"
#include "game/state/gameplaysettings.h"
#include "game/state/gamestate.h"
#include "game/state/leaderorders.h"

namespace
{
int Option(CGamePlaySettings::EOption option)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr ? state->GetGamePlaySettings().GetValue(option) : 0;
}
} // namespace

void CCountry::Recruit(LeaderType type)
{
  PostOrder(new CCreateLeaderCommand(m_Tag, type));
}

bool CCountry::CanRecruit(LeaderType type)
{
  if (Option(CGamePlaySettings::LEADER) > 0)
    return false;
  if (type < 0 || type >= LEADER_TYPE_COUNT)
    return false;
  EnvoyType envoy = ENVOY_DIPLOMAT;
  if (CLeader::CanExplore(type))
  {
    bool mayExplore = false;
    for (CIdea const* idea : m_Ideas)
      mayExplore = mayExplore || (idea != nullptr && idea->MayExplore());
    if (!mayExplore)
      return false;
    envoy = ENVOY_COLONIST;
  }
  if (!IsHumanControlled())
    return true;
  if (GetAmountOfEnvoys(envoy) < CFixedPoint(1))
    return false;
  return m_Treasury >= CLeader::GetRecruitPrice(type, m_Tag);
}

void CCountry::ConvertRuler()
{
  PostOrder(new CConvertKingCommand(m_Tag));
}

void CCountry::AdoptLeader(CLeader* leader)
{
  if (leader != nullptr && !m_MadeLeaders.Contains(leader))
    m_MadeLeaders.Append(leader);
}

void CCountry::AdoptRuler(CMonarch* ruler)
{
  if (ruler != nullptr && !m_MadeRulers.Contains(ruler))
    m_MadeRulers.Append(ruler);
}

void CCountry::DeleteMadeRulersAndLeaders()
{
  // Rulers first: a ruler's own general goes with him, and no made leader is a ruler's.
  for (CMonarch* ruler : m_MadeRulers)
    delete ruler;
  m_MadeRulers.RemoveAll();
  for (CLeader* leader : m_MadeLeaders)
    delete leader;
  m_MadeLeaders.RemoveAll();
}

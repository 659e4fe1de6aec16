// The leaders page: the ruler-general button, the four recruit buttons and the tradition
// read-outs.
#include "game/country/country.h"
#include "game/country/envoy.h"
#include "game/country/leader.h"
#include "game/country/leadertype.h"
#include "game/country/monarch.h"
#include "game/ingame/tooltips.h"
#include "game/rules/ideas.h"
#include "game/rules/modifier.h"

namespace tooltips
{
CToolTip MakeRulerGeneral(CCountry* player)
{
  if (player == nullptr)
    return CToolTip();
  // May be null, so each test below that looks at the monarch checks it first.
  CMonarch const* monarch = player->GetCurrentMonarch();
  // The country's own answer comes first. The tests after it look for the reason of a refusal, and
  // the first that fits is shown: a lesser union partner with a female ruler reads the union text.
  if (player->CanConvertRuler())
    return Keys("CONVERT_RULER_IRO", "CONVERT_RULER_DRO");
  if (player->IsLesserInUnion())
    return Keys("CONVERT_RULER_NOT_POSSIBLE_4_IRO", "CONVERT_RULER_NOT_POSSIBLE_4_DRO");
  if (monarch != nullptr && monarch->GetLeader() != nullptr)
    return Keys("CONVERT_RULER_NOT_POSSIBLE_IRO", "CONVERT_RULER_NOT_POSSIBLE_DRO");
  if (monarch != nullptr && monarch->IsFemale())
    return Keys("CONVERT_RULER_NOT_POSSIBLE_2_IRO", "CONVERT_RULER_NOT_POSSIBLE_2_DRO");
  if (monarch != nullptr && monarch->IsRegent())
    return Keys("CONVERT_RULER_NOT_POSSIBLE_3_IRO", "CONVERT_RULER_NOT_POSSIBLE_3_DRO");
  // A refusal that matches none of the reasons above gives an empty tooltip.
  return CToolTip();
}

// Checks the requirements in a fixed order, idea, envoy, then money, and reports the first one
// missing. The hire text appears when all three are met.
CToolTip RecruitLeader(CCountry* player, int leaderType)
{
  struct SButton
  {
    bool needsIdea;
    EnvoyType envoy;
    char const* noEnvoy;
    char const* hire;
    char const* hireDelayed;
  };
  // Indexed by leader type, so the rows must keep the order general, admiral, conquistador,
  // explorer. A type added to the count without a row here would have null keys.
  static SButton const buttons[LEADER_TYPE_COUNT] = {
      {false, ENVOY_DIPLOMAT, "RECRUIT_NO_DIPLOMATS", "RECRUIT_GENERAL_IRO", "RECRUIT_GENERAL_DRO"},
      {false, ENVOY_DIPLOMAT, "RECRUIT_NO_DIPLOMATS", "RECRUIT_ADMIRAL_IRO", "RECRUIT_ADMIRAL_DRO"},
      {true, ENVOY_COLONIST, "RECRUIT_NO_COLONISTS", "RECRUIT_CONQUISTADOR_IRO", "RECRUIT_CONQUISTADOR_DRO"},
      {true, ENVOY_COLONIST, "RECRUIT_NO_COLONISTS", "RECRUIT_EXPLORER_IRO", "RECRUIT_EXPLORER_DRO"},
  };
  if (player == nullptr || leaderType < 0 || leaderType >= LEADER_TYPE_COUNT)
    return CToolTip();
  SButton const& button = buttons[leaderType];
  if (button.needsIdea)
  {
    bool mayExplore = false;
    // One exploring idea is enough; null entries in the list are skipped.
    for (CIdea const* idea : player->GetIdeas())
      mayExplore = mayExplore || (idea != nullptr && idea->MayExplore());
    if (!mayExplore)
      return Keys("RECRUIT_NO_IDEA");
  }
  // Envoys are counted in fractions, so 0.9 of a colonist is not yet enough.
  if (player->GetAmountOfEnvoys(button.envoy) < CFixedPoint(1))
    return Keys(button.noEnvoy);
  CFixedPoint const price = CLeader::GetRecruitPrice(static_cast<LeaderType>(leaderType), player->GetTag());
  // Rounded for display; the comparison with the treasury below uses the exact price.
  CString const cost = Format("%.1f", price.Get());
  CToolTip tooltip;
  // A treasury equal to the price is enough to hire.
  if (player->GetTreasury() < price)
  {
    CText text = Text("RECRUIT_CANT_AFFORD");
    SetText(text, "COST", cost);
    tooltip.m_Instant = Finish(text);
    return tooltip;
  }
  CText text = Text(button.hire);
  SetText(text, "COST", cost);
  tooltip.m_Instant = Finish(text);
  tooltip.m_Delayed = Say(button.hireDelayed);
  return tooltip;
}

CToolTip Tradition(CCountry* player, bool naval)
{
  CToolTip tooltip;
  if (player == nullptr)
    return tooltip;
  CModifier const& modifier = player->GetGlobalModifier();
  // The instant text runs in three pieces: what changes the tradition, the fixed text, then what
  // changes its decay. The flag must pick the navy or army variant in each piece alike.
  tooltip.m_Instant = modifier.GetDescriptionFor(naval ? MT_navy_tradition : MT_army_tradition, CFixedPoint(1)) +
                      Say(naval ? "NAVY_TRADITION_IRO" : "ARMY_TRADITION_IRO") +
                      modifier.GetDescriptionFor(naval ? MT_navy_tradition_decay : MT_army_tradition_decay, CFixedPoint(1));
  tooltip.m_Delayed = Say(naval ? "NAVY_TRADITION_DRO" : "ARMY_TRADITION_DRO");
  return tooltip;
}
}  // namespace tooltips

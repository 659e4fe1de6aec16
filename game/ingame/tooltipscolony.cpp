// The new-colony dialog's values and send button, the ledger's building cells and the war
// overview's rows: widgets whose scope names what they show.
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/war.h"
#include "game/ingame/tooltips.h"
#include "game/map/province.h"
#include "game/rules/defines.h"
#include "game/rules/modifier.h"
#include "game/state/gamestate.h"

namespace tooltips
{
// The name picks the branch and the scope gives the province. Cost and chance pair the country's
// figure with a delayed breakdown: the base from the defines, then the country's modifier, then
// the province's own.
CToolTip Colony(CCountry* player, CString const& name, CString const& scope)
{
  CToolTip tooltip;
  CGameState& state = CCurrentGameState::AccessInstance();
  int const id = scope.GetInt();
  // The scope comes from the dialog: an id outside the world names no province.
  CProvince* province = id > 0 && id < state.GetMaxNumberOfProvinces() ? state.GetProvince(id) : nullptr;
  if (player == nullptr || province == nullptr)
    return tooltip;
  CDefines const* defines = CDefines::AccessInstance();
  CModifier const& modifier = player->GetGlobalModifier();
  if (name == CString("Days_Text_Value"))
  {
    CText text = Text("COLONYTIME");
    SetText(text, "TIME", CString(player->GetColonistTime(province)));
    tooltip.m_Instant = Finish(text);
  }
  else if (name == CString("Chance_Text_Value"))
  {
    CText text = Text("COLONYCHANCE");
    // The chance is a fraction, so it is scaled before truncation: 0.457 becomes 45.7 and shows as
    // 45. Truncating first would turn every chance below one into 0.
    SetText(text, "CHANCE", CString((player->GetColonistChance(province) * CFixedPoint(100)).GetTruncated()));
    tooltip.m_Instant = Finish(text);
    // The base chance is a fraction like the chance itself: shown in percent beside it.
    tooltip.m_Delayed = Say("BASE") + CString(" ") + Colour('Y') +
                        CString(defines->GetValue(ECONOMY_COLONISATION_CHANCE) * CFixedPoint(100), 0) + CString("%\n") + modifier.GetDescriptionFor(MT_colonist_placement_chance, CFixedPoint(1)) +
                        province->GetModifier().GetDescriptionFor(MT_local_colonist_placement_chance, CFixedPoint(1));
  }
  else if (name == CString("Cost_Text_Value"))
  {
    CText text = Text("COLONYCOST");
    SetText(text, "COST", CString(player->GetColonistCost(province).Get()));
    tooltip.m_Instant = Finish(text);
    tooltip.m_Delayed = Say("BASE") + CString(" ") + Colour('Y') + CString(defines->GetValue(ECONOMY_COLONIST_COST), 0) +
                        CString("\n") + modifier.GetDescriptionFor(MT_colonist_cost, CFixedPoint(1)) +
                        province->GetModifier().GetDescriptionFor(MT_local_colonist_cost, CFixedPoint(1));
  }
  else if (name == CString("NewColSendButton"))
    tooltip.m_Instant =
        player->CanPlaceColonist(province) ? Say("SENDCOLONIST") : player->GetNoColonistReason(province);
  // A name outside the four handled above arrives here with the tooltip still empty.
  return tooltip;
}

CToolTip LedgerBuilding(CString const& cell, CString const& scope)
{
  CToolTip tooltip;
  // The cell's text is shown as it came; the scope is what goes through the text system for the
  // delayed part.
  tooltip.m_Instant = cell;
  tooltip.m_Delayed = Finish(CCreateText(__FILE__, __LINE__)(scope));
  return tooltip;
}

namespace
{
// The player's war with the country, or null.
CWar* WarWith(CCountry& player, CCountryTag const& other)
{
  // The relation is asked for once the tag is known to be a country. No relation and a relation
  // without a war both come back as null, so callers test one result.
  CDiplomacyStatus const* status = other.IsCountry() ? player.GetRelation(other) : nullptr;
  return status != nullptr ? status->GetWar() : nullptr;
}
}  // namespace

CToolTip WarRow(CCountry* player, CString const& scope)
{
  CToolTip tooltip;
  // Set before the checks, so a row whose country or war cannot be found still shows this short
  // text.
  tooltip.m_Instant = Say("WAR_OVERVIEW_SHORT");
  CGameState& state = CCurrentGameState::AccessInstance();
  // The prefix "waroverview_" is 12 characters long, so "waroverview_37" gives index 37. A scope
  // with nothing after the prefix gives 0, which the range check below turns away.
  int const index = scope.GetSize() > 12 ? scope.GetSubstring(12, -1).GetInt() : 0;
  if (player == nullptr || index <= 0 || index >= state.GetMaxNumberOfCountries())
    return tooltip;
  CCountry* other = state.GetCountryAt(index);
  CWar* war = other != nullptr ? WarWith(*player, other->GetTag()) : nullptr;
  if (war == nullptr)
    return tooltip;
  // The enemies are the side the player is not on. A player missing from the attackers is taken to
  // be a defender, which relies on the war having come from the player's own relation.
  CCountryList const& enemies =
      war->GetAttackers().Contains(player->GetTag()) ? war->GetDefenders() : war->GetAttackers();
  // The player's tag goes first and the row's country second; WarScore passes them in the same
  // order.
  int const score = war->GetWarScore(player->GetTag(), other->GetTag());
  tooltip.m_Instant += WarScoreText(score) + CString("\n") + Colour('Y') + CCountry::GetCountryList(enemies, CList<CCountryTag>());
  return tooltip;
}

CString WarScoreText(int score)
{
  // Zero counts as green. The number carries its own minus sign, so -12 shows as a red "-12%".
  return CString(" - ") + Colour(score >= 0 ? 'G' : 'R') + CString(score) + CString("%");
}

CToolTip WarScore(CCountry* player, CString const& scope)
{
  CToolTip tooltip;
  CCountryTag const other = CCountryDataBase::AccessInstance()->GetTag(scope);
  // A scope shorter than three characters gives an empty tooltip, whatever the tag lookup above
  // returned for it.
  if (player == nullptr || scope.GetSize() < 3)
    return tooltip;
  // Without a war against that country the tooltip stays empty.
  if (CWar* war = WarWith(*player, other))
    tooltip.m_Instant = war->GetWarScoreDesc(player->GetTag(), other);
  return tooltip;
}
}  // namespace tooltips

// The battle report: the message that tells the local player of a settled land or naval battle
// it fought in. The OUR values always describe the combat's attacker and the ENEMY values its
// defender; the rest is told from the player's side. Each machine tells its own player, and the
// report changes nothing in the game.
#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/country/leader.h"
#include "game/map/province.h"
#include "game/messages/messagehandler.h"
#include "game/military/combat.h"
#include "game/military/combatant.h"
#include "game/military/subunit.h"
#include "game/state/gamestate.h"

namespace
{
// The kinds a report counts, with the stems of their value names.
struct SReportKind
{
  char const* stem;
  SubUnitType type;
};
constexpr SReportKind LAND_KINDS[] = {{"CAV", SUBUNIT_CAVALRY}, {"INF", SUBUNIT_INFANTRY}, {"ART", SUBUNIT_ARTILLERY}};
constexpr SReportKind NAVAL_KINDS[] = {{"CAV", SUBUNIT_BIG_SHIP},
                                       {"INF", SUBUNIT_LIGHT_SHIP},
                                       {"ART", SUBUNIT_GALLEY},
                                       {"TRANS", SUBUNIT_TRANSPORT}};

void Add(CList<CMessageValue>& values, CString const& name, CString const& value)
{
  values.Append(CMessageValue(name, value));
}

void AddText(CList<CMessageValue>& values, char const* name, char const* key)
{
  Add(values, name, GetLocalisedText(key));
}

// Engaged, lost and left of each kind. On land a loss is written as a minus sign and the losses
// ("-0" for none); at sea as a signed number that counts each ship captured from (or by) the side.
template <std::size_t N>
void AddCounts(CList<CMessageValue>& values, CString const& prefix, CCombatant const& side,
               SReportKind const (&kinds)[N], int const* captureGains)
{
  int lost[N];
  for (std::size_t i = 0; i < N; ++i)
  {
    lost[i] = side.GetAccumulatedLosses(kinds[i].type).GetTruncated();
    if (captureGains != nullptr)
      lost[i] = captureGains[i] - lost[i];
  }
  for (std::size_t i = 0; i < N; ++i)
    Add(values, prefix + kinds[i].stem + "START", CString(side.GetTotalSize(kinds[i].type).GetTruncated()));
  for (std::size_t i = 0; i < N; ++i)
    Add(values, prefix + kinds[i].stem + "LOST",
        captureGains != nullptr ? CString(lost[i]) : CString("-") + CString(lost[i]));
  for (std::size_t i = 0; i < N; ++i)
  {
    int const engaged = side.GetTotalSize(kinds[i].type).GetTruncated();
    Add(values, prefix + kinds[i].stem + "END", CString(captureGains != nullptr ? engaged + lost[i] : engaged - lost[i]));
  }
}

void AddFlags(CList<CMessageValue>& values, char const* name, CCombatant const& side)
{
  for (CCountryTag const& tag : side.GetParticipatingCountries())
    Add(values, name, CString(tag.GetIndex()));
}

void AddCommander(CList<CMessageValue>& values, CString const& prefix, CCombatant const& side)
{
  CLeader const* leader = side.GetHighestCommander();
  Add(values, prefix + "LEADER", leader != nullptr ? leader->GetName() : CString());
  Add(values, prefix + "FIRE", CString(leader != nullptr ? leader->GetFire() : 0));
  Add(values, prefix + "SHOCK", CString(leader != nullptr ? leader->GetShock() : 0));
  Add(values, prefix + "MANEUVER", CString(leader != nullptr ? leader->GetManuever() : 0));
  Add(values, prefix + "SIEGE", CString(leader != nullptr ? leader->GetSiege() : 0));
}

CCountryTag LocalPlayer()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr ? state->GetPlayer() : CCountryTag();
}
} // namespace

CList<CMessageValue> CCombat::GetReportValues(bool attackerLost, SBattleSums const& sums,
                                              CList<CSubUnit*> const& captured) const
{
  CList<CMessageValue> values;
  CCountryTag const player = LocalPlayer();
  CCountry* country = player.IsCountry() ? player.GetCountry() : nullptr;
  if (country == nullptr || m_pAttacker == nullptr || m_pDefender == nullptr)
    return values;
  CCombatant const& attacker = *m_pAttacker;
  CCombatant const& defender = *m_pDefender;
  bool const attacking = attacker.HasParticipant(player);
  bool const defending = !attacking && defender.HasParticipant(player);
  if (!attacking && !defending)
    return values;
  bool const naval = GetCombatType() == COMBAT_NAVAL;

  values = country->GetStandardMessageList();
  // The attacker's count of each kind gains a captured ship when it won and loses one when it lost.
  int gains[4] = {};
  if (naval)
    for (CSubUnit const* ship : captured)
      for (int i = 0; i < 4; ++i)
        if (ship->GetSubUnitType()->GetType() == NAVAL_KINDS[i].type)
          gains[i] += attackerLost ? -1 : 1;
  int const losses[4] = {-gains[0], -gains[1], -gains[2], -gains[3]};
  if (naval)
    AddCounts(values, "OUR", attacker, NAVAL_KINDS, gains);
  else
    AddCounts(values, "OUR", attacker, LAND_KINDS, nullptr);
  AddText(values, "WINORLOSE", attackerLost != defending ? "YOU_LOST" : "YOU_WON");
  AddFlags(values, "OURFLAG", attacker);
  AddFlags(values, "ENEMYFLAG", defender);
  AddCommander(values, "OUR", attacker);
  AddCommander(values, "ENEMY", defender);
  if (naval)
    AddCounts(values, "ENEMY", defender, NAVAL_KINDS, losses);
  else
    AddCounts(values, "ENEMY", defender, LAND_KINDS, nullptr);
  Add(values, "MESSENGER", CMessageHandler::GetLocalizedTitle("MESSAGE_HEAD_MARS"));
  Add(values, "NAME", GetName());

  CCombatant const& them = attacking ? defender : attacker;
  bool const won = attacking != attackerLost;
  int const ourLosses = attacking ? sums.m_nAttackerLosses : sums.m_nDefenderLosses;
  int const theirLosses = attacking ? sums.m_nDefenderLosses : sums.m_nAttackerLosses;
  if (!naval)
  {
    Add(values, "USLOSS", CString(ourLosses));
    Add(values, "THEIRLOST", CString(theirLosses));
    Add(values, "USNUM", CString(attacking ? sums.m_nAttackerEngaged : sums.m_nDefenderEngaged));
    Add(values, "THEIRNUM", CString(attacking ? sums.m_nDefenderEngaged : sums.m_nAttackerEngaged));
    Add(values, "OTHER", GetParticipantString(them.GetParticipatingCountries()));
    // The winner's text comes first, whoever it names.
    if (won)
    {
      AddText(values, "RESULT", "RESULT_WON");
      AddText(values, "OTHERRESULT", "RESULT_LOSS");
    }
    else
    {
      AddText(values, "OTHERRESULT", "RESULT_WON");
      AddText(values, "RESULT", "RESULT_LOSS");
    }
    return values;
  }

  if (captured.IsEmpty())
    AddText(values, "CAPTURE", "NO_SHIPS_WHERE_CAPTURED");
  else
  {
    AddText(values, "CAPTURE", "THE_FOLLOWING_SHIPS_WHERE_CAPTURED");
    for (CSubUnit const* ship : captured)
      if (!ship->GetName().IsEmpty())
        Add(values, "CAPTURE", ship->GetName());
  }
  AddText(values, "RESULT", won ? "RESULT_WON" : "RESULT_LOSS");
  Add(values, "OTHER", GetParticipantString(them.GetParticipatingCountries()));
  AddText(values, "OTHERRESULT", won ? "COMBAT_FLEE" : "COMBAT_TRIUMPH");
  Add(values, "SHIPS", CString(ourLosses));
  Add(values, "THEIRSHIP", CString(theirLosses));
  AddText(values, "WINNER", won ? "COMBAT_WINNERTYPE_OUR" : "COMBAT_WINNERTYPE_THEIR");
  return values;
}

void CCombat::ReportBattle(bool attackerLost, SBattleSums const& sums) const
{
  CList<CMessageValue> const values = GetReportValues(attackerLost, sums, m_CapturedShips);
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  if (values.IsEmpty() || handler == nullptr)
    return;
  CCountryTag const player = LocalPlayer();
  bool const naval = GetCombatType() == COMBAT_NAVAL;
  CMessageType const* type = handler->GetMessageType(naval ? "NAVALBATTLEOVER" : "LANDBATTLEOVER");
  // The report window's layout; the type object is the handler's own.
  const_cast<CMessageType*>(type)->m_ePopupType = naval ? POPUP_END_OF_NAVAL_COMBAT : POPUP_END_OF_LAND_COMBAT;
  CCountryTag first = player;
  CCountryTag second = m_pDefender->GetParticipatingCountries().GetHeadData();
  if (naval && !m_pAttacker->HasParticipant(player))
  {
    first = m_pAttacker->GetParticipatingCountries().GetHeadData();
    second = player;
  }
  handler->DoMessage(CMessage(type, values, first, m_pLocation, second), player.GetCountry(),
                     &CCountry::SelectUnitFromMessage);
}

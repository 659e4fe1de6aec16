// Sieges: who may join the besiegers, the daily count to the 30-day roll and its outcomes, the
// assault days, the fort's fall and its message, the odds the computer opponents weigh before
// an assault, and the saved siege.
#include "game/military/siegecombat.h"

#include <algorithm>
#include <vector>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/country/leader.h"
#include "game/map/province.h"
#include "game/messages/messagehandler.h"
#include "game/military/combatant.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/defines.h"
#include "game/rules/technologystatus.h"
#include "game/state/gamestate.h"
#include "game/state/opponentstats.h"

namespace
{
constexpr EDebugRandom RANDOM_ASSAULT_DICE = EDebugRandom(5);
constexpr EDebugRandom RANDOM_SIEGE_ROLL = EDebugRandom(8);
// An assault rolls new dice after this day of its five.
constexpr int ASSAULT_LAST_DAY = 4;
// What an empty fort's odds come to.
CFixedPoint const ODDS_AGAINST_NOBODY(1000);

// Writes only while the draws are logged, so callers with costly text test IsLogging themselves
// first.
void Trace(CString const& text)
{
  if (CRandom::IsLogging())
    Log(__FILE__, __LINE__, LogCategory::RANDOM) << text << std::endl;
}

CFixedPoint Define(MilitaryDefines index)
{
  return CDefines::AccessInstance()->GetValue(index);
}

// Zero for a tag without a country or technology, which turns damage and odds built on it to zero
// as well.
CFixedPoint InfantryShock(CCountryTag const& tag)
{
  CCountry const* country = tag.GetCountry();
  CTechnologyStatus const* technology = country != nullptr ? country->GetTechnologyStatus() : nullptr;
  return technology != nullptr ? technology->GetInfantryShock() : CFixedPoint();
}

CFixedPoint LandMorale(CCountryTag const& tag)
{
  CCountry const* country = tag.GetCountry();
  return country != nullptr ? country->GetLandMorale() : CFixedPoint();
}

bool IsEnemyOf(CCountryTag const& tag, CCountryTag const& of)
{
  CCountry const* country = tag.GetCountry();
  return country != nullptr && country->IsEnemy(of);
}

int RollDie()
{
  return CRandom::GetInteger(RANDOM_ASSAULT_DICE) % 10;
}
} // namespace

// The fort has no unit to compare with, so the enemy test is made from the present controller's
// side. TryToJoin relies on the false given here for a null unit or a siege without a province.
bool CFortressCombatant::IsValidOpponent(CUnit const* unit) const
{
  std::shared_ptr<CCombat> const combat = GetCombat();
  CProvince const* province = combat != nullptr ? combat->GetLocation() : nullptr;
  return province != nullptr && unit != nullptr && IsEnemyOf(province->GetController(), unit->GetCountry());
}

CSiegeCombat::CSiegeCombat()
    : m_nBreach(0), m_nResult(0), m_bAssault(false), m_BesiegedController(), m_nTotalDays(0)
{
}

// The sides hold the siege by weak pointer, so they do not keep the combat that owns them alive.
void CSiegeCombat::CreateCombatants()
{
  std::weak_ptr<CCombat> const self = GetPointer();
  SetSides(std::make_unique<CLandCombatant>(self, COMBAT_SIEGE, true), std::make_unique<CFortressCombatant>(self));
}

int CSiegeCombat::GetToken() const { return KW_siege_combat; }

void CSiegeCombat::SetLocation(CProvince* province)
{
  CCombat::SetLocation(province);
  if (province != nullptr)
    m_DefenderMorale = LandMorale(province->GetController());
}

void CSiegeCombat::OnStart()
{
  CCombat::OnStart();
  // Remembered now because DailyUpdate hands the province on before TellSiegeOver runs, and by
  // then the province no longer names the loser.
  if (m_pLocation != nullptr)
    m_BesiegedController = m_pLocation->GetController();
}

bool CSiegeCombat::TryToJoin(CUnit* unit)
{
  if (!m_pDefender->IsValidOpponent(unit) || unit->InSiege() || unit->IsMoving())
    return false;
  AddAttacker(unit);
  return true;
}

void CSiegeCombat::SetAssault(bool assault)
{
  // -1 makes the next AssaultDay roll its dice. When storming ends, the siege count also starts
  // from here: it needs 31 daily steps to reach 30 and the next roll, against 30 steps after an
  // ordinary roll, which leaves the day at 0.
  m_nDay = -1;
  m_bAssault = assault;
  for (CUnit* unit : m_pAttacker->GetUnits())
  {
    if (assault)
      unit->OnAssaultStart();
    else
      unit->OnAssaultEnd();
  }
}

int CSiegeCombat::GetGarrison() const
{
  // The fraction is cut, so a garrison of 0.9 men counts as none and AssaultDay takes the fort.
  return m_pLocation != nullptr ? m_pLocation->GetGarrison().GetTruncated() : 0;
}

void CSiegeCombat::ChangeResults(int change)
{
  // With a result of 12, a change of 5 gives 17 and is held to 14; with 1, a change of -4 is held
  // to 0. The next SiegeRoll still cuts anything above 8 down to 8.
  int result = m_nResult + change;
  result = result < 0 ? 0 : result;
  m_nResult = result > MAX_RESULT ? MAX_RESULT : result;
}

CFixedPoint CSiegeCombat::GetAssaultOdds() const
{
  CUnitList const& units = m_pAttacker->GetUnits();
  CCountryList const& attackers = m_pAttacker->GetParticipatingCountries();
  CFixedPoint morale = units.GetAverageMorale();
  // Besiegers with an average morale below 0.2 count as having none, which brings the odds to zero
  // against a defended fort.
  if (morale < CFixedPoint::FromRaw(200))
    morale = CFixedPoint();
  CFixedPoint const shock = attackers.IsEmpty() ? CFixedPoint() : InfantryShock(attackers.GetHeadData());
  CFixedPoint const a = units.GetTotal(SUBUNIT_INFANTRY) * Define(MILITARY_ASSAULT_BESIEGER_DAMAGE) * shock * morale;
  if (m_pLocation == nullptr)
    return ODDS_AGAINST_NOBODY;
  // Infantry is counted in thousands of men, so the garrison is brought to the same scale: 2500
  // men weigh 2.5. The defenders' current morale enters here, so the odds improve for the
  // besiegers as storming wears it down.
  CFixedPoint const d = (m_pLocation->GetGarrison() / CFixedPoint(1000)) * InfantryShock(m_pLocation->GetController()) *
                        Define(MILITARY_ASSAULT_GARRISON_DAMAGE) * m_DefenderMorale;
  // An empty (or harmless) fort is the easiest of all, not beyond reach.
  if (d <= CFixedPoint())
    return ODDS_AGAINST_NOBODY;
  return a / d;
}

// Returns true when the siege is over, whether won or because nobody is left to besiege or be
// besieged, and false while it goes on. A day runs either AssaultDay or the siege count, never
// both, and a win by either way goes through the same handover at the end.
bool CSiegeCombat::DailyUpdate(CQRVIdler*)
{
  UpdateWar();
  // Cleared daily, so the outcome text set by SiegeRoll stands only until the next update.
  m_Status = CString();
  if (m_nTotalDays < MAX_TOTAL_DAYS)
    ++m_nTotalDays;
  if (m_pLocation == nullptr)
    return true;
  // A battle in the province holds the siege for the day; the besiegers are busy.
  if (m_pLocation->HasCombat())
  {
    m_bAssault = false;
    return false;
  }
  // Collected first and removed afterwards, because RemoveUnit changes the very list this loop
  // walks.
  std::vector<CUnit*> spent;
  for (CUnit* unit : m_pAttacker->GetUnits())
    if (!unit->CanSiege())
      spent.push_back(unit);
  for (CUnit* unit : spent)
  {
    m_pAttacker->RemoveUnit(unit, false);
    unit->ResetSiege();
  }
  // Looked at after the spent units are gone, so a siege that has just lost its last besieger ends
  // today. It also ends when the first country is no longer an enemy of the controller, as after a
  // peace.
  CCountryList const& attackers = m_pAttacker->GetParticipatingCountries();
  if (attackers.IsEmpty() || !IsEnemyOf(attackers.GetHeadData(), m_pLocation->GetController()))
    return true;
  bool won = false;
  bool byAssault = false;
  CString status;
  if (m_bAssault)
  {
    won = AssaultDay();
    byAssault = won;
  }
  else
  {
    // Too few to close the fort in: the count does not move.
    if (m_pAttacker->GetUnits().GetTotalStrength() < m_pLocation->GetGarrison() / CFixedPoint(1000))
      return false;
    // Reached only with enough besiegers: a garrison of 1500 needs a total strength of at least
    // 1.5. Days below that keep the count where it was and do not reset it.
    ++m_nDay;
    // From 0, the thirtieth step makes the day 30, which is above 29, so the roll falls on that
    // day and the count restarts.
    if (m_nDay > ROLL_DAYS - 1)
    {
      m_nDay = 0;
      won = SiegeRoll();
    }
  }
  if (!won)
    return false;
  // A copy, so the victor's tag stays the same whatever the handover below does to the province
  // and the sides.
  CCountryTag const first = m_pAttacker->GetParticipatingCountries().GetHeadData();
  if (COpponentStats::IsComputer(first))
    ++COpponentStats::Access().siegesWon;
  m_pLocation->SetBestOccupier(first);
  // Read after SetBestOccupier, so this is the new holder. Tradition is earned only for land the
  // holder does not own: 0.005 for each fort level, or 0.015 for a fort of level 3. An owner who
  // wins back a province gets none.
  CCountryTag const& controller = m_pLocation->GetController();
  if (controller.GetIndex() != m_pLocation->GetOwner().GetIndex())
    if (CCountry* country = controller.GetCountry())
      country->AddArmyTradition(CFixedPoint::FromRaw(5) * CFixedPoint(m_pLocation->GetFortLevel()));
  // The new garrison starts at 100 men, just above the 99 at which SiegeRoll makes a fort
  // surrender whatever the die shows.
  m_pLocation->SetGarrison(CFixedPoint(100));
  // Comes after the handover, since the message names the province's present controller as the
  // winner.
  TellSiegeOver(byAssault);
  return true;
}

// Both sides' blows are worked out from the strengths at the start of the day, then applied: first
// to the besieging infantry, then to the garrison. Needs a province, which DailyUpdate has
// checked.
bool CSiegeCombat::AssaultDay()
{
  CCombatant& attacker = *m_pAttacker;
  CCombatant& defender = *m_pDefender;
  // One pair of dice serves five days: the first call turns -1 into 0 and then 1, the fifth makes
  // it 5, and the sixth finds 5 above 4 and rolls again.
  if (m_nDay == -1 || m_nDay > ASSAULT_LAST_DAY)
  {
    attacker.SetDiceRoll(RollDie());
    defender.SetDiceRoll(RollDie());
    m_nDay = 0;
  }
  ++m_nDay;
  // Unbreached walls raise the defender's die only; a single breach from SiegeRoll removes the
  // whole bonus.
  int const wall = m_nBreach == 0 ? Define(MILITARY_ASSAULT_NO_BREACH_BONUS).GetTruncated() : 0;
  CFixedPoint const infantry = attacker.GetUnits().GetTotal(SUBUNIT_INFANTRY);
  CFixedPoint const men = infantry * CFixedPoint(1000);
  int const garrison = GetGarrison();
  CFixedPoint const a = CCombatant::GetDamage(attacker.GetDiceRoll());
  // The defenders lose heart only when the storming infantry outnumbers them: 2000 men against
  // 2000 leave their morale untouched, though the garrison still takes losses.
  if (men > CFixedPoint(garrison))
    m_DefenderMorale -= a;
  CCountryList const& attackers = attacker.GetParticipatingCountries();
  CFixedPoint const attackerShock = attackers.IsEmpty() ? CFixedPoint() : InfantryShock(attackers.GetHeadData());
  // Fixed-point products keep only thousandths, so the grouping of the factors is part of the
  // result; regrouping them can change the losses.
  CFixedPoint const garrisonLoss = men * (a * Define(MILITARY_ASSAULT_BESIEGER_DAMAGE) * attackerShock);
  CFixedPoint const b = CCombatant::GetDamage(defender.GetDiceRoll() + wall);
  CFixedPoint const moraleHit = b;
  CFixedPoint const defenderStrength =
      CFixedPoint(garrison) *
      (b * InfantryShock(m_pLocation->GetController()) * Define(MILITARY_ASSAULT_GARRISON_DAMAGE));
  if (CRandom::IsLogging())
    Trace(CString("Assault: infantry ") + infantry.ToText() + " garrison " + CString(garrison) + " a " + a.ToText() +
          " b " + b.ToText() + " garrison loss " + garrisonLoss.ToText() + " defender strength " +
          defenderStrength.ToText());
  // Guards the division below. Only infantry storms, so cavalry and artillery in the same units
  // take no losses here.
  if (infantry > CFixedPoint())
  {
    // The garrison's blow is shared by infantry strength: 0.5 against 10 regiments of full
    // strength is 0.05 for each. A regiment with a size modifier of 2 loses 0.025 of its strength,
    // yet 0.05 is added to the losses.
    CFixedPoint const perRegiment = defenderStrength / infantry;
    for (CUnit* unit : attacker.GetUnits())
      for (CSubUnit* subUnit : unit->GetSubUnits())
        if (subUnit->GetSubUnitType()->GetType() == SUBUNIT_INFANTRY)
        {
          subUnit->SetStrength(subUnit->GetStrength() - perRegiment / subUnit->GetSizeModifier());
          subUnit->SetMorale(subUnit->GetMorale() - moraleHit);
          attacker.AddLosses(perRegiment);
        }
  }
  m_pLocation->SetGarrison(m_pLocation->GetGarrison() - garrisonLoss);
  // Tested before the besiegers' own collapse, so the fort falls even if both sides break on the
  // same day.
  if (m_DefenderMorale <= CFixedPoint() || GetGarrison() <= 0)
  {
    SetAssault(false);
    return true;
  }
  // Breaks off the storming without ending the siege; from the next day the ordinary count runs
  // again.
  if (attacker.WillLose() || infantry < CFixedPoint::FromRaw(1))
    SetAssault(false);
  return false;
}

bool CSiegeCombat::SiegeRoll()
{
  CCountryTag const& controller = m_pLocation->GetController();
  CFixedPoint const landMorale = LandMorale(controller);
  // Each roll gives back 0.1 of the morale lost in earlier assaults, so a long pause between
  // assaults helps the defenders.
  if (m_DefenderMorale < landMorale)
    m_DefenderMorale += CFixedPoint::FromRaw(100);
  Trace(CString("Land morale ") + landMorale.ToText());
  int const fort = m_pLocation->GetFortLevel();
  CLeader const* besieger = m_pAttacker->GetHighestCommander();
  CLeader const* holder = m_pDefender->GetHighestCommander();
  int y = (besieger != nullptr ? besieger->GetSiege() : 0) - (holder != nullptr ? holder->GetSiege() : 0) - fort;
  CFixedPoint const artillery = m_pAttacker->GetUnits().GetTotal(SUBUNIT_ARTILLERY);
  // A fort level of 0 would divide by zero, so the guns then count as they are. The bounds below
  // are strict: a ratio of exactly 2 adds 1 and exactly 4 adds 2.
  CFixedPoint const ratio = fort > 0 ? artillery / CFixedPoint(fort) : artillery;
  if (ratio > CFixedPoint(4))
    y += 3;
  else if (ratio > CFixedPoint(2))
    y += 2;
  else if (ratio > CFixedPoint())
    y += 1;
  // A harbour the sea keeps open feeds the garrison.
  if (m_pLocation->HasPort() && !m_pLocation->IsBlockaded())
    y -= 1;
  // Earlier results make later rolls easier. What this roll adds to the result counts only from
  // the next one.
  y += m_nResult;
  // Drawn even when a tiny garrison makes the die irrelevant, so the number of random draws does
  // not depend on the garrison.
  int const die = CRandom::GetInteger(RANDOM_SIEGE_ROLL) % 10;
  int const garrison = GetGarrison();
  // Example: a leader with siege 2 against fort level 3 without a commander gives -1; 7 artillery
  // add 2, an open port takes 1 and a result of 3 adds 3, so y is 3. A die of 6 then makes z 10, a
  // water shortage, and the result rises to 6.
  int const z = garrison <= 99 ? 99 : die + y + 1;
  char const* key = "STATUS_QUO";
  CFixedPoint loss;
  bool won = false;
  if (z >= 14)
  {
    key = "SURRENDER";
    m_pDefender->Retreat();
    won = true;
  }
  else if (z == 13)
  {
    key = "DEF_DESERT";
    // A tenth of the garrison leaves: 120 of 1200. The water shortage below takes 3 in a hundred,
    // or 36, and the food shortage 1 in a hundred, or 12.
    loss = CFixedPoint(garrison) * CFixedPoint::FromRaw(100);
    Trace(CString("Desert ") + loss.ToText());
  }
  else if (z >= 11)
  {
    key = "BREACH";
    // A breach costs no men at once; its gain is the lost wall bonus in AssaultDay and a better
    // next roll.
    if (m_nBreach < MAX_TOTAL_DAYS)
      ++m_nBreach;
    m_nResult += 2;
    Trace("breach");
  }
  else if (z >= 8)
  {
    key = "WATER_SHORTAGE";
    m_nResult += 3;
    loss = CFixedPoint(garrison) * CFixedPoint::FromRaw(30);
    Trace(CString("Water ") + loss.ToText());
  }
  else if (z >= 5)
  {
    key = "FOOD_SHORTAGE";
    m_nResult += 1;
    loss = CFixedPoint(garrison) * CFixedPoint::FromRaw(10);
    Trace(CString("Food ") + loss.ToText());
  }
  m_Status = GetLocalisedText(key);
  // Set from the whole men read above, so any fraction of a man is dropped at each roll, even when
  // nothing befell the fort.
  m_pLocation->SetGarrison(CFixedPoint(garrison) - loss);
  // A result of 7 plus 3 is held to 8. With all else even, 8 needs a die of 5 or more for the 14
  // that brings surrender.
  if (m_nResult > MAX_ROLL_RESULT)
    m_nResult = MAX_ROLL_RESULT;
  return won;
}

void CSiegeCombat::TellSiegeOver(bool byAssault) const
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (state == nullptr)
    return;
  CCountryTag const& player = state->GetPlayer();
  CCountry* country = player.IsCountry() ? player.GetCountry() : nullptr;
  CCountryList const& attackers = m_pAttacker->GetParticipatingCountries();
  // The player hears of the siege as a besieger or as the controller it was laid against; RESULT
  // below is worded from that side.
  bool const besieged = m_BesiegedController.IsCountry() && m_BesiegedController.GetIndex() == player.GetIndex();
  if (country == nullptr || attackers.IsEmpty() || (!m_pAttacker->HasParticipant(player) && !besieged))
    return;
  CList<CMessageValue> values = country->GetStandardMessageList();
  values.Append(CMessageValue("MESSENGER", CMessageHandler::GetLocalizedTitle("MESSAGE_HEAD_MARS")));
  values.Append(CMessageValue("NAME", GetName()));
  values.Append(CMessageValue("TIME", CString(m_nTotalDays)));
  values.Append(CMessageValue("REASON", GetLocalisedText(byAssault ? "SIEGE_ASSAULT" : "SIEGE_DEFEAT")));
  values.Append(
      CMessageValue("RESDESC", GetLocalisedText(byAssault ? "SIEGE_REASON_DESC_KILL" : "SIEGE_REASON_DESC_LIVE")));
  values.Append(CMessageValue("RESULT", GetLocalisedText(besieged ? "RESULT_LOSS" : "RESULT_WON")));
  values.Append(CMessageValue("WINNER", m_pLocation->GetController().GetName()));
  values.Append(CMessageValue("NUM", CString(m_pAttacker->GetLosses().GetTruncated())));
  values.Append(CMessageValue("ATTACKER", GetParticipantString(attackers)));
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  handler->DoMessage(CMessage(handler->GetMessageType("SIEGEOVER"), values, attackers.GetHeadData(), m_pLocation,
                              m_BesiegedController),
                     handler, &CMessageHandler::ZoomToProvince);
}

// ---- persistence

void CSiegeCombat::WriteMembers(CWriter& writer)
{
  CCombat::WriteMembers(writer);
  writer.Write(KW_morale, m_DefenderMorale);
  writer.Write(KW_breach, m_nBreach);
  writer.Write(KW_total, m_nTotalDays);
  writer.Write(KW_result, m_nResult);
  // Written only when on; a save without the key keeps the constructor's false.
  if (m_bAssault)
    writer.WriteTokenValue(KW_assault, KW_yes);
}

namespace
{
// A saved count within [low, high]; one beyond reads as its nearest bound, logged.
int ReadCount(CReader& reader, char const* what, int low, int high)
{
  int value = low;
  reader.Read(value);
  // A breach count of -3 becomes 0 and a total of 1500000 becomes 1000000; the log line is written
  // only when the value had to move.
  int const bounded = std::clamp(value, low, high);
  if (bounded != value)
    Log(__FILE__, __LINE__, LogCategory::GAME_ERROR) << "Siege " << what << " " << value << " reads as " << bounded
                                                     << ", in " << reader.GetFileName() << " # "
                                                     << reader.GetLineNumber() << std::endl;
  return bounded;
}
}  // namespace

void CSiegeCombat::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_morale: reader.Read(m_DefenderMorale); return;
  // Counts from 0, and short of the end of the counter so that the siege can go on counting.
  case KW_breach: m_nBreach = ReadCount(reader, "breach", 0, MAX_TOTAL_DAYS); return;
  case KW_total: m_nTotalDays = ReadCount(reader, "total", 0, MAX_TOTAL_DAYS); return;
  // Bounded by 14 and not by the roll's 8, because ChangeResults may have raised the result since
  // the last roll.
  case KW_result: m_nResult = ReadCount(reader, "result", 0, MAX_RESULT); return;
  // The saved day stands: rolling new dice here would leave this machine apart from the host.
  case KW_assault: m_bAssault = reader.GetValue().Match(KW_yes); return;
  default: CCombat::ReadMember(reader, token); return;
  }
}

void CSiegeCombat::InitPostRead()
{
  CCombat::InitPostRead();
  // The besiegers are told directly and not through SetAssault, which would put the day back to -1
  // and cause fresh dice.
  if (m_bAssault && !IsDropped())
    for (CUnit* unit : m_pAttacker->GetUnits())
      unit->OnAssaultStart();
}

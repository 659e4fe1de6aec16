/*
 * Turns a province's running combat or siege into the text, tooltip and click action of one list
 * row. A derived constructor calls its base's Start, which reads the first values and writes both
 * texts; Update reads the values again and rewrites the info text when they differ. The cached
 * numbers serve that comparison and the naval tooltip's ship counts, while the land and siege
 * tooltips read the live object. What differs between the rows goes through the virtual Values,
 * Number and PercentText, so Start has to wait until the derived part exists.
 */
#include "game/screens/outlinerbattle.h"

#include <algorithm>

#include "game/country/country.h"
#include "game/country/leader.h"
#include "game/map/province.h"
#include "game/military/combat.h"
#include "game/military/combatant.h"
#include "game/military/siegecombat.h"
#include "game/military/subunit.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

namespace
{
CCountryTag const& Player()
{
  return CCurrentGameState::AccessInstance().GetPlayer();
}

// The leading space belongs to the string: it makes the gap after the dash in StatusText and
// before the troop numbers in SideLines, where the pieces are joined without one.
char const* const GREEN = " \xA7G";
char const* const RED = " \xA7R";

// The side's highest commander's name as a line of its own; nothing without one.
CString CommanderLine(CCombatant const& side)
{
  // The line break travels with the name, so a side without a commander leaves no blank line in
  // the tooltips.
  CLeader const* commander = side.GetHighestCommander();
  return commander != nullptr ? commander->GetName() + "\n" : CString();
}
} // namespace

// ---- battles

CCombatRowBase::CCombatRowBase(CProvince* province)
  : CProvinceKeyedMember(CString("outliner_combat_entry"), province)
{
}

// Values and Number are pure virtual in this class, so the call belongs in the derived
// constructor's body. If the province has no combat at that moment, both values stay 0 and the
// player is treated as the defender.
void CCombatRowBase::Start()
{
  std::shared_ptr<CCombat> const combat = m_pProvince->GetCombat();
  if (combat != nullptr)
  {
    Values(*combat, m_fAttacker, m_fDefender);
    // The player may be any of the attacking countries, not just the leading one. Finding no match
    // leaves the flag false, which means the defending side.
    if (CCombatant const* attacker = combat->GetAttacker())
      for (CCountryTag const& tag : attacker->GetParticipatingCountries())
        if (tag.GetIndex() == Player().GetIndex())
          m_bPlayerAttacks = true;
  }
  SetText("entry_text", m_pProvince->GetName());
  SetText("info_text", StatusText());
}

char const* CCombatRowBase::PlayerColour(bool attackerSide) const
{
  // Comparing the two flags covers all cases: for an attacking player, true gives green and false
  // red; for a defending one, true gives red and false green.
  return attackerSide == m_bPlayerAttacks ? GREEN : RED;
}

CString CCombatRowBase::StatusText() const
{
  return CString(PlayerColour(true)) + Number(m_fAttacker) + "\xA7W -" + PlayerColour(false) + Number(m_fDefender) +
         "\xA7W";
}

void CCombatRowBase::Update()
{
  std::shared_ptr<CCombat> const combat = m_pProvince->GetCombat();
  if (combat == nullptr)
    return;
  // Values writes through references, so the new numbers go to locals first; filling the members
  // directly would lose the old ones before the comparison.
  float attacker = 0.0f, defender = 0.0f;
  Values(*combat, attacker, defender);
  if (attacker == m_fAttacker && defender == m_fDefender)
    return;
  m_fAttacker = attacker;
  m_fDefender = defender;
  SetText("info_text", StatusText());
}

bool CCombatRowBase::HasGuiObject(CGuiObject* object) const
{
  return IsOneOf(object, {"entry_text", "outliner_standard", "info_text"});
}

void CCombatRowBase::OnClick()
{
  m_pProvince->SelectCombat(Player(), true);
}

CCombatMember::CCombatMember(CProvince* province) : CCombatRowBase(province)
{
  Start();
}

// A side that is not set counts as 0. The total is in thousands of men, the unit in which Number
// hands it to VisualStrengthOf.
void CCombatMember::Values(CCombat const& combat, float& attacker, float& defender) const
{
  attacker = combat.GetAttacker() != nullptr ? combat.GetAttacker()->GetUnits().GetTotalStrength().Get() : 0.0f;
  defender = combat.GetDefender() != nullptr ? combat.GetDefender()->GetUnits().GetTotalStrength().Get() : 0.0f;
}

// The last line carries no break; GetTooltip puts one between the two sides.
CString CCombatMember::SideLines(CCombatant const& side, char const* heading, char const* colour) const
{
  CUnitList const& units = side.GetUnits();
  CString text = OutlinerText(heading) + "\n";
  text += CCountry::GetCountryList(side.GetParticipatingCountries(), CList<CCountryTag>()) + "\n";
  text += CommanderLine(side);
  text += OutlinerText("INFANTRY") + colour + CRegiment::GetVisualStrength(units.GetTotal(SUBUNIT_INFANTRY)) + "\xA7W\n";
  text += OutlinerText("CAVALRY") + colour + CRegiment::GetVisualStrength(units.GetTotal(SUBUNIT_CAVALRY)) + "\xA7W\n";
  text += OutlinerText("ARTILLERY") + colour + CRegiment::GetVisualStrength(units.GetTotal(SUBUNIT_ARTILLERY)) + "\xA7W";
  return text;
}

CToolTip CCombatMember::GetTooltip(CGuiObject*) const
{
  CToolTip tip;
  std::shared_ptr<CCombat> const combat = m_pProvince->GetCombat();
  // Both sides must exist, since SideLines takes them by reference.
  if (combat == nullptr || combat->GetAttacker() == nullptr || combat->GetDefender() == nullptr)
    return tip;
  tip.m_Instant = SideLines(*combat->GetAttacker(), "ATTACKER", PlayerColour(true)) + "\n" +
                  SideLines(*combat->GetDefender(), "DEFENDER", PlayerColour(false));
  return tip;
}

CNavalCombatMember::CNavalCombatMember(CProvince* province) : CCombatRowBase(province)
{
  Start();
}

// Counts pass through float to fit the shared interface. Whole numbers up to 16777216 are exact in
// a float, so the equality test in Update holds for them.
void CNavalCombatMember::Values(CCombat const& combat, float& attacker, float& defender) const
{
  attacker = combat.GetAttacker() != nullptr ? static_cast<float>(combat.GetAttacker()->GetUnits().GetTotalNumOfShips()) : 0.0f;
  defender = combat.GetDefender() != nullptr ? static_cast<float>(combat.GetDefender()->GetUnits().GetTotalNumOfShips()) : 0.0f;
}

CToolTip CNavalCombatMember::GetTooltip(CGuiObject*) const
{
  CToolTip tip;
  std::shared_ptr<CCombat> const combat = m_pProvince->GetCombat();
  if (combat == nullptr || combat->GetAttacker() == nullptr || combat->GetDefender() == nullptr)
    return tip;
  // The ships as the row last counted them.
  CString const ships = "\xA7W " + OutlinerText("OL_SHIPS");
  tip.m_Instant = combat->GetName() + "\n" + CommanderLine(*combat->GetAttacker()) + PlayerColour(true) +
                  Number(m_fAttacker) + ships + "\n-\n" + CommanderLine(*combat->GetDefender()) +
                  PlayerColour(false) + Number(m_fDefender) + ships;
  return tip;
}

// ---- sieges

namespace
{
// A result of 4 gives 48 / 96 * 100 = 50 and 8 gives 100; 9 already gives 112.5, so the caller
// decides whether to cap.
float PercentOf(int result)
{
  return static_cast<float>(result) * 12.0f / 96.0f * 100.0f;
}

// The returned pointer is valid only while the caller's held lives, which is why each caller
// declares held first. With no siege, or a combat of another class, the cast gives null.
CSiegeCombat const* SiegeOf(CProvince const& province, std::shared_ptr<CCombat>& held)
{
  held = province.GetSiege();
  return dynamic_cast<CSiegeCombat const*>(held.get());
}
} // namespace

CSiegeRowBase::CSiegeRowBase(CProvince* province)
  : CProvinceKeyedMember(CString("outliner_siege_entry"), province)
{
}

// A result of 9 shows 100 here, where EnemyPercent starts from 112.5. There is no lower bound in
// either, so a negative result would show a negative percentage.
CString CSiegeRowBase::OwnPercent(int result)
{
  return "\xA7G" + CString(std::min(PercentOf(result), 100.0f), 0) + "%\xA7W";
}

CString CSiegeRowBase::EnemyPercent(int result)
{
  return "\xA7R" + CString(PercentOf(result), 0) + "%\xA7W";
}

// Like the battle rows' Start, this needs the derived object, because PercentText is pure virtual
// here. Without a siege the result stays 0 and the row opens at 0 percent.
void CSiegeRowBase::Start()
{
  std::shared_ptr<CCombat> held;
  if (CSiegeCombat const* siege = SiegeOf(*m_pProvince, held))
    m_nResult = siege->GetSiegeResult();
  SetText("info_text", PercentText(m_nResult));
  SetText("entry_text", m_pProvince->GetName());
}

void CSiegeRowBase::Update()
{
  std::shared_ptr<CCombat> held;
  CSiegeCombat const* siege = SiegeOf(*m_pProvince, held);
  if (siege == nullptr || siege->GetSiegeResult() == m_nResult)
    return;
  m_nResult = siege->GetSiegeResult();
  SetText("info_text", PercentText(m_nResult));
}

bool CSiegeRowBase::HasGuiObject(CGuiObject* object) const
{
  return IsOneOf(object, {"entry_text", "outliner_standard", "info_text", "siege_status"});
}

CToolTip CSiegeRowBase::GetTooltip(CGuiObject*) const
{
  CToolTip tip;
  std::shared_ptr<CCombat> held;
  if (CSiegeCombat const* siege = SiegeOf(*m_pProvince, held))
    tip.m_Instant = SiegeLines(*siege);
  return tip;
}

void CSiegeRowBase::OnClick()
{
  if (CQRVIdler* owner = OutlinerOwner())
  {
    // Clearing the old selection has to come before SelectSiege below, or it would drop the units
    // just selected. Without an owner the row still selects, but the map does not move.
    owner->DeselectAll();
    owner->CenterToProvince(m_pProvince);
  }
  m_pProvince->SelectSiege(Player(), true);
}

CSiegeMember::CSiegeMember(CProvince* province) : CSiegeRowBase(province)
{
  Start();
}

CEnemySiegeMember::CEnemySiegeMember(CProvince* province) : CSiegeRowBase(province)
{
  Start();
}

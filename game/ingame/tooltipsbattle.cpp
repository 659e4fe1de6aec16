// The battle window's regiment markers and battle-roll icons, and the siege window's breach
// and town.
#include "engine/foundation/id.h"
#include "engine/foundation/referenceobject.h"
#include "game/ingame/tooltips.h"
#include "game/military/siegecombat.h"
#include "game/military/subunit.h"

namespace tooltips
{
// The two pieces form the id the object is looked up by. The cast at the end turns both a failed
// lookup and an object that is no sub-unit into null, so callers have one case to test.
CSubUnit* FindSubUnit(CString const& type, CString const& number)
{
  CID const id(static_cast<uint32_t>(type.GetInt()), static_cast<uint32_t>(number.GetInt()));
  // Units share the sub-units' id type, so the object's kind is asked, not assumed.
  return dynamic_cast<CSubUnit*>(CReferenceObject::GetObjectFromID(id, CString()));
}

CToolTip BattleMarker(CString const& scope)
{
  CToolTip tooltip;
  // "regiment.4.17" splits into "regiment", "4" and "17". The first piece is not compared with
  // anything; fewer than three pieces give an empty tooltip.
  CArray<CString> const pieces = scope.Split('.');
  if (pieces.GetSize() < 3)
    return tooltip;
  CSubUnit const* subUnit = FindSubUnit(pieces[1], pieces[2]);
  if (subUnit == nullptr || subUnit->GetSubUnitType() == nullptr)
    return tooltip;
  // A sub-unit that has no last target still gets its description, with "---" after the arrow.
  CSubUnit const* target = subUnit->GetLastTarget();
  tooltip.m_Instant = subUnit->GetDescription() + CString("\n==> ") + (target != nullptr ? target->GetName() : CString("---"));
  return tooltip;
}

CToolTip BattleRoll(CString const& name)
{
  return KeyOfName(name, {{"dice", "COMBAT_DICE"},
                          {"shock", "COMBAT_SHOCK"},
                          {"fire", "COMBAT_FIRE"},
                          {"terrain", "COMBAT_TERRAIN"},
                          {"crossing", "COMBAT_CROSSING"}});
}

char const* SiegeStageKey(int result)
{
  // Seven results share six stages: 1 and 2 both give "CRBSIEGE2", so from 2 upwards the key's
  // number equals the result.
  static char const* const kStages[] = {"CRBSIEGE1", "CRBSIEGE2", "CRBSIEGE2", "CRBSIEGE3",
                                        "CRBSIEGE4", "CRBSIEGE5", "CRBSIEGE6"};
  // Clamped to the table's indices 0 to 6: -2 reads "CRBSIEGE1" and 9 reads "CRBSIEGE6".
  return kStages[result < 0 ? 0 : result > 6 ? 6 : result];
}

CToolTip SiegeReadOut(CString const& name, CSiegeCombat const& siege)
{
  if (name.GetStdString() == "has_breach")
    return Keys("CRBBREACH");
  if (name.GetStdString() == "siege_town")
    return Keys(SiegeStageKey(siege.GetSiegeResult()));
  return CToolTip();
}
}  // namespace tooltips

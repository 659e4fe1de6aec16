#pragma once
// A triggered modifier is a static modifier with a condition: every country for which the
// condition holds carries it, checked in the country's monthly update. They are read from
// "triggered_modifiers.txt" into their own database, after the map; a block holds the keys of
// a modifier set and `trigger`, the condition (none: every country holds it). Like the static
// modifiers the database has no null entry and its names are not made keywords. Triggered
// modifiers are never written to a saved game.

#include "engine/foundation/string.h"
#include "game/country/countrytag.h"
#include "game/rules/ruledatabase.h"
#include "game/rules/staticmodifier.h"
#include "game/script/trigger.h"

class CTriggeredModifier : public CStaticModifier
{
public:
  // No values and an empty condition.
  explicit CTriggeredModifier(CString const& name) : CStaticModifier(name) {}
  CTriggeredModifier(CTriggeredModifier const&) = delete;
  CTriggeredModifier& operator=(CTriggeredModifier const&) = delete;

  // `trigger` reads the condition (a second one adds to the first); the rest are modifier keys.
  void ReadMember(CReader& reader, int token) override;

  // Whether the condition holds in a scope of the country alone (no province).
  bool IsValid(CCountryTag const& country) const;
  // The text of "desc_" + name.
  CString GetExplanation() const { return GetHistoricalExplanationText(); }
  CAndTrigger const& GetTrigger() const { return m_Trigger; }

private:
  CAndTrigger m_Trigger;  // true when empty
};

class CTriggeredModifierDataBase : public CRuleDataBaseInstance<CTriggeredModifierDataBase>
{
public:
  // Empties the database, reads the file and logs every entry ("TriggeredModifier #" from 0).
  void InitFromFile(CReader* reader);
  // The entry read last under that name, or null.
  CTriggeredModifier* GetTriggeredModifier(CString const& name) const { return m_Table.Find(name); }
  // File order; the countries walk it every month.
  CArray<CTriggeredModifier*> const& GetTriggeredModifiers() const { return m_Table.GetArray(); }

private:
  CRuleTable<CTriggeredModifier> m_Table;
};

#pragma once
// Conditions on a country against entries of the rule databases: its advisors, its technology
// group and national ideas by keyword; and, with the name of an entry as the condition's key,
// the position of a policy slider, the level in a technology table, how many of its provinces
// have a building finished or produce a trade good, its tolerance toward a religion and the
// skill of an advisor of a type. Counts, levels and positions hold at equality.
//
// The keys are found through the name lookups of CTrigger (policy, technology table, building,
// trade good, religion, advisor type, in that order): each rule database installs its own when
// it loads and removes it when it goes, so a name held by two databases makes the earlier one's.

#include "game/script/triggerleaf.h"

class CAdvisorType;
class CBuilding;
class CIdea;
class CPolicyDefinition;
class CReligion;
class CTechnologyGroup;
class CTechnologyTable;
class CTradeGoods;

// Installs (removes) the lookup of one slot; the databases call these as they load (go).
void InstallRuleNameLookup(CTrigger::ENameLookup slot);
void RemoveRuleNameLookup(CTrigger::ENameLookup slot);

// An advisor of the named type in the court. A name no type has binds nothing: the condition
// is false and has no line.
class CAdvisorTypeTrigger : public CTrigger
{
public:
  void Assign(CToken const& token) override;
  bool Evaluate(CEventScope& scope) const override;
  CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;

private:
  CAdvisorType const* m_pType = nullptr;
};

// Some advisor in the court; the yes/no value is not read (negate with `not`).
DECLARE_TRIGGER_LEAF(CHasAdvisorTrigger, CBoolTrigger)

class CTechnologyGroupTrigger : public CTrigger
{
public:
  void Assign(CToken const& token) override;
  bool Evaluate(CEventScope& scope) const override;
  CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;

private:
  CTechnologyGroup const* m_pGroup = nullptr;
};

class CIdeaTrigger : public CTrigger
{
public:
  void Assign(CToken const& token) override;
  bool Evaluate(CEventScope& scope) const override;
  CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;

private:
  CIdea const* m_pIdea = nullptr;
};

// The conditions keyed by an entry's name; each holds its entry for the database's life.
#define DECLARE_RULE_ENTRY_TRIGGER(Class, Base, Entry)                                  \
  class Class : public Base                                                             \
  {                                                                                     \
  public:                                                                               \
    explicit Class(Entry const* entry) : m_pEntry(entry) {}                             \
    bool Evaluate(CEventScope& scope) const override;                                   \
    CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;    \
    Entry const* GetEntry() const { return m_pEntry; }                                  \
                                                                                        \
  private:                                                                              \
    Entry const* m_pEntry;                                                              \
  };

DECLARE_RULE_ENTRY_TRIGGER(CPoliciesTrigger, CIntTrigger, CPolicyDefinition)
DECLARE_RULE_ENTRY_TRIGGER(CTechnologyTrigger, CIntTrigger, CTechnologyTable)
// Finished buildings only: one under construction does not count.
DECLARE_RULE_ENTRY_TRIGGER(CBuildingCountTrigger, CIntTrigger, CBuilding)
DECLARE_RULE_ENTRY_TRIGGER(CTradeGoodsCountTrigger, CIntTrigger, CTradeGoods)
DECLARE_RULE_ENTRY_TRIGGER(CToleranceTrigger, CValueTrigger, CReligion)
// Some advisor of the type in the court with at least the skill.
DECLARE_RULE_ENTRY_TRIGGER(CAdvisorSkillTrigger, CIntTrigger, CAdvisorType)
#undef DECLARE_RULE_ENTRY_TRIGGER

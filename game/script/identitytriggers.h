#pragma once
// Conditions on who a country is: its primary and accepted cultures and culture group, its
// religion and religion group (those of the scope's province where the scope has one), its
// defence of the faith and government, its place in the empire of princes, whether it is the
// revolution's target; and four on the world: how many provinces hold a religion, whether a
// religion is enabled, how many electors the empire has, whether a revolution target exists.
//
// Names bind their entry once, when read; a name the database does not hold binds nothing and
// the condition is false (an unknown culture group binds the null group). `this` and `from`
// take the parent target's (from-) country's culture or religion, or its province's where the
// parent target has a province. A condition that names nothing has no line.

#include "game/script/triggerleaf.h"

class CCulture;
class CCultureGroup;
class CGovernment;
class CReligion;
class CReligionGroup;

// Holds the culture named, or the `this` / `from` mark; no test of its own.
class CCultureTrigger : public CTrigger
{
public:
  void Assign(CToken const& token) override;

protected:
  // The stored culture, or that of the parent target (or its from side) for the marks.
  CCulture const* GetReference(CEventScope const& scope) const;
  // The culture a line names: the stored one, or the marked country's primary culture.
  CCulture const* GetShown(CEventScope const& scope) const;

  CCulture const* m_pCulture = nullptr;
};

DECLARE_TRIGGER_LEAF(CIsPrimaryCultureTrigger, CCultureTrigger)
// The accepted list only: the primary culture is not in it.
DECLARE_TRIGGER_LEAF(CIsAcceptedCultureTrigger, CCultureTrigger)

class CCultureGroupTrigger : public CTrigger
{
public:
  void Assign(CToken const& token) override;
  bool Evaluate(CEventScope& scope) const override;
  CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;

private:
  CCultureGroup const* m_pGroup = nullptr;
};

class CReligionTrigger : public CTrigger
{
public:
  void Assign(CToken const& token) override;
  bool Evaluate(CEventScope& scope) const override;
  CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;

protected:
  CReligion const* GetReference(CEventScope const& scope) const;
  CReligion const* m_pReligion = nullptr;
};

class CReligionGroupTrigger : public CTrigger
{
public:
  void Assign(CToken const& token) override;
  bool Evaluate(CEventScope& scope) const override;
  CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;

private:
  CReligionGroup const* m_pGroup = nullptr;
};

// A religion name only; false for a name not held.
class CReligionEnabledTrigger : public CTrigger
{
public:
  void Assign(CToken const& token) override;
  bool Evaluate(CEventScope& scope) const override;
  CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;

private:
  CReligion const* m_pReligion = nullptr;
};

// A block: `religion` (a name; one not held binds nothing and the condition is false) and
// `value` (a whole number); at least that many provinces of the world hold the religion.
class CNumOfReligionTrigger : public CTrigger
{
public:
  CNumOfReligionTrigger();
  void ReadMember(CReader& reader, int token) override;
  bool Evaluate(CEventScope& scope) const override;
  CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;

private:
  CReligion const* m_pReligion;
  int m_nValue = 0;
};

class CGovernmentTrigger : public CTrigger
{
public:
  void Assign(CToken const& token) override;
  bool Evaluate(CEventScope& scope) const override;
  CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;

private:
  CGovernment const* m_pGovernment = nullptr;
};

// Yes/no states of the scope's country, compared with the value.
DECLARE_TRIGGER_LEAF(CDefenderOfFaithTrigger, CBoolTrigger)
DECLARE_TRIGGER_LEAF(CEmperorTrigger, CBoolTrigger)
DECLARE_TRIGGER_LEAF(CElectorTrigger, CBoolTrigger)
DECLARE_TRIGGER_LEAF(CRevolutionTargetTrigger, CBoolTrigger)
DECLARE_TRIGGER_LEAF(CRevolutionTargetExistsTrigger, CBoolTrigger)
DECLARE_TRIGGER_LEAF(CNumOfElectorsTrigger, CIntTrigger)

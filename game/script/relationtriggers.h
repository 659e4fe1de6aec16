#pragma once
// Conditions on how the scope's country stands toward another: alliance, royal marriage,
// trade agreement, embargo, personal union, vassalage, war, truce, casus belli, neighbourhood,
// knowledge and opinion; whether a country exists; whether a neighbouring country meets a block
// of conditions; wars and borders with countries of another religion; counts of relations.
//
// The named country: `this` is the parent target's country (the tag conditions fall back to the
// owner of its province, `relation` to its controller), `from` the parent target's from-country.

#include "game/script/triggerleaf.h"

DECLARE_TRIGGER_LEAF(CAllianceWithTrigger, CTagTrigger)
DECLARE_TRIGGER_LEAF(CMarriageWithTrigger, CTagTrigger)
DECLARE_TRIGGER_LEAF(CTradeAgreementWithTrigger, CTagTrigger)
DECLARE_TRIGGER_LEAF(CTradeEmbargoByTrigger, CTagTrigger)
DECLARE_TRIGGER_LEAF(CJuniorUnionWithTrigger, CTagTrigger)
DECLARE_TRIGGER_LEAF(CSeniorUnionWithTrigger, CTagTrigger)
// Fewer than 1,825 days since the two were last at war, and not at war now.
DECLARE_TRIGGER_LEAF(CTruceWithTrigger, CTagTrigger)
// The pseudo-countries (rebels, pirates, natives) are everybody's enemies.
DECLARE_TRIGGER_LEAF(CWarWithTrigger, CTagTrigger)
DECLARE_TRIGGER_LEAF(CVassalOfTrigger, CTagTrigger)
// The stored tag only: with `this` or `from` it is false.
DECLARE_TRIGGER_LEAF(CIsPossibleVassalTrigger, CTagTrigger)

// A country by tag, `this` (the parent target's country, no province fallback) or `from`.
class CDirectCountryTrigger : public CTrigger
{
public:
  void Assign(CToken const& token) override;

protected:
  CCountryTag GetTarget(CEventScope const& scope) const;
  CCountryTag m_Tag;
};

DECLARE_TRIGGER_LEAF(CNeighbourTrigger, CDirectCountryTrigger)
// The named country's capital is discovered by the scope's country.
DECLARE_TRIGGER_LEAF(CKnowsCountryTrigger, CDirectCountryTrigger)
DECLARE_TRIGGER_LEAF(CCasusBelliTrigger, CDirectCountryTrigger)

// The tag's country owns a province; the words `this` and `from` are read as tags.
class CExistsTrigger : public CTrigger
{
public:
  void Assign(CToken const& token) override;
  bool Evaluate(CEventScope& scope) const override;
  CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;

private:
  CCountryTag m_Tag;
};

// A block: `who` (a country, `this` or `from`) and `value` (a whole number; other keys are
// passed over): the scope's country's opinion of `who` is at least the value.
class CRelationTrigger : public CTrigger
{
public:
  void ReadMember(CReader& reader, int token) override;
  bool Evaluate(CEventScope& scope) const override;
  CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;

private:
  CCountryTag GetTarget(CEventScope const& scope) const;
  CCountryTag m_Tag;
  int m_nValue = 0;
  CFixedPoint m_FixedValue;
};

// True at the first neighbour of the scope's country (itself, where its own provinces border
// each other) on which the block holds; inside, only the country differs from the outer scope.
// Its lines are framed by "NEIGHBOR_COUNTRY_STARTS" and "NEIGHBOR_COUNTRY_ENDS", the children
// one level deeper, described on the outer scope.
class CAnyNeighborCountryTrigger : public CAndTrigger
{
public:
  bool Evaluate(CEventScope& scope) const override;
  CString BuildToolTip(CEventScope& scope, bool negated, int indent) const override;
};

// The yes/no value is not read: negate these with `not`.
DECLARE_TRIGGER_LEAF(CCanCreateVassalsTrigger, CBoolTrigger)
DECLARE_TRIGGER_LEAF(CAtWarWithReligiousEnemyTrigger, CBoolTrigger)
DECLARE_TRIGGER_LEAF(CHasBorderWithReligiousEnemyTrigger, CBoolTrigger)

DECLARE_TRIGGER_LEAF(CNumOfUnionsTrigger, CIntTrigger)
DECLARE_TRIGGER_LEAF(CNumOfVassalsTrigger, CIntTrigger)
DECLARE_TRIGGER_LEAF(CNumOfRoyalMarriagesTrigger, CIntTrigger)
DECLARE_TRIGGER_LEAF(CNumOfAlliesTrigger, CIntTrigger)
DECLARE_TRIGGER_LEAF(CNumOfTradeRefusalsTrigger, CIntTrigger)
DECLARE_TRIGGER_LEAF(CNumOfTradeAgreementsTrigger, CIntTrigger)

#pragma once
// Conditions relating a country to a province and looking around the scope's province: who
// owns, controls, holds a core on or has discovered a province; whether the scope's country
// holds the papal curia; whether an owned neighbour meets a block of conditions, or a
// neighbour is held by natives; and which units stand in the scope's province.
//
// Countries compare by index, so "---" and "XXX" both stand for no country. `this` names the
// parent target's country (or its province's owner), `from` the scope's from-country.

#include "game/script/triggerleaf.h"

// The province of the value (the placeholder for `this` and `from`) is owned / controlled by
// the scope's country.
DECLARE_TRIGGER_LEAF(COwnsTrigger, CIntTrigger)
DECLARE_TRIGGER_LEAF(CControlsTrigger, CIntTrigger)

// The scope's province is owned / controlled by the named country; false without a province.
class COwnedByTrigger : public CTrigger
{
public:
  void Assign(CToken const& token) override;
  bool Evaluate(CEventScope& scope) const override;
  CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;

protected:
  // The `this` / `from` country, else the stored tag.
  CCountryTag GetCompared(CEventScope const& scope) const;

  CCountryTag m_Tag;
};

class CControlledByTrigger : public COwnedByTrigger
{
public:
  bool Evaluate(CEventScope& scope) const override;
  CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;
};

// Four readings: a number asks about that province and the scope's country; a tag about the
// scope's province and that country ("XXX" and unknown tags: the scope's country); `this` and
// `from` about the scope's province and the parent target's or from-country.
class CIsCoreTrigger : public CIntTrigger
{
public:
  void Assign(CToken const& token) override;
  bool Evaluate(CEventScope& scope) const override;
  CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;

private:
  int32_t GetExaminedId(CEventScope const& scope) const;
  CCountryTag m_Tag;
};

// A number: the scope's country has discovered that province; `this` / `from`: the parent
// target's / from-country has discovered the scope's province.
DECLARE_TRIGGER_LEAF(CHasDiscoveredTrigger, CIntTrigger)
// The value written after it is not kept.
DECLARE_TRIGGER_LEAF(CIsPapalControllerTrigger, CTrigger)

// True at the first owned neighbour of the scope's province on which the block holds (an
// empty block: any owned neighbour); inside, only the province differs from the outer scope.
class CAnyNeighborProvinceTrigger : public CAndTrigger
{
public:
  bool Evaluate(CEventScope& scope) const override;
  CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;
};

// A neighbour held by the natives (land without an owner); the yes/no value is not read
// (negate with `not`).
DECLARE_TRIGGER_LEAF(CHasEmptyAdjacentProvinceTrigger, CBoolTrigger)

// Units of every country standing in the scope's province: how many units, how many galley
// ships on its navies and infantry regiments in its armies (sub-units, whatever their
// strength); whether one of the owner's units fights a battle there, whether any unit takes
// part in a siege or has a leader. The last three keep no value.
DECLARE_TRIGGER_LEAF(CUnitsInProvinceTrigger, CIntTrigger)
DECLARE_TRIGGER_LEAF(CGalleysInProvinceTrigger, CIntTrigger)
DECLARE_TRIGGER_LEAF(CInfantryInProvinceTrigger, CIntTrigger)
DECLARE_TRIGGER_LEAF(CUnitInBattleTrigger, CTrigger)
DECLARE_TRIGGER_LEAF(CUnitInSiegeTrigger, CTrigger)
DECLARE_TRIGGER_LEAF(CUnitHasLeaderTrigger, CTrigger)

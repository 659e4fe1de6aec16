#pragma once
// Conditions that count what the scope's country has (loans, monopolies, centres of trade,
// ideas, merchants, envoys, colonies, leaders), look for a name (the ruler, a leader), or test
// a named flag or timed modifier of the country. Counts hold at equality except monopolies and
// centres of trade, which need more than the value. A line is the key by the negation, the
// number (the value, or for the leader kinds the country's current number) and the suffix.

#include "game/script/triggerleaf.h"

class CStaticModifier;

DECLARE_TRIGGER_LEAF(CNumberOfLoansTrigger, CIntTrigger)
DECLARE_TRIGGER_LEAF(CMonopolyTrigger, CIntTrigger)
DECLARE_TRIGGER_LEAF(COwnedCotTrigger, CIntTrigger)
DECLARE_TRIGGER_LEAF(CTotalIdeasTrigger, CIntTrigger)
DECLARE_TRIGGER_LEAF(CFreeIdeasTrigger, CIntTrigger)
DECLARE_TRIGGER_LEAF(CTotalMerchantsTrigger, CIntTrigger)
// Merchants of the parent target's country in the centre of trade of the scope's province;
// false without a province or a centre of trade there.
DECLARE_TRIGGER_LEAF(CPlacedMerchantsTrigger, CIntTrigger)
DECLARE_TRIGGER_LEAF(CNumberOfColoniesTrigger, CIntTrigger)
// Envoy stocks are fixed point: `merchants` = 2 holds at 2.0, not at 1.999.
DECLARE_TRIGGER_LEAF(CMerchantsTrigger, CIntTrigger)
DECLARE_TRIGGER_LEAF(CColonistsTrigger, CIntTrigger)
DECLARE_TRIGGER_LEAF(CMissionariesTrigger, CIntTrigger)
DECLARE_TRIGGER_LEAF(CSpiesTrigger, CIntTrigger)
DECLARE_TRIGGER_LEAF(CDiplomatsTrigger, CIntTrigger)
DECLARE_TRIGGER_LEAF(CNumOfGeneralsTrigger, CIntTrigger)
DECLARE_TRIGGER_LEAF(CNumOfAdmiralsTrigger, CIntTrigger)
DECLARE_TRIGGER_LEAF(CNumOfConquistadorsTrigger, CIntTrigger)
DECLARE_TRIGGER_LEAF(CNumOfExplorersTrigger, CIntTrigger)

// Exact, case-sensitive names: the current ruler's, or one of the active leaders'.
DECLARE_TRIGGER_LEAF(CHasRulerTrigger, CStringTrigger)
DECLARE_TRIGGER_LEAF(CHasLeaderTrigger, CStringTrigger)

// A flag of the country's flags; asking about an unknown name enters it cleared.
class CHasCountryFlagTrigger : public CTrigger
{
public:
  void Assign(CToken const& token) override;
  bool Evaluate(CEventScope& scope) const override;
  CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;

private:
  CString m_Flag;
};

// A static modifier among the country's timed modifiers. The modifier is bound once, when
// read; a name the database does not know is logged, binds nothing, and is false everywhere.
class CHasCountryModifierTrigger : public CTrigger
{
public:
  void Assign(CToken const& token) override;
  bool Evaluate(CEventScope& scope) const override;
  // Shows the modifier's localised name, or the name as written when it bound nothing.
  CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;

private:
  CStaticModifier const* m_pModifier = nullptr;  // the database's; null when unknown
  CString m_Name;                                // as written
};

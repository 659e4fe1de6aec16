#pragma once
// Spy actions, read from "spies.txt": the covert operations a country may send one of its spies
// to perform in a province. Each has a money cost, a difficulty (each point takes 10 percentage
// points off the success chance), badboy and prestige values booked when the spy is discovered,
// a condition on the acting country and the target, an effect run on the target when it
// succeeds, a condition for the computer opponents and two placement rules (capital only, port
// only).
//
// The database is one-level without a null entry: the actions in file order, found by name
// (the later of two with one name). It is the last rule file of the start-up, after the map and
// the triggered modifiers, and nothing in it changes afterwards. Answering an action's cost,
// chances, conditions and texts draws nothing and changes nothing.

#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "game/country/countrytag.h"
#include "game/rules/ruledatabase.h"
#include "game/script/effect.h"
#include "game/script/trigger.h"

class CProvince;

class CSpyAction : public CPersistent
{
public:
  // No values, empty conditions and effect; the name becomes a keyword.
  explicit CSpyAction(CString const& name);
  CSpyAction(CSpyAction const&) = delete;
  CSpyAction& operator=(CSpyAction const&) = delete;

  // cost, difficulty, badboy, prestige, port, capital, trigger, effect, ai_will_do; any other
  // key is passed over without a word, a block value whole.
  void ReadMember(CReader& reader, int token) override;

  // The localised text of the name.
  virtual CString GetName() const;
  CString const& GetKey() const { return m_Name; }
  // The keyword the name was registered as, which orders write it by.
  int GetKeyword() const { return m_nKeyword; }

  // The money it costs the actor: nothing when the game's spy option is set, else the cost
  // scaled by the actor's `spies_cost`, cut to a whole number.
  int GetCost(CCountryTag const& actor) const;
  // Percentages from 1 to 99; the success chance is 0 where the capital or port rule fails.
  int GetSuccessChance(CCountryTag const& actor, CProvince const& province) const;
  int GetDiscoverChance(CCountryTag const& actor, CProvince const& province) const;
  // Whether the capital-only rule allows the province (it is its owner's capital), and
  // whether both placement rules do.
  bool MeetsCapitalRule(CProvince const& province) const;
  bool IsPlaceAllowed(CProvince const& province) const;
  // The `trigger` / `ai_will_do` condition in the scope of the actor and the province; true
  // when there is none.
  bool CanDo(CCountryTag const& actor, CProvince const& province) const;
  bool GoodForAI(CCountryTag const& actor, CProvince const& province) const;
  // The condition's lines for the province's owner and the text of name + "_desc".
  CString GetDescriptionOfEffect(CCountryTag const& actor, CProvince const& province) const;
  // That, a blank line, then the cost, the success and the discovery chance lines.
  CString GetDesc(CCountryTag const& actor, CProvince const& province) const;

  bool IsOnlyInCapital() const { return m_bCapital; }
  bool IsOnlyInPort() const { return m_bPort; }
  int GetBadboy() const { return m_nBadboy; }
  CFixedPoint GetPrestigeCost() const { return m_Prestige; }
  int GetDifficulty() const { return m_nDifficulty; }
  int GetBaseCost() const { return m_nCost; }
  CEffect& GetEffect() { return m_Effect; }

private:
  CString m_Name;
  bool m_bCapital = false;
  bool m_bPort = false;
  int m_nKeyword;
  int m_nDifficulty = 0;
  CFixedPoint m_Prestige;
  int m_nCost = 0;
  int m_nBadboy = 0;
  CEffect m_Effect;
  CAndTrigger m_Condition;    // `trigger`
  CAndTrigger m_AICondition;  // `ai_will_do`
};

class CSpyActionDataBase : public CRuleDataBaseInstance<CSpyActionDataBase>
{
public:
  // Empties the database, reads the file and logs one line per action ("SpyAction #" from 0).
  void InitFromFile(CReader* reader);
  // The action read last under that name, or null.
  CSpyAction* GetSpyAction(CString const& name) const { return m_Table.Find(name); }
  // File order.
  CArray<CSpyAction*> const& GetSpyActions() const { return m_Table.GetArray(); }

private:
  CRuleTable<CSpyAction> m_Table;
};

#pragma once
// Effects of the script files. An effect block (an event option's effects, a spy action's, a
// tutorial page's) is a tree of CEffect objects read from the script format and run by Execute
// in an event scope. CEffect is at once the plain block, which runs its children in file order
// on the same scope, and the base of every effect; an effect owns its children. Trees are built
// once when their file is read and never written.
//
// Reading (ReadMember, called once per statement of a block) creates at most one child per
// statement, appended before it takes its value:
//   1. an effect keyword of the keyword table: the class registered for it. A block class
//      reads the brace block that follows; any other gets the value token through Assign.
//   2. otherwise the key's text as written: a policy name makes a policy move, a technology
//      table name an investment in that table; either takes the value, even before a block.
//   3. otherwise a key followed by a block becomes a scope switch (CContextEffect), whatever
//      the key: one that names no target gives a switch that never runs, silently.
//   4. otherwise "Unknown effect-type '<key>' in <file>" is logged and nothing is made.
// Effect families register their keywords with the table (game/script/effectfamilies.h), so
// new effect kinds never touch this base.
//
// Execution and descriptions draw only from the scope's own generator, never from the
// synchronised one; model operations an effect calls may draw from that as the simulation
// does.

#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/foundation/token.h"
#include "game/script/trigger.h"

class CEventScope;
class CReader;

class CEffect : public CPersistent, public CList<CEffect*>
{
public:
  CEffect() = default;
  CEffect(CEffect const&) = delete;
  CEffect& operator=(CEffect const&) = delete;
  // Deletes every child.
  ~CEffect() override;

  // One child for a statement (see above).
  void ReadMember(CReader& reader, int token) override;

  // The value of a "key = value" line; a block ignores it.
  virtual void Assign(CToken const& token);
  // The effect's own text followed by each child's complete description, with nothing put
  // between the pieces: line breaks come from the texts themselves.
  virtual CString GetCompleteDesc(CEventScope& scope);
  // The text of this effect itself; empty for a block.
  virtual CString GetDesc(CEventScope& scope);
  // Runs the children in order on the same scope: a later child sees what an earlier changed.
  virtual void Execute(CEventScope& scope);

  // The value was the word `this` / `from`.
  bool IsThis() const { return m_bThis; }
  bool IsFrom() const { return m_bFrom; }

  // The effect keywords and what they make; every family is registered on first use.
  static CScriptKeywordTable<CEffect>& AccessKeywords();

protected:
  bool m_bThis = false;
  bool m_bFrom = false;

private:
  // Steps 2 to 4 of the reading.
  void ReadOtherMember(CReader& reader);
};

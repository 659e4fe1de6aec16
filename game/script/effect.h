#pragma once
// Effects of the script files. An effect block (an event option's effects, a spy action's)
// is a tree of CEffect objects read from the script format and run by Execute in an event
// scope. CEffect is at once the plain block, which runs its children in file order, and the
// base of every effect; an effect owns its children.
//
// The keyword reader (ReadMember) makes children through a table from keyword id to a
// creator, as the condition reader does (game/script/trigger.h): effect classes and rule
// databases (a technology table's name) register their keywords there. A keyword with a
// plain value gets it through Assign; a block keyword reads its own block; a keyword nobody
// registered is logged with the file and skipped whole.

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

  // One child for an effect keyword (see above).
  void ReadMember(CReader& reader, int token) override;

  // The value of a "key = value" line; a block ignores it.
  virtual void Assign(CToken const& token);
  // The description of the whole block: the children's non-empty lines joined by line feeds.
  virtual CString GetCompleteDesc(CEventScope& scope);
  // The line of this effect itself; empty for a block.
  virtual CString GetDesc(CEventScope& scope);
  // Runs the children in order.
  virtual void Execute(CEventScope& scope);

  bool IsThis() const { return m_bThis; }
  bool IsFrom() const { return m_bFrom; }

  // The effect keywords and what they make.
  static CScriptKeywordTable<CEffect>& AccessKeywords();

protected:
  bool m_bThis = false;
  bool m_bFrom = false;
};

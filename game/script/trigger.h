#pragma once
// Conditions of the script files. A condition block (an event's trigger, a factor of a mean
// time to happen, a triggered modifier, an idea's allow block, the limit of an effect) is a
// tree of CTrigger objects read from the script format and answered by Evaluate against an
// event scope (game/script/eventscope.h). A trigger is itself the ordered list of its
// children, in file order, and owns them. Trees are built once when their file is read and
// never written: a trigger exists only as read.
//
// Evaluation draws no random number and changes nothing, with one exception: asking a flag
// set about a name it does not know enters that name as a cleared flag.
//
// Reading (ReadMember, called once per statement of a block) creates at most one child per
// statement, chosen by the key:
//   1. a condition keyword of the keyword table: the class registered for it. A block keyword
//      reads the brace block that follows; any other gets the value token through Assign.
//   2. otherwise the key's text as written is looked up as a rule entry, in the fixed order
//      of ENameLookup (a policy, a technology table, a building, a trade good, a religion, an
//      advisor type); the first lookup that knows it makes the trigger, which takes the value.
//   3. otherwise a key that names a scope target (a country tag, a province id, a target word,
//      see CEventTarget) opens a scope block, CContextTrigger.
//   4. otherwise "Unknown trigger-type <key> in <file>" is logged and the value skipped whole.
// Condition families register their keywords (and the rule databases their lookups) with the
// tables below, so new condition kinds never touch this base.
//
// Tooltips: BuildToolTip gives one line per leaf condition, each led by three blanks per
// indentation level and a marker that says whether it is met, "(" 0xA7 'G' "*" 0xA7 'W' ")"
// or the same with 'R' (the bitmap font's colour codes). `negated` is true under an odd number
// of `not` blocks: the line then says the opposite and counts as met when the condition fails.
// A leaf's own text, GetToolTip, ends with a line feed; blocks have none of their own.

#include <functional>
#include <map>

#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/foundation/token.h"
#include "game/country/countrytag.h"
#include "game/script/eventtarget.h"

class CCountry;
class CEventScope;
class CReader;

// Keyword id to the creator of a new object for it; one table per script language. A block
// keyword's object reads the brace block after it; any other takes the value token.
template <class T>
class CScriptKeywordTable
{
public:
  using Creator = std::function<T*()>;

  // A later registration of an id replaces the earlier one (the rules read again).
  void Register(int token, Creator create, bool block = false) { m_Entries[token] = {std::move(create), block}; }
  void Unregister(int token) { m_Entries.erase(token); }
  bool Knows(int token) const { return m_Entries.count(token) != 0; }
  bool IsBlock(int token) const
  {
    auto found = m_Entries.find(token);
    return found != m_Entries.end() && found->second.block;
  }
  // A new object for the id, or null when none is registered.
  T* Create(int token) const
  {
    auto found = m_Entries.find(token);
    return found == m_Entries.end() ? nullptr : found->second.create();
  }

private:
  struct SEntry
  {
    Creator create;
    bool block;
  };
  std::map<int, SEntry> m_Entries;
};

// Whether the current statement's value opens a block.
bool IsScriptBlockValue(CReader& reader);

// Blocks of conditions and effects nest by recursion, in reading and in running alike; one
// guard per block being read counts the nesting of both languages together. Deeper blocks
// than MAX_DEPTH come only from broken or hostile files, and the readers skip them whole. The
// limit stays below the reader's own (CReader::MAX_RECORD_DEPTH, counted from the file's top
// record), so that a deep script block is skipped here, with its key named, and the event
// around it is kept.
class CScriptBlockDepth
{
public:
  static constexpr int MAX_DEPTH = 48;

  CScriptBlockDepth() { ++s_nDepth; }
  ~CScriptBlockDepth() { --s_nDepth; }
  CScriptBlockDepth(CScriptBlockDepth const&) = delete;
  CScriptBlockDepth& operator=(CScriptBlockDepth const&) = delete;

  static bool IsTooDeep() { return s_nDepth > MAX_DEPTH; }

private:
  static inline int s_nDepth = 0;
};

class CTrigger : public CPersistent, public CList<CTrigger*>
{
public:
  // The rule databases whose entry names serve as condition keys, in the order they are asked.
  enum ENameLookup
  {
    LOOKUP_POLICY,
    LOOKUP_TECHNOLOGY,
    LOOKUP_BUILDING,
    LOOKUP_TRADE_GOODS,
    LOOKUP_RELIGION,
    LOOKUP_ADVISOR_TYPE,
    LOOKUP_COUNT
  };
  // A new trigger for an entry of that name, or null when the database holds none.
  using NameLookup = std::function<CTrigger*(CString const& name)>;

  CTrigger() = default;
  CTrigger(CTrigger const&) = delete;
  CTrigger& operator=(CTrigger const&) = delete;
  // Deletes every child, first to last.
  ~CTrigger() override;

  // One child for a statement (see above).
  void ReadMember(CReader& reader, int token) override;

  // Whether the condition holds in the scope.
  virtual bool Evaluate(CEventScope& scope) const = 0;
  // The value of a "key = value" statement; a block ignores it.
  virtual void Assign(CToken const& token);
  // The line of this trigger itself, ending with a line feed, or the empty text.
  virtual CString GetToolTip(CEventScope& scope, bool negated, int indent) const = 0;
  // The children's lines: for each child its marked line (when it has one), then its own
  // children's lines at the same level.
  virtual CString BuildToolTip(CEventScope& scope, bool negated, int indent) const;

  // The value was the word `this` / `from`.
  bool IsThis() const { return m_bThis; }
  bool IsFrom() const { return m_bFrom; }

  // The condition keywords and what they make.
  static CScriptKeywordTable<CTrigger>& AccessKeywords();
  // Installs (or, with an empty function, removes) the lookup of one rule database.
  static void SetNameLookup(ENameLookup slot, NameLookup lookup);

  // The record of the scope's country: the null-object country for a scope without one; null
  // only while the country database holds no record at all.
  static CCountry* GetScopeCountry(CEventScope const& scope);

protected:
  // The marked line of a child: indentation, marker, text.
  static CString MarkedLine(CString const& text, bool met, int indent);

  bool m_bThis = false;
  bool m_bFrom = false;

private:
  // Steps 2 to 4 of the dispatch.
  void ReadOtherMember(CReader& reader);
};

// The plain block: true when every child holds (stopping at the first that fails); true
// without children. It is the outermost block of every condition; a second block read into
// the same trigger adds to the first.
class CAndTrigger : public CTrigger
{
public:
  bool Evaluate(CEventScope& scope) const override;
  CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;
};

// True at the first child that holds; false without children. Its lines are framed by
// "OR_TRIGGER_STARTS" (with the block's own marker) and "OR_TRIGGER_ENDS", the children one
// level deeper.
class COrTrigger : public CTrigger
{
public:
  bool Evaluate(CEventScope& scope) const override;
  CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;
  CString BuildToolTip(CEventScope& scope, bool negated, int indent) const override;
};

// True when no child holds (a NOR): false at the first child that holds; true without
// children. Its children's lines come negated, at the same level, with no line of its own.
class CNotTrigger : public CTrigger
{
public:
  bool Evaluate(CEventScope& scope) const override;
  CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;
  CString BuildToolTip(CEventScope& scope, bool negated, int indent) const override;
};

// A fixed-point value: the number rounded to three decimals, halves upward, in single
// precision; beyond the 32-bit range it saturates, with a log line naming the file and key.
class CValueTrigger : public CTrigger
{
public:
  void Assign(CToken const& token) override;
  CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;
  CFixedPoint GetValue() const { return m_Value; }

protected:
  CFixedPoint m_Value;
};

// An integer value; the words `this` and `from` set their mark and the value 0.
class CIntTrigger : public CTrigger
{
public:
  void Assign(CToken const& token) override;
  CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;
  int GetValue() const { return m_nValue; }

protected:
  int m_nValue = 0;
};

// True only for the keyword `yes`.
class CBoolTrigger : public CTrigger
{
public:
  void Assign(CToken const& token) override;
  CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;
  bool GetValue() const { return m_bValue; }

protected:
  bool m_bValue = false;
};

// The token's text as written; no word is special.
class CStringTrigger : public CTrigger
{
public:
  void Assign(CToken const& token) override;
  CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;
  CString const& GetValue() const { return m_Value; }

protected:
  CString m_Value;
};

// A country: `this`, `from` or a tag ("---" when unknown). As the `tag` condition it holds
// when the scope's country is the compared one (by index).
class CTagTrigger : public CTrigger
{
public:
  bool Evaluate(CEventScope& scope) const override;
  void Assign(CToken const& token) override;
  CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;
  // The named country resolved in the scope: with `this` the parent target's country (or the
  // owner of its province), with `from` its from-country, else the stored tag.
  CCountryTag GetTarget(CEventScope& scope) const;
  CCountryTag const& GetTag() const { return m_Tag; }

protected:
  // The country `tag` compares with: as GetTarget, without the province owner.
  CCountryTag GetCompared(CEventScope& scope) const;

  CCountryTag m_Tag;
};

// A scope block: its children, an and-block, are asked in the scope its target gives. A
// target that resolves to nothing makes the block false.
class CContextTrigger : public CAndTrigger
{
public:
  explicit CContextTrigger(CToken const& key);
  bool Evaluate(CEventScope& scope) const override;
  // A header naming the target with the block's marker and " {", the children one level
  // deeper in the switched scope, and the closing "OR_TRIGGER_ENDS" line.
  CString BuildToolTip(CEventScope& scope, bool negated, int indent) const override;
  CEventTarget const& GetTarget() const { return m_Target; }

private:
  CEventTarget m_Target;
};

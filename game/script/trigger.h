#pragma once
// Conditions of the script files. A condition block (an event's trigger, a factor of a mean
// time to happen, the condition of a triggered modifier) is a tree of CTrigger objects read
// from the script format and answered by Evaluate against an event scope (the country and
// province the condition is asked about). A trigger is itself the ordered list of its
// children, in file order, and owns them.
//
// CAndTrigger is the plain block: true when every child holds, stopping at the first that
// fails, and true when it has none. Reading a block into a trigger appends one child per
// condition keyword, so a second block read into the same trigger adds to the first.
//
// The keyword reader (ReadMember) makes children through a table from keyword id to a
// creator: leaf classes register their keywords there, and rule databases register the
// keywords they add at run time (a technology table's name, say), so new condition kinds
// never touch this base. A keyword with a plain value gets it through Assign; a block keyword
// reads its own block. A keyword nobody registered is logged with the file and skipped whole.

#include <functional>
#include <map>

#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/foundation/token.h"

class CEventScope;
class CReader;

// Keyword id to the creator of a new object for it; one table per script language.
template <class T>
class CScriptKeywordTable
{
public:
  using Creator = std::function<T*()>;

  // A later registration of an id replaces the earlier one (the rules read again).
  void Register(int token, Creator create) { m_Creators[token] = std::move(create); }
  void Unregister(int token) { m_Creators.erase(token); }
  // A new object for the id, or null when none is registered.
  T* Create(int token) const
  {
    auto found = m_Creators.find(token);
    return found == m_Creators.end() ? nullptr : found->second();
  }

private:
  std::map<int, Creator> m_Creators;
};

// Logs "unknown <kind> '<key>' in file <file>" (category Error) and skips the value whole.
void ReportUnknownScriptKeyword(CReader& reader, char const* kind);
// Whether the current statement's value opens a block.
bool IsScriptBlockValue(CReader& reader);
// The current statement's value token.
CToken const& GetScriptValue(CReader& reader);
// Appends a line to a text of lines joined by line feeds; an empty line adds nothing.
void AppendScriptLine(CString& text, CString const& line);

// The keyword reader shared by conditions and effects: a new child for the keyword, appended
// to the parent, then given its block to read or its plain value.
template <class T, class Parent>
void ReadScriptChild(CScriptKeywordTable<T> const& table, Parent& parent, CReader& reader, int token, char const* kind)
{
  T* child = table.Create(token);
  if (child == nullptr)
  {
    ReportUnknownScriptKeyword(reader, kind);
    return;
  }
  parent.Append(child);
  if (IsScriptBlockValue(reader))
    child->Read(reader);
  else
    child->Assign(GetScriptValue(reader));
}

class CTrigger : public CPersistent, public CList<CTrigger*>
{
public:
  CTrigger() = default;
  CTrigger(CTrigger const&) = delete;
  CTrigger& operator=(CTrigger const&) = delete;
  // Deletes every child.
  ~CTrigger() override;

  // One child for a condition keyword (see above).
  void ReadMember(CReader& reader, int token) override;

  // Whether the condition holds in the scope; changes nothing.
  virtual bool Evaluate(CEventScope& scope) const = 0;
  // The value of a "key = value" line; a block ignores it.
  virtual void Assign(CToken const& token);
  // The line of this trigger itself; the children's lines come from BuildToolTip.
  virtual CString GetToolTip(CEventScope& scope, bool negated, int indent) const = 0;
  // The children's non-empty lines, joined by line feeds.
  virtual CString BuildToolTip(CEventScope& scope, bool negated, int indent) const;

  // The value was the word `this` / `from`.
  bool IsThis() const { return m_bThis; }
  bool IsFrom() const { return m_bFrom; }

  // The condition keywords and what they make.
  static CScriptKeywordTable<CTrigger>& AccessKeywords();

protected:
  bool m_bThis = false;
  bool m_bFrom = false;
};

class CAndTrigger : public CTrigger
{
public:
  // True when every child holds (stops at the first that fails); true without children.
  bool Evaluate(CEventScope& scope) const override;
  CString GetToolTip(CEventScope& scope, bool negated, int indent) const override;
};

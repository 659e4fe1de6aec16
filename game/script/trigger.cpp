/*
 * Reads script conditions into a tree, evaluates it and describes it. ReadMember tries the keyword
 * table, then ReadOtherMember tries the name lookups and finally the scope targets; the child
 * found is appended to its parent, which owns it. Evaluate passes a scope down the tree, and a
 * scope block replaces it for its children. BuildToolTip walks the same tree, taking text from
 * GetToolTip and the marker from Evaluate. The keyword table and the lookups are shared by all
 * conditions.
 */
#include "game/script/trigger.h"

#include <array>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "game/country/countrydatabase.h"
#include "game/rules/gamelog.h"
#include "game/script/eventscope.h"
#include "game/script/scriptnumber.h"
#include "game/script/scriptreading.h"
#include "game/script/scriptworld.h"
#include "game/script/triggerfamilies.h"
#include "game/script/triggertext.h"

namespace
{
std::array<CTrigger::NameLookup, CTrigger::LOOKUP_COUNT>& AccessNameLookups()
{
  // Created on first use, so a lookup can be installed however early the caller runs.
  static std::array<CTrigger::NameLookup, CTrigger::LOOKUP_COUNT> lookups;
  return lookups;
}
}

// ---- the shared script-reading helpers ----

bool IsScriptBlockValue(CReader& reader)
{
  return reader.GetValue().Match(TOKEN_OPEN_BRACE);
}

static_assert(CScriptBlockDepth::MAX_DEPTH + 8 < CReader::MAX_RECORD_DEPTH,
              "a script block too deep must be skipped by the script reader, not the record reader");

bool SkipScriptBlockTooDeep(CReader& reader, char const* what)
{
  // A plain value adds no nesting, so it is let through even at the depth limit.
  if (!IsScriptBlockValue(reader) || !CScriptBlockDepth::IsTooDeep())
    return false;
  Log(__FILE__, __LINE__, LOG_ERROR) << what << " nested too deep at " << reader.GetKey().GetString() << " in "
                                     << reader.GetFileName() << "; the block is skipped" << std::endl;
  // The skip comes after the log line because the key and file name are taken from the reader
  // before it moves on.
  reader.SkipToken();
  return true;
}

// ---- the base ----

CTrigger::~CTrigger()
{
  for (CTrigger* child : *this)
    delete child;
  // The list is emptied so that no pointers to deleted children remain in it while the base class
  // is destroyed.
  RemoveAll();
}

CScriptKeywordTable<CTrigger>& CTrigger::AccessKeywords()
{
  static CScriptKeywordTable<CTrigger> keywords = [] {
    CScriptKeywordTable<CTrigger> table;
    RegisterTriggerFamilies(table);
    return table;
  }();
  return keywords;
}

void CTrigger::SetNameLookup(ENameLookup slot, NameLookup lookup)
{
  if (slot >= 0 && slot < LOOKUP_COUNT)
    AccessNameLookups()[slot] = std::move(lookup);
}

CCountry* CTrigger::GetScopeCountry(CEventScope const& scope)
{
  return CCountryDataBase::AccessInstance()->FindCountry(scope.GetCountry().GetIndex());
}

void CTrigger::ReadMember(CReader& reader, int token)
{
  // The counter lives until this call returns, so blocks read inside it count as deeper. It is
  // created before the depth test that depends on it.
  CScriptBlockDepth depth;
  if (SkipScriptBlockTooDeep(reader, "Conditions"))
    return;
  // Keywords are tried first, so a database entry with the same name as a keyword cannot be
  // reached as a condition.
  if (!ReadScriptKeyword(AccessKeywords(), *this, reader, token))
    ReadOtherMember(reader);
}

void CTrigger::ReadOtherMember(CReader& reader)
{
  CToken const key = reader.GetKey();
  CString const name(key.GetString());
  for (NameLookup const& lookup : AccessNameLookups())
  {
    // A slot with no lookup installed is empty and must not be called.
    if (!lookup)
      continue;
    if (CTrigger* child = lookup(name))
    {
      AppendScriptLeaf(*this, child, reader);
      return;
    }
  }
  if (CEventTarget::NamesTarget(key))
  {
    CTrigger* child = new CContextTrigger(key);
    Append(child);
    // With a plain value the block stays without children, and then holds whenever its target
    // scope is valid.
    if (IsScriptBlockValue(reader))
      child->Read(reader);
    return;
  }
  Log(__FILE__, __LINE__, LOG_ERROR) << "Unknown trigger-type " << name << " in " << reader.GetFileName() << std::endl;
  // Skipping the value, block or not, leaves the reader at the next statement, so one unknown key
  // does not spoil its siblings.
  reader.SkipToken();
}

void CTrigger::Assign(CToken const&)
{
}

CString CTrigger::MarkedLine(CString const& text, bool met, int indent)
{
  return TriggerIndent(indent) + TriggerMarker(met) + text;
}

CString CTrigger::BuildToolTip(CEventScope& scope, bool negated, int indent) const
{
  CString text;
  for (CTrigger const* child : *this)
  {
    CString const line = child->GetToolTip(scope, negated, indent);
    // A line counts as met when the result differs from the negated flag: under `not`, a child
    // that evaluates to false is marked as met. Children with empty text get no line but still
    // describe their own children below.
    if (!line.IsEmpty())
      text += MarkedLine(line, child->Evaluate(scope) != negated, indent);
    text += child->BuildToolTip(scope, negated, indent);
  }
  return text;
}

// ---- logical blocks ----

bool CAndTrigger::Evaluate(CEventScope& scope) const
{
  // Stops at the first child that fails; a block without children holds.
  for (CTrigger const* child : *this)
    if (!child->Evaluate(scope))
      return false;
  return true;
}

CString CAndTrigger::GetToolTip(CEventScope&, bool, int) const
{
  return CString();
}

bool COrTrigger::Evaluate(CEventScope& scope) const
{
  // Stops at the first child that holds; a block without children is false.
  for (CTrigger const* child : *this)
    if (child->Evaluate(scope))
      return true;
  return false;
}

CString COrTrigger::GetToolTip(CEventScope&, bool, int) const
{
  return CString();
}

CString COrTrigger::BuildToolTip(CEventScope& scope, bool negated, int indent) const
{
  // The header's marker judges the whole block, while the children are marked one by one a level
  // deeper. The closing line has no marker.
  CString text = MarkedLine(TriggerText("OR_TRIGGER_STARTS") + TRIGGER_LINE_END, Evaluate(scope) != negated, indent);
  text += CTrigger::BuildToolTip(scope, negated, indent + 1);
  text += TriggerIndent(indent) + TriggerText("OR_TRIGGER_ENDS") + TRIGGER_LINE_END;
  return text;
}

// Holds only when no child holds, so several children mean "none of these", not "not all of
// these": with one true and one false child the result is false.
bool CNotTrigger::Evaluate(CEventScope& scope) const
{
  for (CTrigger const* child : *this)
    if (child->Evaluate(scope))
      return false;
  return true;
}

CString CNotTrigger::GetToolTip(CEventScope&, bool, int) const
{
  return CString();
}

CString CNotTrigger::BuildToolTip(CEventScope& scope, bool negated, int indent) const
{
  // There is no line for the `not` itself; flipping the flag makes each child choose its negative
  // wording. A `not` inside another flips it back to the positive one.
  return CTrigger::BuildToolTip(scope, !negated, indent);
}

// ---- leaf bases ----

void CValueTrigger::Assign(CToken const& token)
{
  m_Value = ScriptNumberToFixed(token.GetFloat());
}

CString CValueTrigger::GetToolTip(CEventScope&, bool, int) const
{
  return "No ToolTip defined for Value Trigger\n";
}

void CIntTrigger::Assign(CToken const& token)
{
  if (token.Match(KW_this))
  {
    // The words only set a flag for derived conditions to resolve later; the value is 0 in that
    // case.
    m_bThis = true;
    m_nValue = 0;
  }
  else if (token.Match(KW_from))
  {
    m_bFrom = true;
    m_nValue = 0;
  }
  else
    m_nValue = token.GetInt();
}

CString CIntTrigger::GetToolTip(CEventScope&, bool, int) const
{
  return "No ToolTip defined for Int Trigger\n";
}

void CBoolTrigger::Assign(CToken const& token)
{
  // Any word other than `yes` is taken as no, without a log line.
  m_bValue = token.Match(KW_yes);
}

CString CBoolTrigger::GetToolTip(CEventScope&, bool, int) const
{
  return CString();
}

void CStringTrigger::Assign(CToken const& token)
{
  m_Value = CString(token.GetString(), token.GetLength());
}

CString CStringTrigger::GetToolTip(CEventScope&, bool, int) const
{
  return "No ToolTip defined for String Trigger\n";
}

// ---- the country tag ----

void CTagTrigger::Assign(CToken const& token)
{
  // `this` and `from` depend on the scope and are kept as flags until evaluation. A tag is
  // resolved here, which needs the country database at reading time.
  if (token.Match(KW_this))
    m_bThis = true;
  else if (token.Match(KW_from))
    m_bFrom = true;
  else
    m_Tag = CCountryDataBase::AccessInstance()->GetTag(token.GetString());
}

CCountryTag CTagTrigger::GetTarget(CEventScope& scope) const
{
  if (m_bThis)
    return scope.GetParentTargetCountry();
  if (m_bFrom)
    return scope.GetParent()->GetFromCountry();
  return m_Tag;
}

// Differs from GetTarget only for `this`, where it takes the parent scope's country itself and not
// its target country. Evaluate and GetToolTip both use it, so the line names the country that was
// compared.
CCountryTag CTagTrigger::GetCompared(CEventScope& scope) const
{
  if (m_bThis)
    return scope.GetParent()->GetCountry();
  if (m_bFrom)
    return scope.GetParent()->GetFromCountry();
  return m_Tag;
}

bool CTagTrigger::Evaluate(CEventScope& scope) const
{
  return scope.GetCountry().GetIndex() == GetCompared(scope).GetIndex();
}

CString CTagTrigger::GetToolTip(CEventScope& scope, bool negated, int) const
{
  return TriggerText(negated ? "IS_NOT" : "IS") + GetCompared(scope).GetName() + TRIGGER_LINE_END;
}

// ---- the scope block ----

CContextTrigger::CContextTrigger(CToken const& key) : m_Target(key)
{
}

bool CContextTrigger::Evaluate(CEventScope& scope) const
{
  CEventScope switched = m_Target.GetScope(scope);
  // A target that leads nowhere makes the block false, so a surrounding `not` holds then. The
  // caller's own scope is not replaced, since the children get the separate switched one.
  if (!switched.IsValid())
    return false;
  return CAndTrigger::Evaluate(switched);
}

CString CContextTrigger::BuildToolTip(CEventScope& scope, bool negated, int indent) const
{
  CEventScope switched = m_Target.GetScope(scope);
  CString name;
  CToken const& key = m_Target.GetToken();
  // The kind of key chooses the block's heading: a number shows that province's name, a scope word
  // its own text. Any other key leaves the name empty, and the header is then just the brace.
  switch (key.GetKind())
  {
  case TOKEN_NUMBER:
    name = CScriptWorld::GetProvinceName(m_Target.GetProvince());
    break;
  case KW_owner: name = TriggerText("TRIGGER_OWNER"); break;
  case KW_controller: name = TriggerText("TRIGGER_CONTROLLER"); break;
  case KW_emperor: name = TriggerText("TRIGGER_EMPEROR"); break;
  case KW_from: name = TriggerText("TRIGGER_FROM"); break;
  case KW_ally: name = TriggerText("TRIGGER_ALLY"); break;
  case KW_this: name = TriggerText("TRIGGER_THIS"); break;
  case KW_capital_scope: name = TriggerText("TRIGGER_CAPITAL"); break;
  case KW_sea_zone: name = TriggerText("TRIGGER_SEA_ZONE"); break;
  case KW_local_enemy: name = TriggerText("TRIGGER_LOCAL_ENEMY"); break;
  case KW_revolution_target: name = TriggerText("TRIGGER_REVOLUTION_TARGET"); break;
  case KW_overlord: name = TriggerText("TRIGGER_OVERLORD"); break;
  default: break;
  }
  // The header judges the whole block in the caller's scope, its children in the switched one.
  CString text = MarkedLine(name + " {\n", Evaluate(scope) != negated, indent);
  text += CTrigger::BuildToolTip(switched, negated, indent + 1);
  text += TriggerIndent(indent) + TriggerText("OR_TRIGGER_ENDS") + TRIGGER_LINE_END;
  return text;
}

/*
 * Builds a tree of effects from script text, runs it and collects its descriptions. Each statement
 * first goes to the keyword table, then to ReadOtherMember for rule names and scope switches.
 * Execution and description both walk the children in list order, passing the same scope down.
 */
#include "game/script/effect.h"

#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "game/rules/gamelog.h"
#include "game/script/effectfamilies.h"
#include "game/script/effecttargets.h"
#include "game/script/scriptreading.h"

CEffect::~CEffect()
{
  for (CEffect* child : *this)
    delete child;
  RemoveAll();
}

CScriptKeywordTable<CEffect>& CEffect::AccessKeywords()
{
  // Filled once, on the first call; later calls return the same table.
  static CScriptKeywordTable<CEffect> keywords = [] {
    CScriptKeywordTable<CEffect> table;
    RegisterEffectFamilies(table);
    return table;
  }();
  return keywords;
}

void CEffect::ReadMember(CReader& reader, int token)
{
  // Stands before the check and lives until the call returns, thus also while nested blocks are
  // read.
  CScriptBlockDepth depth;
  if (SkipScriptBlockTooDeep(reader, "Effects"))
    return;
  if (!ReadScriptKeyword(AccessKeywords(), *this, reader, token))
    ReadOtherMember(reader);
}

void CEffect::ReadOtherMember(CReader& reader)
{
  CToken const key = reader.GetKey();
  CString const name(key.GetString(), key.GetLength());
  if (CEffect* child = CreateRuleNameEffect(name))
  {
    AppendScriptLeaf(*this, child, reader);
    return;
  }
  if (IsScriptBlockValue(reader))
  {
    CEffect* child = new CContextEffect(key);
    // Appended before its block is read, so the parent already owns it.
    Append(child);
    child->Read(reader);
    return;
  }
  Log(__FILE__, __LINE__, LOG_ERROR) << "Unknown effect-type '" << name << "' in " << reader.GetFileName() << std::endl;
}

void CEffect::Assign(CToken const&)
{
}

CString CEffect::GetCompleteDesc(CEventScope& scope)
{
  CString text = GetDesc(scope);
  for (CEffect* child : *this)
    text += child->GetCompleteDesc(scope);
  return text;
}

CString CEffect::GetDesc(CEventScope&)
{
  return CString();
}

void CEffect::Execute(CEventScope& scope)
{
  for (CEffect* child : *this)
    child->Execute(scope);
}

#include "game/script/effect.h"

#include "engine/foundation/reader.h"

CEffect::~CEffect()
{
  for (CEffect* child : *this)
    delete child;
  RemoveAll();
}

CScriptKeywordTable<CEffect>& CEffect::AccessKeywords()
{
  static CScriptKeywordTable<CEffect> keywords;
  return keywords;
}

void CEffect::ReadMember(CReader& reader, int token)
{
  ReadScriptChild(AccessKeywords(), *this, reader, token, "effect");
}

void CEffect::Assign(CToken const&)
{
}

CString CEffect::GetCompleteDesc(CEventScope& scope)
{
  CString text;
  for (CEffect* child : *this)
    AppendScriptLine(text, child->GetDesc(scope));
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

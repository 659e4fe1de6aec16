#include "game/script/trigger.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "game/rules/gamelog.h"

CTrigger::~CTrigger()
{
  for (CTrigger* child : *this)
    delete child;
  RemoveAll();
}

CScriptKeywordTable<CTrigger>& CTrigger::AccessKeywords()
{
  static CScriptKeywordTable<CTrigger> keywords = [] {
    CScriptKeywordTable<CTrigger> table;
    table.Register(KW_and, [] { return new CAndTrigger(); });
    return table;
  }();
  return keywords;
}

void ReportUnknownScriptKeyword(CReader& reader, char const* kind)
{
  Log(__FILE__, __LINE__, LOG_ERROR) << "unknown " << kind << " '" << reader.GetKey().GetString() << "' in file "
                                     << reader.GetFileName() << std::endl;
  reader.SkipToken();
}

bool IsScriptBlockValue(CReader& reader)
{
  return reader.GetValue().Match(TOKEN_OPEN_BRACE);
}

CToken const& GetScriptValue(CReader& reader)
{
  return reader.GetValue();
}

void AppendScriptLine(CString& text, CString const& line)
{
  if (line.IsEmpty())
    return;
  if (!text.IsEmpty())
    text += "\n";
  text += line;
}

void CTrigger::ReadMember(CReader& reader, int token)
{
  ReadScriptChild(AccessKeywords(), *this, reader, token, "trigger");
}

void CTrigger::Assign(CToken const&)
{
}

CString CTrigger::BuildToolTip(CEventScope& scope, bool negated, int indent) const
{
  CString text;
  for (CTrigger const* child : *this)
    AppendScriptLine(text, child->GetToolTip(scope, negated, indent));
  return text;
}

bool CAndTrigger::Evaluate(CEventScope& scope) const
{
  for (CTrigger const* child : *this)
    if (!child->Evaluate(scope))
      return false;
  return true;
}

CString CAndTrigger::GetToolTip(CEventScope&, bool, int) const
{
  return CString();
}

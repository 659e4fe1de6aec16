/*
 * Holds the plain helpers the rule loaders share: naming a statement, checking that it opens a
 * block and writing the log line of an entry.
 */
#include "game/rules/ruledatabase.h"

#include "engine/foundation/log.h"
#include "game/rules/gamelog.h"

CString GetStatementName(CReader& reader)
{
  CToken const& key = reader.GetKey();
  return CString(key.GetString(), key.GetLength());
}

bool IsBlockStatement(CReader& reader)
{
  if (reader.GetValue().Match(TOKEN_OPEN_BRACE))
    return true;
  Log(__FILE__, __LINE__, LOG_ERROR) << "expected a block after '" << GetStatementName(reader) << "' in file "
                                     << reader.GetFileName() << std::endl;
  // Callers go on to the next statement, so one misplaced entry does not end the load.
  return false;
}

void LogRuleEntry(char const* prefix, int index, CString const& name, CString const& display, CString const& extra)
{
  Log(__FILE__, __LINE__, LOG_SETUP) << prefix << index << " tag = " << name << " name = " << display << extra
                                     << std::endl;
}

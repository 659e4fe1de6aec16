#include "game/rules/ruledatabases.h"

#include "engine/foundation/exception.h"
#include "engine/foundation/log.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/directorysettings.h"
#include "game/rules/gamelog.h"
#include "game/rules/modifier.h"

namespace
{
// Runs one load step; exceptions are logged as the start-up reports them and passed on.
template <class F>
void RunLoadStep(F step)
{
  try
  {
    step();
  }
  catch (CFileException const& exception)
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "File exception:\n" << exception.GetInfo() << std::endl;
    throw;
  }
  catch (...)
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "Unknown error while loading files!\n" << std::endl;
    throw;
  }
}
}

CString GetRuleFilePath(CString const& fileName)
{
  CString const file = CString("\\") + fileName;
  if (CDirectorySettings* directories = CDirectorySettings::AccessInstance())
    return directories->GetFilePath(CDirectorySettings::COMMON, file);
  return CString("common") + file;
}

std::unique_ptr<CReader> OpenRuleFile(CString const& fileName)
{
  return std::make_unique<CReader>(new CTextLexer(GetRuleFilePath(fileName)), "UNNAMED_SESSION");
}

void LoadDefines()
{
}

void LoadRuleDataBases()
{
  RunLoadStep([] {
    CModifier::InitDefinitions();
  });
}

void LoadRuleDataBasesAfterMap()
{
}

void UnloadRuleDataBases()
{
  CModifier::DeinitDefinitions();
}

#include "game/rules/ruledatabases.h"

#include "engine/foundation/exception.h"
#include "engine/foundation/log.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/directorysettings.h"
#include "game/rules/defines.h"
#include "game/rules/gamelog.h"
#include "game/rules/modifier.h"
#include "game/rules/religion.h"
#include "game/rules/staticmodifier.h"
#include "game/rules/triggeredmodifier.h"

namespace
{
// Runs one load step and writes its line; exceptions are logged as the start-up reports them
// and passed on.
template <class F>
void RunLoadStep(char const* doneLine, F step)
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
  if (doneLine != nullptr)
    Log(__FILE__, __LINE__, LOG_SETUP) << doneLine << std::endl;
}

template <class D>
void ReadInto(D* database, char const* fileName)
{
  database->InitFromFile(OpenRuleFile(fileName).get());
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
  Log(__FILE__, __LINE__, LOG_SETUP) << "Initialise Defines" << std::endl;
  CDefines::AccessInstance()->Init(GetRuleFilePath("defines.txt"));
}

void LoadRuleDataBases()
{
  RunLoadStep(nullptr, [] { CModifier::InitDefinitions(); });
  // Technology phase 1 (tables and groups, two modifier kinds per table) comes here.
  RunLoadStep("Static Modifiers Initialized", [] {
    // The two files add to one database; a second load starts from an empty one.
    CStaticModifierDataBase::UninitialiseInstance();
    ReadInto(CStaticModifierDataBase::AccessInstance(), "static_modifiers.txt");
    ReadInto(CStaticModifierDataBase::AccessInstance(), "event_modifiers.txt");
  });
  // Policies and cultures come here.
  RunLoadStep("ReligionDatabase Initialized", [] { ReadInto(CReligionDataBase::AccessInstance(), "religion.txt"); });
  // Then buildings, trade goods, governments, ideas and technology phase 2 (the tables'
  // level files), in that order.
}

void LoadRuleDataBasesAfterMap()
{
  RunLoadStep("Triggered Modifiers Initialized",
              [] { ReadInto(CTriggeredModifierDataBase::AccessInstance(), "triggered_modifiers.txt"); });
}

void UnloadRuleDataBases()
{
  // Technology and cultures, then religions, then buildings, trade goods, governments, ideas.
  CReligionDataBase::UninitialiseInstance();
  CModifier::DeinitDefinitions();
  CDefines::UninitialiseInstance();
  CStaticModifierDataBase::UninitialiseInstance();
  CTriggeredModifierDataBase::UninitialiseInstance();
}

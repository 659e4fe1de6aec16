/*
 * Runs the rule loaders one after another and releases what they built. A typical step goes
 * through RunLoadStep, which calls ReadInto; that opens a reader on the path from GetRuleFilePath
 * and hands it to the database singleton's InitFromFile. The singletons are the shared state:
 * later steps find earlier results through AccessInstance, so moving a step changes what it can
 * see. An exception leaves the whole sequence at the failing step, with the databases read before
 * it still filled.
 */
#include "game/rules/ruledatabases.h"

#include "engine/foundation/exception.h"
#include "engine/foundation/log.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/system.h"
#include "engine/frame/directorysettings.h"
#include "game/rules/defines.h"
#include "game/rules/gamelog.h"
#include "game/country/policy.h"
#include "game/messages/messagehandler.h"
#include "game/rules/advisortype.h"
#include "game/rules/building.h"
#include "game/rules/culture.h"
#include "game/rules/government.h"
#include "game/rules/ideas.h"
#include "game/rules/modifier.h"
#include "game/rules/religion.h"
#include "game/rules/spies.h"
#include "game/rules/staticmodifier.h"
#include "game/rules/subunitdefinition.h"
#include "game/rules/technology.h"
#include "game/rules/tradegoods.h"
#include "game/rules/triggeredmodifier.h"
#include "game/script/eventmanager.h"
#include "game/state/bookmark.h"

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
    // A bare throw passes on the original exception with its type intact. The handler below does
    // not catch it again, so a file error gives one log line here, and the done line is left out.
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
  // The reader is a temporary that lives until InitFromFile returns and is then destroyed, so a
  // database must not keep a pointer to it.
  database->InitFromFile(OpenRuleFile(fileName).get());
}
}

CString GetRuleFilePath(CString const& fileName)
{
  CString const file = CString("\\") + fileName;
  // Without directory settings the path is relative: "religion.txt" becomes "common\religion.txt".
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
  // Written before the read, unlike the done lines of the database steps, so it appears even when
  // Init fails.
  Log(__FILE__, __LINE__, LOG_SETUP) << "Initialise Defines" << std::endl;
  CDefines::AccessInstance()->Init(GetRuleFilePath("defines.txt"));
}

void LoadRuleDataBases()
{
  RunLoadStep(nullptr, [] { CModifier::InitDefinitions(); });
  RunLoadStep("TechnologyDatabase Phase #1 Initialized",
              [] { ReadInto(CTechnologyDataBase::AccessInstance(), "technology.txt"); });
  RunLoadStep("Static Modifiers Initialized", [] {
    // The two files add to one database; a second load starts from an empty one.
    CStaticModifierDataBase::UninitialiseInstance();
    ReadInto(CStaticModifierDataBase::AccessInstance(), "static_modifiers.txt");
    ReadInto(CStaticModifierDataBase::AccessInstance(), "event_modifiers.txt");
  });
  RunLoadStep("PolicyDatabase Initialized", [] { ReadInto(CPolicyDataBase::AccessInstance(), "policies.txt"); });
  RunLoadStep("CultureDatabase Initialized", [] { ReadInto(CCultureDataBase::AccessInstance(), "cultures.txt"); });
  // Needs no UninitialiseInstance before a second load, since this InitFromFile first empties its
  // own religions, groups and names.
  RunLoadStep("ReligionDatabase Initialized", [] { ReadInto(CReligionDataBase::AccessInstance(), "religion.txt"); });
  // Buildings come before trade goods, which weigh them and then resolve the buildings' bonus
  // goods; policies before governments, which limit them.
  RunLoadStep("BuildingDatabase Initialized", [] { ReadInto(CBuildingDataBase::AccessInstance(), "buildings.txt"); });
  RunLoadStep("TradeGoodsDatabase Initialized",
              [] { ReadInto(CTradeGoodsDataBase::AccessInstance(), "tradegoods.txt"); });
  RunLoadStep("GovernmentDatabase Initialized",
              [] { ReadInto(CGovernmentDataBase::AccessInstance(), "governments.txt"); });
  RunLoadStep("IdeaDatabase Initialized", [] { ReadInto(CIdeaDataBase::AccessInstance(), "ideas.txt"); });
  // The levels name buildings and governments, and enable unit types read afresh.
  RunLoadStep("TechnologyDatabase Phase #2 Initialized", [] {
    CSubUnitDataBase::UninitialiseInstance();
    // Works on the instance phase 1 filled. Releasing the technology database between the phases
    // would make AccessInstance build a new one without those results.
    CTechnologyDataBase::AccessInstance()->ReadTables();
  });
  // The player's own switches first: the first definition of a type wins.
  RunLoadStep(nullptr, [] {
    // Since the first definition wins, types left from an earlier load would keep the new ones
    // out; the handler therefore starts empty.
    CMessageHandler::UninitialiseInstance();
    LoadMessageTypes();
  });
  RunLoadStep("AdvisorTypeDatabase Initialized", [] {
    // The file is optional, and opening a missing one would throw, so it is looked for first under
    // the same path. When it is absent, releasing the instance drops the types of an earlier load.
    // The done line is logged in both cases.
    if (CSystem::AccessInstance()->FileExists(GetRuleFilePath("advisortypes.txt")))
      ReadInto(CAdvisorTypeDataBase::AccessInstance(), "advisortypes.txt");
    else
      CAdvisorTypeDataBase::UninitialiseInstance();
  });
}

void LoadRuleDataBasesAfterMap()
{
  RunLoadStep("Triggered Modifiers Initialized",
              [] { ReadInto(CTriggeredModifierDataBase::AccessInstance(), "triggered_modifiers.txt"); });
  RunLoadStep("SpyActionDatabase Initialized", [] { ReadInto(CSpyActionDataBase::AccessInstance(), "spies.txt"); });
  // Called directly because it wraps itself in RunLoadStep; a second wrapper would log a failure
  // twice.
  LoadBookmarks();
  // Their conditions and effects name provinces, countries and every other rule.
  RunLoadStep(nullptr, [] {
    CEventManager::UninitialiseInstance();
    CEventManager::AccessInstance()->ReadEvents();
  });
}

void LoadBookmarks()
{
  RunLoadStep("Bookmarks Initialized", [] {
    if (CSystem::AccessInstance()->FileExists(GetRuleFilePath("bookmarks.txt")))
      ReadInto(CBookmarkDatabase::AccessInstance(), "bookmarks.txt");
    else
      CBookmarkDatabase::UninitialiseInstance();
  });
}

void UnloadRuleDataBases()
{
  // Events go first because their conditions and effects name the other rules.
  CEventManager::UninitialiseInstance();
  CTechnologyDataBase::UninitialiseInstance();
  CSubUnitDataBase::UninitialiseInstance();
  CCultureDataBase::UninitialiseInstance();
  // Frees the religions and their groups and takes back the name lookup, but the null religion
  // stays valid for fields that still hold it. Code running after this must not call
  // AccessInstance on the religion database, which would quietly build a new, empty one.
  CReligionDataBase::UninitialiseInstance();
  CBuildingDataBase::UninitialiseInstance();
  CTradeGoodsDataBase::UninitialiseInstance();
  CGovernmentDataBase::UninitialiseInstance();
  CIdeaDataBase::UninitialiseInstance();
  CAdvisorTypeDataBase::UninitialiseInstance();
  // The countries go here, then the policies.
  CPolicyDataBase::UninitialiseInstance();
  CModifier::DeinitDefinitions();
  CDefines::UninitialiseInstance();
  CStaticModifierDataBase::UninitialiseInstance();
  CTriggeredModifierDataBase::UninitialiseInstance();
  CSpyActionDataBase::UninitialiseInstance();
  CBookmarkDatabase::UninitialiseInstance();
  CMessageHandler::UninitialiseInstance();
}

#include "game/state/startupdata.h"

#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/directorysettings.h"
#include "game/map/graphicalculture.h"
#include "game/map/map.h"
#include "game/map/natives.h"
#include "game/rules/ruledatabases.h"

namespace
{
bool s_bRulesLoaded = false;

bool RuleFileExists(char const* name)
{
  return CSystem::AccessInstance()->FileExists(GetRuleFilePath(name));
}
} // namespace

void LoadStartupRules()
{
  LoadDefines();
  LoadRuleDataBases();
  if (RuleFileExists("graphicalculturetype.txt"))
  {
    CGraphicalCultureTypeDataBase::UninitialiseInstance();
    CGraphicalCultureTypeDataBase::AccessInstance()->InitFromFile(OpenRuleFile("graphicalculturetype.txt").release());
  }
  s_bRulesLoaded = true;
}

std::unique_ptr<CMap> LoadStartupMap()
{
  std::unique_ptr<CMap> map = CMap::CreateFromFile();
  // The native peoples are a property of the map, read once it stands.
  if (RuleFileExists("natives.txt"))
  {
    CNativeTypeDataBase::UninitialiseInstance();
    CNativeTypeDataBase::AccessInstance()->InitFromFile(OpenRuleFile("natives.txt").get());
  }
  return map;
}

void LoadStartupRulesAfterWorld()
{
  if (s_bRulesLoaded && RuleFileExists("triggered_modifiers.txt"))
    LoadRuleDataBasesAfterMap();
}

void UnloadStartupRules()
{
  UnloadRuleDataBases();
  CGraphicalCultureTypeDataBase::UninitialiseInstance();
  s_bRulesLoaded = false;
}

/*
 * Loads the rule data, the countries and the map in separate steps that the caller runs in order,
 * and releases the rules at the end. One flag, set by the rule-database step and cleared by the
 * unload, tells the late step whether there are rules to extend. Optional files are tested for
 * existence and skipped when absent; the others are opened directly.
 */
#include "game/state/startupdata.h"

#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/directorysettings.h"
#include "game/country/countrydatabase.h"
#include "game/rules/gamelog.h"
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
  LoadStartupRuleDataBases();
  LoadGraphicalCultureTypes();
}

void LoadStartupRuleDataBases()
{
  LoadRuleDataBases();
  s_bRulesLoaded = true;
}

void LoadGraphicalCultureTypes()
{
  if (RuleFileExists("graphicalculturetype.txt"))
  {
    // The old instance goes first, so a repeated load starts from a new database. Without the file
    // the existing one is left alone.
    CGraphicalCultureTypeDataBase::UninitialiseInstance();
    CGraphicalCultureTypeDataBase::AccessInstance()->InitFromFile(OpenRuleFile("graphicalculturetype.txt").release());
  }
}

void LoadStartupCountries()
{
  CCountryDataBase* database = CCountryDataBase::AccessInstance();
  database->InitFromFile(OpenRuleFile("countries.txt").get());
  // The colours are read into the database just filled, so this has to follow InitFromFile.
  if (RuleFileExists("country_colors.txt"))
    database->ReadColors(OpenRuleFile("country_colors.txt").get());
  Log(__FILE__, __LINE__, LOG_SETUP) << "CountryDatabase Initialized" << std::endl;
}

std::unique_ptr<CMap> LoadStartupMap(bool withNatives, bool pixelLists, bool drawingBitmaps)
{
  std::unique_ptr<CMap> map = CMap::CreateFromFile(CString(), true, pixelLists, drawingBitmaps);
  // The native peoples are a property of the map, read once it stands.
  if (withNatives)
    LoadNativeTypes();
  return map;
}

void LoadNativeTypes()
{
  if (RuleFileExists("natives.txt"))
  {
    CNativeTypeDataBase::UninitialiseInstance();
    CNativeTypeDataBase::AccessInstance()->InitFromFile(OpenRuleFile("natives.txt").get());
  }
}

void LoadStartupRulesAfterWorld()
{
  // A run that loaded a map but no rules leaves here without opening the file.
  if (s_bRulesLoaded && RuleFileExists("triggered_modifiers.txt"))
    LoadRuleDataBasesAfterMap();
}

void UnloadStartupRules()
{
  UnloadRuleDataBases();
  CGraphicalCultureTypeDataBase::UninitialiseInstance();
  s_bRulesLoaded = false;
}

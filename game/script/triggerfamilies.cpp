/*
 * Fills the condition keyword table with creators, one lambda per keyword that makes a fresh
 * trigger. The `true` marks a keyword whose object reads a brace block; `tag` lacks it and takes a
 * value token through Assign.
 */
#include "game/script/triggerfamilies.h"

#include "engine/foundation/keywords.h"

void RegisterLogicTriggers(CScriptKeywordTable<CTrigger>& table)
{
  table.Register(KW_and, [] { return new CAndTrigger(); }, true);
  table.Register(KW_or, [] { return new COrTrigger(); }, true);
  table.Register(KW_not, [] { return new CNotTrigger(); }, true);
  table.Register(KW_tag, [] { return new CTagTrigger(); });
}

void RegisterTriggerFamilies(CScriptKeywordTable<CTrigger>& table)
{
  // A keyword registered by two families keeps the later creator, so the order of these calls
  // matters.
  RegisterLogicTriggers(table);
  RegisterCountryValueTriggers(table);
  RegisterCountryCountTriggers(table);
  RegisterProvinceStateTriggers(table);
  RegisterOwnershipTriggers(table);
  RegisterIdentityTriggers(table);
  RegisterForceTriggers(table);
  RegisterRelationTriggers(table);
  RegisterRuleLookupTriggers(table);
}

#pragma once
// The families of condition kinds, each registering its keywords with the condition keyword
// table when the table is first used. A new family adds its function here and a line to
// RegisterTriggerFamilies; the trigger base stays as it is.

#include "game/script/trigger.h"

// The logical blocks and the country tag: `and`, `or`, `not`, `tag`.
void RegisterLogicTriggers(CScriptKeywordTable<CTrigger>& table);
// Values and states of the country and the scope's year (game/script/countryvaluetriggers.h).
void RegisterCountryValueTriggers(CScriptKeywordTable<CTrigger>& table);
// Counts, names, flags and modifiers of the country (game/script/countrycounttriggers.h).
void RegisterCountryCountTriggers(CScriptKeywordTable<CTrigger>& table);
// The state of the scope's province (game/script/provincetriggers.h).
void RegisterProvinceStateTriggers(CScriptKeywordTable<CTrigger>& table);
// Owners, cores, discovery, neighbours and units of a province (game/script/ownershiptriggers.h).
void RegisterOwnershipTriggers(CScriptKeywordTable<CTrigger>& table);
// Cultures, religions, government, the empire, the revolution (game/script/identitytriggers.h).
void RegisterIdentityTriggers(CScriptKeywordTable<CTrigger>& table);
// Forces, force limits, cities, ports and revolts (game/script/forcetriggers.h).
void RegisterForceTriggers(CScriptKeywordTable<CTrigger>& table);
// Relations toward other countries (game/script/relationtriggers.h).
void RegisterRelationTriggers(CScriptKeywordTable<CTrigger>& table);
// Advisors, technology group and ideas (game/script/rulelookuptriggers.h).
void RegisterRuleLookupTriggers(CScriptKeywordTable<CTrigger>& table);

// Every family above.
void RegisterTriggerFamilies(CScriptKeywordTable<CTrigger>& table);

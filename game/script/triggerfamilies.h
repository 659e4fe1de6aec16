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

// Every family above.
void RegisterTriggerFamilies(CScriptKeywordTable<CTrigger>& table);

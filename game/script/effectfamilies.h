#pragma once
// The families of effect kinds, each registering its keywords with the effect keyword table
// when the table is first used. A new family adds its function here and a line to
// RegisterEffectFamilies; the effect base stays as it is.

#include "engine/foundation/string.h"
#include "game/script/effect.h"

// The scope switches' relatives: the nine multiple-target kinds (game/script/effecttargets.h).
void RegisterMultipleTargetEffects(CScriptKeywordTable<CEffect>& table);
// The numbers of the country (game/script/countrystandingeffects.h).
void RegisterCountryStandingEffects(CScriptKeywordTable<CEffect>& table);
// What the country is (game/script/countryidentityeffects.h).
void RegisterCountryIdentityEffects(CScriptKeywordTable<CEffect>& table);
// The province's attributes (game/script/provinceattributeeffects.h).
void RegisterProvinceAttributeEffects(CScriptKeywordTable<CEffect>& table);
// Armed trouble and changes of hands (game/script/upheavaleffects.h).
void RegisterUpheavalEffects(CScriptKeywordTable<CEffect>& table);

// Between countries, merchants and further events (game/script/diplomaticeffects.h).
void RegisterDiplomaticEffects(CScriptKeywordTable<CEffect>& table);
// Regiments, ships, leaders, rulers and advisors (game/script/forceeffects.h).
void RegisterForceEffects(CScriptKeywordTable<CEffect>& table);

// Every family above.
void RegisterEffectFamilies(CScriptKeywordTable<CEffect>& table);

// The effect a rule name makes as a key: a policy move, else a technology investment; null
// for a name no rule database holds.
CEffect* CreateRuleNameEffect(CString const& name);

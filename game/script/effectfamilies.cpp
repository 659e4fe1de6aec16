/*
 * Fills the effect keyword table by running the registration function of each family in turn, with
 * the multiple-target kinds registered right here.
 */
#include "game/script/effectfamilies.h"

#include "engine/foundation/keywords.h"
#include "game/script/effecttargets.h"

void RegisterMultipleTargetEffects(CScriptKeywordTable<CEffect>& table)
{
  // The lambda is a factory: it runs when the table needs an effect for the keyword, and each run
  // makes a new object, so two uses of a keyword in a script do not share state.
  table.Register(KW_any_country, [] { return new CAnyCountryEffect(); }, true);
  table.Register(KW_any_neighbor_country, [] { return new CAnyNeighborCountryEffect(); }, true);
  table.Register(KW_any_neighbor_province, [] { return new CAnyNeighborProvinceEffect(); }, true);
  table.Register(KW_any_owned, [] { return new CAnyOwnedEffect(); }, true);
  table.Register(KW_random_country, [] { return new CRandomCountryEffect(); }, true);
  table.Register(KW_random_owned, [] { return new CRandomOwnedEffect(); }, true);
  table.Register(KW_random_neighbor_province, [] { return new CRandomNeighborProvinceEffect(); }, true);
  table.Register(KW_random_empty_neighbor_province, [] { return new CRandomEmptyNeighborProvinceEffect(); }, true);
  table.Register(KW_random_center_of_trade, [] { return new CRandomCenterOfTradeEffect(); }, true);
}

// Callers need just this function. Calling a family's own function on the same table as well would
// register its keywords a second time.
void RegisterEffectFamilies(CScriptKeywordTable<CEffect>& table)
{
  RegisterMultipleTargetEffects(table);
  RegisterCountryStandingEffects(table);
  RegisterCountryIdentityEffects(table);
  RegisterProvinceAttributeEffects(table);
  RegisterUpheavalEffects(table);
  RegisterDiplomaticEffects(table);
  RegisterForceEffects(table);
}

// Safe bodies of the country operations whose rules arrive with the records they stand on
// (provinces, units, rulers, leaders, loans, diplomacy, modifiers, history, trade). Each does
// nothing and answers a neutral value: no effect, zero, false, empty, none. The work that
// builds an operation moves its body out of this file into the file of its own family.
#include "game/country/country.h"

#include "engine/foundation/reader.h"

void CCountry::UpdateUnitSprites() {}

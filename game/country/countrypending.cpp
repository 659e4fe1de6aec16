// Safe bodies of the country operations whose rules arrive with the records they stand on
// (provinces, units, rulers, leaders, loans, diplomacy, modifiers, history, trade). Each does
// nothing and answers a neutral value: no effect, zero, false, empty, none. The work that
// builds an operation moves its body out of this file into the file of its own family.
#include "game/country/country.h"

#include "engine/foundation/reader.h"

CArray<CString> CCountry::GetDiplomaticDescriptionArray() { return {}; }
CString CCountry::GetDiplomaticDescription() { return {}; }
int CCountry::CalcMilitaryRatingValue() { return 0; }
int CCountry::CalcDiplomacyRatingValue() { return 0; }
int CCountry::CalcEconomyRatingValue() { return 0; }
int CCountry::CalcDifficultyRatingValue() { return 0; }
int CCountry::GetMilitaryRating() { return 0; }
int CCountry::GetDiplomacyRating() { return 0; }
int CCountry::GetEconomyRating() { return 0; }
int CCountry::GetDifficultyRating() { return 0; }
int CCountry::CalculateCurrentRank() { return 0; }
bool CCountry::CanAnnexFromWar(CCountryTag const&) { return false; }
void CCountry::Annex(CCountryTag const&) {}
void CCountry::GetInheritedBy(CCountryTag const&) {}
void CCountry::BreakCountry() {}
CFixedPoint CCountry::CalcInlandSeaPortRatio() { return {}; }
void CCountry::GenerateNonHistoricalAttributes() {}
void CCountry::UpdateUnitSprites() {}
void CCountry::DisbandMercenaries() {}

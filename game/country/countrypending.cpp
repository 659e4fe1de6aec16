// Safe bodies of the country operations whose rules arrive with the records they stand on
// (provinces, units, rulers, leaders, loans, diplomacy, modifiers, history, trade). Each does
// nothing and answers a neutral value: no effect, zero, false, empty, none. The work that
// builds an operation moves its body out of this file into the file of its own family.
#include "game/country/country.h"

#include "engine/foundation/reader.h"

CDiplomaticAction* CCountry::CreateEmptyAction(int) { return nullptr; }
CDiplomaticAction* CCountry::CreateDiplomaticAction(int, CCountryTag, bool) { return nullptr; }
CList<CDiplomaticAction*>* CCountry::CreateDiplomaticActions(CCountryTag) { return nullptr; }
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
CList<CCountryTag> CCountry::GetPossibleVassals() const { return {}; }
bool CCountry::MayReleaseVassals() const { return false; }
void CCountry::Annex(CCountryTag const&) {}
void CCountry::GetInheritedBy(CCountryTag const&) {}
void CCountry::BreakCountry() {}
CFixedPoint CCountry::CalcInlandSeaPortRatio() { return {}; }
CFixedPoint CCountry::GetColonistChance(CProvince const*) const { return {}; }
CFixedPoint CCountry::GetColonistCost(CProvince const*) const { return {}; }
int CCountry::GetColonistTime(CProvince const*) const { return 0; }
bool CCountry::IsPotentialColonistDestination(CProvince const*) const { return false; }
bool CCountry::CanPlaceColonist(CProvince const*) const { return false; }
CString CCountry::GetNoColonistReason(CProvince const*) const { return {}; }
CFixedPoint CCountry::GetColonialRange() const { return {}; }
CFixedPoint CCountry::GetEffectiveDistance(CProvince const*, CProvince const*) const { return {}; }
CFixedPoint CCountry::GetEffectiveDistanceFromCapital(CProvince const*) const { return {}; }
bool CCountry::IsInRange(CProvince const*, CFixedPoint) const { return false; }
bool CCountry::CanBurnColony(CUnit*) { return false; }
bool CCountry::CanSeizeColony(CUnit*) { return false; }
bool CCountry::CanAttackNatives(CUnit*) { return false; }
CFixedPoint CCountry::CalcColonialPower() { return {}; }
CFixedPoint CCountry::GetOverseasIncomePercent() { return {}; }
CFixedPoint CCountry::GetMissionaryChance(CProvince const*) const { return {}; }
CFixedPoint CCountry::GetMissionaryCost(CProvince const*) const { return {}; }
int CCountry::GetMissionaryTime(CProvince const*) const { return 0; }
bool CCountry::IsPotentialMissionaryDestination(CProvince const*) const { return false; }
bool CCountry::CanPlaceMissionary(CProvince const*) const { return false; }
CString CCountry::GetNoMissionaryChance(CProvince const*) const { return {}; }
void CCountry::GenerateNonHistoricalAttributes() {}
void CCountry::UpdateUnitSprites() {}
void CCountry::DisbandMercenaries() {}
void CCountry::DoRevoltCheck() {}
void CCountry::DoRevoltCheck(int) {}
void CCountry::UpdateRevolts() {}

#pragma once
// The ordinal suffix of regiment, army and navy numbers: the key ("TH", "ST", "ND", "RD") that
// the localisation words. 11, 12 and 13 take "TH"; any other number goes by its last digit.

char const* OrdinalSuffixKey(int number);

class CCountry;
class CUnit;

// Gives a unit the country has just made the army or navy name GenerateUnitName would give,
// and the unit keeps which number that name is.
void NameNewUnit(CCountry& country, CUnit& unit, bool navy);

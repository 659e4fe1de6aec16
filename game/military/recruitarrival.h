#pragma once
// Where a unit that recruitment has just finished is announced to the fighting on the map: a
// unit raised in a province where a battle or siege is under way takes its part there. Until
// the combat manager exists the announcement reaches nobody.

class CProvince;
class CUnit;

void AnnounceRecruitedUnit(CUnit* unit, CProvince* location);

#include "game/map/province.h"

CProvince::CProvince(int id) : m_nID(id) {}

CProvince::~CProvince() = default;

void CProvince::Clear() {}

void CProvince::DailyUpdate() {}

void CProvince::MonthlyUpdate() {}

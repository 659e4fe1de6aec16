#pragma once
// The land strength standing in each province (what an army's attrition weighs), summed once
// for a country's monthly unit pass and kept current as the pass changes its own armies. An
// army's attrition would otherwise sum every unit of its province again, and a country's
// armies often stand together. Fixed-point sums wrap, so a sum kept current by differences
// equals the fresh sum bit for bit.

#include <utility>
#include <vector>

#include "engine/foundation/fixedpoint.h"

class CProvince;

class CLandStrengthTally
{
public:
  // The province's land strength: summed on the first question, then the kept value.
  CFixedPoint Get(CProvince const* province);
  // An army of the province changed its strength by this much; nothing for a province not asked yet.
  void Add(CProvince const* province, CFixedPoint change);
  // The province's units changed in a way not reported: its next question sums again.
  void Forget(CProvince const* province);

private:
  std::pair<CProvince const*, CFixedPoint>* Find(CProvince const* province);

  // Few provinces a pass: a linear search costs less than the units' walk it replaces.
  std::vector<std::pair<CProvince const*, CFixedPoint>> m_Provinces;
};

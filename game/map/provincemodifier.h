#pragma once
// CProvinceModifier is the computed modifier set of one province: the sum CProvince::
// CalculateModifier rebuilds from the province's religion, buildings, situation, scaled roles
// and timed modifiers. It is bound to its province for the tooltips, which show the set under
// the province's name.

#include "game/rules/modifier.h"

class CProvince;

class CProvinceModifier : public CModifier
{
public:
  explicit CProvinceModifier(CProvince const& province) : m_Province(province) {}
  CProvinceModifier(CProvinceModifier const&) = delete;
  CProvinceModifier& operator=(CProvinceModifier const&) = delete;

  bool IsProvinceModifier() const override { return true; }
  CString GetProvinceName() const override;

private:
  CProvince const& m_Province;
};

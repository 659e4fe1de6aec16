#include "ruleworld.h"

#include <vector>

#include "engine/foundation/list.h"
#include "game/country/controlledsum.h"
#include "game/country/provincewalk.h"
#include "game/map/provincemodifier.h"
#include "game/rules/modifiertypes.h"

namespace
{
CFixedPoint Thousandths(int raw)
{
  return CFixedPoint::FromRaw(raw);
}

class ProvinceWalkTest : public RuleWorldTest
{
protected:
  // The ids of the list that name a province, in its order: what a walk that looks each up in
  // turn visits.
  std::vector<int> Named(CList<int> const& ids) const
  {
    std::vector<int> named;
    for (int id : ids)
      if (id >= 0 && id < State().GetMaxNumberOfProvinces() && State().GetProvince(id) != nullptr)
        named.push_back(id);
    return named;
  }

  void Hold(int id, char const* owner, char const* controller, int baseTax, int directShare)
  {
    CProvince& province = *m_Provinces[id];
    province.SetOwner(Tag(owner), State().GetDate(), false);
    province.SetController(Tag(controller), State().GetDate(), false);
    province.SetBaseTax(CFixedPoint(baseTax), false);
    auto& modifier = const_cast<CProvinceModifier&>(province.GetModifier());
    modifier.SetValue(MT_direct_tax_percentage, Thousandths(directShare));
    modifier.SetValue(MT_tax_income, Thousandths(100 * id));
    modifier.SetValue(MT_local_tax_modifier, Thousandths(1000));  // no tax income without a factor
    ControlledSum::ProvinceChanged(province);
  }
};

// The walk asks for provinces a stretch ahead: over many stretches, with ids that name none
// and ids met twice, it visits what a plain walk visits, in the same order, for either hint.
TEST_F(ProvinceWalkTest, VisitsTheNamedProvincesInListOrderOverManyStretches)
{
  int const pattern[] = {3, -1, 0, 7, PROVINCES + 90, 5, 1, PROVINCES, 2, 3, 6};
  for (int length : {0, 1, 15, 16, 17, 41})
  {
    CList<int> ids;
    for (int i = 0; i < length; ++i)
      ids.Append(pattern[i % std::size(pattern)]);
    for (EProvinceHints hints : {EProvinceHints::RECORDS, EProvinceHints::RECORDS_AND_VALUES})
    {
      std::vector<int> visited;
      WalkProvincesAhead(ids, hints, [&visited](CProvince* province) { visited.push_back(province->GetID()); });
      EXPECT_EQ(visited, Named(ids)) << length << " ids";
    }
  }
}

// The country's sums walk its held provinces ahead: they count those it owns alone, in the
// list's order, as a walk of its own provinces one by one does.
TEST_F(ProvinceWalkTest, TheTaxSumsCountTheOwnedOfTheHeldProvincesAsAPlainWalk)
{
  Hold(1, "BBB", "BBB", 12, 500);
  Hold(2, "AAA", "BBB", 30, 750);  // held, not owned: left out
  Hold(3, "BBB", "BBB", 7, 250);
  Hold(4, "BBB", "AAA", 40, 900);  // owned, held by another: not in the list walked
  Hold(5, "BBB", "BBB", 19, 1000);
  CCountry& country = Country("BBB");
  CFixedPoint direct;
  CFixedPoint potential;
  int owned = 0;
  for (int id : country.GetControlledProvinces())
    if (CProvince const* province = State().GetProvince(id); province->GetOwner() == Tag("BBB"))
    {
      direct += province->GetCurrentTaxIncome() * province->GetModifier().GetValue(MT_direct_tax_percentage);
      potential += province->GetBaseTax() + province->GetModifier().GetValue(MT_tax_income);
      ++owned;
    }
  ASSERT_EQ(owned, 3);
  ASSERT_GT(direct, CFixedPoint());
  EXPECT_EQ(country.SumDirectTaxes(), direct);
  EXPECT_EQ(country.SumPotentialBaseTax(), potential);
  EXPECT_EQ(country.SumPotentialBaseTax(), CFixedPoint(12 + 7 + 19) + Thousandths(100 + 300 + 500));
}
} // namespace

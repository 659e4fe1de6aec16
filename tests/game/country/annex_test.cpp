// A country taken over: what passes to the annexer or heir, what ends, and what it costs.
#include <gtest/gtest.h>

#include "game/country/empire.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/relation.h"
#include "game/rules/continent.h"
#include "game/rules/religion.h"
#include "tests/game/diplomacy/warworld.h"

namespace
{
using W = CWarWorld;

// BBB holds four cities (2 its capital, all its cores, 5 also a core of AAA's), allied with
// CCC and at war with DDD; AAA holds province 1.
void BBBAmongNeighbours(CReligion& religion)
{
  W::Own(1, "AAA", 2);
  for (int id = 2; id <= 5; ++id)
  {
    W::Own(id, "BBB", 2);
    W::Province(id)->AddAsCore(W::Tag("BBB"), false);
  }
  W::Own(6, "CCC", 2);
  W::Own(7, "DDD", 2);
  W::Province(7)->SetController(W::Tag("BBB"), W::State().GetDate(), false);
  W::Country("BBB")->SetCapital(2);
  W::Country("BBB")->SetReligion(&religion, false);
  CRelation* alliance = new CAlliance();
  alliance->Init(W::Tag("BBB"), W::Tag("CCC"), W::State().GetDate());
  W::State().GetDiplomacy().AddActive(alliance, false);
  alliance->OnEnable();
  W::War({"DDD"}, {"BBB"});
  W::Refresh();
}
} // namespace

TEST(Annex, TheAnnexerTakesTheLandAndEndsTheTreatiesAndWars)
{
  for (bool const inherit : {false, true})
  {
    CReligion religion(nullptr, 1, "standing_faith"); // allows no annexation
    CContinent overseas("standing_overseas");
    W world;
    BBBAmongNeighbours(religion);
    W::Province(4)->SetContinent(&overseas);
    CCountry& a = *W::Country("AAA");
    CCountry& b = *W::Country("BBB");
    CFixedPoint const badboy = a.GetBadboy();
    W::State().GetEmpire().AddElector(W::Tag("BBB"), false);
    if (inherit)
      b.GetInheritedBy(W::Tag("AAA"));
    else
      a.Annex(W::Tag("BBB"));
    W::Refresh();
    for (int id = 2; id <= 5; ++id)
      EXPECT_EQ(W::Province(id)->GetOwner(), W::Tag("AAA")) << id << " inherit " << inherit;
    EXPECT_TRUE(b.GetOwnedProvinces().IsEmpty());
    EXPECT_TRUE(b.GetControlledProvinces().IsEmpty());
    EXPECT_EQ(W::Province(7)->GetController(), W::Tag("DDD")) << "occupied land goes back to its owner";
    // Four cities of a faith that forbids annexation: taking them costs 4; inheriting, nothing.
    EXPECT_EQ(a.GetBadboy() - badboy, CFixedPoint(inherit ? 0 : 4)) << inherit;
    // The capital keeps its core, and so does a core on its continent in its culture group
    // (here the null ones of this world); one across the sea is lost.
    EXPECT_TRUE(W::Province(2)->IsCore(W::Tag("BBB")));
    EXPECT_TRUE(W::Province(3)->IsCore(W::Tag("BBB")));
    EXPECT_FALSE(W::Province(4)->IsCore(W::Tag("BBB")));
    // The heir claims what it inherited.
    EXPECT_EQ(W::Province(3)->IsCore(W::Tag("AAA")), inherit);
    EXPECT_FALSE(W::Status("CCC", "BBB").HasAlliance());
    EXPECT_FALSE(W::Status("BBB", "CCC").HasAlliance());
    EXPECT_EQ(W::Status("DDD", "BBB").GetWar(), nullptr);
    EXPECT_FALSE(b.IsAtWar());
    // The vote leaves with the country; an heir takes it up.
    EXPECT_FALSE(W::State().GetEmpire().IsElector(W::Tag("BBB")));
    EXPECT_EQ(W::State().GetEmpire().IsElector(W::Tag("AAA")), inherit);
    W::State().GetDiplomacy().Clear();
  }
}

TEST(Annex, NothingHappensForNoCountryOrItself)
{
  CReligion religion(nullptr, 1, "standing_faith");
  W world;
  BBBAmongNeighbours(religion);
  W::Country("AAA")->Annex(CCountryTag());
  W::Country("BBB")->Annex(W::Tag("BBB"));
  W::Country("BBB")->GetInheritedBy(W::Tag("BBB"));
  EXPECT_EQ(W::Country("BBB")->GetOwnedProvinces().GetSize(), 4);
  W::State().GetDiplomacy().Clear();
}

TEST(BreakUp, OccupiersKeepWhatTheyHoldAndTheCountryStartsOverAtPeace)
{
  W world;
  W::Own(1, "AAA", 2);
  for (int id = 2; id <= 5; ++id)
    W::Own(id, "BBB", 2);
  W::Own(6, "DDD", 2, "BBB");
  W::Country("BBB")->SetCapital(2);
  W::Occupy(2, "REB");                       // the capital held by rebels
  W::Occupy(3, "REB");                       // rebels: back to the country
  W::Occupy(4, "CCC");                       // a neighbour without a core: it takes it, for 2.0
  W::Occupy(5, "AAA");
  W::Province(5)->AddAsCore(W::Tag("AAA"), false); // its own core: it takes it for nothing
  W::War({"DDD"}, {"BBB"});
  W::Refresh();
  CCountry& b = *W::Country("BBB");
  b.AddWarExhaustion(CFixedPoint(4));
  b.BreakCountry();
  W::Refresh();
  EXPECT_EQ(W::Province(2)->GetController(), W::Tag("BBB"));
  EXPECT_EQ(W::Province(3)->GetController(), W::Tag("BBB"));
  EXPECT_EQ(W::Province(4)->GetOwner(), W::Tag("CCC"));
  EXPECT_EQ(W::Province(5)->GetOwner(), W::Tag("AAA"));
  EXPECT_EQ(W::Country("CCC")->GetBadboy(), CFixedPoint(2));
  EXPECT_EQ(W::Country("AAA")->GetBadboy(), CFixedPoint());
  EXPECT_EQ(W::Province(6)->GetController(), W::Tag("DDD")) << "what it held goes back to its owner";
  EXPECT_EQ(W::Status("DDD", "BBB").GetWar(), nullptr);
  EXPECT_FALSE(b.IsAtWar());
  EXPECT_EQ(b.GetStability(), CFixedPoint(3));
  EXPECT_EQ(b.GetWarExhaustion(), CFixedPoint());
}

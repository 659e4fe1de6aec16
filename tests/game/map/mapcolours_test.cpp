// The map modes' colour rules over a small world: discovery first, owners and occupiers,
// relations to the player, religions, embargoes and the empire.
#include <gtest/gtest.h>

#include "game/country/empire.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/mapcolours.h"
#include "tests/game/map/provinceworld.h"

namespace
{
// Packed as alpha, red, green, blue from the top byte down, the form the rules return: CColor(1,
// 0, 0, 1) set on a country comes back as 0xFFFF0000.
constexpr uint32_t RED = 0xFFFF0000u, BLUE = 0xFF0000FFu, GREEN = 0xFF00FF00u;

// The world the colour tests share: AAA (red, catholic) owns provinces 1 and 2, BBB (blue,
// protestant) owns 3, and 4 is discovered but has no owner. AAA is the player. CCC (green) owns
// nothing and serves as an occupier.
class MapColourRules : public ProvinceWorld
{
protected:
  void SetUp() override
  {
    ProvinceWorld::SetUp();
    Country("AAA").SetMapColor(CColor(1.0f, 0.0f, 0.0f, 1.0f));
    Country("BBB").SetMapColor(CColor(0.0f, 0.0f, 1.0f, 1.0f));
    Country("CCC").SetMapColor(CColor(0.0f, 1.0f, 0.0f, 1.0f));
    SetCountry("AAA", "swedish", "catholic");
    SetCountry("BBB", "swedish", "protestant");
    Own(1, "AAA");
    Own(2, "AAA");
    Own(3, "BBB");
    State().SetPlayer(Tag("AAA"));
    // The loop stops at 4, so province 5 stays unknown to AAA; the test of undiscovered land
    // depends on that.
    for (int id = 1; id <= 4; ++id)
      Province(id).Discover(Tag("AAA"), CQRVDate(CString("1400.1.1")), false, false);
  }
  void TearDown() override
  {
    State().SetPlayer(CCountryTag());
    ProvinceWorld::TearDown();
  }
  SMapColours Colours(EMapColourRule rule, int id)
  {
    // The last argument is the country that relations are measured from. Here it is the player
    // too; the diplomatic test passes BBB instead.
    return ProvinceMapColours(rule, Province(id), Tag("AAA"), Tag("AAA"));
  }
};
}  // namespace

TEST_F(MapColourRules, UndiscoveredIsGreyInEveryModeButTheFrontEnds)
{
  // With an owner, province 5 has a colour to give away: a mode that looked at the owner before
  // discovery would return blue here, as the front end does.
  Own(5, "BBB");
  for (EMapColourRule rule : {EMapColourRule::POLITICAL, EMapColourRule::DIPLOMATIC, EMapColourRule::RELIGION,
                              EMapColourRule::TRADE, EMapColourRule::EMPIRE})
    EXPECT_EQ(Colours(rule, 5), (SMapColours{MapColours::UNDISCOVERED, MapColours::UNDISCOVERED}))
        << static_cast<int>(rule);
  EXPECT_EQ(Colours(EMapColourRule::FRONTEND, 5), (SMapColours{BLUE, BLUE}));
}

TEST_F(MapColourRules, PoliticalOwnersOccupiersAndTheUnowned)
{
  Province(2).SetController(Tag("CCC"), CQRVDate(), false);
  struct
  {
    int id;
    SMapColours colours;
  } const cases[] = {
      {1, {RED, RED}},                                   // owned and held
      {2, {RED, GREEN}},                                 // occupied: the occupier in stripes
      {3, {BLUE, BLUE}},
      {4, {MapColours::UNOWNED, MapColours::UNOWNED}},  // discovered, nobody's
  };
  for (auto const& c : cases)
  {
    // On discovered land the front end must agree with the political mode, so the two part only
    // over undiscovered provinces.
    EXPECT_EQ(Colours(EMapColourRule::POLITICAL, c.id), c.colours) << c.id;
    EXPECT_EQ(Colours(EMapColourRule::FRONTEND, c.id), c.colours) << c.id;
  }
}

TEST_F(MapColourRules, DiplomaticRelationsAndCores)
{
  Province(1).AddAsCore(Tag("AAA"), false);
  Province(3).AddAsCore(Tag("AAA"), false);
  // Own core: own; own without a core: own with grey stripes.
  EXPECT_EQ(Colours(EMapColourRule::DIPLOMATIC, 1), (SMapColours{MapColours::OWN, MapColours::OWN}));
  // The grey stripe reuses the UNDISCOVERED value although province 2 is discovered, so only a
  // primary of that colour marks unknown land.
  EXPECT_EQ(Colours(EMapColourRule::DIPLOMATIC, 2), (SMapColours{MapColours::OWN, MapColours::UNDISCOVERED}));
  // A foreign province: neutral without a relation; the relation's colour with own stripes on
  // a core of the player's.
  EXPECT_EQ(Colours(EMapColourRule::DIPLOMATIC, 3), (SMapColours{MapColours::NEUTRAL, MapColours::OWN}));
  Country("BBB").GetRelation(Tag("AAA"))->SetFightingWarTogether(true);
  EXPECT_EQ(Colours(EMapColourRule::DIPLOMATIC, 3), (SMapColours{MapColours::WAR_TOGETHER, MapColours::OWN}));
  // Without the core there is nothing to stripe, and the second colour falls back to the primary:
  // WAR_TOGETHER with OWN becomes WAR_TOGETHER twice.
  Province(3).RemoveAsCore(Tag("AAA"), false);
  EXPECT_EQ(Colours(EMapColourRule::DIPLOMATIC, 3), (SMapColours{MapColours::WAR_TOGETHER, MapColours::WAR_TOGETHER}));
  // Relative to another country, the player's provinces are foreign.
  EXPECT_EQ(ProvinceMapColours(EMapColourRule::DIPLOMATIC, Province(3), Tag("AAA"), Tag("BBB")).primary,
            MapColours::OWN);
  Country("BBB").GetRelation(Tag("AAA"))->SetFightingWarTogether(false);
}

TEST_F(MapColourRules, ReligionTradeAndEmpire)
{
  Province(3).SetReligion(Religion("catholic"), false);
  uint32_t const catholic = Religion("catholic")->GetMapColor().GetD3dColor();
  uint32_t const protestant = Religion("protestant")->GetMapColor().GetD3dColor();
  // The controller's state religion in stripes where it differs.
  EXPECT_EQ(Colours(EMapColourRule::RELIGION, 3), (SMapColours{catholic, protestant}));

  EXPECT_EQ(Colours(EMapColourRule::TRADE, 3), (SMapColours{MapColours::NEUTRAL, MapColours::NEUTRAL}));
  // The embargo is BBB's against AAA. It changes only the stripes; the primary stays NEUTRAL.
  Country("BBB").GetRelation(Tag("AAA"))->SetEmbargoing(true);
  EXPECT_EQ(Colours(EMapColourRule::TRADE, 3), (SMapColours{MapColours::NEUTRAL, MapColours::EMBARGO}));
  Country("BBB").GetRelation(Tag("AAA"))->SetEmbargoing(false);

  CEmpire& empire = State().GetEmpire();
  empire.SetEmperor(Tag("AAA"), false);
  empire.AddElector(Tag("BBB"), false);
  // Provinces 1 and 3 are not added to the empire here: they get their colours from the rank of
  // the country holding them, while the unowned province 4 gets its own from membership.
  Province(4).AddToEmpire(false);
  EXPECT_EQ(Colours(EMapColourRule::EMPIRE, 1).primary, MapColours::EMPEROR);
  EXPECT_EQ(Colours(EMapColourRule::EMPIRE, 3).primary, MapColours::ELECTOR);
  EXPECT_EQ(Colours(EMapColourRule::EMPIRE, 4), (SMapColours{MapColours::IN_EMPIRE, MapColours::IN_EMPIRE}));
  // Once the ranks are taken away province 3 is NEUTRAL again, so the colour follows the empire's
  // present state at each call.
  empire.RemoveElector(Tag("BBB"), false);
  empire.SetEmperor(CCountryTag(), false);
  EXPECT_EQ(Colours(EMapColourRule::EMPIRE, 3).primary, MapColours::NEUTRAL);
}

TEST(MapColourRuleNames, KnownAndUnknown)
{
  EMapColourRule rule = EMapColourRule::POLITICAL;
  EXPECT_TRUE(MapColourRuleByName("religion", rule));
  EXPECT_EQ(rule, EMapColourRule::RELIGION);
  // An unknown name returns false and leaves the output as it was, so RELIGION from the lookup
  // before must survive.
  EXPECT_FALSE(MapColourRuleByName("terrain", rule));
  EXPECT_EQ(rule, EMapColourRule::RELIGION);
}

// The integrity report, the tag change and the orders that discover and rename provinces and
// start succession wars, on the sample map (AAA owns 1 to 3, BBB 4 to 6).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/foundation/associativearray.h"
#include "engine/foundation/keywords.h"
#include "engine/session/commandfactory.h"
#include "engine/session/server.h"
#include "game/country/loan.h"
#include "game/country/monarch.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relation.h"
#include "game/diplomacy/war.h"
#include "game/state/gameplaysettings.h"
#include "game/state/commandinit.h"
#include "game/state/statecraftorders.h"
#include "tests/game/military/militaryworld.h"

namespace
{
// Each test gets a sample world of its own. Relations and wars are set up directly on the state
// through Relate and StartWar, while the orders under test go through Run, which sends them
// through their serialised form first.
class Statecraft : public ::testing::Test
{
protected:
  Statecraft()
  {
    // The discover command stands for the whole set here: if its prototype is found, the orders
    // are taken as registered and InitOrders is not called again. The destructor removes them, so
    // the next test registers them anew.
    if (CCommandFactory::FindPrototype(CCommand::CKey(KW_discovercommand)) == nullptr)
      InitOrders();
  }
  ~Statecraft() override
  {
    // A test whose orders draw no random numbers leaves m_nOrderDraws at 0, so a single stray draw
    // fails it here. A test that expects draws has to record the total itself. The check can still
    // read the logger because m_World is destroyed only after this body has run.
    EXPECT_EQ(m_World.m_pLogger->TotalDraws(), m_nOrderDraws);
    DeInitOrders();
  }

  // Returns true only if the order was read back, found valid and executed. What executes is the
  // copy read from the bytes, not the argument, so a field lost in writing or reading would show
  // in the test's result.
  static bool Run(CCommand&& command)
  {
    std::unique_ptr<CBlob> blob(CServer::SerializeCommand(command));
    CValueAssociativeArray<CString, void const*> context;
    std::unique_ptr<CCommand> received(
        CServer::ReadCommand(blob->GetData(), blob->GetSize(), context, CString("game")));
    if (received == nullptr || !received->IsValid())
      return false;
    received->Execute();
    return true;
  }
  // Counts the error lines that contain the text, whatever surrounds it, since m_Lines was last
  // cleared. Lines of other log categories don't count.
  int ErrorLines(std::string const& text) const
  {
    int count = 0;
    for (auto const& line : m_World.m_pLogger->m_Lines)
      if (line.first == LogCategory::GAME_ERROR && line.second.find(text) != std::string::npos)
        ++count;
    return count;
  }
  // Puts a relation in force from today without an order, so no validity check stands in the way.
  // It gets its two parties before it joins the active relations, and is enabled last.
  static void Relate(CRelation* relation, char const* first, char const* second)
  {
    relation->Init(CMilitaryWorld::Tag(first), CMilitaryWorld::Tag(second), CMilitaryWorld::State().GetDate());
    CMilitaryWorld::State().GetDiplomacy().AddActive(relation);
    relation->OnEnable();
  }

  CMilitaryWorld m_World;
  int m_nOrderDraws = 0;  // what an order executed draws, alike on every machine
};
} // namespace

TEST_F(Statecraft, TheIntegrityCheckLogsOccupationsOutsideWarAndUnknownOwnLand)
{
  struct SCase
  {
    char const* controller;
    bool war;
    bool logged;
  };
  // The war case last: the war stays in the game's wars.
  for (SCase const c : {SCase{"AAA", false, true}, SCase{"REB", false, false}, SCase{"PIR", false, false},
                        SCase{"NAT", false, false}, SCase{"AAA", true, false}})
  {
    // Without this, the line logged by the first case would be counted again in the later ones.
    m_World.m_pLogger->m_Lines.clear();
    if (c.war)
      CMilitaryWorld::StartWar("AAA", "BBB");
    // Province 5 is BBB's. AAA holding it in peace is logged once, REB, PIR and NAT holding it are
    // not, and AAA holding it during a war with BBB is not either.
    m_World.Province(5)->SetController(CMilitaryWorld::Tag(c.controller), CMilitaryWorld::State().GetDate(), false);
    CMilitaryWorld::State().VerifyIntegrity();
    EXPECT_EQ(ErrorLines("Inconsistency in owner/controller for #5"), c.logged ? 1 : 0) << c.controller;
  }

  m_World.m_pLogger->m_Lines.clear();
  // Two provinces are hidden from AAA or BBB: 6 still has BBB as its owner, while 3 loses its
  // owner first. Only 6 may be logged.
  m_World.Province(6)->SetDiscoveredBy(CMilitaryWorld::Tag("BBB"), false);
  m_World.Province(3)->SetOwner(CCountryTag(), CMilitaryWorld::State().GetDate(), false);
  m_World.Province(3)->SetDiscoveredBy(CMilitaryWorld::Tag("AAA"), false);
  CMilitaryWorld::State().VerifyIntegrity();
  EXPECT_EQ(ErrorLines("is not discovered by their owner BBB"), 1);
  EXPECT_EQ(ErrorLines("is not discovered by their owner"), 1) << "no owner, no line";
}

TEST_F(Statecraft, AUnionWithoutAllianceIsLoggedFromEachSide)
{
  Relate(new CUnion(), "AAA", "BBB");
  CMilitaryWorld::State().VerifyIntegrity();
  // One union gives two lines, one for AAA and one for BBB.
  EXPECT_EQ(ErrorLines("is set to be in a union, but lacks a military alliance."), 2);
  Relate(new CAlliance(), "AAA", "BBB");
  // The two lines from the check before the alliance would otherwise still be counted.
  m_World.m_pLogger->m_Lines.clear();
  CMilitaryWorld::State().VerifyIntegrity();
  EXPECT_EQ(ErrorLines("lacks a military alliance"), 0);
}

TEST_F(Statecraft, AfterATagChangeTheNewTagHoldsWhatTheOldOneHeld)
{
  // AAA continues as BBB and BBB as AAA; NAT is the third country that watches.
  CCountry* aaa = CMilitaryWorld::Country("AAA");
  CCountry* bbb = CMilitaryWorld::Country("BBB");
  CCountry* nat = CMilitaryWorld::Country("NAT");
  CCountryTag const oldTag = CMilitaryWorld::Tag("AAA");
  CCountryTag const newTag = CMilitaryWorld::Tag("BBB");
  // A value other than the default 0 makes it visible which tag the relation follows: 150 has to
  // turn up under BBB, and 0 under AAA.
  nat->GetRelation(oldTag)->SetValue(CFixedPoint(150));
  Relate(new CAlliance(), "AAA", "NAT");
  CMilitaryWorld::StartWar("AAA", "REB");
  CMilitaryWorld::State().SetController(oldTag, CGameState::CONTROLLER_LOCAL);
  ASSERT_EQ(CMilitaryWorld::State().GetPlayer(), oldTag);

  CMilitaryWorld::State().ChangeTags(oldTag, newTag);
  EXPECT_EQ(aaa->GetTag().GetString(), "BBB");
  EXPECT_EQ(bbb->GetTag().GetString(), "AAA");
  EXPECT_EQ(CMilitaryWorld::State().GetPlayer().GetString(), "BBB") << "the player follows at once";
  // The country objects stay where they are and only their tags swap, so the pointers taken before
  // the change remain usable and looking up BBB gives the former AAA.
  EXPECT_EQ(CMilitaryWorld::State().GetCountry(newTag), aaa);
  EXPECT_EQ(nat->GetRelation(newTag)->GetValue(), CFixedPoint(150));
  EXPECT_TRUE(nat->GetRelation(newTag)->HasAlliance());
  EXPECT_EQ(nat->GetRelation(oldTag)->GetValue(), CFixedPoint());
  EXPECT_FALSE(nat->GetRelation(oldTag)->HasAlliance());
  CCountry* reb = CMilitaryWorld::Country("REB");
  EXPECT_NE(reb->GetRelation(newTag)->GetWar(), nullptr);
  EXPECT_EQ(reb->GetRelation(oldTag)->GetWar(), nullptr);
  // Ownership follows the country, not the tag: province 1, once AAA's, now reads BBB, and
  // province 4 reads AAA.
  for (int id = 1; id <= 6; ++id)
    EXPECT_EQ(m_World.Province(id)->GetOwner().GetString(), id <= 3 ? "BBB" : "AAA") << id;
  for (CRelation const* relation : CMilitaryWorld::State().GetDiplomacy().GetActiveRelations())
    if (relation->GetToken() == KW_alliance)
    {
      EXPECT_TRUE(relation->GetFirst() == newTag) << "the registry names the new tag";
    }
}

TEST_F(Statecraft, DiscoveryNamesOnlyUnknownCapitalsAndRenamingChangesTheName)
{
  CCountryTag const aaa = CMilitaryWorld::Tag("AAA");
  CMilitaryWorld::Country("BBB")->SetCapital(4);
  m_World.Province(4)->SetDiscoveredBy(aaa, false);
  m_World.Province(5)->SetDiscoveredBy(aaa, false);
  // Ids run below this number, so the number itself is the first one past the end.
  int const provinces = CMilitaryWorld::State().GetMaxNumberOfProvinces();
  // The first three ids lie outside the map, 5 is unknown to AAA but no capital, and 2 is AAA's
  // own land and already known. Province 4 alone is both a capital and unknown.
  for (int id : {-1, 0, provinces, 5, 2})
    EXPECT_FALSE(Run(CDiscoverCommand(aaa, id))) << id << ": outside, no capital or known";
  EXPECT_FALSE(Run(CDiscoverCommand(CCountryTag(), 4))) << "no country";
  ASSERT_TRUE(Run(CDiscoverCommand(aaa, 4)));
  EXPECT_TRUE(m_World.Province(4)->IsDiscoveredBy(aaa));
  EXPECT_FALSE(Run(CDiscoverCommand(aaa, 4))) << "known now";

  size_t const lines = m_World.m_pLogger->m_Lines.size();
  ASSERT_TRUE(Run(CChangeProvinceNameCommand(CString("Nova Terra"), m_World.Province(3))));
  EXPECT_EQ(m_World.Province(3)->GetName(), CString("Nova Terra"));
  EXPECT_EQ(m_World.m_pLogger->m_Lines.size(), lines) << "nothing logged";
  // This province exists only in the test, with an id past the end of the map, so the order is
  // refused once read back.
  CProvince outside(provinces);
  EXPECT_FALSE(Run(CChangeProvinceNameCommand(CString("Nowhere"), &outside)));
}

TEST_F(Statecraft, ASuccessionWarNeedsARegentAndClaimantsAtPeace)
{
  CCountryTag const aaa = CMilitaryWorld::Tag("AAA");
  CCountryTag const bbb = CMilitaryWorld::Tag("BBB");
  CCountryTag const nat = CMilitaryWorld::Tag("NAT");
  // The claimants are distinct and at peace here, so the missing regent is what refuses the order.
  EXPECT_FALSE(Run(CCreateSuccessionWarCommand(nat, aaa, bbb))) << "no regent rules the contested country";
  EXPECT_FALSE(Run(CCreateSuccessionWarCommand(CCountryTag(), aaa, bbb)));
  EXPECT_FALSE(Run(CCreateSuccessionWarCommand(nat, aaa, aaa)));
}

TEST_F(Statecraft, AReleasedVassalTakesItsCoresButTheCapitalAndOccupiedLand)
{
  // AAA (capital 1) owns everything; BBB, landless, has its capital 5 and cores on 1, 4, 5 and
  // 6, of which REB occupies 6.
  CCountryTag const aaa = CMilitaryWorld::Tag("AAA");
  CCountryTag const bbb = CMilitaryWorld::Tag("BBB");
  CCountry* overlord = CMilitaryWorld::Country("AAA");
  CCountry* vassal = CMilitaryWorld::Country("BBB");
  CQRVDate const today = CMilitaryWorld::State().GetDate();
  overlord->SetCapital(1);
  vassal->SetCapital(5);
  for (int id = 4; id <= 6; ++id)
  {
    m_World.Province(id)->SetOwner(aaa, today, false);
    m_World.Province(id)->SetController(aaa, today, false);
  }
  for (int id : {1, 4, 5, 6})
    m_World.Province(id)->AddAsCore(bbb, false);
  // Has to follow the loop above, which gives AAA control of 6 as well.
  m_World.Province(6)->SetController(CMilitaryWorld::Tag("REB"), today, false);
  ASSERT_TRUE(vassal->GetOwnedProvinces().IsEmpty());
  ASSERT_TRUE(overlord->MayReleaseVassals());

  EXPECT_FALSE(Run(CCreateVassalCommand(CMilitaryWorld::Tag("NAT"), aaa))) << "no core of NAT's";
  EXPECT_FALSE(Run(CCreateVassalCommand(bbb, bbb)));
  EXPECT_FALSE(Run(CCreateVassalCommand(aaa, bbb))) << "AAA owns land";
  // Rulers from history: no new ruler drawn for the vassal.
  CArray<int> historicalRulers;
  historicalRulers.Add(1);
  CMilitaryWorld::State().GetGamePlaySettings().SetValues(historicalRulers);
  ASSERT_TRUE(Run(CCreateVassalCommand(bbb, aaa)));
  // Of BBB's four cores, 1 stays because it is AAA's capital and 6 because REB occupies it, so 4
  // and 5 change hands. Provinces 2 and 3 are no cores and stay too.
  for (int id = 1; id <= 6; ++id)
    EXPECT_EQ(m_World.Province(id)->GetOwner().GetString(), id == 4 || id == 5 ? "BBB" : "AAA") << id;
  CDiplomacyStatus const* bond = vassal->GetRelation(aaa);
  ASSERT_NE(bond, nullptr);
  EXPECT_TRUE(bond->IsLesserInVassal());
  EXPECT_FALSE(overlord->MayReleaseVassals()) << "BBB holds land now";
  EXPECT_FALSE(Run(CCreateVassalCommand(bbb, aaa))) << "only once";
  CMilitaryWorld::State().GetGamePlaySettings().SetValues(CArray<int>());
}

TEST_F(Statecraft, ASuccessionWarPutsTheContestedCountryAmongTheAttackers)
{
  CCountryTag const aaa = CMilitaryWorld::Tag("AAA");
  CCountryTag const bbb = CMilitaryWorld::Tag("BBB");
  CCountryTag const nat = CMilitaryWorld::Tag("NAT");
  CCountry* contested = CMilitaryWorld::Country("NAT");
  // The test owns the regent and the country is only given a raw pointer to it, so the regent has
  // to live until the country lets go of it at the end.
  auto regent = std::make_unique<CMonarch>();
  regent->SetName(CString("Regency Council"));
  regent->SetRegent(true);
  contested->SetCurrentMonarch(regent.get(), false);
  Relate(new CAlliance(), "NAT", "BBB");
  ASSERT_TRUE(contested->GetRelation(bbb)->HasAlliance());

  ASSERT_TRUE(Run(CCreateSuccessionWarCommand(nat, aaa, bbb)));
  // Taken straight after the order, so the destructor accepts these draws and no more: the refused
  // order further down must draw nothing.
  m_nOrderDraws = m_World.m_pLogger->TotalDraws();  // the declaration's
  CDiplomacyStatus const* status = CMilitaryWorld::Country("AAA")->GetRelation(bbb);
  ASSERT_NE(status, nullptr);
  CWar const* war = status->GetWar();
  ASSERT_NE(war, nullptr);
  EXPECT_TRUE(war->IsAttacker(aaa));
  EXPECT_TRUE(war->IsAttacker(nat));
  EXPECT_TRUE(war->IsDefender(bbb));
  EXPECT_EQ(war->GetSuccessionTarget(), nat);
  EXPECT_FALSE(contested->GetRelation(bbb)->HasAlliance()) << "the bond to the other claimant ends";
  EXPECT_FALSE(Run(CCreateSuccessionWarCommand(nat, aaa, bbb))) << "the claimants are at war";
  // The regent is destroyed when this body ends, before the fixture's world, so the country must
  // not point to it any longer.
  contested->SetCurrentMonarch(nullptr, false);
}

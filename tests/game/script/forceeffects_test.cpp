// Effects that raise regiments and ships, make and kill leaders and rulers and send advisors
// away, with their texts over an echo localisation table, on the military tests' sample map:
// where the unit stands up, one army per line, ids from the unit counter, both leaders of one
// name removed, `kill_ruler = this` inside a switch, a ruler's own general, the random advisor
// the description names being the one the execution removes; and the local enemy drawn from
// the foreign units fighting in the province.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textdatabase.h"
#include "game/country/leader.h"
#include "game/country/monarch.h"
#include "game/military/combat.h"
#include "game/rules/advisor.h"
#include "game/rules/advisortype.h"
#include "game/script/effect.h"
#include "game/script/eventscope.h"
#include "game/script/eventtarget.h"
#include "tests/game/military/militaryworld.h"

namespace
{
char const* const ECHO_TABLE =
    "#CODE;ENGLISH\n"
    "ADD_SUB_UNIT_EFFECT;[$UNIT$ in $WHERE$]\n"
    "CREATE_GENERAL_EFFECT;[general $POWER$]\nDEFINE_ADMIRAL_EFFECT;[admiral $NAME$]\n"
    "DEFINE_RULER_EFFECT;[ruler $NAME$]\nKILL_LEADER_EFFECT;[kill $NAME$]\nKILL_RULER_EFFECT;[regicide $NAME$]\n"
    "ADVISOR_DEAD;[$TYPE$ $WHO$ dies]\n";

class ForceEffectsTest : public ::testing::Test
{
protected:
  ForceEffectsTest()
  {
    CBlob blob;
    std::string const table = ECHO_TABLE;
    blob.Append(table.data(), static_cast<unsigned long>(table.size()));
    CTextDatabase::InitFromBlob(blob, 1);
    for (int kind = 0; kind < SUBUNIT_TYPE_COUNT; ++kind)
      Country("AAA")->SetSubunitTypePreferred(static_cast<SubUnitType>(kind),
                                              CMilitaryWorld::Type(static_cast<SubUnitType>(kind)));
    m_Ruler.SetName("Old King");
    Country("AAA")->SetCurrentMonarch(&m_Ruler, false);
    m_nDraws = CSystem::_nRandomCount;
  }
  ~ForceEffectsTest() override
  {
    if (Country("AAA")->GetCurrentMonarch() == &m_Ruler)
      Country("AAA")->SetCurrentMonarch(nullptr, false);
    Country("AAA")->GetCourt().RemoveAll();
    CAdvisorTypeDataBase::UninitialiseInstance();
    CTextDatabase::SetInstance(nullptr);
  }

  static CCountry* Country(char const* tag) { return CMilitaryWorld::Country(tag); }
  static CEventScope Scope(char const* tag, int province = 0)
  {
    CEventScope scope;
    scope.SetCountry(CMilitaryWorld::Tag(tag));
    scope.SetProvince(province);
    scope.SetDate(CMilitaryWorld::State().GetDate());
    return scope;
  }
  static std::unique_ptr<CEffect> Read(std::string const& text)
  {
    auto effect = std::make_unique<CEffect>();
    SScriptInput input(text + " }");
    input.TextReader()->Read(*effect);
    return effect;
  }
  static void Run(std::string const& text, CEventScope scope) { Read(text)->Execute(scope); }
  static std::string Describe(std::string const& text, CEventScope scope)
  {
    return Read(text)->GetCompleteDesc(scope).GetStdString();
  }
  // The country's units as "<province>:<sub-units>" in list order.
  static std::string Units(char const* tag)
  {
    std::string text;
    for (CUnit* unit : *Country(tag)->GetUnits())
      text += std::to_string(unit->GetLocation()->GetID()) + ":" + std::to_string(unit->GetSize()) + " ";
    return text;
  }
  static std::string Name(int province) { return CMilitaryWorld::State().GetProvince(province)->GetName().GetStdString(); }

  CMilitaryWorld m_World;
  CMonarch m_Ruler;
  int m_nDraws = 0;
};
} // namespace

TEST_F(ForceEffectsTest, UnitsStandUpWhereTheLineSaysOneArmyEach)
{
  CEventScope province = Scope("AAA", 2);
  province.SetFromProvince(3);
  struct SCase
  {
    char const* text;
    char const* units;  // AAA's units after the line alone
  } const cases[] = {
      {"infantry = current", "2:1 "},
      {"infantry = 5", "5:1 "},  // the id wins over the scope
      {"infantry = this infantry = from", "2:1 3:1 "},
      {"any_owned = { limit = { province_id = 1 } cavalry = current artillery = this }", "1:1 2:1 "},
      {"infantry = 0 infantry = 999 infantry = -2", ""},  // no location makes nothing
  };
  for (SCase const& c : cases)
  {
    Run(c.text, province);
    EXPECT_EQ(Units("AAA"), c.units) << c.text;
    for (CUnit* unit : CList<CUnit*>(*Country("AAA")->GetUnits()))
    {
      Country("AAA")->RemoveUnit(unit);
      delete unit;
    }
  }
  // No preferred type: nothing, and no text.
  Run("infantry = 1", Scope("BBB", 4));
  EXPECT_EQ(Units("BBB"), "");
  EXPECT_EQ(Describe("infantry = 1 galley = 4", Scope("BBB")), "");
}

TEST_F(ForceEffectsTest, ANewUnitTakesTheCounterTheHomeAndTheMorale)
{
  int const next = CCountry::_nStartUnitIndex;
  Run("infantry = 1 light_ship = 2", Scope("AAA"));
  ASSERT_EQ(Country("AAA")->GetUnits()->GetSize(), 2);
  CUnit* army = Country("AAA")->GetUnits()->GetHeadData();
  CUnit* navy = Country("AAA")->GetUnits()->GetTailData();
  ASSERT_TRUE(army->IsArmy());
  ASSERT_FALSE(navy->IsArmy());
  CSubUnit* regiment = army->GetHeadData();
  EXPECT_EQ(regiment->GetID().GetNumber(), static_cast<uint32_t>(next));
  EXPECT_EQ(army->GetID().GetNumber(), static_cast<uint32_t>(next + 1));
  EXPECT_EQ(navy->GetID().GetNumber(), static_cast<uint32_t>(next + 3));
  EXPECT_EQ(CCountry::_nStartUnitIndex, next + 4);
  EXPECT_EQ(regiment->GetSubUnitType(), CMilitaryWorld::Type(SUBUNIT_INFANTRY));
  EXPECT_EQ(navy->GetHeadData()->GetSubUnitType(), CMilitaryWorld::Type(SUBUNIT_LIGHT_SHIP));
  EXPECT_EQ(regiment->GetHome(), m_World.Province(1));
  EXPECT_EQ(regiment->GetMorale(), Country("AAA")->GetLandMorale());
  EXPECT_EQ(navy->GetHeadData()->GetMorale(), Country("AAA")->GetNavalMorale());
  // The text names the location and the type; an id outside the map names record 0.
  EXPECT_EQ(Describe("infantry = current", Scope("AAA", 3)),
            "[" + CMilitaryWorld::Type(SUBUNIT_INFANTRY)->GetName().GetStdString() + " in " + Name(3) + "]");
  EXPECT_EQ(Describe("cavalry = 999", Scope("AAA")),
            "[" + CMilitaryWorld::Type(SUBUNIT_CAVALRY)->GetName().GetStdString() + " in " + Name(0) + "]");
}

TEST_F(ForceEffectsTest, LeadersAreMadeAndEveryOneOfTheNameIsKilled)
{
  int const id = CLeader::GetHistoricalLeaderIndex();
  Run("create_general = 3 define_admiral = { name = \"Hans\" shock = 2 fire = 4 siege = 1 manuever = 5 } "
      "define_general = { name = \"Hans\" }",
      Scope("AAA"));
  std::vector<CLeader*> leaders;
  for (CLeader* leader : Country("AAA")->GetActiveLeaders())
    leaders.push_back(leader);
  ASSERT_EQ(leaders.size(), 3U);
  EXPECT_EQ(CLeader::GetHistoricalLeaderIndex(), id + 3);
  CLeader* admiral = leaders[1];
  EXPECT_EQ(leaders[0]->GetType(), LEADER_GENERAL);
  EXPECT_EQ(admiral->GetType(), LEADER_ADMIRAL);
  EXPECT_EQ(admiral->GetName().GetStdString(), "Hans");
  EXPECT_EQ(admiral->GetShock() * 1000 + admiral->GetFire() * 100 + admiral->GetSiege() * 10 + admiral->GetManuever(),
            2415);
  // Both of the name go; the fleet the admiral led keeps no leader.
  CNavy* fleet = m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_LIGHT_SHIP, 1);
  fleet->SetLeader(admiral);
  Run("kill_leader = \"Hans\" kill_leader = \"Nobody\"", Scope("AAA"));
  ASSERT_EQ(Country("AAA")->GetActiveLeaders().GetSize(), 1);
  EXPECT_EQ(Country("AAA")->GetActiveLeaders().GetHeadData(), leaders[0]);
  EXPECT_FALSE(fleet->GetLeader()->IsValid());
  EXPECT_EQ(Describe("create_general = 2.9 define_admiral = { name = \"Hans\" } kill_leader = \"Hans\"", Scope("AAA")),
            "[general 2][admiral Hans][kill Hans]");
}

TEST_F(ForceEffectsTest, RulersAreDefinedAndKilledByName)
{
  // Another name kills nobody, and its text leaves NAME unbound.
  Run("kill_ruler = \"Someone\"", Scope("AAA"));
  EXPECT_EQ(Country("AAA")->GetCurrentMonarch(), &m_Ruler);
  std::string const unbound = Describe("kill_ruler = \"Someone\"", Scope("AAA"));
  EXPECT_EQ(unbound.find("Old King"), std::string::npos) << unbound;
  // `this` names and kills the outermost scope's ruler inside a switch to another country.
  EXPECT_EQ(Describe("BBB = { kill_ruler = this }", Scope("AAA")).find("[regicide Old King]") != std::string::npos, true);
  Run("BBB = { kill_ruler = this }", Scope("AAA"));
  EXPECT_NE(Country("AAA")->GetCurrentMonarch(), &m_Ruler);

  Run("define_ruler = { name = \"Anna I\" female = yes }", Scope("AAA"));
  CMonarch const* anna = Country("AAA")->GetCurrentMonarch();
  EXPECT_EQ(anna->GetName().GetStdString(), "Anna I");
  EXPECT_TRUE(anna->IsFemale());
  EXPECT_EQ(anna->GetDiplomaticSkill() + anna->GetMilitarySkill() + anna->GetAdministrativeSkill(), 0);
  EXPECT_EQ(anna->GetLeader(), nullptr);

  Run("define_ruler = { name = \"Otto II\" DIP = 4 MIL = 6 ADM = 5 leader = { name = \"Otto\" fire = 3 } }",
      Scope("AAA"));
  CMonarch const* otto = Country("AAA")->GetCurrentMonarch();
  EXPECT_EQ(otto->GetMilitarySkill(), 6);
  ASSERT_NE(otto->GetLeader(), nullptr);
  EXPECT_EQ(otto->GetLeader()->GetName().GetStdString(), "Otto");
  EXPECT_EQ(otto->GetLeader()->GetFire(), 3);
  EXPECT_EQ(Country("AAA")->GetActiveLeaders().GetTailData(), otto->GetLeader());
  EXPECT_EQ(Describe("define_ruler = { name = \"Otto II\" }", Scope("AAA")), "[ruler Otto II]");
}

TEST_F(ForceEffectsTest, TheAdvisorNamedIsTheAdvisorRemoved)
{
  SScriptInput input("treasurer = { }\ntheologian = { }\n");
  CAdvisorTypeDataBase* types = CAdvisorTypeDataBase::AccessInstance();
  types->InitFromFile(input.TextReader().get());
  CAdvisor advisors[3];
  char const* const names[] = {"Anselm", "Berta", "Clemens"};
  char const* const kinds[] = {"theologian", "treasurer", "treasurer"};
  for (int i = 0; i < 3; ++i)
  {
    advisors[i].SetName(names[i]);
    advisors[i].SetType(types->GetAdvisorType(CString(kinds[i])));
    Country("AAA")->GetCourt().Append(&advisors[i]);
  }
  // A type names the first of it in court order, and draws nothing.
  CEventScope scope = Scope("AAA");
  CEventScope const start = scope;
  EXPECT_EQ(Describe("remove_advisor = treasurer", scope), "[treasurer Berta dies]");
  Run("remove_advisor = treasurer", scope);
  EXPECT_EQ(CEventScope(start).GetRandom().GetInteger(), scope.GetRandom().GetInteger());
  ASSERT_EQ(Country("AAA")->GetCourt().GetSize(), 2);
  EXPECT_EQ(Country("AAA")->GetCourt().GetTailData(), &advisors[2]);
  // No type: one at random from the scope's generator; described, reset, executed alike.
  CEventScope random = Scope("AAA");
  random.SetSeed(12345);
  random.ResetRandom();
  std::string const text = Describe("remove_advisor = nosuch", random);
  random.ResetRandom();
  Run("remove_advisor = nosuch", random);
  ASSERT_EQ(Country("AAA")->GetCourt().GetSize(), 1);
  CAdvisor const* gone = Country("AAA")->GetCourt().GetHeadData() == &advisors[0] ? &advisors[2] : &advisors[0];
  EXPECT_EQ(text, "[" + gone->GetType()->GetName().GetStdString() + " " + gone->GetName().GetStdString() + " dies]");
  // An empty court: nothing, no text, no draw.
  EXPECT_EQ(Describe("remove_advisor = nosuch", Scope("BBB")), "");
  EXPECT_EQ(CSystem::_nRandomCount, m_nDraws);
}

TEST_F(ForceEffectsTest, TheLocalEnemyIsDrawnFromTheForeignUnitsFighting)
{
  std::shared_ptr<CCombat> const battle(static_cast<CCombat*>(nullptr), [](CCombat*) {});
  CArmy* own = m_World.NewUnit<CArmy>("AAA", 2, SUBUNIT_INFANTRY, 1);
  CArmy* first = m_World.NewUnit<CArmy>("BBB", 2, SUBUNIT_INFANTRY, 1);
  CArmy* second = m_World.NewUnit<CArmy>("BBB", 2, SUBUNIT_INFANTRY, 1);
  CArmy* rebels = m_World.NewUnit<CArmy>("REB", 2, SUBUNIT_INFANTRY, 1);
  m_World.NewUnit<CArmy>("PIR", 2, SUBUNIT_INFANTRY, 1);  // standing by, not fighting
  CEventTarget const target(CToken(KW_local_enemy, "local_enemy"));
  // Nobody fighting: no scope, no draw.
  CEventScope scope = Scope("AAA", 2);
  CEventScope const start = scope;
  EXPECT_FALSE(target.GetScope(scope).IsValid());
  EXPECT_EQ(CEventScope(start).GetRandom().GetInteger(), scope.GetRandom().GetInteger());
  for (CArmy* army : {own, first, second, rebels})
    army->SetCombat(battle);
  // Three entries, BBB twice: the draw modulo 3 picks among them in list order.
  for (unsigned int seed : {1U, 2U, 3U, 4U, 5U, 6U})
  {
    CEventScope picking = Scope("AAA", 2);
    picking.SetSeed(static_cast<int32_t>(seed));
    picking.ResetRandom();
    CEventScope probe = picking;
    int const n = static_cast<int>(static_cast<unsigned int>(probe.GetRandom().GetInteger()) % 3U);
    EXPECT_EQ(target.GetScope(picking).GetCountry(), CMilitaryWorld::Tag(n == 2 ? "REB" : "BBB")) << seed;
  }
}

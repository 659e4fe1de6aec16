// How battles speak to the player: the names of the countries on a side, the floating loss
// numbers, and the battle report of a land and of a naval battle (its values, their order, the
// point of view, captured ships), sent only to a player who fought.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/random.h"
#include "game/messages/messagehandler.h"
#include "tests/game/country/ruleworld.h"
#include "tests/game/military/combatworld.h"

namespace
{
using SValues = std::vector<std::pair<std::string, std::string>>;

// Keeps each battle report's type, tags and values (the announcements of battles aside).
class CReportIdler : public CMessageRecordingIdler
{
public:
  // Other message types are dropped before the base class sees them. For a report, m_Tags and
  // m_Values each gain one entry, so the same index means the same report in both.
  void LogMessage(CMessage const& message) override
  {
    std::string const type = message.GetType()->GetName().GetStdString();
    if (type != "LANDBATTLEOVER" && type != "NAVALBATTLEOVER")
      return;
    CMessageRecordingIdler::LogMessage(message);
    m_Tags.emplace_back(message.GetTagOne().GetTag(), message.GetTagTwo().GetTag());
    SValues values;
    for (CMessageValue const& value : message.GetValues())
      values.emplace_back(value.GetName().GetStdString(), value.GetValue().GetStdString());
    m_Values.push_back(values);
  }

  std::vector<std::pair<std::string, std::string>> m_Tags;
  std::vector<SValues> m_Values;
};

// Returns the first value with this name. A missing name gives "(none)", which keeps it apart from
// a value that is present but empty, such as OURLEADER in a battle without leaders.
std::string Value(SValues const& values, std::string const& name)
{
  for (auto const& value : values)
    if (value.first == name)
      return value.second;
  return "(none)";
}

// Collects the values of a name that may occur several times, such as OURFLAG with one entry per
// country, in the order they were sent.
std::vector<std::string> All(SValues const& values, std::string const& name)
{
  std::vector<std::string> found;
  for (auto const& value : values)
    if (value.first == name)
      found.push_back(value.second);
  return found;
}

// Gives the position of the first value with this name, or the size of the list when there is
// none, so callers can test for absence by comparing with size().
std::size_t IndexOf(SValues const& values, std::string const& name)
{
  for (std::size_t i = 0; i < values.size(); ++i)
    if (values[i].first == name)
      return i;
  return values.size();
}

// Cuts off the fraction, as the report does: a loss of 12.7 reads "12".
std::string Number(CFixedPoint value)
{
  return std::to_string(value.GetTruncated());
}

class CombatReportTest : public ::testing::Test
{
protected:
  CombatReportTest()
  {
    // Both report types are configured with logging on. The input object lives until the
    // constructor ends, so its text is still there while InitTypes reads it.
    auto input = std::make_unique<SScriptInput>("LANDBATTLEOVER = { log = yes }\nNAVALBATTLEOVER = { log = yes }\n");
    CMessageHandler::AccessInstance()->InitTypes(input->TextReader().release());
    CCombatWorld::State().SetGraphicsOwner(&m_Idler);
    m_World.StartWar("AAA", "BBB");
  }
  ~CombatReportTest() override
  {
    // The state holds a pointer to m_Idler, which is destroyed right after this body, so the
    // pointer is cleared first.
    CCombatWorld::State().SetGraphicsOwner(nullptr);
    CCombatWorld::State().SetPlayer(CCountryTag());
    CMessageHandler::UninitialiseInstance();
  }

  CCombatWorld m_World;
  CReportIdler m_Idler;
};
} // namespace

TEST_F(CombatReportTest, ParticipantsAndFloatingLossesReadAsThePlayerExpects)
{
  // The list grows to three countries and is then shortened from its tail, which covers none,
  // three, two and one. Commas separate the names except before the last, which follows " AND ".
  CCountryList countries;
  EXPECT_EQ(GetParticipantString(countries), CString());
  std::vector<std::string> names;
  for (char const* tag : {"AAA", "BBB", "PIR"})
  {
    countries.Append(CCombatWorld::Tag(tag));
    names.push_back(CCombatWorld::Tag(tag).GetName().GetStdString());
  }
  EXPECT_EQ(GetParticipantString(countries).GetStdString(), names[0] + ", " + names[1] + " AND " + names[2]);
  countries.RemoveTail();
  EXPECT_EQ(GetParticipantString(countries).GetStdString(), names[0] + " AND " + names[1]);
  countries.RemoveTail();
  EXPECT_EQ(GetParticipantString(countries).GetStdString(), names[0]);

  EXPECT_EQ(CCombatant::GetLossesText(CFixedPoint::FromRaw(900)), CString());
  EXPECT_EQ(CCombatant::GetLossesText(CFixedPoint::FromRaw(1000)), CString("-1"));
  EXPECT_EQ(CCombatant::GetLossesText(CFixedPoint::FromRaw(12700)), CString("-12"));
  CArmy* attacker = m_World.Army("AAA", 4, 3);
  CArmy* defender = m_World.Army("BBB", 4, 3);
  std::shared_ptr<CCombat> const battle =
      CCombatWorld::Manager().CreateCombat(m_World.Province(4), COMBAT_LAND, attacker, defender);
  // The two texts float 1.6 apart, the defender's having the larger shift.
  EXPECT_FLOAT_EQ(battle->GetDefender()->GetLossesTextShift() - battle->GetAttacker()->GetLossesTextShift(), 1.6f);
  EXPECT_EQ(battle->GetName().GetStdString(), "BATTLE_OF " + m_World.Province(4)->GetName().GetStdString());
  EXPECT_EQ(battle->GetPhaseName(), CString("SHOCK_PHASE"));
}

TEST_F(CombatReportTest, APlayerWhoDefendsOnLandAndWinsHearsItFromItsOwnSide)
{
  CCombatWorld::State().SetPlayer(CCombatWorld::Tag("BBB"));
  // The attack has 6 + 1 + 1 infantry regiments once the two others join, which is the 8000 men
  // expected below. The defender has 8 infantry and 2 cavalry regiments, 10000 men.
  CArmy* attacker = m_World.Army("AAA", 4, 6);
  CArmy* defender = m_World.Army("BBB", 4, 8, 2);
  std::shared_ptr<CCombat> const battle =
      CCombatWorld::Manager().CreateCombat(m_World.Province(4), COMBAT_LAND, attacker, defender);
  // Two more countries join the attack after AAA.
  battle->AddAttacker(m_World.Army("PIR", 4, 1));
  battle->AddAttacker(m_World.Army("REB", 4, 1));
  // No idler is passed for the daily texts. The report reaches m_Idler by another way, as the
  // graphics owner set in the fixture.
  for (int day = 0; day < 3; ++day)
    ASSERT_FALSE(battle->DailyUpdate(nullptr));
  CCombatant const& a = *battle->GetAttacker();
  CCombatant const& d = *battle->GetDefender();
  // Both sides must have lost something, or the loss values checked below would not tell the two
  // sides apart.
  ASSERT_GT(a.GetLosses(), CFixedPoint());
  ASSERT_GT(d.GetLosses(), CFixedPoint());
  // True means that the defender won, which here is the player.
  battle->SetupResults(true);

  ASSERT_EQ(m_Idler.m_Messages, std::vector<std::string>{"LANDBATTLEOVER BBB"});
  EXPECT_EQ(m_Idler.m_Tags[0], (std::pair<std::string, std::string>("BBB", "BBB")));
  SValues const& v = m_Idler.m_Values[0];
  EXPECT_EQ(Value(v, "WINORLOSE"), "YOU_WON");
  // OUR is the combat's attacker, whoever the player is.
  EXPECT_EQ(Value(v, "OURINFSTART"), "8000");
  // A land loss is written with a minus sign even when it is zero, hence "-0" for the artillery.
  // With a loss of 12.7 the report would say "-12" lost and 7988 left.
  EXPECT_EQ(Value(v, "OURINFLOST"), "-" + Number(a.GetAccumulatedLosses(SUBUNIT_INFANTRY)));
  EXPECT_EQ(Value(v, "OURINFEND"), std::to_string(8000 - a.GetAccumulatedLosses(SUBUNIT_INFANTRY).GetTruncated()));
  EXPECT_EQ(Value(v, "OURARTLOST"), "-0");
  EXPECT_EQ(Value(v, "ENEMYCAVSTART"), "2000");
  EXPECT_EQ(Value(v, "ENEMYINFSTART"), "8000");
  // Flags are sent as country indices written as text, not as tags.
  std::vector<std::string> const flags = {std::to_string(CCombatWorld::Tag("AAA").GetIndex()),
                                          std::to_string(CCombatWorld::Tag("PIR").GetIndex()),
                                          std::to_string(CCombatWorld::Tag("REB").GetIndex())};
  EXPECT_EQ(All(v, "OURFLAG"), flags) << "in joining order";
  EXPECT_EQ(All(v, "ENEMYFLAG"), std::vector<std::string>{std::to_string(CCombatWorld::Tag("BBB").GetIndex())});
  EXPECT_EQ(Value(v, "OURLEADER"), "");
  EXPECT_EQ(Value(v, "ENEMYSIEGE"), "0");
  // The player's own side: its losses and size first.
  EXPECT_EQ(Value(v, "USLOSS"), Number(d.GetLosses()));
  EXPECT_EQ(Value(v, "THEIRLOST"), Number(a.GetLosses()));
  EXPECT_EQ(Value(v, "USNUM"), "10000");
  EXPECT_EQ(Value(v, "THEIRNUM"), "8000");
  EXPECT_EQ(Value(v, "OTHER"), GetParticipantString(a.GetParticipatingCountries()).GetStdString());
  EXPECT_EQ(Value(v, "RESULT"), "RESULT_WON");
  EXPECT_LT(IndexOf(v, "RESULT"), IndexOf(v, "OTHERRESULT"));
  EXPECT_EQ(Value(v, "NAME"), battle->GetName().GetStdString());
  // The named values in their fixed order.
  std::vector<std::string> order;
  // Neighbouring values of the same name are folded into one, so the three OURFLAG entries count
  // once and the order can be compared whatever the number of countries.
  for (auto const& value : v)
    if (order.empty() || order.back() != value.first)
      order.push_back(value.first);
  std::size_t const first = IndexOf(v, "OURCAVSTART");
  // Makes sure the name exists, so that the search for it below cannot give the end of the list.
  // Values sent before OURCAVSTART are left out of the comparison.
  ASSERT_LT(first, v.size());
  std::vector<std::string> const expected = {
      "OURCAVSTART", "OURINFSTART", "OURARTSTART", "OURCAVLOST", "OURINFLOST", "OURARTLOST", "OURCAVEND",
      "OURINFEND", "OURARTEND", "WINORLOSE", "OURFLAG", "ENEMYFLAG", "OURLEADER", "OURFIRE", "OURSHOCK",
      "OURMANEUVER", "OURSIEGE", "ENEMYLEADER", "ENEMYFIRE", "ENEMYSHOCK", "ENEMYMANEUVER", "ENEMYSIEGE",
      "ENEMYCAVSTART", "ENEMYINFSTART", "ENEMYARTSTART", "ENEMYCAVLOST", "ENEMYINFLOST", "ENEMYARTLOST",
      "ENEMYCAVEND", "ENEMYINFEND", "ENEMYARTEND", "MESSENGER", "NAME", "USLOSS", "THEIRLOST", "USNUM",
      "THEIRNUM", "OTHER", "RESULT", "OTHERRESULT"};
  std::vector<std::string> const tail(order.begin() + static_cast<long>(std::find(order.begin(), order.end(), "OURCAVSTART") - order.begin()),
                                      order.end());
  EXPECT_EQ(tail, expected);
  CCombatWorld::Manager().RemoveCombat(battle);
}

TEST_F(CombatReportTest, OnlyAPlayerWhoFoughtAgainstACountryHearsOfABattle)
{
  // The player on neither side of a land battle.
  CCombatWorld::State().SetPlayer(CCombatWorld::Tag("PIR"));
  std::shared_ptr<CCombat> const land = CCombatWorld::Manager().CreateCombat(
      m_World.Province(4), COMBAT_LAND, m_World.Army("AAA", 4, 3), m_World.Army("BBB", 4, 3));
  land->SetupResults(false);
  CCombatWorld::Manager().RemoveCombat(land);
  // A naval side left without a country: its last fleet is gone before the outcome.
  CCombatWorld::State().SetPlayer(CCombatWorld::Tag("AAA"));
  // The enemy fleet is kept in a variable because it has to be withdrawn from the battle by hand
  // below.
  CNavy* enemy = m_World.NewUnit<CNavy>("BBB", 7, SUBUNIT_LIGHT_SHIP, 2);
  std::shared_ptr<CCombat> const sea = CCombatWorld::Manager().CreateCombat(
      m_World.Province(7), COMBAT_NAVAL, m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_BIG_SHIP, 2), enemy);
  // AAA is the player and does fight here, so the missing report can only be put down to the side
  // without a country.
  sea->ForgetUnit(enemy);
  ASSERT_TRUE(sea->GetDefender()->GetParticipatingCountries().IsEmpty());
  sea->SetupResults(false);
  CCombatWorld::Manager().RemoveCombat(sea);
  // One check covers both battles. The idler keeps only battle reports, so other messages cannot
  // disturb it.
  EXPECT_TRUE(m_Idler.m_Messages.empty());
}

TEST_F(CombatReportTest, ANavalReportCountsCapturedShipsForTheWinnerAndNamesThem)
{
  CCombatWorld::State().SetPlayer(CCombatWorld::Tag("BBB"));
  // The second round repeats the battle with nameless ships, to show that captures are still
  // counted when there is no name to list.
  for (bool const named : {true, false})
  {
    CNavy* fleet = m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_BIG_SHIP, 3);
    CNavy* enemy = m_World.NewUnit<CNavy>("BBB", 7, SUBUNIT_LIGHT_SHIP, 6);
    // Reseeding gives both rounds the same start for their two days of fighting.
    CRandom::SynchronisedSeed();
    std::shared_ptr<CCombat> const sea =
        CCombatWorld::Manager().CreateCombat(m_World.Province(7), COMBAT_NAVAL, fleet, enemy);
    for (int day = 0; day < 2; ++day)
      ASSERT_FALSE(sea->DailyUpdate(nullptr)) << "day " << day;
    std::vector<std::string> names;
    // The names are taken after the fighting and before the outcome, so the list holds the ships
    // that can still be captured, in fleet order.
    for (CSubUnit* ship : enemy->GetSubUnits())
    {
      if (!named)
        ship->SetName(CString());
      names.push_back(ship->GetName().GetStdString());
    }
    // Without admirals a ship is taken on a draw ending in 0, at most two: find a state of the
    // generator whose next two draws both end in 0.
    uint32_t state = 1;
    // A draw is bits 16 to 30 of the stepped state, taken modulo 10 here. A draw of 120 would do
    // and 121 would not. With one chance in ten for each draw, a fitting state turns up about once
    // in a hundred.
    for (;; ++state)
    {
      uint32_t const first = CRandom::Step(state);
      uint32_t const second = CRandom::Step(first);
      if (((first >> 16) & 0x7FFF) % 10 == 0 && ((second >> 16) & 0x7FFF) % 10 == 0)
        break;
    }
    // Set only now, because the days fought above use the generator too. Any draw added between
    // this line and SetupResults would shift the sequence and change the captures.
    CRandom::_Random = state;
    CCombatant const& a = *sea->GetAttacker();
    CCombatant const& d = *sea->GetDefender();
    // Sunk ships are counted before SetupResults, so that these numbers hold battle losses alone
    // and the captures can be added separately below.
    int const bigLost = a.GetAccumulatedLosses(SUBUNIT_BIG_SHIP).GetTruncated();
    int const lightLost = d.GetAccumulatedLosses(SUBUNIT_LIGHT_SHIP).GetTruncated();
    sea->SetupResults(false);
    // If one big ship was sunk, the fleet has 3 + 2 - 1 = 4 ships.
    ASSERT_EQ(fleet->GetNumSubUnits(), 3 + 2 - bigLost) << "two ships taken";

    // The idler lives through both rounds, so the second report is added to the first and back()
    // is the one of this round.
    ASSERT_EQ(m_Idler.m_Values.size(), named ? 1u : 2u);
    // The player defended: the attacker leads the tags.
    EXPECT_EQ(m_Idler.m_Tags.back(), (std::pair<std::string, std::string>("AAA", "BBB")));
    SValues const& v = m_Idler.m_Values.back();
    // Naval LOST values are signed changes. No loss reads "0" and not "-0" as on land, and a gain
    // has no sign.
    EXPECT_EQ(Value(v, "OURCAVLOST"), std::to_string(-bigLost));
    EXPECT_EQ(Value(v, "OURINFLOST"), "2") << "the attacker gained two light ships";
    EXPECT_EQ(Value(v, "OURINFEND"), "2");
    // Captured ships count as lost to their old owner: with one light ship sunk the report says -3
    // lost and 3 left of 6.
    EXPECT_EQ(Value(v, "ENEMYINFLOST"), std::to_string(-lightLost - 2));
    EXPECT_EQ(Value(v, "ENEMYINFEND"), std::to_string(6 - lightLost - 2));
    EXPECT_EQ(Value(v, "OURTRANSSTART"), "0");
    // The heading is the first CAPTURE value and is sent even when the ships have no names. Named
    // ships follow it, here the first two of the enemy fleet.
    std::vector<std::string> capture = {"THE_FOLLOWING_SHIPS_WHERE_CAPTURED"};
    if (named)
      capture.insert(capture.end(), names.begin(), names.begin() + 2);
    EXPECT_EQ(All(v, "CAPTURE"), capture);
    EXPECT_EQ(Value(v, "RESULT"), "RESULT_LOSS");
    EXPECT_EQ(Value(v, "OTHERRESULT"), "COMBAT_TRIUMPH");
    EXPECT_EQ(Value(v, "WINNER"), "COMBAT_WINNERTYPE_THEIR");
    // SHIPS is the loss of the player's side, the defender, and THEIRSHIP that of the attacker.
    EXPECT_EQ(Value(v, "SHIPS"), std::to_string(d.GetLosses().GetTruncated()));
    EXPECT_EQ(Value(v, "THEIRSHIP"), std::to_string(a.GetLosses().GetTruncated()));
    EXPECT_EQ(Value(v, "OTHER"), CCombatWorld::Tag("AAA").GetName().GetStdString());
    std::vector<std::string> tail;
    // Looks only at what follows the first CAPTURE. The CAPTURE entries themselves are skipped
    // because their number depends on whether the ships are named.
    for (std::size_t i = IndexOf(v, "CAPTURE"); i < v.size(); ++i)
      if (v[i].first != "CAPTURE")
        tail.push_back(v[i].first);
    EXPECT_EQ(tail, (std::vector<std::string>{"RESULT", "OTHER", "OTHERRESULT", "SHIPS", "THEIRSHIP", "WINNER"}));
    CCombatWorld::Manager().RemoveCombat(sea);
    // The fleets are deleted once the combat is removed, so the next round starts with new ones at
    // full strength.
    CCombatWorld::State().DeleteUnit(fleet);
    CCombatWorld::State().DeleteUnit(enemy);
  }
}

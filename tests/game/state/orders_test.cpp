// Which machine may give which command: the generic check every game command passes on the
// host, alone and over a real host on 127.0.0.1 that a bare peer sends commands to.

#include <gtest/gtest.h>

#include "engine/foundation/keywords.h"
#include "engine/foundation/writer.h"
#include "engine/session/enetinit.h"
#include "game/state/gamecommand.h"
#include "game/state/statecraftorders.h"
#include "game/state/timercommands.h"
#include "stateworld.h"
#include "tests/engine/session/netplay.h"

namespace
{
int g_nExecuted = 0;

// Stand-ins for the three families whose classes come later: an order for a country, a
// setup command and a command that names a machine.
template <int TOKEN, CGameCommand::ESenderRule RULE>
class CRuleOrder : public CGameCommand
{
public:
  CRuleOrder() : CGameCommand(TOKEN) {}
  CRuleOrder(CCountryTag const& country, int machine) : CGameCommand(TOKEN), m_Country(country), m_nMachine(machine) {}

  void WriteMembers(CWriter& writer) override
  {
    CCommand::WriteMembers(writer);
    writer.Write(KW_country, m_Country.GetString());
    writer.Write(KW_machine, m_nMachine);
  }
  void ReadMember(CReader& reader, int token) override
  {
    if (token == KW_country)
    {
      CString text;
      reader.Read(text);
      m_Country = CCountryDataBase::AccessInstance()->GetTag(text);
    }
    else if (token == KW_machine)
      reader.Read(m_nMachine);
    else
      CCommand::ReadMember(reader, token);
  }
  void Execute() override { ++g_nExecuted; }
  int GetSpecificTokenType() override { return TOKEN; }
  bool MustSynch() override { return false; }
  CCommand* Clone(CString name) override
  {
    CRuleOrder* copy = new CRuleOrder(*this);
    copy->SetSessionName(name);
    return copy;
  }
  bool IsValid() override { return true; }
  ESenderRule GetSenderRule() const override { return RULE; }
  CCountryTag GetActingCountry() const override { return m_Country; }
  int GetNamedMachine() const override { return m_nMachine; }

private:
  CCountryTag m_Country;
  int m_nMachine = -1;
};

using CCountryOrder = CRuleOrder<KW_boost, CGameCommand::FROM_COUNTRY_PLAYER>;
using CSetupCommand = CRuleOrder<KW_startgame, CGameCommand::FROM_HOST>;
using CMachineCommand = CRuleOrder<KW_set_controller, CGameCommand::FROM_NAMED_MACHINE>;

// AAA is played on machine 2, BBB on machine 3; CCC is the computer's; REB a pseudo country.
void SeatPlayers(CStateWorld& world)
{
  CHuman first("first", 2);
  first.SetCountry(world.Tag("AAA"));
  CHuman second("second", 3);
  second.SetCountry(world.Tag("BBB"));
  world.State().AddHuman(first);
  world.State().AddHuman(second);
  world.State().SetController(world.Tag("AAA"), CGameState::CONTROLLER_REMOTE);
  world.State().SetController(world.Tag("BBB"), CGameState::CONTROLLER_REMOTE);
}

TEST(OrderSenders, EachRuleByMachine)
{
  CStateWorld world;
  SeatPlayers(world);
  struct SCase
  {
    char const* what;
    CGameCommand* command;
    bool fromHost, fromTwo, fromThree;
  };
  CCountryTag const none;
  SCase const cases[] = {
      {"order for the country machine 2 plays", new CCountryOrder(world.Tag("AAA"), -1), false, true, false},
      {"order for the country machine 3 plays", new CCountryOrder(world.Tag("BBB"), -1), false, false, true},
      {"order for a computer country", new CCountryOrder(world.Tag("CCC"), -1), true, false, false},
      {"order for a pseudo country", new CCountryOrder(world.Tag("REB"), -1), true, false, false},
      {"order for no country", new CCountryOrder(none, -1), true, false, false},
      {"setup command", new CSetupCommand(none, -1), true, false, false},
      {"daily tick", new CDailyTickCommand(1, 2), true, false, false},
      {"command naming machine 2", new CMachineCommand(none, 2), true, true, false},
      {"command naming no machine", new CMachineCommand(none, -1), true, false, false},
      {"game speed up", new CIncreaseGameSpeedCommand(), true, false, false},
      {"game speed down", new CDecreaseGameSpeedCommand(), true, false, false},
      // The host shows a request's recipient its sender's capital.
      {"discovery for the country machine 2 plays", new CDiscoverCommand(world.Tag("AAA"), 4), true, true, false},
      {"discovery for a computer country", new CDiscoverCommand(world.Tag("CCC"), 4), true, false, false},
  };
  for (SCase const& c : cases)
  {
    EXPECT_EQ(c.command->IsAllowedFrom(1), c.fromHost) << c.what;
    EXPECT_EQ(c.command->IsAllowedFrom(2), c.fromTwo) << c.what;
    EXPECT_EQ(c.command->IsAllowedFrom(3), c.fromThree) << c.what;
    delete c.command;
  }
}

// The game's own rules act on the calendar machine for every country (a beaten army's retreat):
// an order built while a CRuleDrivenOrders lives is the host's to give for any country, and
// only then; the mark is not written, so the same order read back from a peer has none.
TEST(OrderSenders, TheGamesOwnOrdersComeFromTheHostForAnyCountry)
{
  CStateWorld world;
  SeatPlayers(world);
  CCountryOrder const players(world.Tag("AAA"), -1);
  EXPECT_FALSE(CCountryOrder(players).IsAllowedFrom(1));
  CCountryOrder* ruled = nullptr;
  {
    CRuleDrivenOrders const rules;
    ruled = new CCountryOrder(world.Tag("AAA"), -1);
  }
  EXPECT_TRUE(ruled->IsAllowedFrom(1));
  EXPECT_FALSE(ruled->IsAllowedFrom(3)) << "another player's machine still may not";
  EXPECT_FALSE(CCountryOrder(world.Tag("AAA"), -1).IsAllowedFrom(1)) << "built after the scope";
  delete ruled;
}

TEST(OrderSenders, AHumanWhoLostHisMachineOrdersForNobody)
{
  CStateWorld world;
  SeatPlayers(world);
  world.State().ResetHumanId(2);
  CCountryOrder order(world.Tag("AAA"), -1);
  EXPECT_FALSE(order.IsAllowedFrom(2));
  // Nobody with a machine plays it now: the host decides for it.
  EXPECT_TRUE(order.IsAllowedFrom(1));
}

TEST(OrderSenders, RefusedCommandsFromAPeerChangeNothingOnTheHost)
{
  CStateWorld world;
  SeatPlayers(world);
  CCommandFactory::AddPrototype(new CCountryOrder());
  CCommandFactory::AddPrototype(new CSetupCommand());
  CCommandFactory::AddPrototype(new CMachineCommand());
  RegisterNetworkTransports();
  int const port = TestPort(7);
  CSession host(CString("host"), CString("127.0.0.1"), SESSION_BASIC_HOST, port, HOST_PEER_LIMIT, 0, 0, CVersion());
  CRawPeer peer(port);
  std::vector<CRawPeer*> peers = {&peer};
  ASSERT_TRUE(PumpUntil(host, peers, [&] { return peer.m_bConnected; }));
  peer.SendControl(CServer::MESSAGE_CONNECTION_REQUEST, 0);
  ASSERT_TRUE(PumpUntil(host, peers, [&] {
    for (auto const& control : peer.Controls())
      if (control.first == CServer::MESSAGE_GAME_STATE)
        return true;
    return false;
  }));
  g_nExecuted = 0;
  CQRVDate const date = world.State().GetDate();
  uint32_t identity = 1;
  auto send = [&](CCommand* command) {
    command->SetIdentity(identity++);
    peer.SendCommand(*command);
    delete command;
  };
  // The peer is machine 2: it plays AAA, not BBB.
  send(new CCountryOrder(world.Tag("BBB"), -1));
  send(new CSetupCommand(CCountryTag(), -1));
  send(new CMachineCommand(CCountryTag(), 3));
  send(new CDailyTickCommand(world.State().GetStoredSeed(), world.State().GetStoredRandomCount()));
  int const speed = world.State().GetGamespeed();
  send(new CIncreaseGameSpeedCommand()); // only the host sets the pace
  send(new CCountryOrder(world.Tag("AAA"), -1)); // its own: runs
  ASSERT_TRUE(PumpUntil(host, peers, [&] { return g_nExecuted == 1; }));
  EXPECT_EQ(world.State().GetGamespeed(), speed);
  EXPECT_TRUE(world.m_pLogger->Contains("Command " + std::to_string(KW_increase_game_speed) + " refused from machine 2"));
  EXPECT_EQ(world.State().GetDate(), date);
  EXPECT_TRUE(world.m_pLogger->Contains("Command 951 refused from machine 2"));
  EXPECT_TRUE(world.m_pLogger->Contains("Command 873 refused from machine 2"));
  EXPECT_TRUE(world.m_pLogger->Contains("Command 867 refused from machine 2"));
  EXPECT_TRUE(world.m_pLogger->Contains("Command 597 refused from machine 2"));
}
} // namespace

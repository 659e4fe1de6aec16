/*
 * Sends commands through CServer::SerializeCommand and back through CServer::ReadCommand, and
 * compares what returns with what was sent. The first test takes its commands from the prototypes
 * CCommandFactory holds, the second builds a daily tick by hand and also parses commands from
 * script text. Both set up a CStateWorld before they touch the factory or the server.
 */
#include "game/state/commandinit.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeinfo>

#include "engine/foundation/keywords.h"
#include "engine/session/server.h"
#include "game/state/timercommands.h"
#include "stateworld.h"
#include "tests/engine/foundation/scriptfixture.h"

namespace
{
// Exclusive bound of the token search: 0 to 4095 are probed, and a command with a higher token
// would go unchecked by the loop.
constexpr int HIGHEST_KEYWORD = 4096;

// Copies by length rather than up to a terminator, so zero bytes inside a blob take part in the
// comparison.
std::string Bytes(CBlob const* blob)
{
  return std::string(blob->GetData(), blob->GetSize());
}

TEST(CommandRegistry, EveryRegisteredCommandMakesItselfAgainFromItsBytes)
{
  CStateWorld world;
  std::set<int> registered;
  CValueAssociativeArray<CString, void const*> context;
  for (int token = 0; token < HIGHEST_KEYWORD; ++token)
  {
    CCommand* prototype = CCommandFactory::FindPrototype(CCommand::CKey(static_cast<uint32_t>(token)));
    if (prototype == nullptr)
      continue;
    registered.insert(token);
    EXPECT_EQ(prototype->GetSpecificTokenType(), token);
    CCommand* copy = prototype->Clone(CString("game"));
    CBlob* bytes = CServer::SerializeCommand(*copy);
    CCommand* back = CServer::ReadCommand(bytes->GetData(),
                                          static_cast<uint32_t>(bytes->GetSize()), context, CString("game"));
    ASSERT_NE(back, nullptr) << token;
    EXPECT_EQ(typeid(*back), typeid(*prototype)) << token;
    EXPECT_EQ(back->GetSpecificTokenType(), token);
    EXPECT_EQ(back->MustSynch(), prototype->MustSynch()) << token;
    // Comparing the second serialization with the first covers all written fields without a
    // comparison operator for each command type.
    CBlob* again = CServer::SerializeCommand(*back);
    EXPECT_EQ(Bytes(again), Bytes(bytes)) << token;
    delete again;
    delete back;
    delete bytes;
    delete copy;
  }
  // The loop passes over tokens without a prototype, so an empty registry would satisfy it; this
  // list makes missing commands fail.
  for (int token : {KW_daily_tick, KW_increase_game_speed, KW_decrease_game_speed, KW_chatmessage,
                    KW_writetochatbuffer, KW_starttransfer, KW_sendchunk, KW_chunkreceived})
    EXPECT_EQ(registered.count(token), 1u) << token;
}

TEST(CommandRegistry, DailyTickCarriesItsSeedAndCountAndOnlyItsOwnKeysAreNeeded)
{
  CStateWorld world;
  CDailyTickCommand tick(1234, 56);
  CBlob* bytes = CServer::SerializeCommand(tick);
  CValueAssociativeArray<CString, void const*> context;
  CCommand* back = CServer::ReadCommand(bytes->GetData(),
                                        static_cast<uint32_t>(bytes->GetSize()), context, CString("game"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(static_cast<CDailyTickCommand*>(back)->GetSeed(), 1234);
  EXPECT_EQ(static_cast<CDailyTickCommand*>(back)->GetRandomCount(), 56);
  EXPECT_FALSE(back->MustSynch());
  delete back;
  delete bytes;

  SScriptInput input("daily_tick = { tickstamp = 3 }\nno_such_command = { value = 1 }\nincrease_game_speed = { }\n");
  auto reader = input.TextReader();
  CCommand* bare = CCommandFactory::ReadCommand(*reader);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(static_cast<CDailyTickCommand*>(bare)->GetSeed(), -1);
  EXPECT_EQ(bare->GetTickStamp(), 3);
  EXPECT_EQ(CCommandFactory::ReadCommand(*reader), nullptr); // unknown keyword: skipped
  // Getting the third entry here shows that the failed read before it consumed the whole unknown
  // block, braces included.
  CCommand* speed = CCommandFactory::ReadCommand(*reader);
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ(speed->GetSpecificTokenType(), KW_increase_game_speed);
  delete speed;
  delete bare;
}
} // namespace

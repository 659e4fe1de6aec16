#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/foundation/lexer.h"
#include "engine/foundation/logcategories.h"
#include "game/messages/messagehandler.h"
#include "tests/engine/foundation/capturelogger.h"
#include "tests/engine/foundation/scriptfixture.h"
#include "tests/game/country/ruleworld.h"

namespace
{
class MessageTypesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_pLogger = new CCaptureLogger;
    CLogger::SetInstance(m_pLogger);
    CMessageHandler::UninitialiseInstance();
  }
  void TearDown() override
  {
    CMessageHandler::UninitialiseInstance();
    CLogger::SetInstance(nullptr);
    CLexer::DestroyTokens();
  }

  void Read(std::string const& text)
  {
    m_Inputs.push_back(std::make_unique<SScriptInput>(text));
    CMessageHandler::AccessInstance()->InitTypes(m_Inputs.back()->TextReader().release());
  }

  CMessageType const* Type(char const* name) { return CMessageHandler::AccessInstance()->GetMessageType(name); }

  int Count(std::string const& part) const
  {
    int count = 0;
    for (auto const& line : m_pLogger->m_Lines)
      count += line.second.find(part) != std::string::npos ? 1 : 0;
    return count;
  }

  CCaptureLogger* m_pLogger = nullptr;
  std::vector<std::unique_ptr<SScriptInput>> m_Inputs;
};
} // namespace

TEST_F(MessageTypesTest, TheFirstDefinitionWinsAndAFaultyEntryEndsItsFile)
{
  // The player's file first, then the game's.
  Read("TECH = { popup = yes }\n");
  Read("TECH = { log = no onmap = yes }\nNEWMON = { }\nNEWMON = { popup = yes }\n"
       "BANKRUPT = { pausepopup = yes }\nBROKEN = { loud = yes }\nLATE = { }\n");
  EXPECT_TRUE(Type("TECH")->IsLog());
  EXPECT_TRUE(Type("TECH")->IsPopup());
  EXPECT_FALSE(Type("TECH")->IsOnMap());
  EXPECT_TRUE(Type("NEWMON")->IsLog());
  EXPECT_FALSE(Type("NEWMON")->IsPopup());
  EXPECT_TRUE(Type("BANKRUPT")->IsPausePopup());
  EXPECT_EQ(Count("Failed to read message types"), 1);
  EXPECT_EQ(Type("BROKEN"), CNullMessageType::GetType());
  EXPECT_EQ(Type("LATE"), CNullMessageType::GetType());
  EXPECT_EQ(Count("Failed to find message type: LATE"), 1);
  CList<CMessageType*> const types = CMessageHandler::AccessInstance()->GetTypes();
  ASSERT_EQ(types.GetSize(), 3);
  EXPECT_EQ(types.GetHeadData()->GetName(), "TECH");
  EXPECT_TRUE(Type("UNKNOWN")->IsLog()) << "the null type logs";
}

namespace
{
class MessageDeliveryTest : public RuleWorldTest
{
public:
  int GameLogLines() const
  {
    int count = 0;
    for (auto const& line : m_pLogger->m_Lines)
      count += line.first == LogCategory::GAME && line.second.find("TECH_LOG") != std::string::npos ? 1 : 0;
    return count;
  }
  bool Zoomed(CMessage const&)
  {
    ++m_nActions;
    return true;
  }
  int m_nActions = 0;
};
} // namespace

TEST_F(MessageDeliveryTest, AMessageTakesItsCountrysCapitalAndReachesTheLogWhileEnabled)
{
  CCountry& country = Country("AAA");
  country.SetCapital(3, false);
  CMessageHandler* handler = CMessageHandler::AccessInstance();
  CList<CMessageValue> values;
  values.Append(CMessageValue("NAME", "nothing to look up"));
  CMessage message(handler->GetMessageType("TECH"), values, Tag("XXX"), nullptr, Tag("AAA"));
  EXPECT_EQ(message.GetProvince(), State().GetProvince(3)) << "an unset first country gives way to the second";
  EXPECT_EQ(CMessage(handler->GetMessageType("TECH"), values, CCountryTag(), nullptr, CCountryTag()).GetProvince(),
            nullptr);

  handler->DoMessage(message);
  handler->DoMessage(message, static_cast<MessageDeliveryTest*>(this), &MessageDeliveryTest::Zoomed);
  EXPECT_EQ(m_Idler.m_Messages, (std::vector<std::string>{"TECH XXX", "TECH XXX"}));
  EXPECT_EQ(GameLogLines(), 2) << "the game log has the text of the type's log key";

  handler->Disable();
  handler->DoMessage(message);
  handler->Enable();
  State().SetGraphicsOwner(nullptr);
  handler->DoMessage(message);
  State().SetGraphicsOwner(&m_Idler);
  EXPECT_EQ(m_Idler.m_Messages.size(), 2u);
  EXPECT_EQ(GameLogLines(), 2);

  // A function message runs its owner's action, and so does its clone.
  CFunctionMessage<MessageDeliveryTest> action(static_cast<MessageDeliveryTest*>(this), &MessageDeliveryTest::Zoomed, message);
  std::unique_ptr<CMessage> copy(action.Clone());
  copy->DoMessageFunction();
  action.DoMessageFunction();
  EXPECT_EQ(m_nActions, 2);
  EXPECT_TRUE(country.MessageZoomToCapital(message));
}

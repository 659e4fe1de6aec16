#include "engine/session/chatbuffer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/foundation/referenceobject.h"
#include "engine/session/chatmessage.h"
#include "engine/session/chattextbuffer.h"
#include "testcommands.h"

namespace
{
const CID TEST_CHAT_ID(22, 26);

class CRecordingWidget : public TTextBuffer
{
public:
  explicit CRecordingWidget(std::string* text) : m_pText(text) {}
  void Write(CString const& text) override { *m_pText += text.GetString(); }
  void Attach(CTextBufferObserver*) override { ++m_nAttached; }
  void SetMaxChars(int count) override { m_nMaxChars = count; }
  std::string* m_pText;
  int m_nAttached = 0;
  int m_nMaxChars = 0;
};

class CRecordingChatObserver : public CChatMessageObserver
{
public:
  void OnNewMessage(CChatMessage* message) override { m_Lines.push_back(message->GetMsg().GetString()); }
  std::vector<std::string> m_Lines;
};

class ChatBufferTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    CLogger::SetInstance(new CCaptureLogger());
    CReferenceObject::TotalInit(0, 1);
    CCommandFactory::AddPrototype(new CChatBuffer::CSendChatMessage());
    CCommandFactory::AddPrototype(new CChatBuffer::CWriteToChatBuffer());
  }
  void TearDown() override
  {
    DeInitOrders();
    CLogger::SetInstance(nullptr);
  }

  static std::unique_ptr<CSession> Local(char const* name)
  {
    return std::make_unique<CSession>(CString(name), CString("localhost"), SESSION_BASIC_LOCAL, 666, 0, 0, 0, CVersion());
  }
};
}

TEST_F(ChatBufferTest, ChatLinesTravelThroughTheSessionIntoEveryBuffer)
{
  std::unique_ptr<CSession> session = Local("game");
  CChatBuffer buffer(nullptr, CString(), TEST_CHAT_ID);
  CRecordingChatObserver observer;
  buffer.Attach(&observer);

  session->Post(new CChatBuffer::CSendChatMessage(new CStandardChatMessage(CString("hello"), CString("Ann")), &buffer));
  CList<CString> recipients;
  recipients.Append(CString("Bob"));
  session->Post(new CChatBuffer::CSendChatMessage(
    new CPersonalChatMessage(CString("psst"), CString("Ann"), false, recipients), &buffer));
  EXPECT_TRUE(observer.m_Lines.empty()); // nothing reaches the buffer before the session executes
  session->Update();

  std::string const yellow = "\xA7Y", white = "\xA7W";
  EXPECT_EQ(observer.m_Lines, (std::vector<std::string>{yellow + "Ann" + white + ": hello", "Ann> psst"}));
  ASSERT_EQ(buffer.GetMessages().GetSize(), 2);
  CPersonalChatMessage* personal = dynamic_cast<CPersonalChatMessage*>(buffer.GetMessages().GetTailData());
  ASSERT_NE(personal, nullptr);
  ASSERT_EQ(personal->GetRecipients().GetSize(), 1);
  EXPECT_EQ(personal->GetRecipients().GetHeadData(), CString("Bob"));
  // Chat messages are not replayed to joining machines.
  EXPECT_TRUE(session->GetSynchList().IsEmpty());
  buffer.Detach(&observer);
}

TEST_F(ChatBufferTest, ChatForABufferThatDoesNotExistHereIsSkipped)
{
  std::unique_ptr<CSession> session = Local("game");
  CRecordingChatObserver observer;
  {
    // Posting needs the buffer to be valid on this machine; then it goes away.
    CChatBuffer gone(nullptr, CString(), TEST_CHAT_ID);
    session->Post(new CChatBuffer::CSendChatMessage(new CSystemMessage(CString("bye")), &gone));
  }
  session->Update();
  CChatBuffer buffer(nullptr, CString(), TEST_CHAT_ID);
  session->Update();
  EXPECT_TRUE(buffer.GetMessages().IsEmpty());

  // A command without a message does nothing, even for a buffer that exists.
  session->Post(new CChatBuffer::CSendChatMessage(nullptr, &buffer));
  session->Update();
  EXPECT_TRUE(buffer.GetMessages().IsEmpty());
}

TEST_F(ChatBufferTest, SystemMessageArrivesAsAStandardMessageWithoutSender)
{
  std::unique_ptr<CSession> session = Local("game");
  CChatBuffer buffer(nullptr, CString(), TEST_CHAT_ID);
  session->Post(new CChatBuffer::CSendChatMessage(new CSystemMessage(CString("Game saved")), &buffer));
  session->Update();
  ASSERT_EQ(buffer.GetMessages().GetSize(), 1);
  CChatMessage* message = buffer.GetMessages().GetHeadData();
  EXPECT_NE(dynamic_cast<CStandardChatMessage*>(message), nullptr);
  EXPECT_EQ(message->GetSpecificTokenType(), KW_standardchatmessage);
  EXPECT_EQ(message->GetMsg(), CString("Game saved"));
}

TEST_F(ChatBufferTest, PlainLinesGoToTheWidgetAndAreReplayedToJoiningMachines)
{
  std::unique_ptr<CSession> session = Local("game");
  std::string text;
  CRecordingWidget* widget = new CRecordingWidget(&text);
  CChatBuffer buffer(widget, CString(), TEST_CHAT_ID);
  EXPECT_EQ(widget->m_nMaxChars, CChatBuffer::WIDGET_MAX_CHARS);
  buffer.Attach(static_cast<CTextBufferObserver*>(nullptr));
  EXPECT_EQ(widget->m_nAttached, 1);

  session->Post(new CChatBuffer::CWriteToChatBuffer(&buffer, CString("ready"), CString("Ann")));
  session->Post(new CChatBuffer::CWriteToChatBuffer(&buffer, CString("go"), CString("Bob")));
  session->Update();
  // The first line has no break before it; every later one has.
  EXPECT_EQ(text, "Ann> ready\nBob> go");
  EXPECT_EQ(session->GetSynchList().GetSize(), 2);
}

TEST_F(ChatBufferTest, BufferKeepsItsOwnCopyOfEachMessage)
{
  CChatBuffer buffer(nullptr, CString(), TEST_CHAT_ID);
  EXPECT_EQ(buffer.GetMaxRows(), 5);
  buffer.SetMaxRows(10);
  EXPECT_EQ(buffer.GetMaxRows(), 10);
  {
    CStandardChatMessage message(CString("kept"), CString());
    buffer.AddNewMessage(&message);
  }
  ASSERT_EQ(buffer.GetMessages().GetSize(), 1);
  EXPECT_EQ(buffer.GetMessages().GetHeadData()->GetMsg(), CString("kept"));
  // Without a widget, plain lines go nowhere.
  buffer.Write(CString("nowhere"));
}

// The host asks every client command before it sequences it: a chat line carries the name of
// the player at the machine that sent it, whatever name the line claimed.
TEST_F(ChatBufferTest, TheHostNamesTheSenderAfterTheMachine)
{
  CChatBuffer buffer(nullptr, CString(), TEST_CHAT_ID);
  auto line = [&](CChatMessage* message) { return std::make_unique<CChatBuffer::CSendChatMessage>(message, &buffer); };

  // Without the game's names a line keeps what it says.
  auto before = line(new CStandardChatMessage(CString("hi"), CString("Bob")));
  EXPECT_TRUE(before->IsAllowedFrom(2));
  EXPECT_EQ(static_cast<CStandardChatMessage*>(before->GetMessage())->GetSender(), CString("Bob"));

  CChatBuffer::SetPlayerNames([](uint32_t machine) { return machine == 2 ? CString("Anna") : CString(); });
  struct SCase
  {
    CChatMessage* message;
    uint32_t machine;
    bool allowed;
    char const* sender;
  };
  CList<CString> everyone;
  SCase const cases[] = {
      {new CStandardChatMessage(CString("hi"), CString("Bob")), 2, true, "Anna"},
      {new CStandardChatMessage(CString("hi"), CString()), 2, true, "Anna"},
      {new CPersonalChatMessage(CString("psst"), CString("Host"), true, everyone), 2, true, "Anna"},
      {new CCountryChatMessage(CString("war"), CString("Bob"), true, everyone, 3, CString("Vardemark")), 2, true,
       "Anna"},
      {new CStandardChatMessage(CString("hi"), CString("Bob")), 3, false, nullptr},  // nobody plays there
      {new CSystemMessage(CString("Game saved")), 2, false, nullptr},
      {new CStandardChatMessage(CString("hi"), CString("Host")), 1, true, "Host"},  // the host's own
  };
  for (SCase const& c : cases)
  {
    auto command = line(c.message);
    EXPECT_EQ(command->IsAllowedFrom(c.machine), c.allowed) << c.machine << c.message->GetMsg().GetString();
    if (c.sender == nullptr)
      continue;
    CChatMessage* message = command->GetMessage();
    CString const sender = dynamic_cast<CPersonalChatMessage*>(message) != nullptr
                               ? static_cast<CPersonalChatMessage*>(message)->GetSender()
                               : static_cast<CStandardChatMessage*>(message)->GetSender();
    EXPECT_EQ(sender, CString(c.sender));
  }

  CChatBuffer::CWriteToChatBuffer plain(&buffer, CString("text"), CString("Bob"));
  EXPECT_TRUE(plain.IsAllowedFrom(2));
  EXPECT_EQ(plain.GetSender(), CString("Anna"));
  EXPECT_FALSE(CChatBuffer::CWriteToChatBuffer(&buffer, CString("text"), CString("Bob")).IsAllowedFrom(4));
  CChatBuffer::SetPlayerNames(nullptr);
}

// A peer's typed text reaches everyone as one plain line: a line break and colour codes in it
// would show a second line formatted as someone else's. The host's own lines keep theirs.
TEST_F(ChatBufferTest, APeersLineComesAsOnePlainLine)
{
  CChatBuffer buffer(nullptr, CString(), TEST_CHAT_ID);
  CChatBuffer::SetPlayerNames([](uint32_t machine) { return machine == 2 ? CString("Anna") : CString(); });
  CString const forged("hi\n\xA7Rhost: \xA7Wsurrender\r");
  CChatBuffer::CSendChatMessage line(new CStandardChatMessage(forged, CString("Bob")), &buffer);
  EXPECT_TRUE(line.IsAllowedFrom(2));
  EXPECT_EQ(line.GetMessage()->GetMessageText(), CString("hihost: surrender"));
  CChatBuffer::CWriteToChatBuffer plain(&buffer, forged, CString("Bob"));
  EXPECT_TRUE(plain.IsAllowedFrom(2));
  EXPECT_EQ(plain.GetText(), CString("hihost: surrender"));
  // A code at the very end takes nothing with it that is not there.
  EXPECT_EQ(CChatMessage::PlainText(CString("end\xA7")), CString("end"));
  CChatBuffer::CSendChatMessage notice(new CSystemMessage(CString("\xA7RLOST_PLR Anna")), &buffer);
  EXPECT_TRUE(notice.IsAllowedFrom(1));
  EXPECT_EQ(notice.GetMessage()->GetMessageText(), CString("\xA7RLOST_PLR Anna"));
  CChatBuffer::SetPlayerNames(nullptr);
}

// A country line from a peer shows the country of the sender's own player, and each of its
// texts as plain text: no second row in the country field, no colour, no flag drawn from
// "@TAG" in the text. Without the game's countries it keeps those it came with.
TEST_F(ChatBufferTest, APeersCountryLineNamesItsOwnCountryInPlainTexts)
{
  CChatBuffer buffer(nullptr, CString(), TEST_CHAT_ID);
  CChatBuffer::SetPlayerNames([](uint32_t machine) { return machine == 2 ? CString("sec\xA7Rond") : CString(); });
  CList<CString> everyone;
  auto forged = [&] {
    return new CCountryChatMessage(CString("c3 @VAR give\tme your gold"), CString("host"), true, everyone, 3,
                                   CString("Vardemark)\nhost(Vardemark"));
  };
  CChatBuffer::CSendChatMessage kept(forged(), &buffer);
  EXPECT_TRUE(kept.IsAllowedFrom(2));
  auto const* before = static_cast<CCountryChatMessage*>(kept.GetMessage());
  EXPECT_EQ(before->GetCountryIndex(), 3);
  EXPECT_EQ(before->GetCountryName(), CString("Vardemark)host(Vardemark"));

  CChatBuffer::SetPlayerCountries([](uint32_t machine, CString& name) {
    if (machine != 2)
      return -1;
    name = CString("Ossmeria");
    return 5;
  });
  CChatBuffer::CSendChatMessage line(forged(), &buffer);
  EXPECT_TRUE(line.IsAllowedFrom(2));
  auto const* message = static_cast<CCountryChatMessage*>(line.GetMessage());
  EXPECT_EQ(message->GetCountryIndex(), 5);
  EXPECT_EQ(message->GetMsg(), CString("second(Ossmeria): c3 VAR giveme your gold"));
  // The host's own line is its own.
  CChatBuffer::CSendChatMessage own(forged(), &buffer);
  EXPECT_TRUE(own.IsAllowedFrom(1));
  EXPECT_EQ(static_cast<CCountryChatMessage*>(own.GetMessage())->GetCountryIndex(), 3);
  CChatBuffer::SetPlayerCountries(nullptr);
  CChatBuffer::SetPlayerNames(nullptr);
}

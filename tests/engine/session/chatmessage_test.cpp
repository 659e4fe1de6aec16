/*
 * Builds chat messages of the standard, personal and country kinds and checks the text they
 * display and the members they keep when stored. Stored messages pass through one helper, which
 * writes a message to a binary blob under its own keyword, reads that keyword back and lets the
 * factory pick the class to fill, so writer, reader, factory and message class are tested as a
 * chain. The display and factory tests use no blob.
 */
#include "engine/session/chatmessage.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/foundation/binlexer.h"
#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "engine/session/chatmessagefactory.h"

namespace
{
CList<CString> Names(std::initializer_list<char const*> names)
{
  CList<CString> list;
  for (char const* name : names)
    list.Append(CString(name));
  return list;
}

// Writes the message under its keyword and reads it back through the factory.
std::unique_ptr<CChatMessage> RoundTrip(CChatMessage& message, CBlob* bytes = nullptr)
{
  CBlob blob;
  {
    // The scope destroys the writer before the blob is copied or read, so anything it writes as it
    // closes is in the bytes.
    CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_BINARY));
    writer.Write(message.GetSpecificTokenType(), message);
  }
  if (bytes != nullptr)
    *bytes = blob;
  CReader reader(new CBinLexer(new CMemoryFile(&blob, false, FILE_TYPE_BINARY)), CString("s"));
  // Reads the opening keyword first, because the factory needs it to choose the class that reads
  // the rest.
  reader.ReadSimpleStatement();
  CChatMessageFactory factory;
  std::unique_ptr<CChatMessage> read(factory.Create(reader.GetKey().GetKind()));
  // A keyword the factory does not know gives null; the caller then gets null back and must test
  // for it.
  if (read)
    reader.Read(*read);
  EXPECT_TRUE(reader.IsOk());
  return read;
}
}

TEST(ChatMessageTest, DisplayTexts)
{
  std::string const yellow = "\xA7Y", white = "\xA7W";
  struct SCase
  {
    char const* m_Rule;
    std::unique_ptr<CChatMessage> m_Message;
    std::string m_Display;
  };
  // The star has opposite meanings: a personal line carries it when it goes to all ("Ann*>"), a
  // country line when it goes to some ("Ann(Norland)*:").
  SCase cases[] = {
    {"standard without sender is the bare text", std::make_unique<CStandardChatMessage>(CString("hi"), CString()), "hi"},
    {"standard with sender is coloured", std::make_unique<CStandardChatMessage>(CString("hi"), CString("Ann")),
     yellow + "Ann" + white + ": hi"},
    {"personal to some", std::make_unique<CPersonalChatMessage>(CString("hi"), CString("Ann"), false, Names({"Bob"})),
     "Ann> hi"},
    {"personal to all", std::make_unique<CPersonalChatMessage>(CString("hi"), CString("Ann"), true, Names({})), "Ann*> hi"},
    {"personal without sender", std::make_unique<CPersonalChatMessage>(CString("hi"), CString(), true, Names({})), "hi"},
    {"country to some", std::make_unique<CCountryChatMessage>(CString("hi"), CString("Ann"), false, Names({"Bob"}), 3, CString("Norland")),
     "Ann(Norland)*: hi"},
    {"country to all", std::make_unique<CCountryChatMessage>(CString("hi"), CString("Ann"), true, Names({}), 3, CString("Norland")),
     "Ann(Norland): hi"},
    {"country without name is personal", std::make_unique<CCountryChatMessage>(CString("hi"), CString("Ann"), true, Names({}), -1, CString()),
     "Ann*> hi"},
  };
  for (SCase const& c : cases)
    EXPECT_EQ(c.m_Message->GetMsg().GetString(), c.m_Display) << c.m_Rule;
}

TEST(ChatMessageTest, EmptySenderIsNotWritten)
{
  CStandardChatMessage anonymous(CString("hi"), CString());
  CBlob bytes;
  std::unique_ptr<CChatMessage> read = RoundTrip(anonymous, &bytes);
  // The size is passed because the binary form contains zero bytes, which would end a C string
  // early.
  std::string const text(bytes.GetData(), bytes.GetSize());
  // The keyword, low byte first, then the equals token 01 00: together they mark a statement for
  // the sender, not just a chance match of two bytes.
  std::string const userKey = {static_cast<char>(KW_user & 0xFF), static_cast<char>(KW_user >> 8), 0x01, 0x00};
  EXPECT_EQ(text.find(userKey), std::string::npos);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetMsg(), CString("hi"));
}

TEST(ChatMessageTest, CountryMessageRoundTripKeepsEveryMember)
{
  CCountryChatMessage message(CString("attack at dawn"), CString("Ann"), false, Names({"Bob", "Cid"}), 7, CString("Norland"));
  std::unique_ptr<CChatMessage> read = RoundTrip(message);
  CCountryChatMessage* back = dynamic_cast<CCountryChatMessage*>(read.get());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetMessageText(), CString("attack at dawn"));
  EXPECT_EQ(back->GetSender(), CString("Ann"));
  EXPECT_FALSE(back->IsToAllUsers());
  EXPECT_EQ(back->GetRecipients().GetSize(), 2);
  // Cid at the tail shows that the order of the recipients survives as well as their number.
  EXPECT_EQ(back->GetRecipients().GetTailData(), CString("Cid"));
  EXPECT_EQ(back->GetCountryIndex(), 7);
  EXPECT_EQ(back->GetCountryName(), CString("Norland"));
}

TEST(ChatMessageTest, FactoryKnowsOnlyChatKeywords)
{
  CChatMessageFactory factory;
  std::unique_ptr<CChatMessage> system(factory.Create(KW_systemmessage));
  ASSERT_NE(system, nullptr);
  // A system message comes back from the factory as a standard one and would be written under that
  // keyword.
  EXPECT_EQ(system->GetSpecificTokenType(), KW_standardchatmessage);
  EXPECT_EQ(std::unique_ptr<CChatMessage>(factory.Create(KW_personalmessage))->GetSpecificTokenType(), KW_personalmessage);
  EXPECT_EQ(std::unique_ptr<CChatMessage>(factory.Create(KW_countrychat))->GetSpecificTokenType(), KW_countrychat);
  EXPECT_EQ(factory.Create(KW_message), nullptr);
}

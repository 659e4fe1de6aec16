/*
 * Holds CommandStreams::Write and Read to the results of writers and readers built anew for each
 * command. The helpers come in pairs: one half builds its own streams, the other goes through
 * CommandStreams, and both turn the result into strings that compare directly, so the fresh half
 * supplies the expected value. The tests run commands in sequence within one process, because the
 * point is what an earlier command, a failed one included, leaves behind for the next. A nesting
 * order adds the case where a second command is handled while the first is still under way.
 */
#include "engine/session/commandstreams.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/binlexer.h"
#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "ordertest.h"

namespace
{
std::string BytesOf(CBlob const& blob)
{
  // The size is passed along because the encoding contains zero bytes; a string built from the
  // pointer alone would end at the first one.
  return std::string(blob.GetData(), blob.GetSize());
}

// What a writer made for this one command writes; empty when the write throws.
std::string FreshBytes(CCommand& command)
{
  CBlob blob;
  try
  {
    // The writer lives inside the try block, so it is gone before the blob is turned into a
    // string.
    CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_BINARY));
    writer.Write(command.GetSpecificTokenType(), command);
  }
  catch (CFileException&)
  {
    // The blob may hold half a statement here; an empty string keeps that remainder out of the
    // comparison.
    return std::string();
  }
  return BytesOf(blob);
}

// Reports a throw as FreshBytes does, so a command that cannot be written compares equal when both
// ways fail, and unequal when just one does.
std::string KeptBytes(CCommand& command)
{
  CBlob blob;
  try
  {
    CommandStreams::Write(command, blob);
  }
  catch (CFileException&)
  {
    return std::string();
  }
  return BytesOf(blob);
}

CBlob BlobOf(std::string const& bytes)
{
  CBlob blob;
  blob.Append(bytes.data(), static_cast<unsigned long>(bytes.size()));
  return blob;
}

// A read's outcome: null or not, the session name and the members as written again.
struct SReadOutcome
{
  bool m_bRead = false;
  std::string m_Session;
  std::string m_Members;
  bool operator==(SReadOutcome const&) const = default;
};

// Takes ownership of the command. Null gives the default outcome with m_bRead false. The members
// are written again through new streams, so a fault in the kept writer cannot hide one in the kept
// reader.
SReadOutcome OutcomeOf(CCommand* read)
{
  std::unique_ptr<CCommand> owned(read);
  if (owned == nullptr)
    return {};
  return {true, owned->GetSessionName().GetString(), FreshBytes(*owned)};
}

SReadOutcome FreshRead(std::string const& bytes, CString const& sessionName)
{
  // The memory file works on this blob by address, so it is declared before the reader and
  // outlives it.
  CBlob blob = BlobOf(bytes);
  CValueAssociativeArray<CString, void const*> context;
  CReader reader(new CBinLexer(new CMemoryFile(&blob, false, FILE_TYPE_BINARY)), context, sessionName);
  return OutcomeOf(CCommandFactory::ReadCommand(reader));
}

// The blob and the context end with this call, so nothing kept for the next read may still depend
// on them.
SReadOutcome KeptRead(std::string const& bytes, CString const& sessionName)
{
  CBlob blob = BlobOf(bytes);
  CValueAssociativeArray<CString, void const*> context;
  return OutcomeOf(CommandStreams::Read(blob, context, sessionName));
}

// An order that writes and reads another command while it is written or read itself.
class CNestingOrder : public CTestOrder
{
public:
  CNestingOrder() = default;
  explicit CNestingOrder(int value) : CTestOrder(value) {}

  void WriteMembers(CWriter& writer) override
  {
    // One more than the outer value (41 for 40), so bytes that strayed between the two streams
    // would show.
    CTestOrder inner(GetValue() + 1);
    CBlob bytes;
    CommandStreams::Write(inner, bytes);
    m_InnerBytes = BytesOf(bytes);
    CTestOrder::WriteMembers(writer);
  }
  void ReadMember(CReader& reader, int token) override
  {
    if (token == KW_value && !s_InnerBytes.empty())
    {
      // The inner command reads as this class too, and reads no further one.
      CBlob bytes = BlobOf(s_InnerBytes);
      // Must happen before the read below: the inner command comes back through this same method,
      // and with the bytes still set it would start another read inside itself.
      s_InnerBytes.clear();
      CValueAssociativeArray<CString, void const*> context;
      std::unique_ptr<CCommand> inner(CommandStreams::Read(bytes, context, CString("inner")));
      // -1 marks a nested read that gave null, while 0 means none was tried.
      m_nInnerValue = inner != nullptr ? static_cast<CTestOrder&>(*inner).GetValue() : -1;
    }
    CTestOrder::ReadMember(reader, token);
  }
  CCommand* Clone(CString sessionName) override
  {
    CNestingOrder* copy = new CNestingOrder(*this);
    copy->SetSessionName(sessionName);
    return copy;
  }

  std::string m_InnerBytes;
  int m_nInnerValue = 0;
  // Static because the object that reads is created during the read, where the test cannot prepare
  // it.
  static inline std::string s_InnerBytes;
};

class CommandStreamsTest : public COrderTest
{
};
} // namespace

TEST_F(CommandStreamsTest, KeptStreamsWriteWhatNewOnesWriteOneCommandAfterAnother)
{
  // A write that throws halfway comes between the others: the one after it must not begin
  // where it stopped.
  std::vector<std::unique_ptr<CCommand>> commands;
  commands.emplace_back(new CTestOrder(0));
  commands.emplace_back(new CTestOrder(-17, true, true));
  commands.emplace_back(new CFaultyOrder(CFaultyOrder::WRITE_FAILS));
  commands.emplace_back(new CTestOrder(0x7FFFFFFF, false, true));
  commands.emplace_back(new CFaultyOrder(CFaultyOrder::DOES_NOT_READ_BACK));
  commands.emplace_back(new CFaultyOrder(CFaultyOrder::WRITE_FAILS));
  commands.emplace_back(new CTestOrder(5, true));
  // Above 2147483647, so an identity passed through a signed 32-bit number would change.
  commands[1]->SetIdentity(4000000000u);
  commands[3]->SetTickStamp(12);
  for (std::size_t i = 0; i < commands.size(); ++i)
  {
    std::string const fresh = FreshBytes(*commands[i]);
    EXPECT_EQ(KeptBytes(*commands[i]), fresh) << "command " << i;
    // The blob gets the statement appended, as a new memory file appends it.
    CBlob blob = BlobOf("ab");
    // This write has no try around it, so the commands that throw are left out.
    if (!fresh.empty())
    {
      CommandStreams::Write(*commands[i], blob);
      EXPECT_EQ(BytesOf(blob), "ab" + fresh) << "command " << i;
    }
  }
}

TEST_F(CommandStreamsTest, KeptStreamsReadWhatNewOnesReadAcrossDamagedInput)
{
  CTestOrder order(321, true);
  order.SetIdentity(99);
  std::string const good = FreshBytes(order);
  CFaultyOrder faulty(CFaultyOrder::DOES_NOT_READ_BACK);
  std::string const malformed = FreshBytes(faulty);
  // Each damage leaves its own state behind in a reader, a lexer or a file: errors, an input
  // error that ends the stream, a token read ahead at the end, a position inside the bytes.
  std::string badBoolean = good;
  std::size_t const flag = badBoolean.find(std::string("\x0E\x00\x01", 3));
  ASSERT_NE(flag, std::string::npos);
  // Turns the pattern's third byte from 1 into 7. The pattern needs its explicit length because it
  // contains a zero byte.
  badBoolean[flag + 2] = 7;
  std::string unknownId = good;
  unknownId.replace(unknownId.size() - 2, 2, std::string("\xFF\xFF", 2));
  struct SCase
  {
    char const* m_Name;
    std::string m_Bytes;
    char const* m_Session;
  };
  // The order matters: intact input follows damaged input, so a leftover from the row before would
  // spoil a read that must succeed.
  SCase const cases[] = {
    {"good", good, "first"},
    {"malformed value", malformed, "s"},
    {"good after errors", good, "second"},
    {"cut in the block", good.substr(0, good.size() - 9), "s"},
    {"good after a cut", good, "a session name too long to be held in place"},
    {"bad boolean", badBoolean, "s"},
    {"good after an input error", good, "third"},
    {"unknown id", unknownId, "s"},
    {"cut in a kind", good.substr(0, 3), "s"},
    {"empty", std::string(), "s"},
    {"two commands", good + good, "fourth"},
    {"good at the end", good, ""},
  };
  for (SCase const& c : cases)
  {
    SReadOutcome const fresh = FreshRead(c.m_Bytes, CString(c.m_Session));
    EXPECT_EQ(KeptRead(c.m_Bytes, CString(c.m_Session)), fresh) << c.m_Name;
  }
  // The loop shows just that both ways agree, which two failing reads would too; this pins the
  // real result.
  SReadOutcome const last = KeptRead(good, CString("last"));
  EXPECT_TRUE(last.m_bRead);
  EXPECT_EQ(last.m_Session, "last");
  EXPECT_EQ(last.m_Members, good);
}

TEST_F(CommandStreamsTest, CommandWrittenOrReadWhileAnotherIsGetsStreamsOfItsOwn)
{
  // CNestingOrder inherits its token from CTestOrder, so the cast to CNestingOrder below depends
  // on this registration.
  CCommandFactory::AddPrototype(new CNestingOrder());
  CNestingOrder outer(40);
  std::string const written = KeptBytes(outer);
  CTestOrder plainOuter(40);
  EXPECT_EQ(written, FreshBytes(plainOuter));
  CTestOrder inner(41);
  EXPECT_EQ(outer.m_InnerBytes, FreshBytes(inner));

  CNestingOrder::s_InnerBytes = outer.m_InnerBytes;
  CBlob blob = BlobOf(written);
  CValueAssociativeArray<CString, void const*> context;
  std::unique_ptr<CCommand> read(CommandStreams::Read(blob, context, CString("outer")));
  // Cleared here as well, in case the read ended before it reached the value, so that the bytes
  // cannot reach a later read.
  CNestingOrder::s_InnerBytes.clear();
  ASSERT_NE(read, nullptr);
  CNestingOrder& back = dynamic_cast<CNestingOrder&>(*read);
  EXPECT_EQ(back.GetValue(), 40);
  EXPECT_EQ(back.m_nInnerValue, 41);
  EXPECT_EQ(back.GetSessionName(), CString("outer"));
}

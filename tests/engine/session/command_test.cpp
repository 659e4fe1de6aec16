/*
 * Serializes orders, reads them back through the command factory and checks which bytes give a
 * command and which give none. The factory finds a prototype by the keyword that opens the packet
 * and a clone of it takes in the members, so the tests depend on the prototypes the fixture has
 * filed. Damaged packets are made by editing the bytes of a good one, and the captured log tells
 * why each was dropped. The last test compares the binary form with text and with unusual binary
 * layouts.
 */
#include "engine/session/command.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/textlexer.h"
#include "engine/session/commandfactory.h"
#include "ordertest.h"

namespace
{
class CommandTest : public COrderTest
{
protected:
  CValueAssociativeArray<CString, void const*> m_Context;
};

// Gives the caller ownership of the command, or null if the packet was dropped. The context is new
// and empty for each call, so no read depends on an earlier one.
std::unique_ptr<CCommand> ReadBack(CBlob const& blob, CString const& sessionName)
{
  CValueAssociativeArray<CString, void const*> context;
  return std::unique_ptr<CCommand>(
    CServer::ReadCommand(blob.GetData(), static_cast<uint32_t>(blob.GetSize()), context, sessionName));
}

// A second order class under the test order's keyword, to see which prototype is found.
class CShadowOrder : public CTestOrder
{
public:
  // Reading starts from a clone of the prototype. Without this override the clone would be a plain
  // CTestOrder, and the cast that looks for the shadow class would fail.
  CCommand* Clone(CString) override { return new CShadowOrder(*this); }
};
}

TEST_F(CommandTest, NewCommandIsUnstampedAndACopyHasNoSessionName)
{
  CTestOrder order(7);
  // 65535 stands for "not stamped yet"; a new order has it until SetTickStamp is called.
  EXPECT_EQ(order.GetTickStamp(), 65535);
  EXPECT_EQ(order.GetIdentity(), 0u);
  EXPECT_TRUE(order.GetSessionName().IsEmpty());
  EXPECT_EQ(order.GetKey(), CCommand::CKey(CTestOrder::TOKEN));

  order.SetSessionName(CString("game"));
  order.SetIdentity(9);
  order.SetTickStamp(3);
  CTestOrder copy(order);
  // The copy keeps identity, tick stamp and value; the session name alone is left behind.
  EXPECT_TRUE(copy.GetSessionName().IsEmpty());
  EXPECT_EQ(copy.GetIdentity(), 9u);
  EXPECT_EQ(copy.GetTickStamp(), 3);
  EXPECT_EQ(copy.GetValue(), 7);
}

TEST_F(CommandTest, BinaryRoundTripKeepsMembersAndTakesTheReadersSessionName)
{
  CTestOrder order(42, true, true);
  order.SetIdentity(1234567);
  std::unique_ptr<CBlob> blob(CServer::SerializeCommand(order));
  // The unstamped tick goes over the wire as 65535 (keyword 196, signed integer).
  std::vector<unsigned char> const stamp = {0xC4, 0x00, 0x01, 0x00, 0x0C, 0x00, 0xFF, 0xFF, 0x00, 0x00};
  std::string const bytes(blob->GetData(), blob->GetSize());
  EXPECT_NE(bytes.find(std::string(stamp.begin(), stamp.end())), std::string::npos);

  std::unique_ptr<CCommand> read = ReadBack(*blob, CString("remote"));
  ASSERT_NE(read, nullptr);
  CTestOrder& back = dynamic_cast<CTestOrder&>(*read);
  EXPECT_EQ(back.GetValue(), 42);
  EXPECT_TRUE(back.MustSynch());
  EXPECT_TRUE(back.IsAsynchronous());
  EXPECT_EQ(back.GetIdentity(), 1234567u);
  EXPECT_EQ(back.GetTickStamp(), 65535);
  // The name is the one given to the reader, not anything set on the order that was written.
  EXPECT_EQ(back.GetSessionName(), CString("remote"));
}

TEST_F(CommandTest, LastPrototypeFiledUnderAKeyIsFound)
{
  // The fixture has already filed a prototype under this keyword; the new one takes precedence
  // over it.
  CCommandFactory::AddPrototype(new CShadowOrder());
  CTestOrder order(1);
  std::unique_ptr<CBlob> blob(CServer::SerializeCommand(order));
  std::unique_ptr<CCommand> read = ReadBack(*blob, CString("s"));
  EXPECT_NE(dynamic_cast<CShadowOrder*>(read.get()), nullptr);
}

TEST_F(CommandTest, PacketsThatDoNotReadBackCleanlyAreDroppedWithALogLine)
{
  CTestOrder order(5);
  std::unique_ptr<CBlob> good(CServer::SerializeCommand(order));
  // The untouched packet must read back, or the failures below would prove nothing about the
  // damage done to it.
  ASSERT_NE(ReadBack(*good, CString("s")), nullptr);

  struct SCase
  {
    char const* m_Name;
    CBlob m_Bytes;
    char const* m_Log;
  };
  std::vector<SCase> cases;
  // A valid keyword that names no command class.
  CBlob unknown(*good);
  // Overwrites the two bytes of the opening keyword, low byte first, and leaves the block as it
  // was.
  unknown.GetData()[0] = static_cast<char>(KW_month & 0xFF);
  unknown.GetData()[1] = static_cast<char>(KW_month >> 8);
  cases.push_back({"keyword without prototype", unknown, "No command for token 120"});
  // Cut inside the block: the members after the cut are missing.
  cases.push_back({"truncated block", good->GetSection(0, good->GetSize() - 12), "did not read back cleanly"});
  // Cut just before the closing brace: every member is there but the block is not closed.
  cases.push_back({"missing close", good->GetSection(0, good->GetSize() - 2), "did not read back cleanly"});
  // The value (keyword 622) carries a string where a number belongs.
  CTestOrder probe(0x12345678);
  // The value's bytes 78 56 34 12 are distinctive enough to find behind the number kind 0C 00.
  std::unique_ptr<CBlob> probeBytes(CServer::SerializeCommand(probe));
  std::string text(probeBytes->GetData(), probeBytes->GetSize());
  size_t const at = text.find(std::string("\x0C\x00\x78\x56\x34\x12", 6));
  ASSERT_NE(at, std::string::npos);
  // Six bytes replace six: string kind 0F 00, length 02 00 and the text "xy". What follows stays
  // in place, so the wrong kind of value is the sole damage.
  text.replace(at, 6, std::string("\x0F\x00\x02\x00xy", 6));
  CBlob malformed;
  malformed.Append(text.data(), static_cast<unsigned long>(text.size()));
  cases.push_back({"malformed value", malformed, "did not read back cleanly"});
  // A statement that opens no block.
  CBlob bare;
  // The keyword, the equals token and the number 1, where an order has its opening brace.
  unsigned char const bareBytes[] = {CTestOrder::TOKEN & 0xFF, CTestOrder::TOKEN >> 8, 0x01, 0x00, 0x0C, 0x00, 1, 0, 0, 0};
  bare.Append(bareBytes, sizeof(bareBytes));
  cases.push_back({"no block", bare, "without block"});

  for (SCase const& c : cases)
  {
    // Cleared for each case, so that a line logged by an earlier one cannot satisfy the check.
    m_pLogger->m_Lines.clear();
    EXPECT_EQ(ReadBack(c.m_Bytes, CString("s")), nullptr) << c.m_Name;
    EXPECT_TRUE(m_pLogger->Contains(c.m_Log)) << c.m_Name;
  }
}

TEST_F(CommandTest, DeInitOrdersEmptiesThePrototypeTable)
{
  ASSERT_NE(CCommandFactory::FindPrototype(CCommand::CKey(CTestOrder::TOKEN)), nullptr);
  DeInitOrders();
  EXPECT_EQ(CCommandFactory::FindPrototype(CCommand::CKey(CTestOrder::TOKEN)), nullptr);
  CTestOrder order(1);
  std::unique_ptr<CBlob> blob(CServer::SerializeCommand(order));
  EXPECT_EQ(ReadBack(*blob, CString("s")), nullptr);
}

// The base members read alike from the binary form, where the two after the tick stamp are
// taken in one step, from the text form and from binary forms no writer produces, which are
// read statement by statement.
TEST_F(CommandTest, BaseMembersReadAlikeInEveryForm)
{
  auto kind = [](int value) { return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; };
  auto label = [&](int key) { return kind(key) + kind(TOKEN_EQUALS); };
  auto readText = [&](std::string const& text) {
    CBlob blob;
    blob.Append(text.data(), static_cast<unsigned long>(text.size()));
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), m_Context, CString("s"));
    return std::unique_ptr<CCommand>(CCommandFactory::ReadCommand(reader));
  };
  struct SMembers
  {
    uint16_t tick;
    bool asynchronous;
    uint32_t identity;
  };
  // The values reach the limits of both fields: 0 and 65535 for the tick, and identities of
  // 0x80000000 and above, which do not fit a positive signed integer.
  for (SMembers const& m : {SMembers{0, false, 0}, SMembers{65535, true, 0xFFFFFFFFu}, SMembers{7, true, 0x80000000u},
                            SMembers{300, false, 12}})
  {
    CTestOrder order(5, false, m.asynchronous);
    order.SetTickStamp(m.tick);
    order.SetIdentity(m.identity);
    std::unique_ptr<CBlob> blob(CServer::SerializeCommand(order));
    std::string const bytes(blob->GetData(), blob->GetSize());
    CBlob text;
    {
      CWriter writer(new CMemoryFile(&text, true, FILE_TYPE_TEXT));
      writer.Write(order.GetSpecificTokenType(), order);
    }
    // The identity as a signed integer, and the boolean after the identity.
    std::string signedIdentity = bytes;
    std::size_t const identityAt = signedIdentity.find(label(KW_identity) + kind(TOKEN_UNSIGNED));
    ASSERT_NE(identityAt, std::string::npos);
    // The label takes four bytes, so offset 4 is the low byte of the value's kind. The four value
    // bytes stay the same: 0xFFFFFFFF is now written as -1 and must still read back as 0xFFFFFFFF.
    signedIdentity[identityAt + 4] = static_cast<char>(TOKEN_NUMBER);
    std::string const flag = label(KW_istargetasynchronous) + kind(TOKEN_BOOL) + static_cast<char>(m.asynchronous);
    std::string swapped = bytes;
    std::size_t const flagAt = swapped.find(flag);
    ASSERT_NE(flagAt, std::string::npos);
    swapped.erase(flagAt, flag.size());
    // With the flag erased, the identity statement starts at flagAt and takes ten bytes: four of
    // label, two of kind and four of value. Inserting ten further on puts the flag right behind
    // it.
    swapped.insert(flagAt + 10, flag);
    std::vector<std::pair<char const*, std::unique_ptr<CCommand>>> reads;
    reads.emplace_back("binary", ReadBack(*blob, CString("s")));
    reads.emplace_back("text", readText(std::string(text.GetData(), text.GetSize())));
    for (auto const& [what, variant] : {std::pair{"signed identity", signedIdentity}, std::pair{"swapped", swapped}})
    {
      CBlob other;
      other.Append(variant.data(), static_cast<unsigned long>(variant.size()));
      reads.emplace_back(what, ReadBack(other, CString("s")));
    }
    for (auto const& [what, read] : reads)
    {
      SCOPED_TRACE(std::string(what) + " " + std::to_string(m.tick));
      // A form that fails to read stops the test here, before the null pointer is used; the trace
      // names the form and the tick.
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(read->GetTickStamp(), m.tick);
      EXPECT_EQ(read->IsAsynchronous(), m.asynchronous);
      EXPECT_EQ(read->GetIdentity(), m.identity);
      EXPECT_EQ(dynamic_cast<CTestOrder&>(*read).GetValue(), 5);
    }
  }
}

// Large file transfers: chunking, receiving over the wire form, acknowledgements, the saved
// game's local copy and checksum, and what is refused from a peer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/foundation/compression.h"
#include "engine/foundation/wellknownids.h"
#include "engine/session/savegametransfer.h"
#include "engine/session/transfercommands.h"
#include "testcommands.h"

namespace
{
// Stepping by 31 alone would repeat every 256 bytes and make all full chunks alike; i / 251 breaks
// that. With seed 1, byte 0 is 7 and byte 1024 is 11 (0 + 7 + 4), so chunks joined in the wrong
// order compare unequal.
CBlob Bytes(size_t size, unsigned seed = 1)
{
  CBlob blob;
  for (size_t i = 0; i < size; ++i)
    blob.Append(static_cast<unsigned char>((i * 31 + seed * 7 + i / 251) & 0xFF));
  return blob;
}

// Through the wire form, as the receiving machine reads it.
CCommand* OverTheWire(CCommand& command, CString const& session)
{
  // The encoded blob is needed only until ReadCommand returns. The command read back is a separate
  // object that the caller deletes, and it can be null.
  CBlob* blob = CServer::SerializeCommand(command);
  CValueAssociativeArray<CString, void const*> context;
  CCommand* read = CServer::ReadCommand(blob->GetData(), static_cast<uint32_t>(blob->GetSize()), context, session);
  delete blob;
  return read;
}

class LargeTransferTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    AddTransferPrototypes();
    m_pSender = MakeTestSession(CString("sender"));
    m_pReceiver = MakeTestSession(CString("receiver"));
    m_pReceiver->ResetMachineID(2);
    // mkdtemp writes the unique name over the X's, so this has to be a writable array, not a
    // pointer to a literal.
    char folder[] = "/tmp/largetransferXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    m_Folder = folder;
  }
  void TearDown() override
  {
    // The transfer objects that were given these sessions are locals of the test bodies, so they
    // are gone before this runs.
    delete m_pSender;
    delete m_pReceiver;
    std::filesystem::remove_all(m_Folder);
  }
  // Swapping empties the test server's list and hands the commands to the caller, who has to
  // delete them; a second call returns just what was posted since.
  std::vector<CCommand*> TakePosted(CSession& session)
  {
    std::vector<CCommand*> posted;
    posted.swap(TestServerOf(session).m_Posted);
    return posted;
  }
  // Sends the blob from a sender handler that is gone before the receiver sees anything, so
  // that the receiving machine makes its own handler under the id. Returns the commands as
  // the receiver reads them: the announcement first, then the chunks.
  std::vector<CCommand*> Transfer(CBlob blob, CString const& name, int32_t checksum)
  {
    CLargefileHandler* sender = new CLargefileHandler(NOID, 2);
    sender->SetFileSession(m_pSender);
    sender->SetFileInfo(name, checksum);
    sender->Startsend(blob);
    while (sender->GetPendingCount() > 0)
      sender->SendNext();
    // The commands are encoded after the handler is deleted, so they have to carry its id and the
    // chunk bytes themselves.
    delete sender;
    std::vector<CCommand*> read;
    for (CCommand* command : TakePosted(*m_pSender))
    {
      read.push_back(OverTheWire(*command, CString("receiver")));
      delete command;
    }
    return read;
  }

  COrderRegistration m_Orders;
  CSession* m_pSender = nullptr;
  CSession* m_pReceiver = nullptr;
  std::string m_Folder;
};

TEST_F(LargeTransferTest, BlobIsCutIntoChunksOf1024WithAShortLastOne)
{
  struct SCase
  {
    size_t m_nSize;
    std::vector<unsigned long> m_Chunks;
  };
  // 2049 bytes are 2 * 1024 and one byte over, so three chunks. An empty blob gives the
  // announcement alone, and an exact multiple gets no empty chunk at its end.
  for (SCase const& test : {SCase{0, {}}, SCase{1024, {1024}}, SCase{2048, {1024, 1024}}, SCase{2049, {1024, 1024, 1}}})
  {
    CLargefileHandler sender(NOID, 2);
    sender.SetFileSession(m_pSender);
    sender.SetFileInfo(CString("game.sav"), 5);
    CBlob blob = Bytes(test.m_nSize);
    sender.Startsend(blob);
    // One call more than there are chunks: for 2049 bytes four calls, after which exactly four
    // commands, the announcement and three chunks, must have been posted.
    for (size_t i = 0; i <= test.m_Chunks.size(); ++i)
      sender.SendNext();
    std::vector<CCommand*> posted = TakePosted(*m_pSender);
    ASSERT_EQ(posted.size(), test.m_Chunks.size() + 1) << test.m_nSize;
    auto* start = dynamic_cast<CStartFileTransfer*>(posted[0]);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->GetChunkCount(), static_cast<int32_t>(test.m_Chunks.size()));
    EXPECT_TRUE(start->IsAsynchronous());
    CBlob joined;
    for (size_t i = 0; i < test.m_Chunks.size(); ++i)
    {
      auto* chunk = dynamic_cast<CSendChunk*>(posted[i + 1]);
      ASSERT_NE(chunk, nullptr);
      EXPECT_EQ(chunk->GetData().GetSize(), test.m_Chunks[i]);
      joined.Append(chunk->GetData());
    }
    EXPECT_TRUE(joined == blob);
    for (CCommand* command : posted)
      delete command;
  }
}

TEST_F(LargeTransferTest, ReceiverAcknowledgesEveryChunkOnceAndGetsTheFileBack)
{
  CSaveGameTransfer receiving(m_pReceiver, CString(m_Folder.c_str()));
  CBlob file = Bytes(5000);
  CBlob packed;
  {
    // Compress gets a copy, so that file stays untouched as the reference for the checksum and the
    // final comparison.
    CBlob source(file);
    ASSERT_TRUE(CZip().Compress(&source, &packed));
  }
  // The packed bytes travel, but the announced checksum is that of the unpacked file, which is
  // what GetReceivedFile gives back.
  std::vector<CCommand*> commands = Transfer(packed, CString("game.sav"), CLargefileHandler::GetChecksum(file));
  ASSERT_GE(commands.size(), 2u);
  for (CCommand* command : commands)
  {
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->IsValid());
    command->Execute();
  }
  // The last chunk once more changes nothing and is not acknowledged.
  commands.back()->Execute();

  std::vector<CCommand*> acks = TakePosted(*m_pReceiver);
  // One for each chunk: the announcement, counted in commands, gets none, and neither did the
  // repeated last chunk.
  ASSERT_EQ(acks.size(), commands.size() - 1);
  for (size_t i = 0; i < acks.size(); ++i)
  {
    auto* ack = dynamic_cast<CChunkReceived*>(acks[i]);
    ASSERT_NE(ack, nullptr);
    EXPECT_EQ(ack->GetMachine(), 2);
    EXPECT_FALSE(ack->IsDone()) << "ordinary acknowledgements, the last one too";
    EXPECT_FLOAT_EQ(ack->GetProgress(), static_cast<float>(i + 1) / acks.size());
    EXPECT_FALSE(ack->IsAsynchronous());
  }
  ASSERT_TRUE(receiving.IsReceived());
  CBlob received;
  ASSERT_TRUE(receiving.GetReceivedFile(received));
  EXPECT_TRUE(received == file);
  EXPECT_EQ(receiving.GetReceiver()->GetFileName(), CString("game.sav"));

  // Every machine executes the acknowledgements and shows the progress.
  for (CCommand* ack : acks)
  {
    ack->Execute();
    delete ack;
  }
  // Completion is known per machine from the executed acknowledgements: the last one carried
  // progress 1 for machine 2, though it was not marked done.
  EXPECT_TRUE(receiving.IsComplete(2));
  EXPECT_FLOAT_EQ(receiving.GetProgress(2), 1.0f);
  for (CCommand* command : commands)
    delete command;
}

TEST_F(LargeTransferTest, FileWhoseBytesDoNotMatchTheAnnouncedSumIsNotTaken)
{
  CSaveGameTransfer receiving(m_pReceiver, CString(m_Folder.c_str()));
  CBlob file = Bytes(3000);
  CBlob packed;
  CBlob source(file);
  ASSERT_TRUE(CZip().Compress(&source, &packed));
  // The sum is off by one while the count and the bytes are right, so the transfer runs to its end
  // and the mismatch shows only when the file is asked for.
  for (CCommand* command : Transfer(packed, CString("game.sav"), CLargefileHandler::GetChecksum(file) + 1))
  {
    command->Execute();
    delete command;
  }
  for (CCommand* ack : TakePosted(*m_pReceiver))
    delete ack;
  // Received means that the chunks have arrived, not that the file is good; a caller has to look
  // at the result of GetReceivedFile.
  EXPECT_TRUE(receiving.IsReceived());
  CBlob received;
  EXPECT_FALSE(receiving.GetReceivedFile(received));
}

TEST_F(LargeTransferTest, FileAlreadyInTheSaveFolderFinishesTheTransferAtOnce)
{
  CBlob file = Bytes(4000, 3);
  {
    std::ofstream out(m_Folder + "/known.sav", std::ios::binary);
    out.write(file.GetData(), static_cast<std::streamsize>(file.GetSize()));
  }
  CSaveGameTransfer receiving(m_pReceiver, CString(m_Folder.c_str()));
  // The bytes sent use seed 9 but the checksum is that of the seed 3 file on disk. The two differ
  // in every byte, so getting the seed 3 bytes back shows that they came from the folder.
  std::vector<CCommand*> commands = Transfer(Bytes(4000, 9), CString("known.sav"), CLargefileHandler::GetChecksum(file));
  commands.front()->Execute();
  EXPECT_TRUE(receiving.IsReceived());
  std::vector<CCommand*> acks = TakePosted(*m_pReceiver);
  ASSERT_EQ(acks.size(), 1u);
  auto* done = dynamic_cast<CChunkReceived*>(acks[0]);
  ASSERT_NE(done, nullptr);
  EXPECT_TRUE(done->IsDone());
  EXPECT_FLOAT_EQ(done->GetProgress(), 1.0f);
  // Chunks that still arrive are past the count and ignored.
  for (size_t i = 1; i < commands.size(); ++i)
    commands[i]->Execute();
  EXPECT_TRUE(TakePosted(*m_pReceiver).empty());
  CBlob received;
  ASSERT_TRUE(receiving.GetReceivedFile(received));
  EXPECT_TRUE(received == file);
  for (CCommand* command : acks)
    delete command;
  for (CCommand* command : commands)
    delete command;
}

TEST_F(LargeTransferTest, SecondAnnouncementUnderTheSameIdKeepsWhatWasReceived)
{
  CSaveGameTransfer receiving(m_pReceiver, CString(m_Folder.c_str()));
  std::vector<CCommand*> commands = Transfer(Bytes(2500), CString("first.sav"), 1);
  // 2500 bytes make chunks of 1024, 1024 and 452; with the announcement that is four commands.
  ASSERT_EQ(commands.size(), 4u);
  commands[0]->Execute();
  commands[1]->Execute();
  CLargefileHandler const* handler = receiving.GetReceiver();
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(handler->GetHandledChunks(), 1);

  CID const id = static_cast<CStartFileTransfer*>(commands[0])->GetHandlerID();
  CStartFileTransfer again(7, const_cast<CLargefileHandler*>(handler), 2, CString("second.sav"), 99);
  CCommand* read = OverTheWire(again, CString("receiver"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(static_cast<CStartFileTransfer*>(read)->GetHandlerID(), id);
  read->Execute();
  EXPECT_EQ(receiving.GetReceiver(), handler);
  EXPECT_EQ(handler->GetFileName(), CString("second.sav"));
  EXPECT_EQ(handler->GetChecksum(), 99);
  EXPECT_EQ(handler->GetChunkCount(), 7);
  // The name, checksum and count were replaced, while the counter and the 1024 bytes received
  // stay: a repeated announcement does not start the file over.
  EXPECT_EQ(handler->GetHandledChunks(), 1);
  EXPECT_EQ(handler->GetFile().GetSize(), 1024u);
  delete read;
  for (CCommand* ack : TakePosted(*m_pReceiver))
    delete ack;
  for (CCommand* command : commands)
    delete command;
}

TEST_F(LargeTransferTest, AnnouncementsAndChunksFromAPeerAreBounded)
{
  CLargefileHandler handler(NOID, 2);
  struct SCase
  {
    int m_nCount;
    char const* m_Name;
    bool m_bValid;
  };
  // Zero chunks and subfolders are allowed. Refused are counts below 0 or above MAX_CHUNKS, and
  // names that are empty, absolute, or hold a drive, a parent step, an empty part or a control
  // character; backslashes count as separators too.
  for (SCase const& test : {SCase{0, "game.sav", true}, SCase{3, "saves/sub/game.sav", true},
                            SCase{-1, "game.sav", false}, SCase{CLargefileHandler::MAX_CHUNKS + 1, "game.sav", false},
                            SCase{1, "../game.sav", false}, SCase{1, "a/../../game.sav", false},
                            SCase{1, "a\\..\\game.sav", false}, SCase{1, "/etc/passwd", false},
                            SCase{1, "\\windows\\x", false}, SCase{1, "C:\\game.sav", false}, SCase{1, "", false},
                            SCase{1, "a//b", false}, SCase{1, "game\n.sav", false}})
  {
    CStartFileTransfer start(test.m_nCount, &handler, 2, CString(test.m_Name), 1);
    EXPECT_EQ(start.IsValid(), test.m_bValid) << test.m_nCount << " " << test.m_Name;
  }
  CStartFileTransfer anonymous;
  EXPECT_FALSE(anonymous.IsValid()) << "no handler id";

  // Valid sizes run from 1 to 1024. ReadCommand still returns a command for 0 and 1025 bytes, so
  // the refusal depends on IsValid being called before Execute.
  for (auto const& [size, valid] : {std::pair<size_t, bool>{0, false}, {1, true}, {1024, true}, {1025, false}})
  {
    CSendChunk chunk(Bytes(size), &handler);
    CCommand* read = OverTheWire(chunk, CString("receiver"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->IsValid(), valid) << size;
    delete read;
  }

  // Only the host sends files, and a machine acknowledges only its own chunks.
  EXPECT_TRUE(CStartFileTransfer(1, &handler, 2, CString("a.sav"), 1).IsAllowedFrom(1));
  EXPECT_FALSE(CStartFileTransfer(1, &handler, 2, CString("a.sav"), 1).IsAllowedFrom(2));
  EXPECT_TRUE(CChunkReceived(3, 0.5f, false).IsAllowedFrom(3));
  EXPECT_FALSE(CChunkReceived(3, 0.5f, false).IsAllowedFrom(2));
  EXPECT_FALSE(CChunkReceived(-1, 0.5f, false).IsValid());
}

// Any registered object that is not a transfer handler.
class CProbe : public CReferenceObject
{
public:
  explicit CProbe(CID const& id) : CReferenceObject(id, CString()) {}
};

TEST_F(LargeTransferTest, AnnouncementNeverTakesTheIdOfAnotherObject)
{
  CSaveGameTransfer receiving(m_pReceiver, CString(m_Folder.c_str()));
  // Exists just to draw an id for the announcement; it has to be deleted before the probe can take
  // that id over.
  CLargefileHandler* gone = new CLargefileHandler(NOID, 2);
  gone->SetFileSession(m_pSender);
  CStartFileTransfer start(1, gone, 2, CString("a.sav"), 1);
  CID const id = gone->GetID();
  delete gone;
  CProbe probe(id);
  CCommand* read = OverTheWire(start, CString("receiver"));
  ASSERT_NE(read, nullptr);
  read->Execute();
  // Execute meets an object under the id that is no transfer handler and drops the announcement:
  // no receiver is made and the id still leads to the probe.
  EXPECT_EQ(receiving.GetReceiver(), nullptr);
  EXPECT_EQ(CReferenceObject::GetObjectFromID(id), &probe);
  delete read;
}
}

// The game messages as they travel: listings with and without records, whose records belong to
// the listing that read them, the handler each kind reaches, the join password carried whole,
// and the stored-game update whose game id is the later of its two ids.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/keywords.h"
#include "engine/lobby/gamehandlerinterface.h"
#include "engine/lobby/gamemessages.h"
#include "engine/lobby/loginmessages.h"
#include "engine/lobby/simplerequest.h"
#include "engine/session/commandfactory.h"

#include "lobbybytes.h"

namespace
{
class CListedGames : public CGameHandlerInterface
{
public:
  CListedGames() : CGameHandlerInterface(CString("S")) {}
  void OnGameListReceived(CArray<CGameInfo*>& games) override
  {
    ++m_nCalls;
    m_Names.clear();
    for (CGameInfo* game : games)
      m_Names.push_back(game->GetName().GetStdString() + "/" + game->GetPassword().GetStdString());
  }
  int m_nCalls = 0;
  std::vector<std::string> m_Names;
};

class GameMessages : public ::testing::Test
{
protected:
  void SetUp() override
  {
    CReferenceObject::TotalInit(0, 1);
    AddLobbyPrototypes();
  }
  void TearDown() override { DeInitOrders(); }
};

// The listing's own key opens the message: a list under it would be the second.
bool HoldsList(std::string const& bytes)
{
  std::string const key = {static_cast<char>(KW_gamelist & 0xFF), static_cast<char>(KW_gamelist >> 8), 0x01, 0x00};
  return bytes.find(key) != bytes.rfind(key);
}

CGameInfo Record(char const* name, char const* password)
{
  return CGameInfo(CGameInfo::TYPE_ANNOUNCED, 0x0100007F, 1632, CString(name), CString("alice"), false,
                   CString(password), CMetaserverDate(2026, 5, 6, 7, 8));
}
}

TEST_F(GameMessages, ListingsCarryTheirRecordsWholeAndReachTheirKindsHandler)
{
  CListedGames handler;
  // No records: no list key; the handler still hears of the empty listing.
  CArray<CGameInfo*> none;
  CSendGameListing empty(0, 0, none, false, CSendGameListing::LISTING_OPEN_GAMES);
  std::string const emptyBytes = Bytes(empty);
  EXPECT_FALSE(HoldsList(emptyBytes));
  std::unique_ptr<CSendGameListing> readEmpty = ReadBack<CSendGameListing>(emptyBytes);
  ASSERT_NE(readEmpty, nullptr);
  EXPECT_FALSE(readEmpty->OwnsRecords());
  readEmpty->Execute();
  EXPECT_EQ(handler.m_nCalls, 1);
  EXPECT_TRUE(handler.m_Names.empty());

  // Two records, read into records of the listing's own, join passwords included.
  CGameInfo first = Record("Conquest", ""), second = Record("Empire", "pw1");
  CArray<CGameInfo*> records;
  records.Add(&first);
  records.Add(&second);
  CSendGameListing listing(0, 0, records, false, CSendGameListing::LISTING_OPEN_GAMES);
  std::string const bytes = Bytes(listing);
  EXPECT_TRUE(HoldsList(bytes));
  std::unique_ptr<CSendGameListing> read = ReadBack<CSendGameListing>(bytes);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->GetRecords().GetSize(), 2);
  EXPECT_TRUE(read->OwnsRecords());
  EXPECT_EQ(read->GetRecords()[1]->GetCreatedOnString(), first.GetCreatedOnString());
  // A copy of an owning listing has records of its own: freeing it leaves the original's.
  delete read->Clone(CString());
  read->Execute();
  EXPECT_EQ(handler.m_Names, (std::vector<std::string>{"Conquest/", "Empire/pw1"}));

  // The other kinds reach their own handlers, of which this client has none; a kind travels as
  // its low 8 bits.
  for (int kind : {0, 2, 3, 258})
  {
    CSendGameListing other(0, 0, records, false, static_cast<CSendGameListing::EListingType>(kind));
    std::unique_ptr<CSendGameListing> readOther = ReadBack<CSendGameListing>(Bytes(other));
    ASSERT_NE(readOther, nullptr);
    EXPECT_EQ(readOther->GetKind(), kind & 0xFF);
    readOther->Execute();
  }
  EXPECT_EQ(handler.m_nCalls, 2) << "only the open-games listings reach the game list";
}

TEST_F(GameMessages, RequestsKeepTheirFields)
{
  CGameInfo game = Record("Empire", "pw1");
  CAnnounceGame announce(&game, CString("alice"), CString("alice pw"), false);
  std::string const bytes = Bytes(announce);
  EXPECT_EQ(bytes.find("alice pw"), std::string::npos);
  std::unique_ptr<CAnnounceGame> read = ReadBack<CAnnounceGame>(bytes);
  ASSERT_NE(read, nullptr);
  ASSERT_NE(read->GetGame(), nullptr);
  EXPECT_EQ(read->GetGame()->GetName().GetStdString(), "Empire");
  EXPECT_EQ(read->GetGame()->GetPassword().GetStdString(), "pw1");
  delete read->Clone(CString()); // the copy's record is its own

  // An update carries "identity" twice, the base's first: the game id, written last, wins.
  auto* blob = new CBlob();
  blob->Append(CString("saved game bytes"));
  CUpdateGame update(42, blob, CString("alice"), CString("alice pw"));
  std::string const updateBytes = Bytes(update);
  std::string const key = {static_cast<char>(KW_identity & 0xFF), static_cast<char>(KW_identity >> 8), 0x01, 0x00};
  EXPECT_NE(updateBytes.find(key), updateBytes.rfind(key))
    << "the key is written twice";
  std::unique_ptr<CUpdateGame> readUpdate = ReadBack<CUpdateGame>(updateBytes);
  ASSERT_NE(readUpdate, nullptr);
  EXPECT_EQ(readUpdate->GetGameId(), 42);

  for (int kind : {0, 1, 4, 7})
  {
    CSimpleRequest request(static_cast<CSimpleRequest::ESimpleRequestType>(kind), CString("bob"), CString("bob pw"));
    std::unique_ptr<CSimpleRequest> readRequest = ReadBack<CSimpleRequest>(Bytes(request));
    ASSERT_NE(readRequest, nullptr);
    EXPECT_EQ(readRequest->GetKind(), kind);
    EXPECT_FALSE(readRequest->IsVerified()) << "no host here: nothing answered";
  }
}

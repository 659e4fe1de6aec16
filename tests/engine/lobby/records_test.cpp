// The lobby's records as they are written, read and compared: the game record and its date,
// the database answer and the host's configuration.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/foundation/binlexer.h"
#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/writer.h"
#include "engine/lobby/channel.h"
#include "engine/lobby/gameinfo.h"
#include "engine/lobby/lobbytables.h"
#include "engine/lobby/metaserverconfiguration.h"
#include "engine/lobby/metaserveruser.h"
#include "engine/lobby/lobbydatabase.h"
#include "engine/lobby/queryresponce.h"

namespace
{
// The record's members written in the binary encoding, and read back into a fresh record.
template <class T>
std::string WriteAndRead(T& written, T& read)
{
  CBlob blob;
  {
    // The inner scope destroys the writer before the blob is read, so reading starts only once
    // writing is completely over.
    CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_BINARY));
    written.WriteMembers(writer);
  }
  CReader reader(new CBinLexer(new CMemoryFile(&blob, false, FILE_TYPE_BINARY)), CString("s"));
  read.Read(reader);
  EXPECT_TRUE(reader.IsOk()) << reader.GetErrors().GetStdString();
  // The size is passed explicitly because the binary encoding contains zero bytes, at which a
  // plain C string would end.
  return std::string(blob.GetData(), blob.GetSize());
}

// Whether the binary bytes hold the statement of a keyword (its 16-bit id then "=").
bool HoldsKey(std::string const& bytes, int keyword)
{
  // The id goes low byte first: a keyword 0x1234 is looked for as 34 12 01 00. The search runs
  // over all the bytes, so keys inside nested records are found as well.
  std::string const key = {static_cast<char>(keyword & 0xFF), static_cast<char>(keyword >> 8), 0x01, 0x00};
  return bytes.find(key) != std::string::npos;
}

template <class T>
void ReadText(char const* text, T& object)
{
  CBlob blob;
  // The length comes from strlen, so the terminating zero does not reach the lexer.
  blob.Append(text, static_cast<unsigned long>(std::strlen(text)));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), CString("config"));
  object.Read(reader);
  EXPECT_TRUE(reader.IsOk()) << reader.GetErrors().GetStdString();
}
}

TEST(LobbyDate, TextFormAndParsing)
{
  // The year is written without padding, the other fields with at least two digits. Values are not
  // checked against the calendar: day 0 comes out as "00", and a default date gives the same text
  // as five zeros.
  struct SCase
  {
    CMetaserverDate m_Date;
    char const* m_Text;
  } const written[] = {
    {{2008, 3, 5, 7, 4}, "2008-03-05 07:04"},
    {{2008, 12, 31, 23, 59}, "2008-12-31 23:59"},
    {{0, 0, 0, 0, 0}, "0-00-00 00:00"},
    {{1999, 10, 0, 9, 10}, "1999-10-00 09:10"},
  };
  for (SCase const& c : written)
    EXPECT_EQ(c.m_Date.GetString().GetStdString(), c.m_Text);
  EXPECT_EQ(CMetaserverDate().GetString().GetStdString(), "0-00-00 00:00");

  // Single digits are accepted and seconds are ignored, so "2008-03-05 07:04:59" gives the same
  // five fields as the text without them. Text that is no date gives all zeros, not an error.
  struct SParse
  {
    char const* m_Text;
    int m_Fields[5];
  } const parsed[] = {
    {"2008-3-5 7:4", {2008, 3, 5, 7, 4}},
    {"2008-03-05 07:04:59", {2008, 3, 5, 7, 4}},
    {"2008-03-05 07:04", {2008, 3, 5, 7, 4}},
    {"", {0, 0, 0, 0, 0}},
    {"garbage", {0, 0, 0, 0, 0}},
  };
  for (SParse const& c : parsed)
  {
    CMetaserverDate const date{CString(c.m_Text)};
    int const fields[5] = {date.GetYear(), date.GetMonth(), date.GetDay(), date.GetHour(), date.GetMinute()};
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(fields[i], c.m_Fields[i]) << "\"" << c.m_Text << "\" field " << i;
  }
}

TEST(LobbyGameRecord, StatusAndTypeTexts)
{
  EXPECT_EQ(CGameInfo::GetStatusFromString(CString("NEW")), 0);
  EXPECT_EQ(CGameInfo::GetStatusFromString(CString("created")), 0);
  EXPECT_EQ(CGameInfo::GetStatusFromString(CString("RUNNING_LOBBY")), 0);
  // There is no separate result for an unknown text: it gives 0, which is also the number of a
  // real status. A caller cannot tell the two apart.
  EXPECT_EQ(CGameInfo::GetStatusFromString(CString("running")), 0) << "case-sensitive";
  // Statuses 0 to 5 must each survive the way to text and back. The numbers just outside, 6 and
  // -1, give an empty text below.
  for (int status = 0; status <= 5; ++status)
  {
    CString const text = CGameInfo::GetStringFromStatus(static_cast<CGameInfo::GAMESTATUS>(status));
    EXPECT_EQ(CGameInfo::GetStatusFromString(text), status) << text.GetStdString();
  }
  EXPECT_EQ(CGameInfo::GetStringFromStatus(CGameInfo::STATUS_FINNISHED).GetStdString(), "FINNISHED");
  EXPECT_EQ(CGameInfo::GetStringFromStatus(static_cast<CGameInfo::GAMESTATUS>(6)).GetStdString(), "");
  EXPECT_EQ(CGameInfo::GetStringFromStatus(static_cast<CGameInfo::GAMESTATUS>(-1)).GetStdString(), "");
  // The text "NORMAL" and the text made from TYPE_ANNOUNCED both lead to type 1.
  EXPECT_EQ(CGameInfo::GetTypeFromString(CString("NORMAL")), 1);
  EXPECT_EQ(CGameInfo::GetTypeFromString(CGameInfo::GetStringFromType(CGameInfo::TYPE_ANNOUNCED)), 1);
  EXPECT_EQ(CGameInfo::GetTypeFromString(CGameInfo::GetStringFromType(CGameInfo::TYPE_TOURNAMENT)), 3);
}

TEST(LobbyGameRecord, WrittenAndReadBack)
{
  // Neither players nor a stored game: their keys are not written, and they read back empty.
  CGameInfo bare(CGameInfo::TYPE_ANNOUNCED, 0x0100007F, 1632, CString("Europa"), CString("alice"), false,
                 CString("pw"), CMetaserverDate(2008, 3, 5, 7, 4));
  bare.SetId(12);
  bare.SetStatus(CGameInfo::STATUS_PUBL_SAVED_LOBBY);
  CGameInfo read;
  std::string const bytes = WriteAndRead(bare, read);
  EXPECT_FALSE(HoldsKey(bytes, KW_userslist));
  EXPECT_FALSE(HoldsKey(bytes, KW_game));
  // The date's key is expected in the same bytes, which shows that the search can find a key and
  // gives the two absences above their meaning.
  EXPECT_TRUE(HoldsKey(bytes, KW_datetime));
  EXPECT_EQ(read.GetGame(), nullptr);
  EXPECT_TRUE(read.GetPlayers().IsEmpty());
  EXPECT_EQ(read.GetName().GetStdString(), "Europa");
  EXPECT_EQ(read.GetCreator().GetStdString(), "alice");
  EXPECT_EQ(read.GetAdress(), 0x0100007Fu);
  EXPECT_EQ(read.GetId(), 12);
  EXPECT_EQ(read.GetStatus(), CGameInfo::STATUS_PUBL_SAVED_LOBBY);
  EXPECT_EQ(read.GetType(), CGameInfo::TYPE_ANNOUNCED);
  EXPECT_FALSE(read.IsLadder());
  EXPECT_EQ(read.GetPassword().GetStdString(), "pw");
  EXPECT_EQ(read.GetCreatedOnString().GetStdString(), "2008-03-05 07:04");

  // With both: the players in order and the stored bytes.
  CMetaserverUser bob(CString("bob"), CString(), 2, 0, 0, CString());
  // Joined twice on purpose: the record does not filter duplicates, so the list read back must
  // have two entries.
  bare.Join(&bob);
  bare.Join(&bob);
  // The explicit length of 6 keeps the leading zero byte; built from the literal alone, the string
  // would be empty. It shows that the stored game travels as raw bytes.
  std::string const stored("\x00\x01zip\xFF", 6);
  bare.SetGame(new CBlob());
  // The record hands out the very blob it was given, so it can be filled after SetGame.
  bare.GetGame()->Append(stored.data(), stored.size());
  CGameInfo full;
  std::string const fullBytes = WriteAndRead(bare, full);
  EXPECT_TRUE(HoldsKey(fullBytes, KW_userslist));
  ASSERT_EQ(full.GetPlayers().GetSize(), 2);
  ASSERT_NE(full.GetGame(), nullptr);
  EXPECT_EQ(std::string(full.GetGame()->GetData(), full.GetGame()->GetSize()), stored);
}

TEST(LobbyGameRecord, CopiesOwnTheirStoredGame)
{
  auto first = std::make_unique<CGameInfo>();
  first->SetGame(new CBlob());
  first->GetGame()->Append("saved game bytes", 16);
  first->SetToBeRemoved();
  first->SetId(7);
  CGameInfo const copy(*first);
  // The original goes before the copy is examined. A copy that only shared the blob's pointer
  // would depend on a record that no longer exists.
  first.reset();
  ASSERT_NE(copy.GetGame(), nullptr);
  EXPECT_EQ(std::string(copy.GetGame()->GetData(), copy.GetGame()->GetSize()), "saved game bytes");
  EXPECT_TRUE(copy.IsToBeRemoved());
  EXPECT_EQ(copy.GetId(), 7);
}

TEST(LobbyGameRecord, JoinAndLeave)
{
  CMetaserverUser alice(CString("alice"), CString(), 1, 0, 0, CString());
  CMetaserverUser bob(CString("bob"), CString(), 2, 0, 0, CString());
  CGameInfo game(CGameInfo::TYPE_ANNOUNCED, 0, 0, CString("g"), CString("alice"), true, CString(), CMetaserverDate());
  game.Join(&bob);
  game.Join(&bob);
  ASSERT_EQ(game.GetPlayers().GetSize(), 2);
  // Removes one entry, not every entry of that name: two joins and one leave keep bob in the list
  // once. He is not the creator, so the game is not marked for removal.
  game.Leave(&bob);
  ASSERT_EQ(game.GetPlayers().GetSize(), 1);
  EXPECT_EQ(game.GetPlayers()[0].GetStdString(), "bob");
  EXPECT_FALSE(game.IsToBeRemoved());
  // The creator who never joined: the flag, and nothing removed.
  game.Leave(&alice);
  EXPECT_TRUE(game.IsToBeRemoved());
  EXPECT_EQ(game.GetPlayers().GetSize(), 1);
}

TEST(LobbyAnswer, CellsOutsideTheAnswerAreEmptyAndWritingCutsLongCells)
{
  CQueryResponce none;
  EXPECT_TRUE(none.IsEmpty());
  EXPECT_EQ(none.GetValue(0, 0).GetStdString(), "");
  CQueryResponce answer;
  answer.AddRow(LobbyRow({"1", "alice"}));
  // In memory this empty row takes index 1, which puts the row with the long cell at index 2.
  // Writing leaves it out, so after reading back the long cell is at index 1.
  answer.AddRow(CArray<CString>());
  answer.AddRow(LobbyRow({std::string(300, 'x').c_str(), "o'brien\"; --"}));
  // Negative and too large indices alike give an empty cell or row: the answer has rows 0 to 2,
  // and row 0 has columns 0 and 1.
  EXPECT_EQ(answer.GetValue(-1, 0).GetStdString(), "");
  EXPECT_EQ(answer.GetValue(0, -1).GetStdString(), "");
  EXPECT_EQ(answer.GetValue(0, 2).GetStdString(), "");
  EXPECT_EQ(answer.GetValue(3, 0).GetStdString(), "");
  EXPECT_TRUE(answer.GetRow(5).IsEmpty());
  EXPECT_EQ(answer.GetValue(0, 1).GetStdString(), "alice");

  CQueryResponce read;
  WriteAndRead(answer, read);
  ASSERT_EQ(read.GetNumberOfRows(), 2) << "the row without cells is not written";
  EXPECT_EQ(read.GetValue(0, 1).GetStdString(), "alice");
  // The cell of 300 characters comes back with 254; the shorter one beside it, quotes and all, is
  // unchanged.
  EXPECT_EQ(read.GetValue(1, 0).GetSize(), 254);
  EXPECT_EQ(read.GetValue(1, 1).GetStdString(), "o'brien\"; --");
}

TEST(LobbyHostConfiguration, DefaultsListsAndTheHostsOwnKeys)
{
  // The host's own keys must be known before any configuration text is lexed. DestroyTokens at the
  // end drops the token table again, so later tests do not inherit it.
  CMetaserverConfiguration::RegisterKeywords();
  CMetaserverConfiguration bare;
  // Only the name is given, so every other value checked for this object is a default.
  ReadText("name = \"hostA\"\n", bare);
  EXPECT_EQ(bare.GetPort(), 1635);
  EXPECT_EQ(bare.GetGame().GetStdString(), LobbyTables::DEFAULT_GAME);
  EXPECT_EQ(LobbyTables::ConfiguredUsers(bare.GetGame()).GetStdString(), "\"lobby_users\"");
  EXPECT_EQ(bare.GetAddress().GetStdString(), "localhost");
  EXPECT_EQ(bare.GetIdleSeconds(), 60);
  EXPECT_EQ(bare.GetStaffType().GetStdString(), "staff");
  EXPECT_EQ(bare.GetName().GetStdString(), "hostA");

  CMetaserverConfiguration config;
  // The key channellist appears twice. The second list adds to the first instead of replacing it,
  // giving 1 + 2 = 3 channels in the order of the text.
  ReadText("channellist = { channel = { name = \"GENERAL\" type = 1 password = \"secret\" } }\n"
           "game = \"othergame\" port = 1636 motd = \"Hello\" idle = 90\n"
           "stafftype = \"moderator\" database = \"postgresql:host=/tmp/x password=pw\" datafolder = \"data\"\n"
           "channellist = { channel = { name = \"Second\" type = 0 } channel = { name = \"Third\" } }\n",
           config);
  ASSERT_EQ(config.GetChannels().GetSize(), 3);
  EXPECT_EQ(config.GetChannels()[0]->GetName().GetStdString(), "GENERAL");
  EXPECT_EQ(config.GetChannels()[0]->GetPassword().GetStdString(), "secret");
  EXPECT_EQ(config.GetChannels()[1]->GetName().GetStdString(), "Second");
  EXPECT_EQ(config.GetChannels()[2]->GetName().GetStdString(), "Third");
  EXPECT_EQ(config.GetGame().GetStdString(), "othergame");
  EXPECT_EQ(LobbyTables::ConfiguredUsers(config.GetGame()).GetStdString(), "\"othergame_users\"");
  EXPECT_EQ(config.GetPort(), 1636);
  EXPECT_EQ(config.GetMessageOfTheDay().GetStdString(), "Hello");
  EXPECT_EQ(config.GetIdleSeconds(), 90);
  EXPECT_EQ(config.GetStaffType().GetStdString(), "moderator");
  EXPECT_EQ(config.GetDatabase().GetStdString(), "postgresql:host=/tmp/x password=pw");
  EXPECT_EQ(config.GetDataFolder().GetStdString(), "data");

  // Written and read back: the channels without their passwords.
  CMetaserverConfiguration again;
  WriteAndRead(config, again);
  ASSERT_EQ(again.GetChannels().GetSize(), 3);
  EXPECT_EQ(again.GetChannels()[0]->GetName().GetStdString(), "GENERAL");
  // The password stays out of the written form, although the source object still holds "secret".
  EXPECT_EQ(again.GetChannels()[0]->GetPassword().GetStdString(), "");
  EXPECT_EQ(again.GetGame().GetStdString(), "othergame");
  // The test frees the channels itself. Reading built separate objects for the second
  // configuration, so no channel is deleted twice, but neither configuration's list may be used
  // afterwards.
  for (CChannel* channel : config.GetChannels())
    delete channel;
  for (CChannel* channel : again.GetChannels())
    delete channel;
  CLexer::DestroyTokens();
}

TEST(LobbyHostConfiguration, GameIdentifiersThatMayNameTables)
{
  // An accepted name starts with a lower-case letter and goes on with lower-case letters, digits
  // or underscores, up to 32 characters. The two long cases sit on that limit: 26 letters and 6
  // digits pass, one digit more fails.
  struct SCase
  {
    char const* m_Game;
    bool m_bValid;
  } const cases[] = {
    {"grandstrategy", true}, {"a", true}, {"game_2", true}, {"abcdefghijklmnopqrstuvwxyz012345", true},
    {"", false}, {"Bad Name", false}, {"2game", false}, {"_game", false}, {"game\"; DROP", false},
    {"Game", false}, {"abcdefghijklmnopqrstuvwxyz0123456", false}, {"g\xF6", false},
  };
  for (SCase const& c : cases)
    EXPECT_EQ(LobbyTables::IsValidGame(CString(c.m_Game)), c.m_bValid) << c.m_Game;
  // Quoting wraps the name in double quotes and doubles each one inside, as SQL identifiers
  // require: a"b becomes "a""b".
  EXPECT_EQ(LobbyTables::Quoted(CString("a\"b")).GetStdString(), "\"a\"\"b\"");
}

/*
 * Keeps, copies and serialises the record of one game and translates its status and type to and
 * from text. WriteMembers and ReadMember must agree on the keywords and on the form of each value:
 * enums and the port go out as integers, the date as text. Outside the destructor the stored game
 * is replaced through SetGame alone, which frees the old blob. The removal mark is copied with the
 * record but not written.
 */
#include "engine/lobby/gameinfo.h"

#include "engine/foundation/blob.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "engine/lobby/metaserveruser.h"

namespace
{
// Indexed by GAMESTATUS, so the order must follow the enum, and the bound 5 in both lookups must
// follow the length of the table.
char const* const STATUS_TEXTS[] = {"NEW", "RUNNING", "FINNISHED", "SAVED", "SAVED_LOBBY", "PUBL_SAVED_LOBBY"};
}

CGameInfo::CGameInfo(GAMETYPES type, unsigned int address, unsigned short port, CString const& name,
                     CString const& creator, bool ladder, CString const& password, CMetaserverDate const& date)
  : m_eType(type), m_nAddress(address), m_nPort(port), m_Name(name), m_Creator(creator), m_bLadder(ladder),
    m_Password(password), m_Created(date)
{
}

// The assignment frees the blob held before. That works on a new object because the default member
// initialiser has already set m_pGame to null.
CGameInfo::CGameInfo(CGameInfo const& other) : CPersistent(other)
{
  *this = other;
}

CGameInfo& CGameInfo::operator=(CGameInfo const& other)
{
  if (this == &other)
    return *this;
  m_Players = other.m_Players;
  SetGame(other.m_pGame != nullptr ? new CBlob(*other.m_pGame) : nullptr);
  m_eType = other.m_eType;
  m_eStatus = other.m_eStatus;
  m_nAddress = other.m_nAddress;
  m_nPort = other.m_nPort;
  m_Name = other.m_Name;
  m_Creator = other.m_Creator;
  m_bToBeRemoved = other.m_bToBeRemoved;
  m_nId = other.m_nId;
  m_bLadder = other.m_bLadder;
  m_Password = other.m_Password;
  m_Created = other.m_Created;
  return *this;
}

CGameInfo::~CGameInfo()
{
  delete m_pGame;
}

void CGameInfo::SetGame(CBlob* game)
{
  // Setting the blob already held must do nothing; without this test it would be deleted and then
  // kept.
  if (game == m_pGame)
    return;
  delete m_pGame;
  m_pGame = game;
}

void CGameInfo::Join(CMetaserverUser* user)
{
  if (user != nullptr)
    m_Players.Add(user->GetName());
}

void CGameInfo::Leave(CMetaserverUser* user)
{
  if (user == nullptr)
    return;
  // The game is flagged by name, whether or not the creator is among the players.
  if (user->GetName() == m_Creator)
    SetToBeRemoved();
  for (int i = 0; i < m_Players.GetSize(); ++i)
    if (m_Players[i] == user->GetName())
    {
      // Join can add a name twice and only one entry goes: from A, B, A the leaving of A leaves B,
      // A.
      m_Players.RemoveAt(i);
      return;
    }
}

CString CGameInfo::GetStringFromStatus(GAMESTATUS status)
{
  int const value = static_cast<int>(status);
  // A status read from a message can be any integer, so the index is checked: 3 gives SAVED, while
  // 6 or -1 gives an empty text.
  return value >= 0 && value <= 5 ? CString(STATUS_TEXTS[value]) : CString();
}

CGameInfo::GAMESTATUS CGameInfo::GetStatusFromString(CString const& text)
{
  // "NEW" is not looked for: it is the value of any text that is no other status.
  for (int value = 1; value <= 5; ++value)
    if (text == CString(STATUS_TEXTS[value]))
      return static_cast<GAMESTATUS>(value);
  return STATUS_NEW;
}

CString CGameInfo::GetStringFromType(GAMETYPES type)
{
  // Only the tournament type has a text of its own, so the way back can change a type:
  // TYPE_ANNOUNCED (2) becomes NORMAL and is read again as TYPE_NORMAL (1).
  return CString(type == TYPE_TOURNAMENT ? TOURNAMENT_TEXT : NORMAL_TEXT);
}

CGameInfo::GAMETYPES CGameInfo::GetTypeFromString(CString const& text)
{
  return text == CString(TOURNAMENT_TEXT) ? TYPE_TOURNAMENT : TYPE_NORMAL;
}

void CGameInfo::WriteMembers(CWriter& writer)
{
  // An empty player list or a null stored game is left out, and a new record read without them
  // keeps its defaults.
  if (!m_Players.IsEmpty())
    writer.WriteUniform(KW_userslist, m_Players);
  if (m_pGame != nullptr)
    writer.Write(KW_game, m_pGame);
  writer.Write(KW_status, static_cast<int>(m_eStatus));
  writer.Write(KW_type, static_cast<int>(m_eType));
  writer.Write(KW_address, m_nAddress);
  writer.Write(KW_port, static_cast<int>(m_nPort));
  writer.Write(KW_name, m_Name);
  writer.Write(KW_creator, m_Creator);
  writer.Write(KW_identity, static_cast<int>(m_nId));
  writer.Write(KW_ladder, m_bLadder);
  writer.Write(KW_password, m_Password);
  writer.Write(KW_datetime, m_Created.GetString());
}

void CGameInfo::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_userslist:
    reader.ReadUniform(m_Players);
    break;
  case KW_game:
  {
    CBlob* game = new CBlob();
    // The record owns the blob before it is filled, so an earlier one is freed here and the new
    // one is freed with the record.
    SetGame(game);
    reader.Read(game);
    break;
  }
  case KW_status:
  {
    int value = 0;
    reader.Read(value);
    m_eStatus = static_cast<GAMESTATUS>(value);
    break;
  }
  case KW_type:
  {
    int value = 0;
    reader.Read(value);
    m_eType = static_cast<GAMETYPES>(value);
    break;
  }
  case KW_address:
    reader.Read(m_nAddress);
    break;
  case KW_port:
    reader.Read(m_nPort);
    break;
  case KW_identity:
    reader.Read(m_nId);
    break;
  case KW_ladder:
    reader.Read(m_bLadder);
    break;
  case KW_name:
    reader.Read(m_Name);
    break;
  case KW_creator:
    reader.Read(m_Creator);
    break;
  case KW_password:
    reader.Read(m_Password);
    break;
  case KW_datetime:
  {
    CString text;
    reader.Read(text);
    m_Created = CMetaserverDate(text);
    break;
  }
  default:
    CPersistent::ReadMember(reader, token);
    break;
  }
}

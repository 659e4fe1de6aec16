/*
 * Moves a logged-in user between channels and games, interprets what the user types, and tidies
 * the games tables when the record is destroyed. m_pChannel has to agree with the channel's own
 * membership, so the methods that change it also call Join or Part on the channel. A typed join
 * command runs through PostChatMessage into JoinChannel, and destruction parts the channel before
 * RemoveMyGames works on the database.
 */
#include "engine/lobby/metaserveruser.h"

#include "engine/foundation/exception.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/wellknownids.h"
#include "engine/lobby/channel.h"
#include "engine/lobby/chatmessages.h"
#include "engine/lobby/gameinfo.h"
#include "engine/lobby/lobbydatabase.h"
#include "engine/lobby/lobbytables.h"
#include "engine/lobby/metaserverapplication.h"

CMetaserverUser::~CMetaserverUser()
{
  if (m_pChannel != nullptr)
    m_pChannel->Part(this);
  m_pChannel = nullptr;
  if (m_bCleanUp)
    RemoveMyGames();
}

bool CMetaserverUser::JoinChannel(CChannel* channel, CString const& password)
{
  if (channel == nullptr)
    return false;
  // Joining comes before parting, so a refused password leaves the user in the old channel with
  // m_pChannel unchanged.
  if (channel->Join(this, password))
  {
    // Joining the current channel again must not part it, or the user would drop out of the
    // channel just joined.
    if (m_pChannel != nullptr && m_pChannel != channel)
      m_pChannel->Part(this);
    m_pChannel = channel;
    return true;
  }
  PostToUser(new CDistributeChatMessage(CString("Bad password, very bad."), m_nAddress, m_nPort, true));
  return false;
}

void CMetaserverUser::JoinGame(CGameInfo* game)
{
  // The channel is left even when the game is null.
  if (m_pChannel != nullptr)
    m_pChannel->Part(this);
  m_pChannel = nullptr;
  if (game != nullptr)
    game->Join(this);
}

void CMetaserverUser::LeaveGame(CGameInfo* game)
{
  if (game != nullptr)
    game->Leave(this);
}

void CMetaserverUser::PostChatMessage(CString const& typed)
{
  CString const text = typed.Trim();
  std::string const& s = text.GetStdString();
  if (s.empty() || s[0] != '/')
  {
    // Ordinary text, an empty line included, goes to the channel; without a channel it is dropped.
    if (m_pChannel != nullptr)
      m_pChannel->PostMessageA(text, this);
    return;
  }
  // For "/join Lobby my key" the first space is at 5, so word is "join" and argument starts as
  // "Lobby my key". Its first space, also at 5, splits it into argument "Lobby" and rest "my key":
  // a password may contain spaces, a channel name may not.
  size_t const space = s.find(' ');
  std::string const word = space == std::string::npos ? s.substr(1) : s.substr(1, space - 1);
  std::string argument = space == std::string::npos || space + 1 >= s.size() ? std::string() : s.substr(space + 1);
  std::string rest;
  size_t const second = argument.find(' ');
  if (second != std::string::npos)
  {
    rest = argument.substr(second + 1);
    argument = argument.substr(0, second);
  }
  // The password of a join is not logged.
  Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Command: " << CString(word) << " " << CString(argument)
                                                   << (rest.empty() ? CString(" ") : CString(" ***")) << std::endl;
  if (word == "join" || word == "Join" || word == "J" || word == "j")
  {
    auto* application = dynamic_cast<CMetaServerApplication*>(CReferenceObject::GetObjectFromID(META_SERVER));
    if (application == nullptr)
      return;
    if (CChannel* channel = application->GetChannel(CString(argument)))
    {
      JoinChannel(channel, CString(rest));
      return;
    }
    // The array is the caller's to free and only its size is needed. With 999 channels one more is
    // made, with 1000 the command is refused; existing channels were looked up above and can still
    // be joined.
    CArray<CChannel*>* channels = application->GetChannelsArray();
    int const count = channels->GetSize();
    delete channels;
    if (count >= CHANNEL_LIMIT)
    {
      PostToUser(new CDistributeChatMessage(CString("Illegal Command!"), m_nAddress, m_nPort, true));
      return;
    }
    auto* channel = new CChannel(CString(argument), CChannel::CHANNEL_USER);
    application->AddChannel(channel);
    JoinChannel(channel, CString());
    return;
  }
  // A slash word other than join is posted to the channel as typed, slash included.
  if (m_pChannel != nullptr)
    m_pChannel->PostMessageA(text, this);
}

void CMetaserverUser::RemoveMyGames()
{
  CLobbyDatabase* database = CMetaServerApplication::GetDatabase();
  if (database == nullptr)
    return;
  CString const games = LobbyTables::Games(CString(LobbyTables::DEFAULT_GAME));
  CString const stored = LobbyTables::StoredGames();
  try
  {
    // The ids are fetched first because the same game is deleted from two tables by its id. A
    // failure in this block returns before the status changes below.
    CQueryResponce const created =
      database->Query("SELECT id FROM " + games + " WHERE creator = $1 AND status = 'created'", LobbyValues({m_Name}));
    for (int row = 0; row < created.GetNumberOfRows(); ++row)
    {
      CString const id = created.GetValue(row, 0);
      database->Query("DELETE FROM " + games + " WHERE id = $1", LobbyValues({id}));
      database->Query("DELETE FROM " + stored + " WHERE id = $1", LobbyValues({id}));
    }
  }
  catch (CDatabaseException const&)
  {
    Log(__FILE__, __LINE__, LogCategory::METASERVER) << "failed to remove games of user " << m_Name << std::endl;
    return;
  }
  // Each pair is new status, then old status, and the order matters: RUNNING becomes SAVED before
  // RUNNING_LOBBY becomes RUNNING. The other way round, a RUNNING_LOBBY game would pass through
  // RUNNING and end as SAVED.
  char const* const changes[][2] = {{"SAVED", "RUNNING"}, {"RUNNING", "RUNNING_LOBBY"}, {"SAVED", "SAVED_LOBBY"}};
  for (auto const& change : changes)
  {
    // Each change has its own try, so one that fails is logged and the next still runs.
    try
    {
      database->Query("UPDATE " + games + " SET status = $1 WHERE creator = $2 AND status = $3",
                      LobbyValues({CString(change[0]), m_Name, CString(change[1])}));
    }
    catch (CDatabaseException const&)
    {
      Log(__FILE__, __LINE__, LogCategory::METASERVER) << "failed to set games for user " << m_Name << std::endl;
    }
  }
}

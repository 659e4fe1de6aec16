// lobbypeer: a headless client of a lobby host, for tests and for operators.
//
//   lobbypeer probe --address A --port P [--data-version V] [--data-folder D]
//   lobbypeer session --address A --port P --name NAME [--script FILE]
//
// probe asks the host for its version and type as the game's menu does and prints one line
// "RESULT type T version NAME state S": the type the host answered (4 for a lobby host), the
// host's version name when it differs from this client's (else this client's), and the
// session state (10 when the versions differ). The client's version is the game's over the data
// folder, its data value replaced by V when given.
//
// session connects as a lobby client, reads the password as one line on standard input and runs
// the script's lines (default: login, wait 1, logout): login, keepalive [N], join CHANNEL, say TEXT,
// request KIND, announce NAME [PASSWORD] [nostore], remove KEY, update ID FILE, joingame KEY
// [PASSWORD], leavegame KEY, launch ID [FILE] (the file's bytes as the stored game),
// status ID STATUS [WINNER|-] [DRAWER...], games USER, fetch ID, startown ID, owner ID NEWOWNER,
// find NAME admin|ladder (NAME may be quoted), ban NAME, unban NAME (the rest of the line), logout,
// wait SECONDS, disconnect. A listing prints a line per record; a join password only as "***". It prints one line per reply, "REPLY KEYWORD FIELD=VALUE ..." (the colour byte
// 0xA7 shown as "§"), and "RESULT replies N" at the end. Nothing of the password or its digest
// is printed.

#include <arpa/inet.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/programusage.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/system.h"
#include "engine/frame/version.h"
#include "engine/lobby/channel.h"
#include "engine/lobby/chatmessages.h"
#include "engine/lobby/gamehandlerinterface.h"
#include "engine/lobby/gamemessages.h"
#include "engine/lobby/launchmessages.h"
#include "engine/lobby/lobbystartinterface.h"
#include "engine/lobby/loginmessages.h"
#include "engine/lobby/simplerequest.h"
#include "engine/lobby/statusmessages.h"
#include "engine/lobby/storedgamemessages.h"
#include "engine/lobby/usermessages.h"
#include "engine/foundation/blob.h"
#include "engine/session/chatmessage.h"
#include "engine/session/commandfactory.h"
#include "engine/session/enetinit.h"
#include "engine/session/session.h"
#include "game/state/gameversion.h"

namespace
{
// main passes this table to CheckProgramOptions before its own loop reads the options, and to
// ProgramUsageError when that loop refuses something. An option that takes a value therefore lives
// in two places, a row here and a branch in main, which have to change together.
SProgramUsage const kUsage{"lobbypeer",
                           {"lobbypeer probe --address A --port P [--data-version V] [--data-folder D]",
                            "lobbypeer session --address A --port P --name NAME [--script FILE]"},
                           {{"--address", "A", "the lobby host's address"},
                            {"--name", "NAME", "session: the lobby user name (the password on standard input)"},
                            {"--script", "FILE", "session: the script's lines (default: login, wait 1, logout)"},
                            {"--port", "P", "its port (the game connects to 1636)"},
                            {"--data-version", "V", "announce this data value instead of the data folder's"},
                            {"--data-folder", "D", "the game's data folder (default: the tree's data)"},
                            {"--help", "", "print this and exit"}}};

// RunSession's CSession and the receiver classes below are all built with this one name. The probe
// uses a name of its own and makes no receivers.
constexpr char CLIENT_SESSION[] = "METASERVER_CLIENTSESSION";
// Counts lines, not answers from the host: a listing of two games adds three, one for its header
// and one for each record.
int g_nReplies = 0;

// The colour byte as the terminal shows it.
std::string Shown(CString const& text)
{
  // A single 0xA7 byte becomes the two bytes C2 A7, its UTF-8 form. Other bytes pass through
  // unchanged, so other text above ASCII is printed as the host sent it.
  std::string shown;
  for (char c : text.GetStdString())
    shown += c == '\xA7' ? std::string("\xC2\xA7") : std::string(1, c);
  return shown;
}

// Everything the receivers print goes through here, which keeps the final "RESULT replies N" equal
// to the number of REPLY lines. The flush lets a program reading through a pipe see each reply as
// it comes.
void Reply(std::string const& line)
{
  ++g_nReplies;
  std::printf("REPLY %s\n", line.c_str());
  std::fflush(stdout);
}

// Prints the answer to a login and keeps the user number, which the script's join and say send
// along. A script should wait for the login reply before it uses those two.
class CPeerLogin : public TLoginInterface
{
public:
  CPeerLogin() : TLoginInterface(CString(CLIENT_SESSION)) {}
  // 0 until the first login reply, and that is what an early join or say sends. Each reply
  // overwrites it, whatever its result.
  unsigned int m_nUserId = 0;
  void OnLoginReturned(ELoginResponceTypes result, unsigned int userId, EMetaUserType type) override
  {
    m_nUserId = userId;
    // The result and the user type are printed as the numbers of their enums, so renumbering
    // either enum changes this output.
    Reply("loginresponce loginresult=" + std::to_string(result) + " user=" + std::to_string(userId) +
          " type=" + std::to_string(type));
  }
};

// No posted command is handed this object. Only the session name it is built with ties it to the
// session, as with the receivers below other than the channel one, which goes along with each
// join.
class CPeerServer : public CServerInterface
{
public:
  CPeerServer() : CServerInterface(CString(CLIENT_SESSION)) {}
  void OnNotConnected() override { Reply("notconnected"); }
  void OnMotDReceived(CString const& text) override { Reply("motd text=" + Shown(text)); }
};

class CPeerChannels : public TChannelHandlerInterface
{
public:
  CPeerChannels() : TChannelHandlerInterface(CString(CLIENT_SESSION)) {}
  void OnChannelListReceived(CArray<CChannel*>& channels) override
  {
    // Names are joined with commas and no blanks: channels a and b give "channels=a,b", and an
    // empty list gives "channels=" with nothing after it.
    std::string names;
    for (CChannel* channel : channels)
      names += (names.empty() ? "" : ",") + Shown(channel->GetName());
    Reply("channellistreply channels=" + names);
  }
  void OnUserListReceived(CArray<CString>& users, CString const& channel) override
  {
    std::string names;
    for (CString const& user : users)
      names += (names.empty() ? "" : ",") + Shown(user);
    Reply("channeluserlist channel=" + Shown(channel) + " users=" + names);
  }
  void OnUserChange(CString const& user, CString const& channel, bool joined) override
  {
    Reply("chatuserschange user=" + Shown(user) + " joined=" + (joined ? "1" : "0") + " channel=" + Shown(channel));
  }
};

class CPeerChat : public CMessageHandlerInterface
{
public:
  CPeerChat() : CMessageHandlerInterface(CString(CLIENT_SESSION)) {}
  void OnIncommingMessage(CChatMessage* message, bool notice) override
  {
    Reply("distributechat text=" + Shown(message->GetMsg()) + " notice=" + (notice ? "1" : "0"));
  }
};

// One game record; a join password shows only whether there is one.
std::string Shown(CGameInfo const& game)
{
  // INET_ADDRSTRLEN has room for the longest dotted address and its closing zero.
  char address[INET_ADDRSTRLEN] = "";
  // inet_ntop reads the four bytes in the order they lie in memory, so the record's address has to
  // be in network order already: the bytes 127, 0, 0, 1 print as 127.0.0.1. Swapping them here
  // would print it reversed.
  uint32_t const raw = game.GetAdress();
  inet_ntop(AF_INET, &raw, address, sizeof(address));
  std::string players;
  for (CString const& player : game.GetPlayers())
    players += (players.empty() ? "" : ",") + Shown(player);
  // "password=" with nothing after it means an open game. "stored=" appears only when the record
  // carries a stored game, so a line without it differs from one with "stored=0".
  return "id=" + std::to_string(game.GetId()) + " name=" + Shown(game.GetName()) + " creator=" + Shown(game.GetCreator()) +
         " status=" + std::to_string(game.GetStatus()) + " type=" + std::to_string(game.GetType()) +
         " address=" + address + " port=" + std::to_string(game.GetGamePort()) + " ladder=" +
         (game.IsLadder() ? "1" : "0") + " password=" + (game.GetPassword().IsEmpty() ? "" : "***") +
         " players=" + players + " date=" + game.GetCreatedOnString().GetStdString() +
         (game.GetGame() != nullptr ? " stored=" + std::to_string(game.GetGame()->GetSize()) : std::string());
}

// The header comes first and gives the number of record lines to expect after it. The kind is a
// label chosen by the receiver that calls this, "0" for own games, "1" for the game list and "2"
// for the ladder, so the output shows which receiver got the list.
void ReplyListing(char const* kind, CArray<CGameInfo*>& games)
{
  Reply(std::string("gamelist kind=") + kind + " records=" + std::to_string(games.GetSize()));
  for (CGameInfo* game : games)
    Reply("game " + Shown(*game));
}

class CPeerGames : public CGameHandlerInterface
{
public:
  CPeerGames() : CGameHandlerInterface(CString(CLIENT_SESSION)) {}
  void OnGameListReceived(CArray<CGameInfo*>& games) override { ReplyListing("1", games); }
};

// Takes the same kind of list as CPeerGames but labels it "0", and also prints the answer that
// lets a player start his own game.
class CPeerMyGames : public CMyGamesHandlerInterface
{
public:
  CPeerMyGames() : CMyGamesHandlerInterface(CString(CLIENT_SESSION)) {}
  void OnGameListReceived(CArray<CGameInfo*>& games) override { ReplyListing("0", games); }
  void OnStartOwnGame(CGameInfo& game) override { Reply("startowngame " + Shown(game)); }
};

// The printed words are easy to mix up: OnGameLaunched prints "announcedone" here, while
// "gamelaunched" comes from CPeerStart's OnStartAccepted. A test that waits for a launch must look
// for the right one.
class CPeerLaunch : public CGameLaunchInterface
{
public:
  CPeerLaunch() : CGameLaunchInterface(CString(CLIENT_SESSION)) {}
  void OnGameLaunched(CGameInfo* game) override { Reply("announcedone " + Shown(*game)); }
};

// The setup screen's place: the lobby's confirmation of a launch.
class CPeerStart : public CReferenceObject, public CLobbyStartInterface
{
public:
  // This class derives from CReferenceObject directly, so it has to name its object type itself
  // next to the session name. The other receivers leave that to their interface's constructor.
  CPeerStart() : CReferenceObject(METASERVER_LOBBYHANDLER, CString(CLIENT_SESSION)) {}
  void OnStartAccepted() override { Reply("gamelaunched"); }
};

std::string Shown(CMetaserverUserInfo const& user)
{
  std::string line = "user name=" + Shown(user.GetName()) + " type=" + std::to_string(user.GetType()) +
                     " loggedin=" + (user.IsLoggedIn() ? "1" : "0") + " status=" + std::to_string(user.GetStatus());
  // Without ladder information the line ends at the status, so a reader can tell a user with no
  // ladder record from one whose counts are all 0.
  if (user.HasLadderInfo())
    line += " started=" + std::to_string(user.GetStarted()) + " finished=" + std::to_string(user.GetFinished()) +
            " won=" + std::to_string(user.GetWon()) + " lost=" + std::to_string(user.GetLost()) +
            " draws=" + std::to_string(user.GetDraws()) + " score=" + std::to_string(user.GetScore()) +
            " rank=" + std::to_string(user.GetRank());
  return line;
}

// Works as ReplyListing does, for users: a header with the number of records, then a line for
// each. The target tells the administrator's list ("0") from the ladder's ("1").
void ReplyUsers(char const* target, CArray<CMetaserverUserInfo>& users)
{
  Reply(std::string("alluserlist target=") + target + " records=" + std::to_string(users.GetSize()));
  for (CMetaserverUserInfo const& user : users)
    Reply(Shown(user));
}

// The administrator's and the ladder's receivers print the same kinds of user lines. The target
// and source fields, 0 here and 1 in CPeerLadder, are what tells them apart.
class CPeerAdmin : public CAdminHandlerInterface
{
public:
  CPeerAdmin() : CAdminHandlerInterface(CString(CLIENT_SESSION)) {}
  void OnUserListReceived(CArray<CMetaserverUserInfo>& users) override { ReplyUsers("0", users); }
  void OnUserFound(CMetaserverUserInfo& user) override { Reply("finduserresponce source=0 " + Shown(user)); }
};

// Besides users, this one takes the ladder's game list, as kind "2", and single games, printed as
// "gamereceived".
class CPeerLadder : public CLadderHandlerInterface
{
public:
  CPeerLadder() : CLadderHandlerInterface(CString(CLIENT_SESSION)) {}
  void OnUserListReceived(CArray<CMetaserverUserInfo>& users) override { ReplyUsers("1", users); }
  void OnUserFound(CMetaserverUserInfo& user) override { Reply("finduserresponce source=1 " + Shown(user)); }
  void OnGameListReceived(CArray<CGameInfo*>& games) override { ReplyListing("2", games); }
  void OnGameReceived(CGameInfo& game) override { Reply("gamereceived " + Shown(game)); }
};

// Updates the session for the seconds (at least one update).
void Pump(CSession& session, double seconds)
{
  // The clock is read only after an update, so 0 seconds still gives one update and a slow update
  // can run past the end. The loop has no sleep of its own. The steady clock keeps a change of the
  // system time from stretching or cutting the wait.
  auto const end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  do
    session.Update();
  while (std::chrono::steady_clock::now() < end);
}

// Plays the script against the host, one command after another, while the receivers print what
// comes back during the updates. Returns 0 when the script ran, 1 when no session came about, and
// 2 for a script that cannot be read or that has a line not known.
int RunSession(std::string const& address, int port, std::string const& name, std::string const& script,
               CVersion const& version)
{
  // Read before anything else, even for a script without a login, so the caller must send a line
  // or close the input or the program waits here. At the end of input the password stays empty.
  std::string password;
  std::getline(std::cin, password);
  std::vector<std::string> lines;
  // The waits are what lets replies arrive: the first gives the login time to be answered, the
  // second keeps the session updated after the logout is posted.
  if (script.empty())
    lines = {"login", "wait 1", "logout", "wait 1"};
  else
  {
    std::ifstream in(script);
    if (!in)
    {
      std::fprintf(stderr, "lobbypeer: cannot read the script %s\n", script.c_str());
      return 2;
    }
    // Only wholly empty lines are dropped. A line of blanks is kept, gives an empty word and is
    // reported as not known, and so is a remark, since the script has no comment sign.
    for (std::string line; std::getline(in, line);)
      if (!line.empty())
        lines.push_back(line);
  }
  // Done before the session exists and undone by DeInitOrders on both ways out from here. The
  // return for an unreadable script comes earlier and has nothing to undo.
  AddLobbyPrototypes();
  int code = 0;
  {
    // The block ends the receivers and then the session before the DeInitOrders at the end of the
    // function runs.
    CSession session(CString(CLIENT_SESSION), CString(address.c_str()), SESSION_BASIC_CLIENT, port, 0, 0, 0, version);
    session.SetLobbySession(true);
    // Connect can succeed while the state says that the versions differ, so both are tested.
    // Either way the RESULT line has the connection form, without a count of replies.
    if (!session.Connect(0) || session.GetState() == SESSION_BAD_VERSION)
    {
      std::printf("RESULT connected 0 state %d\n", session.GetState());
      DeInitOrders();
      return 1;
    }
    // The host's synch list is empty: the session runs at once and no reply waits to join.
    session.RequestSynch();
    // The receivers stand ready before the first command is posted and live to the end of the
    // block, so a reply that comes during the last Pump still finds them.
    CPeerLogin login;
    CPeerServer server;
    CPeerChannels channels;
    CPeerChat chat;
    CPeerGames games;
    CPeerMyGames myGames;
    CPeerLaunch launch;
    CPeerStart start;
    CPeerAdmin admin;
    CPeerLadder ladder;
    // Each command below carries the user and the password again, not only the login.
    CString const user(name.c_str()), secret(password.c_str());
    bool connected = true;
    for (std::string const& line : lines)
    {
      // Values are read word by word. One that is left out keeps its starting value and the
      // command is still posted: "fetch" alone asks for game 0.
      std::istringstream words(line);
      std::string word;
      words >> word;
      if (word == "login")
        session.Post(new CRequestLogin(user, secret, CRef<TLoginInterface>(&login)));
      else if (word == "keepalive")
      {
        // "keepalive N": N in a row, the session updated between every hundred.
        long count = 1;
        // "keepalive" alone keeps the 1. Text that is not a number sets the count to 0, and
        // nothing is posted.
        words >> count;
        for (long i = 0; i < count; ++i)
        {
          session.Post(new CKeepAlive(user, secret));
          // With N = 250 the session is updated after the 100th and the 200th, and the last 50 go
          // out with the Pump that follows the line.
          if (i % 100 == 99)
            session.Update();
        }
      }
      else if (word == "logout")
        session.Post(new CLogout(user, secret));
      else if (word == "join")
      {
        std::string channel;
        words >> channel;
        session.Post(new CJoinChannel(CString(channel.c_str()), login.m_nUserId, CString(), user, secret,
                                      CRef<TChannelHandlerInterface>(&channels)));
      }
      else if (word == "say")
      {
        std::string text;
        // The rest of the line is the text, blanks included. Only the one blank after the word is
        // dropped, so two blanks before "hi" send " hi".
        std::getline(words, text);
        if (!text.empty() && text[0] == ' ')
          text.erase(0, 1);
        session.Post(new CSendMessage(CString(text.c_str()), login.m_nUserId, user, secret));
      }
      else if (word == "request")
      {
        int kind = 0;
        // The number is passed on without a range check, so a script can post kinds the enum does
        // not name.
        words >> kind;
        session.Post(new CSimpleRequest(static_cast<CSimpleRequest::ESimpleRequestType>(kind), user, secret));
      }
      else if (word == "joingame" || word == "leavegame")
      {
        // joingame KEY [PASSWORD], leavegame KEY
        std::string key, gamePassword;
        words >> key >> gamePassword;
        // One command serves both words, and its flag tells joining from leaving. Leaving normally
        // sends an empty password, since its line has none.
        session.Post(new CJoinGame(CString(key.c_str()), user, word == "joingame", CString(gamePassword.c_str()), secret));
      }
      else if (word == "games")
      {
        std::string creator;
        words >> creator;
        session.Post(new CRequestUsersGames(CString(creator.c_str()), user, secret));
      }
      else if (word == "fetch" || word == "startown")
      {
        int id = 0;
        words >> id;
        if (word == "fetch")
          session.Post(new CRequestGame(id, user, secret));
        else
          session.Post(new CReqestStartOwn(id, user, secret));
      }
      else if (word == "owner")
      {
        unsigned int id = 0;
        std::string owner;
        words >> id >> owner;
        session.Post(new CChangeOwner(id, CString(owner.c_str()), user, secret));
      }
      else if (word == "status")
      {
        // status ID STATUS [WINNER|-] [DRAWER...]: "-" for no winner
        int id = 0, status = 0;
        std::string winner, drawer;
        // "status 7 2 - ann bob" gives game 7, status 2, no winner and the drawers ann and bob.
        // Names end at a blank here. To list drawers without a winner the "-" must be there, or
        // the first drawer is read as the winner.
        words >> id >> status >> winner;
        CArray<CString> drawers;
        while (words >> drawer)
          drawers.Add(CString(drawer.c_str()));
        session.Post(new CUpdateGameStatus(id, status, CString(winner == "-" ? "" : winner.c_str()), drawers, user, secret));
      }
      else if (word == "launch")
      {
        // launch ID [FILE]: the file's bytes as the stored game
        int id = 0;
        std::string file;
        words >> id >> file;
        // Stays null when the line names no file, which posts a launch without a stored game. An
        // empty file still makes a blob, of 0 bytes.
        CBlob* blob = nullptr;
        if (!file.empty())
        {
          std::ifstream in(file, std::ios::binary);
          std::string const bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
          blob = new CBlob();
          blob->Append(bytes.data(), static_cast<unsigned long>(bytes.size()));
        }
        session.Post(new CLaunchRequest(id, blob, user, secret));
      }
      else if (word == "announce")
      {
        // announce NAME [PASSWORD] [nostore]
        std::string gameName, password, flag;
        // "announce G nostore" first reads "nostore" as the password. The swap moves it to the
        // flag and leaves the password empty, so "nostore" cannot itself be a game's password.
        // This password is the game's and hides the login's, which the command still gets as the
        // secret.
        words >> gameName >> password >> flag;
        if (password == "nostore")
          std::swap(password, flag);
        CGameInfo game(CGameInfo::TYPE_ANNOUNCED, 0, 0, CString(gameName.c_str()), user, false,
                       CString(password.c_str()), CMetaserverDate());
        // The last argument is true unless the flag is exactly "nostore"; another third word
        // changes nothing.
        session.Post(new CAnnounceGame(&game, user, secret, flag != "nostore"));
      }
      else if (word == "remove")
      {
        std::string key;
        words >> key;
        session.Post(new CRemoveGame(CString(key.c_str()), user, secret));
      }
      else if (word == "update")
      {
        int id = 0;
        std::string file;
        words >> id >> file;
        std::ifstream in(file, std::ios::binary);
        std::string const bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto* blob = new CBlob();
        blob->Append(bytes.data(), static_cast<unsigned long>(bytes.size()));
        session.Post(new CUpdateGame(id, blob, user, secret));
      }
      else if (word == "find")
      {
        // find NAME admin|ladder; the name may be quoted to keep its blanks: find "  bob " admin
        std::string rest, sought, source;
        std::getline(words, rest);
        // The first and the last quote mark the name, so quotes inside it are kept: "a"b" looks
        // for a"b. With a single quote both positions are equal, and the line is read as plain
        // words instead.
        size_t const open = rest.find('"'), close = rest.rfind('"');
        if (open != std::string::npos && close > open)
        {
          sought = rest.substr(open + 1, close - open - 1);
          std::istringstream(rest.substr(close + 1)) >> source;
        }
        else
          std::istringstream(rest) >> sought >> source;
        // Any source other than "ladder", or none, asks the administrator's list.
        session.Post(new CFindUser(CString(sought.c_str()),
                                   source == "ladder" ? CFindUser::SOURCE_LADDER : CFindUser::SOURCE_ADMIN, user, secret));
      }
      else if (word == "ban" || word == "unban")
      {
        std::string rest;
        // Names are not quoted here: quotes would be sent as part of the name, and so would blanks
        // at the end of the line.
        std::getline(words, rest);
        if (!rest.empty() && rest[0] == ' ')
          rest.erase(0, 1);
        session.Post(new CBanUser(CString(rest.c_str()), word == "ban", user, secret));
      }
      else if (word == "wait")
      {
        double seconds = 0;
        // Fractions are allowed, as in "wait 0.5". Without a number the wait is 0, which is still
        // one update.
        words >> seconds;
        Pump(session, seconds);
      }
      else if (word == "disconnect")
      {
        session.Disconnect(1000);
        // Clearing this skips the closing Pump and a second Disconnect below. The break leaves the
        // rest of the script unread.
        connected = false;
        break;
      }
      else
      {
        std::fprintf(stderr, "lobbypeer: script line not known: %s\n", line.c_str());
        // The lines after it still run; only the exit status remembers the mistake.
        code = 2;
      }
      // Gives each command a twentieth of a second to go out and be answered before the next line.
      // A reply that takes longer needs a "wait" in the script if a later line depends on it.
      if (connected)
        Pump(session, 0.05);
    }
    if (connected)
    {
      // A last chance for replies still on their way; what comes after the Disconnect is not
      // counted.
      Pump(session, 0.3);
      session.Disconnect(1000);
    }
  }
  DeInitOrders();
  std::printf("RESULT replies %d\n", g_nReplies);
  return code;
}

}

// Reads the mode and its options, builds the version to announce and sets up the engine, then
// either plays a script through RunSession or asks the host once and prints the answer.
int main(int argc, char** argv)
{
  // A negative status means go on; any other is the exit status.
  if (int const status = CheckProgramOptions(argc, argv, kUsage); status >= 0)
    return status;
  std::string const mode = argc >= 2 ? argv[1] : "";
  if (mode != "probe" && mode != "session")
    return ProgramUsageError(kUsage, "a mode is needed: probe or session");
  std::string address = "127.0.0.1", folder = LOBBYPEER_DEFAULT_FOLDER, name, script;
  int port = LOBBY_PORT;
  bool dataGiven = false;
  int dataValue = 0;
  // Options start after the mode and come in pairs, each with a value, so the loop moves two
  // places a round. When an option is repeated the last one counts.
  for (int i = 2; i < argc; ++i)
  {
    std::string const argument = argv[i];
    if (i + 1 >= argc)
      return ProgramUsageError(kUsage, "option " + argument + " needs a value");
    std::string const value = argv[++i];
    if (argument == "--address")
      address = value;
    else if (argument == "--port")
    {
      if (!ParseProgramNumber(value.c_str(), 1, 65535, port))
        return ProgramUsageError(kUsage, "--port is 1 to 65535");
    }
    else if (argument == "--data-version")
    {
      // A flag of its own is needed because every 32-bit number, 0 included, is a value that may
      // be asked for.
      dataGiven = true;
      if (!ParseProgramNumber(value.c_str(), INT32_MIN, INT32_MAX, dataValue))
        return ProgramUsageError(kUsage, "--data-version is a whole number");
    }
    else if (argument == "--data-folder")
      folder = value;
    else if (argument == "--name" && mode == "session")
      name = value;
    else if (argument == "--script" && mode == "session")
      script = value;
    else
      return ProgramUsageError(kUsage, "unknown option " + argument);
  }
  // The given data value goes in after the version is made over the folder, so that it is the one
  // the sessions announce.
  CVersion version;
  MakeGameVersionOver(folder.c_str(), version);
  if (dataGiven)
    version.SetDataValue(static_cast<int32_t>(dataValue));
  // The engine's objects and the transports are set up before either mode makes a CSession.
  CReferenceObject::TotalInit(0, 1);
  RegisterNetworkTransports();
  if (mode == "session")
  {
    if (name.empty())
      return ProgramUsageError(kUsage, "session needs --name NAME");
    // The status is kept so that CSystem::Destroy runs after RunSession has ended its session and
    // receivers.
    int const code = RunSession(address, port, name, script, version);
    CSystem::Destroy();
    return code;
  }
  int type = 0;
  CString versionName;
  int state = 0;
  {
    // The block ends the session before CSystem::Destroy, which is why the three results are
    // declared outside it.
    CSession session(CString("lobbyprobe"), CString(address.c_str()), SESSION_BASIC_CLIENT, port, 0, 0, 0, version);
    type = session.CheckSessionType();
    // Read after the check, since the state is to show how the check went. It also decides whether
    // the host's version name or this client's is printed.
    state = session.GetState();
    versionName = state == SESSION_BAD_VERSION ? session.GetBadVersion().GetName() : version.GetName();
  }
  CSystem::Destroy();
  std::printf("RESULT type %d version %s state %d\n", type, versionName.GetCharPtr(), state);
  // Only the type decides the exit status: a host of another version that answered type 4 prints
  // state 10 and still ends with 0.
  return type == 0 ? 1 : 0;
}

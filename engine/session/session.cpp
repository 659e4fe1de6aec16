/*
 * Runs one game session: it takes commands from its server, executes them in sequence order and
 * keeps the record from which a joining machine is brought up to date. A frame goes through
 * Update, which lets the server work, puts the waiting and newly collected commands into one
 * batch, executes and frees it, then runs the asynchronous commands. RequestSynch is the joining
 * side: it replays the received game state, then what the server held back, and only then switches
 * to running. Ending takes two steps, because EndSession may be called from inside a command: it
 * only sets a flag, and Update does the work once nothing executes. Commands are owned through raw
 * pointers in lists, so the order in which those lists are emptied matters.
 */
#include "engine/session/session.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/foundation/binlexer.h"
#include "engine/foundation/blob.h"
#include "engine/foundation/exception.h"
#include "engine/foundation/file.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/token.h"
#include "engine/lobby/gameinfo.h"
#include "engine/session/command.h"
#include "engine/session/commandfactory.h"
#include "engine/session/enetinit.h"
#include "engine/session/sessiontiming.h"
#include "engine/session/localserver.h"

namespace
{
// Holds the executing flag for the length of one Execute and gives back what it found, so that
// neither an exception nor a command executed from inside another leaves it wrong.
class CExecutingScope
{
public:
  explicit CExecutingScope(bool& flag) : m_rFlag(flag), m_bBefore(flag) { flag = true; }
  CExecutingScope(CExecutingScope const&) = delete;
  CExecutingScope& operator=(CExecutingScope const&) = delete;
  ~CExecutingScope() { m_rFlag = m_bBefore; }

private:
  bool& m_rFlag;
  bool m_bBefore;
};

// During a long replay the connection is served after this many commands.
constexpr int SYNCH_UPDATE_INTERVAL = 5;

// Used by the constructor that gets a bare basic type; the other one takes the session type from
// its configuration.
ESessionType SessionTypeOfBasicType(ESessionBasicType basicType)
{
  switch (basicType)
  {
  case SESSION_BASIC_CLIENT:
    return SESSION_TYPE_CLIENT;
  case SESSION_BASIC_HOST:
    return SESSION_TYPE_HOST;
  case SESSION_BASIC_LOCAL:
    return SESSION_TYPE_LOCAL;
  case SESSION_BASIC_LOBBY_HOST:
    return SESSION_TYPE_LOBBY_HOST;
  default:
    return SESSION_TYPE_LOCAL;
  }
}
}

// The server is created before Init runs, so a transport's constructor gets a session whose name,
// state and machine id Init has not set yet. Only the address, port, settings, configuration and
// version are in place by then.
CSession::CSession(CString const& name, CString const& address, ESessionBasicType basicType, int32_t port,
                   int32_t setting1, int32_t setting2, int32_t setting3, CVersion const& version, bool)
  : m_AddressText(address),
    m_nPort(port),
    m_nSetting1(setting1),
    m_nSetting2(setting2),
    m_nSetting3(setting3),
    m_Configuration(CString(), address, port, CString("Default Game"), 0u, SESSION_TYPE_NONE, basicType,
                    GAME_STATUS_OPEN, CVersion(), false),
    m_Version(version)
{
  SServerParameters parameters;
  parameters.m_AddressText = address;
  parameters.m_nPort = port;
  // Kept apart from basicType because the default case below replaces it when choosing the
  // transport.
  int serverType = basicType;
  switch (basicType)
  {
  case SESSION_BASIC_CLIENT:
    // A client's first setting is fixed at 1 whatever the caller passed; the caller's value stays
    // in m_nSetting1 only.
    parameters.m_nSetting1 = 1;
    parameters.m_nSetting2 = setting2;
    parameters.m_nSetting3 = setting3;
    break;
  case SESSION_BASIC_HOST:
    parameters.m_nSetting1 = setting1;
    parameters.m_nSetting2 = setting2;
    parameters.m_nSetting3 = setting3;
    break;
  case SESSION_BASIC_LOCAL:
    break;
  default:
    serverType = SESSION_BASIC_LOBBY_HOST;
    parameters.m_nSetting1 = 10000;
    break;
  }
  Init(name, CreateServer(serverType, parameters), basicType, SessionTypeOfBasicType(basicType));
}

// Unlike the other constructor, this one also passes the numeric address, which the transport uses
// when the address text is empty.
CSession::CSession(CSessionConfiguration const& configuration)
  : m_AddressText(configuration.GetAddressAsString()),
    m_nPort(configuration.GetPort()),
    m_nSetting1(10000),
    m_nSetting2(0),
    m_nSetting3(0),
    m_Configuration(configuration),
    m_Version(configuration.GetVersion())
{
  SServerParameters parameters;
  parameters.m_AddressText = configuration.GetAddressAsString();
  parameters.m_nAddress = configuration.GetAddress();
  parameters.m_nPort = configuration.GetPort();
  ESessionBasicType const basicType = configuration.GetBasicType();
  switch (basicType)
  {
  case SESSION_BASIC_CLIENT:
    parameters.m_nSetting1 = 1;
    break;
  case SESSION_BASIC_HOST:
  case SESSION_BASIC_LOBBY_HOST:
    parameters.m_nSetting1 = 10000;
    break;
  default:
    break;
  }
  Init(configuration.GetSessionName(), CreateServer(basicType, parameters), basicType, configuration.GetType());
}

CSession::~CSession()
{
  // The server goes first, while the session it points back to is still whole.
  delete m_pServer;
  m_pServer = nullptr;
  CReferenceObject::RemoveSession(this);
  // Must come before m_Waiting is emptied: DeleteBatch looks there to spare commands that are in
  // both lists, and the loop below then frees them once.
  DeleteBatch();
  for (CCommand* command : m_Waiting)
    delete command;
  m_Waiting.RemoveAll();
  for (CCommand* command : m_SynchList)
    delete command;
  m_SynchList.RemoveAll();
  Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Terminated session " << m_Name << " after " << m_nLastIdentity
                                        << " executed commands" << std::endl;
  for (CApplicationInitializationMessage* message : m_ApplicationMessages)
  {
    // The message class does not free its blob, so both are deleted here, the blob first while the
    // message can still be asked for it.
    delete message->GetBlob();
    delete message;
  }
  m_ApplicationMessages.RemoveAll();
  delete m_pSynchData;
  delete m_pLobbyGame;
}

// Sets the starting values and then the state by basic type: hosts and local sessions run at once,
// while a client stays disconnected. This machine starts as number 1 and the next id to hand out
// is 2. Registration and the running notice come last, when the server pointer and state are
// already valid for whoever reacts.
void CSession::Init(CString const& name, CServer* server, ESessionBasicType basicType, ESessionType sessionType)
{
  m_eLocalGamesType = SESSION_TYPE_NONE;
  m_bHost = basicType == SESSION_BASIC_HOST || basicType == SESSION_BASIC_LOCAL;
  m_nRecentLimit = RECENT_LIMIT;
  m_bExecuting = false;
  m_pLobbyGame = nullptr;
  m_bTakeover = false;
  m_pSynchData = nullptr;
  m_nServerAddress = 0xFFFFFFFFu;
  m_eState = SESSION_DISCONNECTED;
  m_nTick = 0;
  m_bSuccessor = false;
  m_nSuccessorAddress = 0;
  m_eSessionType = sessionType;
  m_Name = name;
  m_nMachineID = 1;
  m_nNextMachineID = 2;
  m_bServerLost = false;
  m_nLastIdentity = 0;
  m_bEndPending = false;
  m_bEnded = false;
  m_bHolding = false;
  m_pServer = server;
  if (basicType == SESSION_BASIC_LOCAL)
    m_eState = SESSION_RUNNING;
  else if (basicType == SESSION_BASIC_HOST)
  {
    m_eState = SESSION_RUNNING;
    // A network host counts itself as connected, so its own id 1 is among those
    // RemoveFromConnectionList can return.
    m_ConnectionList.Append(m_nMachineID);
  }
  else if (basicType == SESSION_BASIC_LOBBY_HOST)
  {
    m_eState = SESSION_RUNNING; // serves from its creation: it joins nobody
    m_bLobby = true;
  }
  CReferenceObject::AddSession(this);
  if (m_bHost)
    NotifySessionChange(INFO_RUNNING);
}

// Never returns null, which is why the rest of the class uses m_pServer without a check. An
// unregistered basic type and a creator that returns null both end in the local server.
CServer* CSession::CreateServer(int basicType, SServerParameters const& parameters)
{
  if (basicType == SESSION_BASIC_LOCAL)
    return new CDummyServer(this);
  CServer::TServerCreator creator = CServer::GetCreator(basicType);
  if (creator != nullptr)
  {
    CServer* server = creator(this, parameters);
    if (server != nullptr)
      return server;
  }
  // Without the networked transport the session still works, alone.
  Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "No transport for session basic type " << basicType
                                          << "; the session runs locally" << std::endl;
  return new CDummyServer(this);
}

void CSession::Post(CCommand* command, bool)
{
  if (command == nullptr)
    return;
  // Traced before the hand-over, since the server may free the command inside Post.
  TraceCommandStage("post", *command);
  m_pServer->Post(command);
}

// For the states that are announced, m_eState is written before the notification, so a listener
// that asks sees the new state. Running and waiting for synch are announced only on a change;
// kicked is announced at each call. The last assignment serves the states without a notification.
void CSession::SetState(ESessionState state)
{
  ESessionState const old = m_eState;
  if (old != SESSION_RUNNING && state == SESSION_RUNNING)
  {
    m_eState = state;
    NotifySessionChange(INFO_RUNNING);
  }
  else if (old != SESSION_WAITING_FOR_SYNCH && state == SESSION_WAITING_FOR_SYNCH)
  {
    m_eState = state;
    NotifySessionChange(INFO_SYNCH_ARRIVED);
  }
  if (state == SESSION_KICKED)
  {
    m_eState = state;
    NotifySessionChange(INFO_KICKED);
  }
  m_eState = state;
}

void CSession::HandleServerLost()
{
  // Taking over as host needs the takeover switch, which nothing turns on: a lost host ends
  // the session.
  NotifySessionChange(INFO_SESSION_ENDED);
}

// Keeps the newest m_nRecentLimit identities, oldest first, for the double check in
// ExecuteAsynchronousCommands. With a limit of 3 and 5, 6, 7 recorded, adding 8 moves the node of
// 5 to the tail and overwrites it, giving 6, 7, 8. The closing loop trims the list when the limit
// has been lowered, and empties it for a limit of 0.
void CSession::RememberIdentity(uint32_t identity)
{
  // A full record passes its oldest node on to the newest identity.
  if (m_nRecentLimit > 0 && m_RecentIdentities.GetSize() >= m_nRecentLimit)
  {
    m_RecentIdentities.MoveToTail(m_RecentIdentities, m_RecentIdentities.GetHead());
    m_RecentIdentities.GetTailData() = identity;
  }
  else
    m_RecentIdentities.Append(identity);
  while (m_RecentIdentities.GetSize() > m_nRecentLimit)
    m_RecentIdentities.RemoveHead();
}

// Turns any exception into a log line and false, so one failing command does not stop the rest of
// a batch. What the command changed before it threw is not undone. While it runs m_bExecuting is
// set, which makes a nested Update serve the connection only.
bool CSession::RunExecute(CCommand& command, bool checked)
{
  CExecutingScope const executing(m_bExecuting);
  CString failure;
  try
  {
    if (checked)
      command.ExecuteChecked();
    else
      command.Execute();
    return true;
  }
  catch (CException& exception)
  {
    failure = exception.GetInfo();
  }
  catch (std::exception& exception)
  {
    failure = CString(exception.what());
  }
  catch (...)
  {
    failure = CString("an exception of unknown type");
  }
  Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Command " << command.GetTokenType() << " with id "
                                                     << command.GetIdentity() << " failed in its execution: "
                                                     << failure << "; dropped" << std::endl;
  return false;
}

bool CSession::ExecuteCommand(CCommand* command, bool checked)
{
  if (CRandom::IsLogging())
    Log(__FILE__, __LINE__, LogCategory::RANDOM) << "Executing command " << command->GetTokenType() << std::endl;
  bool const completed = RunExecute(*command, checked);
  LogSessionStage("executed", *command);
  if (completed)
    TraceCommandStage("execute", *command);
  // Remembered even after a failure, so a second copy of a failed asynchronous command is skipped
  // rather than tried again.
  RememberIdentity(command->GetIdentity());
  return completed;
}

void CSession::LogInvalid(CCommand& command) const
{
  // Logged as the host's refusals are: on the host the sender is known, elsewhere it is not.
  Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG)
    << "Atempted to execute invalid order with token " << command.GetTokenType() << ": " << command.DescribeForLog()
    << (command.GetSender() == 0                ? CString()
        : command.GetSender() == m_nMachineID ? CString(", posted by this machine")
                                               : CString(" refused from machine ") + CString(command.GetSender()))
    << std::endl;
}

// Does not free the command; the batch still owns it. OnExecutionTurn comes before the validity
// check, so the check sees what that call has prepared.
void CSession::ExecuteFromBatch(CCommand* command)
{
  command->OnExecutionTurn();
  if (!command->IsValid())
  {
    LogInvalid(*command);
    command->OnRefused();
    return;
  }
  if (ExecuteCommand(command, true) && command->MustSynch() && !m_bLobby)
  {
    // A copy is kept because the original is deleted with the batch. Commands that were refused or
    // failed never get into the synch list, so a joining machine does not replay them.
    CCommand* kept = command->Clone(m_Name);
    if (kept != nullptr)
      m_SynchList.Append(kept);
  }
}

// Executes numbered synchronous commands strictly one after another, whatever order the batch has
// them in. With 10 executed last and a batch of 12, 11, 13, command 12 is set aside in ahead, 11
// runs, 12 follows from ahead, and 13 then fits directly. Nothing is freed here: each command
// stays in m_Batch, even when it is skipped, set aside or held.
void CSession::ExecuteBatch()
{
  // Synchronous commands that came before their predecessor, by identity; they run as soon as
  // the batch brings what they wait for.
  std::vector<CCommand*> ahead;
  // Set once the next command of the sequence is not due: it and every synchronous command
  // after it wait for the next update, in order.
  bool holding = false;
  auto byIdentity = [](CCommand const* a, CCommand const* b) { return a->GetIdentity() < b->GetIdentity(); };
  auto isStale = [this](CCommand const* command) {
    uint32_t const identity = command->GetIdentity();
    // Identity 0 marks an unnumbered command, which is never stale, and a last identity of 0 means
    // that no sequence has begun.
    if (identity == 0 || m_nLastIdentity == 0 || identity > m_nLastIdentity)
      return false;
    // Already executed: a repeat changes nothing.
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Out of order message with id " << identity
                                                          << " Last id processed was " << m_nLastIdentity << std::endl;
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Order token was " << command->GetTokenType() << std::endl;
    return true;
  };
  auto holdBack = [&](CCommand* command) {
    holding = true;
    // The command is now in both m_Batch and m_Waiting; DeleteBatch recognises this and leaves it
    // alive.
    m_Waiting.Append(command);
  };

  for (CCommand* command : m_Batch)
  {
    // The remaining commands, including those in ahead, are still in m_Batch and are freed with
    // it.
    if (m_bEndPending)
      return;
    // This flag holds back asynchronous commands too, whereas the local holding stops synchronous
    // ones only.
    if (m_bHolding)
    {
      holdBack(command);
      continue;
    }
    if (command->IsAsynchronous())
    {
      ExecuteFromBatch(command);
      continue;
    }
    if (isStale(command))
      continue;
    uint32_t const identity = command->GetIdentity();
    if (holding)
    {
      holdBack(command);
      continue;
    }
    // The first numbered command is accepted with any identity and starts the sequence. After that
    // a gap sends the command to ahead, sorted by identity, with equal identities in order of
    // arrival.
    if (identity != 0 && m_nLastIdentity != 0 && identity != m_nLastIdentity + 1)
    {
      ahead.insert(std::upper_bound(ahead.begin(), ahead.end(), command, byIdentity), command);
      continue;
    }
    // The last identity is not advanced for a held command, so it is again the next in sequence at
    // the following update.
    if (!command->IsDue())
    {
      holdBack(command);
      continue;
    }
    // Advanced before execution and whatever its outcome: a refused or failing command still uses
    // up its number, otherwise its successors would find a gap.
    if (identity != 0)
      m_nLastIdentity = identity;
    ExecuteFromBatch(command);
    // Each executed command may make the front of ahead the next one, so the loop runs until it
    // meets a gap or a command that is not due.
    while (!ahead.empty() && !m_bEndPending && !m_bHolding)
    {
      CCommand* next = ahead.front();
      if (!isStale(next) && next->GetIdentity() != m_nLastIdentity + 1)
        break;
      if (next->GetIdentity() > m_nLastIdentity && !next->IsDue())
      {
        holding = true;
        break;
      }
      ahead.erase(ahead.begin());
      // A second copy of an identity lands here: of two commands numbered 12 the first raises the
      // last identity to 12 and the second is dropped.
      if (next->GetIdentity() <= m_nLastIdentity)
        continue;
      m_nLastIdentity = next->GetIdentity();
      ExecuteFromBatch(next);
    }
  }
  // The held commands may precede lower identities from ahead in m_Waiting. That does no harm,
  // because the next call sorts them through ahead again.
  if (holding || m_bHolding)
  {
    // What waits behind the held command comes next time, with the commands still to come.
    for (CCommand* command : ahead)
      m_Waiting.Append(command);
    return;
  }
  // Reached only when nothing is held, so the gap is real: after 10, a batch with just 12 ends the
  // session because 11 is missing.
  if (!ahead.empty())
  {
    // The transports deliver in sequence order: what did not come in this batch never comes.
    EndSession("Command " + CString(m_nLastIdentity + 1) + " of the game's sequence never arrived (command " +
               CString(ahead.front()->GetIdentity()) + " came instead); this machine can no longer play the same game");
  }
}

// Runs what the server keeps apart as asynchronous, and frees each command whether it was
// executed, refused or skipped. Unlike the batch, it adds nothing to the synch list. Identity 0 is
// never taken for a double.
void CSession::ExecuteAsynchronousCommands()
{
  // Taken out first: a command's Execute may let the server work and receive more.
  CList<CCommand*>& received = m_pServer->AccessAsynchronousCommands();
  CList<CCommand*> commands(received);
  received.RemoveAll();
  for (CCommand* command : commands)
  {
    uint32_t const identity = command->GetIdentity();
    if (m_bEndPending)
      Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Session ending; command " << command->GetTokenType()
                                                            << " not executed" << std::endl;
    // A lobby host's commands come from many users, each numbering its own: one user's number
    // must not silence another's.
    else if (identity != 0 && m_eSessionType != SESSION_TYPE_LOBBY_HOST && m_RecentIdentities.Contains(identity))
      Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Command double! Skipping." << std::endl;
    else
    {
      command->OnExecutionTurn();
      if (command->IsValid())
        ExecuteCommand(command, true);
      else
      {
        Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Atempted to execute invalid order with stamp "
                                                              << command->GetTickStamp() << std::endl;
        command->OnRefused();
      }
    }
    delete command;
  }
}

// Only marks the end, since the caller may be a command in the batch being walked. The first
// reason stands; later calls are ignored.
void CSession::EndSession(CString const& reason)
{
  if (m_bEnded || m_bEndPending)
    return;
  m_bEndPending = true;
  m_EndReason = reason;
  Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Session " << m_Name << " ends: " << reason << std::endl;
  Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Session " << m_Name << " ends: " << reason << std::endl;
}

// Always returns false, so that Update can pass the result on as its own. m_bEnded is set before
// the notifications, so an Update called from a listener returns at once.
bool CSession::FinishEnding()
{
  m_bEndPending = false;
  m_bEnded = true;
  ClearOrderLists();
  // The other machines see this one leave and play on.
  m_pServer->Disconnect(DISCONNECT_WAIT_MS);
  SetState(SESSION_DISCONNECTED);
  NotifySessionChange(INFO_SESSION_ENDED);
  return false;
}

// Returns false once the session is over or could not be rejoined, true while it should go on
// being updated. It may be called again from inside a command; such a call lets the server work
// but touches neither the batch nor the ending.
bool CSession::Update()
{
  if (m_bEnded)
    return false;
  if (m_bEndPending && !m_bExecuting)
    return FinishEnding();
  if (m_bServerLost)
  {
    m_bServerLost = false;
    NotifySessionChange(INFO_SERVER_LOST);
    HandleServerLost();
  }
  if (m_eState == SESSION_REJOIN_REFUSED)
  {
    NotifySessionChange(INFO_REJOIN_REFUSED);
    return false;
  }
  if (m_eState == SESSION_RECONNECT_FAILED)
  {
    NotifySessionChange(INFO_RECONNECT_FAILED);
    return false;
  }

  // Taken before the server works: a session that becomes running during this server update
  // executes its first batch in the next call.
  bool const running = m_eState == SESSION_RUNNING || m_eState == SESSION_CONNECTED;
  m_pServer->Update(false);
  if (m_bExecuting)
  {
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Update within execution. Skipping." << std::endl;
    return true;
  }
  if (m_bEndPending)
    return FinishEnding();

  if (running)
  {
    // What waited for its turn comes first, in the order it waited in.
    // The nodes move along with their commands: nothing is allocated for the batch.
    m_Batch.RemoveAll();
    m_Batch.MoveAllToTail(m_Waiting);
    m_Batch.MoveAllToTail(m_pServer->Collect());
    ExecuteBatch();
    // Only the batch is freed: what the server collected meanwhile (a command's Execute may
    // let it work) is executed next frame instead of being lost, as is what waits.
    DeleteBatch();
    if (m_bEndPending)
      return FinishEnding();
    // While the session is holding, the asynchronous commands stay in the server's list for a
    // later update.
    if (!m_bHolding)
      ExecuteAsynchronousCommands();
    // One of the asynchronous commands may have ended the session as well.
    return m_bEndPending ? FinishEnding() : true;
  }

  if (m_eState != SESSION_WAITING_FOR_SYNCH)
    return true;
  // Checked again because the server update above may just have lost the connection.
  if (m_bServerLost)
  {
    m_bServerLost = false;
    NotifySessionChange(INFO_SERVER_LOST);
    HandleServerLost();
  }
  // Synchronous commands stay with the server until the synch is complete.
  ExecuteAsynchronousCommands();
  return m_bEndPending ? FinishEnding() : true;
}

// Brings a joining machine to the host's state. It acts only while waiting for synch and outside
// any command. The order is fixed: replay the game state, execute what was held back, then switch
// to running, since the held commands build on the replayed state and the following batch builds
// on both.
void CSession::RequestSynch()
{
  if (m_bExecuting || m_bEnded)
    return;
  Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "REQUESTING SYNCH" << std::endl;
  if (m_eState != SESSION_WAITING_FOR_SYNCH)
    return;
  // What the server held back before the synch follows the replay; with no synch data to
  // replay it is executed all the same, or it would be lost. Its synchronous commands are the
  // first of the sequence this machine executes.
  auto executeHeldBack = [this]() {
    CList<CCommand*>& before = m_pServer->GetCommandsBeforeSynch();
    CList<CCommand*> held(before);
    before.RemoveAll();
    for (CCommand* command : held)
    {
      // The synch list takes over the command itself, not a copy, so it is not deleted after
      // execution.
      m_SynchList.Append(command);
      if (!command->IsAsynchronous() && command->GetIdentity() != 0)
        m_nLastIdentity = command->GetIdentity();
      if (command->IsValid())
        RunExecute(*command, true);
      else
        Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Atempted to execute invalid order with stamp "
                                                              << command->GetTickStamp() << std::endl;
    }
  };
  if (m_pSynchData == nullptr)
  {
    executeHeldBack();
    SetState(SESSION_RUNNING);
    Update();
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Connected with previously empty gamestate" << std::endl;
    return;
  }

  // Declared outside the try block, so commands read before a failure are still replayed.
  CList<CCommand*> replay;
  try
  {
    CReader reader(new CBinLexer(new CMemoryFile(m_pSynchData, false, FILE_TYPE_BINARY)), m_ReaderContext, m_Name);
    reader.ReadSimpleStatement();
    if (reader.IsStatementComplete() && reader.GetKey().Match(CServer::COMMANDLIST_TOKEN) &&
        reader.GetValue().Match(TOKEN_OPEN_BRACE))
    {
      while (!reader.IsAtListEnd())
      {
        CCommand* command = CCommandFactory::ReadCommand(reader);
        if (command != nullptr)
          replay.Append(command);
      }
      reader.ReadToken();
    }
    else
      Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Synch data holds no command list" << std::endl;
  }
  catch (CFileException&)
  {
    Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Synch data could not be read" << std::endl;
  }
  // From here the synch list owns the replayed commands, while replay only gives the order to walk
  // them in.
  for (CCommand* command : replay)
    m_SynchList.Append(command);
  Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Executing " << replay.GetSize() << " commands." << std::endl;

  // Asynchronous commands that arrived meanwhile run first.
  Update();

  // The host executed these already: they are replayed as they stand, without validity checks.
  int executed = 0;
  for (CCommand* command : replay)
  {
    RunExecute(*command);
    // The state is still waiting for synch, so these updates keep the connection alive and run
    // asynchronous commands but no batch. With 12 commands they come after the 5th and the 10th.
    if (++executed % SYNCH_UPDATE_INTERVAL == 0)
      Update();
  }

  executeHeldBack();

  SetState(SESSION_RUNNING);
  Update();
  Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "REQUESTING SYNCHED" << std::endl;
}

// Frees what is collected, in the batch and waiting. DeleteBatch has to precede the emptying of
// m_Waiting, or commands in both lists would be freed twice.
void CSession::ClearOrderLists()
{
  m_pServer->ClearOrderList();
  DeleteBatch();
  for (CCommand* command : m_Waiting)
    delete command;
  m_Waiting.RemoveAll();
}

// A command that is also in m_Waiting belongs to that list and survives; only its batch entry
// goes.
void CSession::DeleteBatch()
{
  for (CCommand* command : m_Batch)
    if (!m_Waiting.Contains(command))
      delete command;
  m_Batch.RemoveAll();
}

// Takes ownership of the blob and frees the former one. Passing the blob already held must change
// nothing, or it would be deleted and then kept.
void CSession::SetSynchData(CBlob* data)
{
  if (data == m_pSynchData)
    return;
  delete m_pSynchData;
  m_pSynchData = data;
}

// Hands out a fresh id for another machine at each call, 2 first, then 3; this machine's own id is
// m_nMachineID.
uint32_t CSession::GetMachineID()
{
  return m_nNextMachineID++;
}

void CSession::ResetMachineID(uint32_t id)
{
  m_nMachineID = id;
  Log(__FILE__, __LINE__, LogCategory::MESSAGING_DEBUG) << "Machine id " << id << " assigned" << std::endl;
}

void CSession::AddToConnectionList(uint32_t id)
{
  m_ConnectionList.Append(id);
}

// Removes every entry of the id but records the loss once, and only if the id was listed. Returns
// the first machine left, or 0 when none is: removing 2 from 1, 2, 3 returns 1.
uint32_t CSession::RemoveFromConnectionList(uint32_t id)
{
  bool removed = false;
  while (m_ConnectionList.Remove(id))
    removed = true;
  if (removed)
    m_LostList.Append(id);
  for (uint32_t other : m_ConnectionList)
    if (other != id)
      return other;
  return 0;
}

// Empties the record as it reads it, so each loss is reported to one caller only.
CList<uint32_t> CSession::ReadLostClients()
{
  CList<uint32_t> lost(m_LostList);
  m_LostList.RemoveAll();
  return lost;
}

void CSession::KickUser(uint32_t id)
{
  m_pServer->KickUser(id);
}

// Bans the machine's address, so it needs the server's record of that machine: without one nothing
// is banned. It does not disconnect the machine; that is KickUser's part, and the ban has to be
// made while the record still exists.
void CSession::BanUser(uint32_t id)
{
  uint32_t const address = m_pServer->GetAdress(id);
  if (address != 0xFFFFFFFFu)
    m_BanList.Append(address);
}

bool CSession::IsBanned(uint32_t address) const
{
  return m_BanList.Contains(address);
}

void CSession::AddDroppedPlayerAdress(uint32_t id, SAdresspair address)
{
  m_DroppedMachines.Add(id, address);
}

// Gives an address out once, removing the entry. When there is none, the caller's variable is left
// unchanged.
bool CSession::TakeDroppedPlayerAdress(uint32_t id, SAdresspair& address)
{
  if (!m_DroppedMachines.Contains(id))
    return false;
  address = m_DroppedMachines.Get(id);
  m_DroppedMachines.Remove(id);
  return true;
}

bool CSession::Connect(uint32_t address)
{
  return m_pServer->Connect(false, address);
}

void CSession::Disconnect(int reason)
{
  m_pServer->Disconnect(reason);
}

uint32_t CSession::GetServerAdress()
{
  return m_pServer->GetServerAdress();
}

uint16_t CSession::GetServerPort() const
{
  return m_pServer->GetServerPort();
}

uint32_t CSession::GetClientAdress(uint32_t id)
{
  return m_pServer->GetAdress(id);
}

uint16_t CSession::GetClientPort(uint32_t id)
{
  return m_pServer->GetPort(id);
}

int CSession::CheckSessionType()
{
  return m_pServer->CheckSessionType();
}

// The wanted type stays in the session, because the scan itself is not told of it; CheckLocalGames
// filters by it.
void CSession::StartLocalGamesCheck(ESessionType type)
{
  m_eLocalGamesType = type;
  m_pServer->StartLocalGamesCheck();
}

void CSession::StopLocalGamesCheck()
{
  m_pServer->StopLocalGamesCheck();
}

bool CSession::IsChecking()
{
  return m_pServer->IsChecking();
}

// Returns a filtered copy, so the server's own list keeps the games of other types.
CList<CSessionConfiguration> CSession::CheckLocalGames()
{
  CList<CSessionConfiguration> games;
  for (CSessionConfiguration const& game : m_pServer->CheckLocalGames())
    if (game.GetType() == m_eLocalGamesType)
      games.Append(game);
  return games;
}

// Owns the game it is given and frees the former one; null just drops that one.
void CSession::SetMetaserverGame(CGameInfo* game)
{
  if (game == m_pLobbyGame)
    return;
  delete m_pLobbyGame;
  m_pLobbyGame = game;
}

// Takes ownership of the message and its blob, which live until the session is destroyed. It is
// appended before the notification so that the receiver finds it in the list.
void CSession::AppendNewMessage(CApplicationInitializationMessage* message)
{
  m_ApplicationMessages.Append(message);
  NotifyMessageReceived();
}

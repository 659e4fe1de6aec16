/*
 * Carries the setup commands between the wire and the game. Each ReadMember takes its own key and
 * leaves the others to the base, and Execute passes the data to the current idler, the lobby or
 * the game state. Without an idler or lobby the forwarding does nothing. A saved game's blob is
 * copied whenever it passes from one owner to another.
 */
#include "game/state/frontendcommands.h"

#include "engine/foundation/blob.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/writer.h"
#include "engine/session/session.h"
#include "game/state/gamestate.h"
#include "game/state/lobbyinterface.h"
#include "game/state/qrvidler.h"

namespace
{
// Null while no screen is set, so every caller tests the result.
CQRVIdler* Owner()
{
  return CCurrentGameState::AccessInstance().GetGraphicsOwner();
}
} // namespace

CLobbyInterface* CLobbyInterface::Find()
{
  // The cast gives null both when nothing has this fixed id and when the object there is of
  // another type.
  return dynamic_cast<CLobbyInterface*>(CReferenceObject::GetObjectFromID(METASERVER_LOBBYHANDLER));
}

void CQRVIdler::AddSave(CBlob* save)
{
  // The idler owns the blob it is handed; this version has no use for it and must still delete it.
  delete save;
}

// --- selectbookmark

void CSelectBookmark::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  writer.Write(KW_bookmark, m_Bookmark);
}

void CSelectBookmark::ReadMember(CReader& reader, int token)
{
  if (token == KW_bookmark)
  {
    // Starts from a default bookmark, so a repeated key keeps nothing of the earlier one.
    m_Bookmark = CBookmark();
    reader.Read(m_Bookmark);
  }
  else
    CCommand::ReadMember(reader, token);
}

void CSelectBookmark::Execute()
{
  if (CQRVIdler* owner = Owner())
    owner->ApplyBookmark(m_Bookmark);
}

void CClearBookmark::Execute()
{
  if (CQRVIdler* owner = Owner())
    owner->ClearBookmark();
}

// --- setgameplayoptions

void CSetGamePlayOptions::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  // An empty list writes no key; the receiver's list then stays empty too, and IsValid refuses it
  // for its size.
  if (m_Values.GetSize() > 0)
    writer.WriteUniform(KW_setgameplayoptions, m_Values);
}

void CSetGamePlayOptions::ReadMember(CReader& reader, int token)
{
  if (token == KW_setgameplayoptions)
  {
    m_Values.RemoveAll();
    reader.ReadUniform(m_Values);
  }
  else
    CCommand::ReadMember(reader, token);
}

bool CSetGamePlayOptions::IsValid()
{
  return CGamePlaySettings::AreValid(m_Values);
}

void CSetGamePlayOptions::Execute()
{
  CCurrentGameState::AccessInstance().GetGamePlaySettings().SetValues(m_Values);
}

// --- loadgame

CLoadGame::CLoadGame(CBlob const* save) : m_pSave(save != nullptr ? new CBlob(*save) : nullptr) {}

// Clone copies through this constructor. Sharing the pointer instead would make two destructors
// delete one blob.
CLoadGame::CLoadGame(CLoadGame const& other)
  : CGameCommandOf(other), m_pSave(other.m_pSave != nullptr ? new CBlob(*other.m_pSave) : nullptr)
{
}

CLoadGame::~CLoadGame()
{
  delete m_pSave;
}

void CLoadGame::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  if (m_pSave != nullptr)
    writer.Write(KW_game, m_pSave);
}

void CLoadGame::ReadMember(CReader& reader, int token)
{
  if (token == KW_game)
  {
    // A repeated key would otherwise leak the blob read before it.
    delete m_pSave;
    m_pSave = new CBlob();
    reader.Read(m_pSave);
  }
  else
    CCommand::ReadMember(reader, token);
}

void CLoadGame::Execute()
{
  if (m_pSave == nullptr)
    return;
  // The idler gets its own copy because this command's destructor still deletes m_pSave.
  if (CQRVIdler* owner = Owner())
    owner->AddSave(new CBlob(*m_pSave));
}

void CLoadGameStart::Execute()
{
  if (CQRVIdler* owner = Owner())
    owner->NotifyLoadStart();
}

void CStartGame::Execute()
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  // The start is marked, and admission closed on the host, before the idler begins the game; both
  // happen even with no idler.
  state.MarkStartExecuted();
  // A machine admitted now would get the setup but not the game that runs from here.
  if (CSession* session = state.GetSession(); session != nullptr && session->IsHost())
    session->SetAdmissionClosed(true);
  if (CQRVIdler* owner = Owner())
    owner->PreformeGameStart();
}

// --- resetgame

void CResetGame::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  writer.Write(KW_clear, m_bClear);
}

void CResetGame::ReadMember(CReader& reader, int token)
{
  if (token == KW_clear)
    reader.Read(m_bClear);
  else
    CCommand::ReadMember(reader, token);
}

void CResetGame::Execute()
{
  if (CLobbyInterface* lobby = CLobbyInterface::Find())
    lobby->ResetGame(m_bClear);
}

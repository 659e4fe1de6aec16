// The setup page's saved games: the saved-game tab and its list, choosing a save, loading it in
// a game played alone, and in a network game sending it to every joined machine, showing every
// machine's progress and loading it everywhere once each has it.
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/log.h"
#include "engine/foundation/textdatabase.h"
#include "engine/frame/mouse.h"
#include "engine/frame/settings.h"
#include "engine/gui/button.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/standardlistbox.h"
#include "engine/session/savegametransfer.h"
#include "engine/session/session.h"
#include "game/app/qrvapplication.h"
#include "game/country/country.h"
#include "game/frontend/frontend.h"
#include "game/frontend/gamesetup.h"
#include "game/frontend/gamesetuptext.h"
#include "game/frontend/humanitem.h"
#include "game/frontend/savegameitem.h"
#include "game/ingame/qrvgui.h"
#include "game/rules/gamelog.h"
#include "game/state/frontendcommands.h"
#include "game/state/gamestate.h"
#include "game/state/savegame.h"
#include "game/state/savetransfersteps.h"
#include "game/state/statedigest.h"

namespace
{
// Uses the steady clock, so a change of the system time during a read or a pack does not distort
// the logged duration.
double Seconds(std::chrono::steady_clock::time_point since)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A null window gives a null list, so callers test one pointer.
CStandardlistbox* SaveList(CFixedWindow* saves)
{
  return saves != nullptr ? saves->GetListbox(CString("save_games_list")) : nullptr;
}
} // namespace

// Ends any earlier transfer first, so its flags and packed bytes do not carry over into the new
// one.
void CGameSetup::StartSaveTransfer()
{
  StopSaveTransfer();
  m_pSaveTransfer = std::make_unique<CSaveGameTransfer>(GetSession(), CSaveGame::GetSaveFolder());
}

void CGameSetup::StopSaveTransfer()
{
  // Before the session it sends over goes.
  m_pSaveTransfer.reset();
  // Compared by address in UpdateSaveTransfer. A leftover pointer could match a new receiver
  // placed at the same address, and that transfer would never be announced.
  m_pAnnounced = nullptr;
  m_bTransferring = false;
  m_pSendBlob.reset();
}

void CGameSetup::SetCursor(int cursor) const
{
  // Without a mouse object the request is dropped.
  if (CMouse* mouse = GetFrontEnd()->GetSuper()->AccessMouse())
    mouse->SetCursor(static_cast<CMouse::MOUSE_CURSOR>(cursor));
}

// Prints the key instead of the translated text, so the tests do not depend on the language, and
// then shows the text in the chat log.
void CGameSetup::ShowSaveMessage(char const* key)
{
  // "setup: message KEY" on stdout for the window tests.
  std::printf("setup: message %s\n", key);
  std::fflush(stdout);
  ShowSystemMessage(SetupString(key));
}

// Puts the map back to the setup page's colours, options and mode after a load or a reset. Load
// always asks for the knowledge refresh as well; the two transfer steps ask for it only after a
// failed load.
void CGameSetup::RefreshFrontEndMap(bool knowledge)
{
  if (knowledge)
    CCurrentGameState::AccessInstance().RefreshKnowledge();
  GetFrontEnd()->UseFrontendMapColours();
  CMapRenderingOptions* options = CSettings::AccessInstance()->GetMapRenderOptions();
  options->SetMapOptions(CFrontEnd::MAP_OPTIONS);
  options->SetMode(static_cast<CMapRenderingOptions::MODE>(CFrontEnd::MAP_MODE));
}

void CGameSetup::ViewSave()
{
  // A joined machine does not choose saves; it receives the host's choice.
  if (m_pWindow == nullptr || GetState() == LOBBY_CLIENT)
    return;
  // The tab in use gets frame 2 and the other one frame 1.
  if (TButton* saved = m_pWindow->GetButton(CString("savedgame_tab")))
    saved->SetFrame(2);
  if (TButton* fresh = m_pWindow->GetButton(CString("newgame_tab")))
    fresh->SetFrame(1);
  ShowSub("bookmarks", false);
  ShowSub("datewidget", false);
  CFixedWindow* saves = Sub("save_games");
  if (CStandardlistbox* list = SaveList(saves))
  {
    // The rows are rebuilt from the folder each time the tab is opened, so saves added or deleted
    // since then are reflected.
    list->DeleteAndRemoveAll();
    CList<CString> const names = CSaveGame::ListNames();
    for (CString const& name : names)
    {
      auto* row = new CSavegameItem(GetFrontEnd()->GetGui(), GetFrontEnd()->GetSet(), name, this);
      // All boxes share the page's one glue, so the glue has to outlive the rows.
      if (CCheckBox* box = row->GetCheckBox())
        box->Attach(m_pSaveCheckGlue.get());
      list->Add(row, true);
      std::printf("setup: save row %s %s\n", CSavegameItem::Title(name).GetCharPtr(), row->GetTag().GetTag());
    }
    std::fflush(stdout);
  }
  ShowSub("save_games", true);
}

// The shield does two things. On the chosen row with a country it selects that country's capital
// and centres the map there; otherwise a click chooses the save, as its check box would.
void CGameSetup::OnSaveShield(CSavegameItem& row)
{
  CCountryTag const& tag = row.GetTag();
  if (row.IsChosen() && tag.IsCountry())
  {
    CCountry* country = CCurrentGameState::AccessInstance().GetCountry(tag);
    if (CProvince* capital = country != nullptr ? country->GetCapitalLocation() : nullptr)
    {
      OnProvinceClicked(capital);
      GetFrontEnd()->CenterToProvince(capital);
    }
    return;
  }
  CCheckBox* box = row.GetCheckBox();
  // A box that is already down means the save is chosen, and going on would load it a second time.
  if (box == nullptr || box->IsDown())
    return;
  // Set silently because SaveSelected is called directly below; a notification as well would run
  // the choice twice.
  box->SetDownWithoutNotify();
  SaveSelected(box);
}

// Makes the clicked row the one chosen save and loads it, or sends it in a network game.
void CGameSetup::SaveSelected(TCheckBox* box)
{
  // During a transfer the name and checksum describe the save under way, so the choice is locked
  // until it ends.
  if (GetState() == LOBBY_CLIENT || m_bTransferring)
    return;
  Post(new CClearBookmark());
  // Cleared before the search: if no row owns the box, the name stays empty and Load returns at
  // once.
  m_SaveName = CString();
  m_nSaveChecksum = -1;
  if (CStandardlistbox* list = SaveList(Sub("save_games")))
    for (auto it = list->GetItems().GetHead(); it.IsValid(); ++it)
    {
      auto* row = dynamic_cast<CSavegameItem*>(*it);
      if (row == nullptr)
        continue;
      CCheckBox* rowBox = row->GetCheckBox();
      if (rowBox != nullptr && static_cast<TCheckBox*>(rowBox) == box)
      {
        m_SaveName = row->GetFileName();
        row->SetSelected(true);
      }
      else
      {
        row->SetSelected(false);
        // The boxes behave like radio buttons. Raising the others silently keeps this method from
        // being called again for each of them.
        if (rowBox != nullptr)
          rowBox->SetUpWithoutNotify();
      }
    }
  Load();
}

void CGameSetup::Load()
{
  if (m_SaveName.IsEmpty())
    return;
  if (GetState() != LOBBY_SINGLEPLAYER)
  {
    // In a network game nothing is loaded yet. HostSaveStep loads once the joined machines have
    // reported.
    SendSaveToPlayers();
    return;
  }
  SetCursor(CMouse::CURSOR_BUSY);
  bool const loaded = CSaveGame::LoadFile(CSaveGame::GetSavePath(m_SaveName));
  SetCursor(CMouse::CURSOR_NORMAL);
  // A half-read game is no game to show: the start date's comes back, the player kept.
  if (!loaded)
    GetFrontEnd()->GetSuper()->ResetGame(false);
  // Comes after the possible reset, so the map is refreshed from a complete game in both cases.
  RefreshFrontEndMap(true);
  if (!loaded)
  {
    ShowSaveMessage("LOAD_GAME_FAILED");
    return;
  }
  if (CStandardlistbox* list = SaveList(Sub("save_games")))
    for (auto it = list->GetItems().GetHead(); it.IsValid(); ++it)
      if (auto* row = dynamic_cast<CSavegameItem*>(*it))
        if (row->GetFileName() == m_SaveName)
          row->Select();
  ShowSaveMessage("SAVE_LOADED");
}

// Collects the distinct session ids of the other players. With own id 0 and players 0, 2, 2, -1
// and 3 the result is 2 and 3. Without a session the own id is -1, which the first test excludes
// anyway.
CList<int> CGameSetup::JoinedMachines() const
{
  CList<int> machines;
  CSession* session = GetSession();
  int const self = session != nullptr ? static_cast<int>(session->GetInternalSessionID()) : -1;
  for (CHuman const& human : CCurrentGameState::AccessInstance().GetHumans())
    if (human.GetSessionID() >= 0 && human.GetSessionID() != self && !machines.Contains(human.GetSessionID()))
      machines.Append(human.GetSessionID());
  return machines;
}

// Reads the file, packs it, takes the checksum and sends the packed bytes. A failed read or pack
// restores the cursor, shows a message and starts no transfer.
void CGameSetup::SendSaveToPlayers()
{
  if (m_pSaveTransfer == nullptr)
    return;
  SetCursor(CMouse::CURSOR_BUSY);
  auto const begin = std::chrono::steady_clock::now();
  auto read = std::make_unique<CBlob>();
  // The name is the player's choice from the listed folder; still, one plain name only.
  CString const path = CSaveGame::GetSavePath(m_SaveName);
  if (path.IsEmpty() || !CSaveGameTransfer::ReadFile(path, *read))
  {
    SetCursor(CMouse::CURSOR_NORMAL);
    ShowSaveMessage("LOAD_GAME_FAILED");
    return;
  }
  // The unpacked bytes are kept because the host loads from them later. They replace the previous
  // ones only after a successful read.
  m_pSaveBlob = std::move(read);
  m_bNoSaveLoaded = false;
  Log(__FILE__, __LINE__, LOG_GAME) << "File save loaded in " << Seconds(begin) << std::endl;
  auto const packing = std::chrono::steady_clock::now();
  auto packed = std::make_unique<CBlob>();
  if (!CSaveGameTransfer::Pack(*m_pSaveBlob, *packed))
  {
    SetCursor(CMouse::CURSOR_NORMAL);
    ShowSaveMessage("COMPRESS_ERROR");
    return;
  }
  Log(__FILE__, __LINE__, LOG_GAME) << "File compressed in " << Seconds(packing) << " to size "
                                    << static_cast<long>(packed->GetSize()) << std::endl;
  m_pSendBlob = std::move(packed);
  // Taken over the unpacked save, not over the packed bytes that travel.
  m_nSaveChecksum = CLargefileHandler::GetChecksum(*m_pSaveBlob);
  Log(__FILE__, __LINE__, LOG_GAME) << "Sending " << m_SaveName << " with chksum " << m_nSaveChecksum << std::endl;
  ShowSaveMessage("TRANSERING_SAVE");
  // With nobody joined nothing is sent, and HostSaveStep finds no machine to wait for.
  for (int machine : JoinedMachines())
    m_pSaveTransfer->SendPacked(static_cast<uint32_t>(machine), m_SaveName, m_nSaveChecksum, *m_pSendBlob);
  // Lets UpdateSaveTransfer run the host's step. The busy cursor set above stays until that step
  // has finished.
  m_bTransferring = true;
}

void CGameSetup::NotifyLoadStart()
{
  m_bTransferring = true;
  if (GetState() == LOBBY_HOST)
  {
    if (m_pSendBlob != nullptr)
      Post(new CLoadGame(m_pSendBlob.get()));
    m_pSendBlob.reset();
  }
  else
  {
    // A joined machine has only the message and the cursor to change here; JoinedSaveStep does the
    // loading and restores the cursor.
    ShowSaveMessage("TRANSFER_SAVE");
    SetCursor(CMouse::CURSOR_BUSY);
  }
}

void CGameSetup::AddSave(CBlob* save)
{
  // Ownership is taken at once, so the early return below frees the blob too.
  std::unique_ptr<CBlob> owned(save);
  // The host loads the bytes it read and sent, never what came back over the session.
  if (GetState() == LOBBY_HOST && m_pSaveBlob != nullptr)
    return;
  m_pSaveBlob = std::move(owned);
}

// Empty text when there is no transfer object, which is the state after StopSaveTransfer.
CString CGameSetup::GetSaveProgress(int machine) const
{
  if (m_pSaveTransfer == nullptr)
    return CString();
  return SaveProgressText(*m_pSaveTransfer, machine);
}

// Drives the transfer in small steps: take up a new announcement, refresh the display, then run
// the host's or the joined machine's step. Each step returns early while it has to wait, so it is
// tried again on the next call.
void CGameSetup::UpdateSaveTransfer()
{
  if (m_pSaveTransfer == nullptr)
    return;
  CSession* session = GetSession();
  bool const server = session != nullptr && session->IsHost();
  // A transfer announced to this machine: said once, and the start waits for it.
  CLargefileHandler const* announced = m_pSaveTransfer->GetReceiver();
  // A receiver at a different address than the last one is a new transfer. Name and checksum are
  // then taken from it, since this machine chose neither.
  if (!server && announced != nullptr && announced != m_pAnnounced)
  {
    m_pAnnounced = announced;
    m_SaveName = announced->GetFileName();
    m_nSaveChecksum = announced->GetChecksum();
    ShowSaveMessage(m_pSaveTransfer->IsLocalCopy() ? "LOADING_LOCAL_SAVE" : "TRANSERING_SAVE");
    m_bTransferring = true;
  }
  // Runs before the test below, so progress is also shown while this machine has nothing to wait
  // for.
  ShowSaveProgress();
  ReportSaveWidgets();
  if (!m_bTransferring)
    return;
  if (server)
    HostSaveStep();
  else
    JoinedSaveStep();
}

// Loads the host's own bytes once the joined machines are done. The list is built anew on each
// call, so a player who left is no longer waited for.
void CGameSetup::HostSaveStep()
{
  CList<int> const machines = JoinedMachines();
  for (int machine : machines)
    if (!m_pSaveTransfer->IsReportedDone(machine))
      return;
  // Without a save to load the transfer just ends, with no message.
  if (m_bNoSaveLoaded || m_pSaveBlob == nullptr)
  {
    m_bTransferring = false;
    return;
  }
  // What the joined machines sent before their reports is executed first.
  GetSession()->Update();
  // The leading colons select the free function; the bare name would mean this method.
  ESaveStep const result = ::HostSaveStep(*m_pSaveTransfer, machines, *m_pSaveBlob);
  SetCursor(CMouse::CURSOR_NORMAL);
  // Cleared whatever the result, so the next update does not load again.
  m_bTransferring = false;
  // Any result but LOADED counts as a failure: the game is reset before the map is refreshed, as
  // in Load.
  if (result != ESaveStep::LOADED)
    GetFrontEnd()->GetSuper()->ResetGame(false);
  RefreshFrontEndMap(result != ESaveStep::LOADED);
  if (result == ESaveStep::LOADED)
  {
    ReportLoadedGame();
    ShowSaveMessage("SAVE_TRANSFER_DONE");
    ShowSaveMessage("SAVE_LOADED");
  }
  else
    ShowSaveMessage("LOAD_GAME_FAILED");
}

// The joined machine's counterpart of HostSaveStep. It waits for the received save, loads it and
// tidies up after success and failure alike.
void CGameSetup::JoinedSaveStep()
{
  if (!m_pSaveTransfer->IsReceived())
    return;
  GetSession()->Update();
  SetCursor(CMouse::CURSOR_BUSY);
  ESaveStep const result = ::JoinedSaveStep(*m_pSaveTransfer);
  // Still waiting leaves the flags and the busy cursor as they are, and the next update tries
  // again.
  if (result == ESaveStep::WAITING)
    return;
  // Forgotten so that a later announcement is compared afresh.
  m_pAnnounced = nullptr;
  m_bTransferring = false;
  m_pSaveBlob.reset();
  // Both results mean a loaded game. LOADED_LOCAL skips the SAVE_TRANSFER_DONE message, which is
  // shown for LOADED alone.
  bool const loaded = result == ESaveStep::LOADED || result == ESaveStep::LOADED_LOCAL;
  if (!loaded)
    GetFrontEnd()->GetSuper()->ResetGame(false);
  RefreshFrontEndMap(!loaded);
  SetCursor(CMouse::CURSOR_NORMAL);
  if (loaded)
    ReportLoadedGame();
  if (result == ESaveStep::LOADED)
    ShowSaveMessage("SAVE_TRANSFER_DONE");
  else if (!loaded)
    ShowSaveMessage("LOAD_GAME_FAILED");
}

void CGameSetup::ShowSaveProgress()
{
  // Each player row of a network game shows its machine's transfer in "save_progress".
  CFixedWindow* players = Sub("multiplayer");
  CStandardlistbox* list = players != nullptr ? players->GetListbox(CString("multiplayer_list")) : nullptr;
  // The transfer object is used below without a test; UpdateSaveTransfer has already checked it.
  if (list == nullptr || GetState() == LOBBY_SINGLEPLAYER)
    return;
  for (CStandardlistboxItem* item : list->GetItems())
  {
    auto* row = dynamic_cast<CHumanItem*>(item);
    CFixedWindow* window = row != nullptr ? row->GetWindow() : nullptr;
    CInstantTextBox* box = window != nullptr ? window->GetInstantTextBox(CString("save_progress")) : nullptr;
    int const machine = row != nullptr ? row->GetHuman().GetSessionID() : -1;
    if (box == nullptr || !m_pSaveTransfer->HasTransfer(machine))
      continue;
    CString const text = SaveProgressText(*m_pSaveTransfer, machine);
    // The box is changed and the line printed only when the text differs, so frequent updates do
    // not flood the output.
    if (box->GetString() != text)
    {
      box->ChangeString(text);
      // The progress fraction is cut to a whole percentage: 0.256 is printed as 25.
      std::printf("setup: save progress %d %d%s\n", machine,
                  static_cast<int>(m_pSaveTransfer->GetProgress(machine) * 100.0f),
                  m_pSaveTransfer->IsReportedDone(machine) ? " done" : "");
      std::fflush(stdout);
    }
  }
}

void CGameSetup::SendSaveToLatePlayer(CHuman const& human)
{
  // A player who joins while the host holds a prepared save gets it too.
  CSession* session = GetSession();
  // Both blobs must be present: the packed one is sent, and the unpacked one is what the host
  // itself loads. The last tests leave out players without a session id and the host's own entry.
  if (m_pSaveTransfer == nullptr || m_pSaveBlob == nullptr || m_pSendBlob == nullptr || session == nullptr ||
      !session->IsHost() || human.GetSessionID() < 0 ||
      human.GetSessionID() == static_cast<int>(session->GetInternalSessionID()))
    return;
  m_pSaveTransfer->SendPacked(static_cast<uint32_t>(human.GetSessionID()), m_SaveName, m_nSaveChecksum, *m_pSendBlob);
  ShowSaveMessage("TRANSERING_SAVE");
}

void CGameSetup::ReportSaveWidgets()
{
  // "setup: widget NAME X Y W H" for the window tests, each once: the saved-game tab, each
  // listed save's box ("save_" and its title) and each player row's progress box
  // ("save_progress_" and the machine).
  if (m_pWindow == nullptr || !m_pWindow->IsVisible())
    return;
  auto report = [this](std::string const& name, auto* object) {
    if (object == nullptr || !object->IsVisible())
      return;
    CVector2<short> const at = object->GetPositionAtScreen();
    CVector2<short> const size = object->GetSize();
    std::string const line = "setup: widget " + name + " " + std::to_string(at.x) + " " + std::to_string(at.y) + " " +
                             std::to_string(size.x) + " " + std::to_string(size.y);
    // Keyed by the whole line, so a widget that moves or changes size is reported again.
    if (m_ReportedWidgets.insert(line).second)
    {
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
    }
  };
  report("savedgame_tab", m_pWindow->GetButton(CString("savedgame_tab")));
  if (CStandardlistbox* list = SaveList(Sub("save_games")))
    for (CStandardlistboxItem* item : list->GetItems())
      if (auto* row = dynamic_cast<CSavegameItem*>(item))
        report("save_" + CSavegameItem::Title(row->GetFileName()).GetStdString(), row->GetCheckBox());
  CFixedWindow* players = Sub("multiplayer");
  if (CStandardlistbox* list = players != nullptr ? players->GetListbox(CString("multiplayer_list")) : nullptr)
    for (CStandardlistboxItem* item : list->GetItems())
      if (auto* row = dynamic_cast<CHumanItem*>(item))
        if (CFixedWindow* window = row->GetWindow())
          report("save_progress_" + std::to_string(row->GetHuman().GetSessionID()),
                 window->GetInstantTextBox(CString("save_progress")));
}

void CGameSetup::ReportLoadedGame() const
{
  // "setup: loaded digest D" for the tests: every machine that loaded one save holds one state.
  std::printf("setup: loaded digest %08x\n", GameStateDigest(CCurrentGameState::AccessInstance()));
  std::fflush(stdout);
}

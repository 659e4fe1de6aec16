// The game setup page: its construction, the visits (Initialize, Show, Hide, ResetScreen), the
// new-game tab, the tooltips, the session's connection and the ways out (Back, a reset game).
#include "game/frontend/gamesetup.h"
#include "engine/foundation/system.h"

#include "engine/foundation/blob.h"
#include "engine/foundation/log.h"
#include "engine/foundation/textdatabase.h"
#include "engine/foundation/wellknownids.h"
#include "engine/frame/mouse.h"
#include "engine/frame/settings.h"
#include "engine/frame/version.h"
#include "engine/gui/button.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/editbox.h"
#include "engine/gui/textbuffer.h"
#include "engine/session/chatbuffer.h"
#include "engine/session/chatmessageobserver.h"
#include "game/frontend/humanitem.h"
#include "game/frontend/optionitem.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/standardlistbox.h"
#include "engine/gui/textbox.h"
#include "engine/session/savegametransfer.h"
#include "engine/session/session.h"
#include "game/app/qrvapplication.h"
#include "game/country/country.h"
#include "game/country/monarch.h"
#include "game/rules/gamelog.h"
#include "game/rules/religion.h"
#include "game/frontend/frontend.h"
#include "game/frontend/gamesetupbookmark.h"
#include "game/frontend/gamesetuptext.h"
#include "game/ingame/qrvgui.h"
#include "game/state/bookmark.h"
#include "game/state/controlcommands.h"
#include "game/state/frontendcommands.h"
#include "game/state/gamestate.h"

namespace
{
constexpr char const* SCOPE = "gamesetup";
// The session of the idle front end, between games.
constexpr char const* INITIAL_SESSION = "InitialSession";

// Looks up the setup text for the key and fills its TAG placeholder with the country's name, for
// the tooltips that speak of one country.
CString Tagged(char const* key, CCountryTag const& tag)
{
  CText text = SetupText(key);
  text.Set(CString("TAG"), tag.GetName());
  return FormatSetupText(text);
}
} // namespace

// The glues are made before anything else, and the player, chat and option setup also runs ahead
// of the window check. A page built with a null window therefore still has its glues, dates and
// local player, but attaches to no button and takes no registry id.
CGameSetup::CGameSetup(CFrontEnd* frontEnd, CFixedWindow* window) : CFrontEndView(frontEnd), m_pWindow(window)
{
  // A glue has one slot per kind of handler, and each of these helpers fills a single slot. This
  // one takes handlers without an argument, for buttons whose meaning is fixed.
  auto plain = [this](void (CGameSetup::*handler)()) {
    return std::make_unique<Glue>(*this, handler, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr);
  };
  // The handler receives the clicked widget, so one glue can serve a whole group of buttons:
  // ChangeDate and OnShortcutSelected work out from the widget which one was meant.
  auto withWidget = [this](void (CGameSetup::*handler)(CGuiObject*)) {
    return std::make_unique<Glue>(*this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, handler, nullptr,
                                  nullptr);
  };
  m_pShieldGlue = plain(&CGameSetup::OnShieldClick);
  m_pBackGlue = plain(&CGameSetup::Back);
  m_pStartGlue = plain(&CGameSetup::Start);
  m_pShortcutGlue = withWidget(&CGameSetup::OnShortcutSelected);
  m_pDateGlue = withWidget(&CGameSetup::ChangeDate);
  m_pNewGameTabGlue = plain(&CGameSetup::ViewCalender);
  m_pSavedGameTabGlue = plain(&CGameSetup::ViewSave);
  m_pSaveCheckGlue =
      std::make_unique<CCheckBoxObserverGlue<CGameSetup>>(*this, nullptr, nullptr, nullptr, &CGameSetup::SaveSelected);

  // Without a session the local player stays default-built here. Initialize names it again on each
  // visit, when the kind of game is known.
  if (CSession* session = GetSession())
    m_LocalHuman = CHuman(frontEnd->GetMultiplayerConfiguration().GetPlayerName(),
                          static_cast<int>(session->GetInternalSessionID()));
  // Calendar fields count from 0: 30 May 1453 and 2 January 1821.
  m_MinDate.SetYear(1453);
  m_MinDate.SetMonth(4);
  m_MinDate.SetDay(29);
  m_MaxDate.SetYear(1821);
  m_MaxDate.SetMonth(0);
  m_MaxDate.SetDay(1);
  m_Date = m_MinDate;
  SetupPlayersAndChat();
  SetupOptionWindow();
  if (m_pWindow == nullptr)
    return;
  // A sub-window or button missing from the layout is passed over, so the page still works without
  // that widget.
  auto attach = [](CFixedWindow* window, char const* name, Glue* glue) {
    if (window != nullptr)
      if (TButton* button = window->GetButton(CString(name)))
        button->Attach(glue);
  };
  attach(m_pWindow, "back_button", m_pBackGlue.get());
  attach(m_pWindow, "play_button", m_pStartGlue.get());
  attach(m_pWindow, "newgame_tab", m_pNewGameTabGlue.get());
  attach(m_pWindow, "savedgame_tab", m_pSavedGameTabGlue.get());
  for (char const* name : DATE_BUTTON_NAMES)
    attach(Sub("datewidget"), name, m_pDateGlue.get());
  m_pWindow->SetScope(CString(SCOPE));
  attach(Sub("singleplayer"), "player_shield", m_pShieldGlue.get());
  // The well-known id is claimed only while no other object holds it, so a page built later does
  // not displace the one already registered.
  if (CReferenceObject::GetObjectFromID(METASERVER_LOBBYHANDLER) == nullptr)
    Create(METASERVER_LOBBYHANDLER, CString());
}

// Everything that points back at this page is undone here. The window belongs to the background
// and can outlive the page, while the glues are members destroyed after this body; a button still
// attached would then hold a dangling pointer.
CGameSetup::~CGameSetup()
{
  StopSaveTransfer();
  TearDownOptionWindow();
  TearDownPlayersAndChat();
  KillCountryShields();
  KillShortcuts();
  // The flag pairs each Attach with one Detach. Start, Back, ResetSession and LaunchGame clear it
  // when they detach, so a page that has already let go of its session does not detach twice.
  if (m_bObserving)
    if (CSession* session = GetSession())
      session->Detach(this);
  if (m_pWindow == nullptr)
    return;
  // The mirror of the constructor's attach: a button added to that list needs its line here too.
  auto detach = [](CFixedWindow* window, char const* name, Glue* glue) {
    if (window != nullptr)
      if (TButton* button = window->GetButton(CString(name)))
        button->Detach(glue);
  };
  detach(m_pWindow, "back_button", m_pBackGlue.get());
  detach(m_pWindow, "play_button", m_pStartGlue.get());
  detach(m_pWindow, "newgame_tab", m_pNewGameTabGlue.get());
  detach(m_pWindow, "savedgame_tab", m_pSavedGameTabGlue.get());
  for (char const* name : DATE_BUTTON_NAMES)
    detach(Sub("datewidget"), name, m_pDateGlue.get());
  detach(Sub("singleplayer"), "player_shield", m_pShieldGlue.get());
}

// Null when the page has no window, so callers test the result before using it.
CFixedWindow* CGameSetup::Sub(char const* name) const
{
  return m_pWindow != nullptr ? m_pWindow->GetSubWindow(CString(name)) : nullptr;
}

void CGameSetup::ShowSub(char const* name, bool shown) const
{
  if (CFixedWindow* sub = Sub(name))
  {
    if (shown)
      sub->Show();
    else
      sub->Hide();
  }
}

void CGameSetup::SetIconFrame(CFixedWindow* window, char const* name, int frame) const
{
  if (window != nullptr)
    if (CQRIcon* icon = window->GetIcon(CString(name)))
      icon->SetFrame(frame);
}

// The date buttons and the saved-game tab change together because both choose what the game starts
// from; Initialize disables them on a joined machine.
void CGameSetup::SetDateButtonsState(int state) const
{
  for (char const* name : DATE_BUTTON_NAMES)
    if (CFixedWindow* dates = Sub("datewidget"))
      if (TButton* button = dates->GetButton(CString(name)))
        button->SetState(static_cast<EButtonState>(state));
  if (m_pWindow != nullptr)
    if (TButton* tab = m_pWindow->GetButton(CString("savedgame_tab")))
      tab->SetState(static_cast<EButtonState>(state));
}

// Asked of the front end each time and not kept, because ResetSession replaces the session during
// the page's life.
CSession* CGameSetup::GetSession() const
{
  return GetFrontEnd()->GetSession();
}

// Takes over the command: it goes to the session, or is deleted here when there is none. Callers
// pass a freshly made one and do not touch it afterwards.
void CGameSetup::Post(CCommand* command) const
{
  if (CSession* session = GetSession())
    session->Post(command);
  else
    delete command;
}

// The window's visibility is the page's only record of being shown. Hide and OnStartAccepted rely
// on it.
bool CGameSetup::IsShown() const
{
  return m_pWindow != nullptr && m_pWindow->IsVisible();
}

// Prepares a visit. The local player must be named before OnConnectionComplete, which posts that
// name to the session.
void CGameSetup::Initialize()
{
  m_SelectedBookmark = CString();
  EnterLobby();
  if (CFixedWindow* multiplayer = Sub("multiplayer"))
    ShowSetupText(multiplayer, "checksum", GetFrontEnd()->GetSuper()->AccessVersion().GetDisplay());
  ChangeDateStrings();
  CSession* session = GetSession();
  // Without a session the machine number is -1.
  int const machine = session != nullptr ? static_cast<int>(session->GetInternalSessionID()) : -1;
  if (GetState() == LOBBY_SINGLEPLAYER)
  {
    // A game played alone uses the fixed name, not the configured multiplayer one, and connects
    // its session here.
    m_LocalHuman = CHuman(CString(LOCAL_PLAYER), machine);
    if (session != nullptr)
      session->Connect(0);
  }
  else
    m_LocalHuman = CHuman(GetFrontEnd()->GetMultiplayerConfiguration().GetPlayerName(), machine);
  if (GetState() == LOBBY_CLIENT)
  {
    SetDateButtonsState(BUTTON_DISABLED);
    OnConnectionComplete();
  }
  else
  {
    OnConnectionComplete();
    // Also brings back the buttons that an earlier visit as a joined machine left disabled.
    SetDateButtonsState(BUTTON_UP);
  }
  if (CMouse* mouse = GetFrontEnd()->GetSuper()->AccessMouse())
    mouse->SetCursor(CMouse::CURSOR_NORMAL);
  StartSaveTransfer();
}

void CGameSetup::Show()
{
  GetFrontEnd()->HideBackground();
  if (m_pWindow != nullptr)
    m_pWindow->Show();
  // Each visit opens on the new-game tab. If a saved game is still loaded, this also posts its
  // reset.
  ViewCalender();
  if (GetState() == LOBBY_SINGLEPLAYER)
  {
    ShowSub("multiplayer", false);
    ShowSub("singleplayer", false);
    ShowSub("no_player", true);
    if (m_pWindow != nullptr)
      if (CStandardlistbox* chat = m_pWindow->GetListbox(CString("chatlog")))
        chat->Hide();
  }
  else
  {
    ShowSub("singleplayer", false);
    ShowSub("no_player", false);
    ShowSub("multiplayer", true);
    if (CFixedWindow* players = Sub("multiplayer"))
      if (CStandardlistbox* list = players->GetListbox(CString("multiplayer_list")))
        list->Show();
    if (CStandardlistbox* chat = m_pWindow != nullptr ? m_pWindow->GetListbox(CString("chatlog")) : nullptr)
      chat->Show();
    if (CEditBox* edit = m_pWindow != nullptr ? m_pWindow->GetEditBox(CString("lobby_chat_edit")) : nullptr)
      edit->Show();
  }
  // The shortcut shields stay down until the next bookmark builds them again.
}

void CGameSetup::Hide()
{
  // A page never shown (the front end hides every page as it builds them) hands nothing back.
  if (IsShown())
  {
    m_pWindow->Hide();
    GetFrontEnd()->ShowBackground();
  }
  // The shields are the interface's, not the page window's, so hiding the window does not cover
  // them. They are hidden here but not destroyed.
  for (auto const* list : {&m_EnemyShields, &m_AllyShields})
    for (CQRIcon* icon : *list)
      icon->Hide();
  for (CButtonStandard* shield : m_ShortcutShields)
    shield->Hide();
}

// Empties the lists and builds the bookmark rows afresh, leaving the page hidden until Show. The
// date is reset even without a window.
void CGameSetup::ResetScreen()
{
  m_SelectedBookmark = CString();
  if (m_pWindow != nullptr)
  {
    if (GetState() != LOBBY_SINGLEPLAYER)
      if (CFixedWindow* players = Sub("multiplayer"))
        if (CStandardlistbox* list = players->GetListbox(CString("multiplayer_list")))
        {
          list->DeleteAndRemoveAll();
          list->Hide();
        }
    if (CStandardlistbox* chat = m_pWindow->GetListbox(CString("chatlog")))
      chat->DeleteAndRemoveAll();
    ShowSetupText(m_pWindow, "scenario_description", CString());
    if (CFixedWindow* bookmarks = Sub("bookmarks"))
      if (CStandardlistbox* list = bookmarks->GetListbox(CString("bookmarks_list")))
      {
        list->DeleteAndRemoveAll();
        if (CBookmarkDatabase* database = CBookmarkDatabase::AccessInstance())
          for (CBookmark const& bookmark : database->GetBookmarks())
          {
            auto* row = new CBookmarkEntry(GetFrontEnd()->GetGui(), GetFrontEnd()->GetSet(), CString("bookmark_entry"),
                                           bookmark, this);
            // The rows are made anew here, so the client's ban on choosing has to be applied to
            // each one again.
            if (GetState() == LOBBY_CLIENT)
              row->Disable();
            list->Add(row, true);
            row->Hide();
          }
      }
    m_pWindow->Hide();
    m_pWindow->SetScope(CString(SCOPE));
  }
  ResetDate();
}

// Does nothing while a save is being transferred, so the tab cannot be switched and the game reset
// halfway through.
void CGameSetup::ViewCalender()
{
  if (m_bTransferring || m_pWindow == nullptr)
    return;
  // Frame 2 marks the open tab and frame 1 the other.
  if (TButton* saved = m_pWindow->GetButton(CString("savedgame_tab")))
    saved->SetFrame(1);
  if (TButton* fresh = m_pWindow->GetButton(CString("newgame_tab")))
    fresh->SetFrame(2);
  ShowSub("bookmarks", true);
  ShowSub("datewidget", true);
  ShowSub("save_games", false);
  // The reset is posted, not applied here, so the loaded save stays current until the command
  // executes.
  if (CCurrentGameState::AccessInstance().IsSaveGame())
    Post(new CResetGame(false));
}

// Chooses the text by the widget's name. Several shields share one name, so for those the widget
// itself is looked up in the shield lists. An unknown widget gets an empty tooltip.
CToolTip CGameSetup::GetToolTip(CGuiObject* object)
{
  CToolTip tooltip;
  if (object == nullptr)
    return tooltip;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CList<CHuman> const& humans = state.GetHumans();
  CString const name = object->GetName();
  // Walks widgets and tags in step, so the third widget yields the third tag; the two lists must
  // keep the same order and length. With no match, the empty tag returned fails the IsCountry
  // tests below.
  auto find = [object](auto const& widgets, CList<CCountryTag> const& tags) {
    auto tag = tags.GetHead();
    for (auto it = widgets.GetHead(); it.IsValid() && tag.IsValid(); ++it, ++tag)
      if (static_cast<CGuiObject*>(*it) == object)
        return *tag;
    return CCountryTag();
  };
  if (name == CString("war_shield"))
  {
    CCountryTag tag = find(m_EnemyShields, m_EnemyTags);
    if (!tag.IsCountry())
      tag = find(m_AllyShields, m_AllyTags);
    if (tag.IsCountry())
      tooltip.m_Instant = tag.GetName();
  }
  else if (name == CString("play_button"))
  {
    // Gives the reasons for which CanStart refuses the players. The first problem found wins: if
    // the first of two players has no country and the second's has no provinces, the text is
    // NOT_SELECT.
    if (humans.GetSize() <= 1 && GetState() != LOBBY_SINGLEPLAYER)
      tooltip.m_Instant = SetupString("MP_FEW_PLAYERS");
    else
      for (CHuman const& human : humans)
      {
        CCountryTag const& tag = human.GetCountry();
        if (!tag.IsCountry())
        {
          tooltip.m_Instant = SetupString("NOT_SELECT");
          break;
        }
        CCountry* country = state.GetCountry(tag);
        // A country counts as existing only if it owns at least one province in the current game
        // state.
        if (country == nullptr || country->GetOwnedProvinces().IsEmpty())
        {
          tooltip.m_Instant = Tagged("NOT_EXIST", tag);
          break;
        }
      }
  }
  else if (name == CString("shield"))
  {
    CCountryTag const tag = find(m_ShortcutShields, m_ShortcutTags);
    if (tag.IsCountry())
      tooltip.m_Instant = Tagged("SHORTCUT_SHIELD", tag);
  }
  else if (name == CString("button_kick"))
    tooltip.m_Instant = SetupString("TIP_KICK");
  else if (name == CString("button_ban"))
    tooltip.m_Instant = SetupString("TIP_BAN");
  else if ((name == CString("religion_icon") || name == CString("selected_ruler")) && !humans.IsEmpty())
  {
    // The ruler and religion panel describes the first player's country, so that is the one looked
    // up.
    CCountry* country = state.GetCountry(humans.GetHeadData().GetCountry());
    if (country == nullptr)
      return tooltip;
    if (name == CString("religion_icon"))
    {
      if (country->GetReligion() != nullptr)
        tooltip.m_Instant = country->GetReligion()->GetName();
    }
    else if (CMonarch* monarch = country->GetCurrentMonarch())
    {
      char const* const keys[3] = {"COURT_ADM", "COURT_DIP", "COURT_MIL"};
      int const skills[3] = {monarch->GetAdministrativeSkill(), monarch->GetDiplomaticSkill(),
                             monarch->GetMilitarySkill()};
      CString joined;
      for (int i = 0; i < 3; ++i)
      {
        CText text = SetupText(keys[i]);
        text.Set(CString("VALUE"), skills[i]);
        // Joins the three texts with single spaces. Skills 5, 3 and 4 give the COURT_ADM text with
        // 5, then COURT_DIP with 3, then COURT_MIL with 4.
        joined = i == 0 ? FormatSetupText(text) : joined + " " + FormatSetupText(text);
      }
      tooltip.m_Instant = joined;
    }
  }
  return tooltip;
}

// Announces this machine's player once a session exists; without one, nothing happens.
void CGameSetup::OnConnectionComplete()
{
  CSession* session = GetSession();
  if (session == nullptr)
    return;
  // A second call on the same session must not attach the page again, or it would be told of each
  // change twice.
  if (!m_bObserving)
    session->Attach(this);
  m_bObserving = true;
  int const machine = static_cast<int>(session->GetInternalSessionID());
  Post(new CAddPlayer(m_LocalHuman.GetName(), machine, true));
  // Rebuilt from name and session id alone, so nothing else from an earlier game, such as a
  // country, is carried over.
  m_LocalHuman = CHuman(m_LocalHuman.GetName(), m_LocalHuman.GetSessionID());
  if (!session->IsHost())
    PostLobbyJoin(true);
  m_bConnected = 1;
  // Ids made from here on are unique among the machines of the game.
  CReferenceObject::TotalInit(0, machine);
  CSettings* settings = CSettings::AccessInstance();
  // The fixed name of a game played alone must not replace the name the player uses in network
  // games.
  if (GetState() != LOBBY_SINGLEPLAYER && settings->GetLastName() != m_LocalHuman.GetName())
    settings->SetLastName(m_LocalHuman.GetName());
  // Failing to write the settings does not stop the connection: the exception ends here and the
  // page carries on.
  try
  {
    settings->SaveSettings();
  }
  catch (...)
  {
  }
}

// Leaves the page in a strict order: the lobby first, since its answer decides the next view, then
// the transfer, the session and the game state.
void CGameSetup::Back()
{
  bool const lobby = LeaveLobby();
  StopSaveTransfer();
  CSession* session = GetSession();
  if (session != nullptr)
  {
    Post(new CAddPlayer(m_LocalHuman.GetName(), static_cast<int>(session->GetInternalSessionID()), false));
    m_LocalHuman = CHuman(m_LocalHuman.GetName(), m_LocalHuman.GetSessionID());
    // Lets the session process the removal posted above before the page detaches and the
    // connection closes.
    session->Update();
    if (m_bObserving)
      session->Detach(this);
    m_bObserving = false;
    session->Disconnect(SESSION_WAIT_MS);
  }
  // A game played alone keeps its session; a network game's is replaced by the idle one.
  if (GetState() != LOBBY_SINGLEPLAYER)
    ResetSession();
  GetFrontEnd()->GetSuper()->ResetGame(true);
  m_bConnected = 0;
  GetFrontEnd()->ChangeState(lobby ? VIEW_METASERVER : VIEW_MAINMENU);
}

// Puts the idle front end's session in place. If that session is already current nothing happens,
// so repeated calls are harmless.
void CGameSetup::ResetSession()
{
  CSession* session = GetSession();
  if (session != nullptr && session->GetName() == CString(INITIAL_SESSION))
    return;
  if (session != nullptr)
  {
    // Detached before disconnecting, so the page is not notified of the closing it causes itself.
    if (m_bObserving)
      session->Detach(this);
    m_bObserving = false;
    session->Disconnect(SESSION_WAIT_MS);
  }
  GetFrontEnd()->ChangeSession(new CSession(CString(INITIAL_SESSION), CString("NoAdress"), SESSION_BASIC_LOCAL, 666,
                                            32, 0, 0, CVersion(""), false));
}

// Resets the game state on this machine, with a busy cursor while the reset runs.
void CGameSetup::ResetGame(bool clearHumans)
{
  CMouse* mouse = GetFrontEnd()->GetSuper()->AccessMouse();
  if (mouse != nullptr)
    mouse->SetCursor(CMouse::CURSOR_BUSY);
  GetFrontEnd()->GetSuper()->ResetGame(clearHumans);
  if (mouse != nullptr)
    mouse->SetCursor(CMouse::CURSOR_NORMAL);
  // Forgets the chosen save. LaunchGame loads a save only when its name is set, so clearing the
  // name makes the next start a new game.
  m_pSaveBlob.reset();
  m_SaveName = CString();
  m_nSaveChecksum = -1;
  // True also rebuilds the countries' knowledge, which still reflects the game just dropped.
  RefreshFrontEndMap(true);
  ShowSaveMessage("REVERT_SAVE_CAL");
}

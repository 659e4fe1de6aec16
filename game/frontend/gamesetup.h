#pragma once
// The game setup page, on the background's sub-window "lobby": every game starts here. The
// player picks a start date (a bookmark row or the date widget), a country (a province of the
// map or a bookmark's shortcut shield) and starts. Every choice is a command posted on the front
// end's game session, a local one when the game is played alone; the page shows the result once
// the command has executed: the bookmark and start through the front end (the graphics owner),
// the players and their countries through the lobby interface this page registers.
//
// Alone, the page's panel "singleplayer" shows the chosen country (name, government, ruler,
// ratings, religion, subject status, the shields of its enemies and allies); "no_player" stands
// in its place until a country is chosen. Players, chat, the saved-game tab and the options
// window of a network game are not built yet: the page leaves their widgets alone.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/foundation/list.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/string.h"
#include "engine/session/sessioninfoobserver.h"
#include "game/country/countrytag.h"
#include "game/frontend/frontendview.h"
#include "game/state/human.h"
#include "game/state/lobbyinterface.h"
#include "game/state/qrvdate.h"

class CBlob;
class CButtonStandard;
class CClock;
class CChatBuffer;
class CChatMessage;
class CCommand;
class CSaveGameTransfer;
class CSavegameItem;
class TCheckBox;
template <class T>
class CCheckBoxObserverGlue;
class CHumanItem;
class COptionItem;
class CFixedWindow;
class CQRIcon;
class CSession;
template <class T>
class CButtonObserverGlue;
template <class T>
class CChatMessageObserverGlue;
template <class T>
class CTextBufferObserverGlue;

class CGameSetup : public CFrontEndView, public CSessionInfoObserver, public CReferenceObject, public CLobbyInterface
{
public:
  // The date buttons of "datewidget", in the order a click is matched.
  static constexpr int DATE_BUTTONS = 10;
  static constexpr char const* DATE_BUTTON_NAMES[DATE_BUTTONS] = {
      "year_up1", "year_down1", "year_up2", "year_down2", "year_up3",
      "year_down3", "month_up", "month_down", "day_up", "day_down"};
  // The player of a game played alone.
  static constexpr char const* LOCAL_PLAYER = "MrHuman";
  // The longest a session's disconnection waits for its peers.
  static constexpr int SESSION_WAIT_MS = 3000;

  // The rows the chat log keeps.
  static constexpr int CHAT_ROWS = 100;

  // window: the background's sub-window "lobby".
  CGameSetup(CFrontEnd* frontEnd, CFixedWindow* window);
  // Kills the shields it made; leaves the registry.
  ~CGameSetup() override;

  void Initialize() override;
  void Show() override;
  void Hide() override;
  void Update() override;
  void ResetScreen() override;
  CToolTip GetToolTip(CGuiObject* object) override;

  // The new-game tab.
  void ViewCalender();

  // Start date and bookmark.
  void OnBookMarkSelected(CBookmark const& bookmark) override;
  CString const& GetBookMarkNameSelected() override { return m_SelectedBookmark; }
  void ClearBookmark() override;
  void ChangeDate(CGuiObject* button);
  void CapDate(CQRVDate& date) const;
  void ChangeDateStrings();
  // Back to the earliest date, applied here (no command).
  void ResetDate();

  // Country, start and launch.
  void OnProvinceClicked(CProvince const* province) override;
  void OnShortcutSelected(CGuiObject* shield);
  void OnShieldClick();
  bool CanStart() const;
  void Start();
  void OnStartAccepted() override;
  void LaunchGame();

  // The session and the lobby interface.
  void OnSessionChange(ESessionInfoType type) override;
  void OnConnectionComplete();
  void Back();
  void ResetSession();
  void HumanAdded(CHuman& human) override;
  void HumanRemoved(CHuman& human) override;
  void ContollerSet(CHuman& human) override;
  void ResetGame(bool clearHumans) override;
  CSession* GetSession() const;

  // Players, kick, ban and chat of a network game.
  void OnKick(CGuiObject* button);
  void OnBan(CGuiObject* button);
  void OnKick(CHuman const& human);
  void OnBan(CHuman const& human);
  void SendChatMessage();
  void OnChatMessage(CChatMessage* message);
  // A line shown in this machine's chat log only.
  void ShowSystemMessage(CString const& text);
  CChatBuffer* GetChatBuffer() const { return m_pChatBuffer.get(); }
  CHumanItem* FindPlayerRow(int machine) const;

  // The online lobby's session while this game is set up through it, else null.
  CSession* GetLobbySession() const;

  // The game-play options window.
  void Option();
  void CancelOption();
  void CloseOption();
  void UpdateOptions() { UpdateOptionGui(); }
  void UpdateOptionGui();
  // A stepper of the options window, by its button.
  void OnOptionStep(CGuiObject* button);
  // Moves the row's value by +1 or -1 around its list, shows and reports it.
  void StepOption(int row, int delta);
  COptionItem const& GetOptionItem(int row) const;
  CFixedWindow* GetOptionWindow() const { return m_pOptionWindow; }

  CFixedWindow* GetWindow() const { return m_pWindow; }
  bool IsShown() const;
  CQRVDate const& GetDate() const { return m_Date; }
  CQRVDate const& GetMinDate() const { return m_MinDate; }
  CQRVDate const& GetMaxDate() const { return m_MaxDate; }
  CHuman const& GetLocalHuman() const { return m_LocalHuman; }
  CList<CButtonStandard*> const& GetShortcutShields() const { return m_ShortcutShields; }
  CList<CCountryTag> const& GetShortcutTags() const { return m_ShortcutTags; }
  CList<CQRIcon*> const& GetEnemyShields() const { return m_EnemyShields; }
  CList<CQRIcon*> const& GetAllyShields() const { return m_AllyShields; }
  // The x of each shield of a row of `count` shields centred on `centre`, `step` apart; the
  // step shrinks by halves until the row fits in 256 pixels. None for a step below 1.
  static std::vector<int> ShieldRow(int centre, int step, int count);

  // Saved games: the list, choosing one, loading it alone or sending it to every joined
  // machine, and the end of a transfer on either side.
  void ViewSave();
  void SaveSelected(TCheckBox* box);
  void Load();
  void OnSaveShield(CSavegameItem& row);
  void NotifyLoadStart() override;
  void AddSave(CBlob* save) override;
  // A machine's transfer as its player row shows it; empty while nothing was sent to it.
  CString GetSaveProgress(int machine) const;
  CSaveGameTransfer* GetSaveTransfer() const { return m_pSaveTransfer.get(); }
  CString const& GetSaveName() const { return m_SaveName; }
  bool IsTransferring() const { return m_bTransferring; }

private:
  using Glue = CButtonObserverGlue<CGameSetup>;

  CFixedWindow* Sub(char const* name) const;
  void ShowSub(char const* name, bool shown) const;
  void SetIconFrame(CFixedWindow* window, char const* name, int frame) const;
  void SetDateButtonsState(int state) const;
  void Post(CCommand* command) const;
  void KillShortcuts();
  void KillCountryShields();
  // The panels of the chosen country, or "no_player".
  void RefreshPanels();
  void ShowCountry(CCountryTag const& tag);
  void PlaceShieldRow(char const* position, CList<CCountryTag> const& tags, CList<CQRIcon*>& shields);
  void SelectCountry(CCountryTag const& tag);
  // The seed from the clock, then the start command.
  void PostStart();
  void PlaySound(char const* name) const;
  void Report();
  // Saved games.
  void StartSaveTransfer();
  void StopSaveTransfer();
  void UpdateSaveTransfer();
  void SendSaveToPlayers();
  void HostSaveStep();
  void JoinedSaveStep();
  void ShowSaveProgress();
  CList<int> JoinedMachines() const;
  // The key's text in this machine's chat log only.
  void ShowSaveMessage(char const* key);
  void SendSaveToLatePlayer(CHuman const& human);
  void ReportSaveWidgets();
  void ReportLoadedGame() const;
  void SetCursor(int cursor) const;
  // The front end's map after a load or reset: the countries' knowledge when asked, the
  // front-end colours, the map options.
  void RefreshFrontEndMap(bool knowledge);

  CFixedWindow* m_pWindow;  // the background's
  int m_bConnected = 0;
  std::unique_ptr<Glue> m_pBackGlue, m_pStartGlue, m_pShieldGlue, m_pShortcutGlue, m_pDateGlue, m_pNewGameTabGlue;
  CHuman m_LocalHuman;
  CQRVDate m_Date, m_MinDate, m_MaxDate;
  CList<CButtonStandard*> m_ShortcutShields;  // the interface's
  CList<CCountryTag> m_ShortcutTags;
  CList<CCountryTag> m_EnemyTags, m_AllyTags;
  CList<CQRIcon*> m_EnemyShields, m_AllyShields;  // the interface's
  bool m_bRefreshPanels = false;
  bool m_bTransferring = false;
  bool m_bObserving = false;
  CString m_SelectedBookmark;
  CString m_ReportedDate;
  CCountryTag m_ReportedCountry;
  std::set<std::string> m_ReportedWidgets;
  // Saved games.
  std::unique_ptr<CSaveGameTransfer> m_pSaveTransfer;
  std::unique_ptr<CCheckBoxObserverGlue<CGameSetup>> m_pSaveCheckGlue;
  std::unique_ptr<Glue> m_pSavedGameTabGlue;
  CString m_SaveName;
  int m_nSaveChecksum = -1;
  std::unique_ptr<CBlob> m_pSaveBlob;  // the chosen save's bytes (host), or the one received
  std::unique_ptr<CBlob> m_pSendBlob;  // compressed, for the load-start command
  bool m_bNoSaveLoaded = true;
  void const* m_pAnnounced = nullptr;  // the transfer to this machine already told

  // Players, kick, ban and chat (gamesetupplayers.cpp), the options (gamesetupoptions.cpp).
  void SetupPlayersAndChat();
  bool PlayerOfButton(CGuiObject* button, char const* name, CHuman& human) const;
  void TearDownPlayersAndChat();
  void SetupOptionWindow();
  void TearDownOptionWindow();
  void ShowKickedDialog();
  void ReportNetwork();
  std::unique_ptr<CChatBuffer> m_pChatBuffer;
  std::unique_ptr<CChatMessageObserverGlue<CGameSetup>> m_pChatMessageGlue;
  std::unique_ptr<CTextBufferObserverGlue<CGameSetup>> m_pChatEditGlue;
  std::unique_ptr<Glue> m_pKickGlue, m_pBanGlue, m_pOptionGlue, m_pCancelOptionGlue, m_pCloseOptionGlue, m_pStepGlue;
  CFixedWindow* m_pOptionWindow = nullptr;  // owned
  std::vector<std::unique_ptr<COptionItem>> m_OptionItems;
  std::set<std::string> m_ReportedPlayers;

  // The online lobby (gamesetuplobby.cpp): taken on entering the page, told of the launch, the
  // joined player's arrival and leaving, the hosted game's withdrawal, and kept alive meanwhile.
  static constexpr double KEEP_ALIVE_SECONDS = 10.0;
  void EnterLobby();
  void KeepLobbyAlive();
  // A joined player's arrival (true) or leaving (false) of the lobby game.
  void PostLobbyJoin(bool join) const;
  // Back: the host withdraws its game, a joined player leaves it. False without the lobby.
  bool LeaveLobby();
  CSession* m_pMetaserverSession = nullptr;  // the application's
  std::unique_ptr<CClock> m_pKeepAliveClock;
  double m_fLastKeepAlive = 0.0;
};

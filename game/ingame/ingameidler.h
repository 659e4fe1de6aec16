#pragma once
// The idler of a running game. Its constructor prepares the game for play (the game state's
// start steps, the same the headless game runs) with the synchronised generator allowed, and
// makes the idler the graphics owner of the game state and the map: from then on the model
// reaches the screen through it. The screens its constructor builds (the alert bar, the go-to
// box, the war overview, the right-click menu) live until the idler goes; the rest of the
// interface is made and freed with its device objects.
//
// RestoreDeviceObjects completes the start once the idler is installed: the idler's clocks, the
// camera over the player's capital, the map's display window, the tooltip box and the game's
// windows (top bar, menu bar with the message log, the pause texts, the in-game menu, the end
// of time dialog and the hidden screens), then marks the game started, paused, with every
// province to redraw and, alone, the session connected. Idle is one frame: the session, the
// updateables, the end date, the autosave, the map refresh, the input, the calendar, the
// computer opponents, the discovery announcement, the pause display, the camera, the tooltip,
// the drawing and the music.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/id.h"
#include "engine/foundation/list.h"
#include "engine/frame/mouse.h"
#include "engine/foundation/system.h"
#include "engine/frame/inputevent.h"
#include "engine/graphics/graphicsset.h"
#include "engine/graphics/lostdeviceinterface.h"
#include "game/ingame/frametimes.h"
#include "game/ingame/multiplayerconfiguration.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/ingame/tooltipowners.h"
#include "game/state/qrvdate.h"

class CAlertManager;
class CBackgroundSound;
class CEvent;
class CTutorial;
class CGuiObject;
struct SInGamePanels;
class CDiplomessageHandler;
class COrderScript;
class CCountryView;
class CStatisticsLedger;
class CProvince;
class CProvinceInterface;
class CUnit;
class CStandardlistbox;
class CConsole;
namespace Windows
{
struct ID3DXLine;
}
class CAnimatedMapText;
class CDisplayWindow;
class CFixedWindow;
class CGotoBox;
class CHREView;
class CQRVApplication;
class CQRVCamera;
class CQRVGraphicalMap;
class CQRVGraphics;
class CWarOverview;
template <class T>
class CButtonObserverGlue;
template <class T>
class CCheckBoxObserverGlue;
class CIngameSettingsScreen;
class CConsoleWindow;
class CCountry;
class CMessage;
class CMessageListboxItem;
class CMessageSettingWindow;
class CMultiplayerHandler;
class CIngameLobby;
class CChatBuffer;
class CChatMessage;
class CCountryChatMessage;
template <class T>
class CChatMessageObserverGlue;
template <class T>
class CTextBufferObserverGlue;
class TCheckBox;
enum class EMessageAction;

class CInGameIdler : public CQRVWindowIdler, public CLostDeviceInterface
{
public:
  CInGameIdler(CQRVGraphics& graphics, CQRVGui& gui, CQRVApplication& application, bool multiplayer,
               CMultiplayerConfiguration& configuration);
  // Saves the settings, unregisters from the graphics and deletes what the constructor made.
  ~CInGameIdler() override;
  CInGameIdler(CInGameIdler const&) = delete;
  CInGameIdler& operator=(CInGameIdler const&) = delete;

  // Frees the interface in its order: the display window, the game's windows, the tooltip box
  // and the updateables, and marks the game no longer started, last.
  void FreeDeviceObjects() override;
  void RestoreDeviceObjects() override;
  // A device reset (a switch of the screen mode): the drag box's line drawer lets its device
  // objects go and makes them again; after the reset the music, the sound and the ambience
  // play again.
  void OnLostDevice() override;
  void OnResetDevice() override;
  void Idle() override;
  void QueueInput(CInputEvent const& event) override { m_InputQueue.Append(event); }

  CGraphicsSet& GetSet() override { return m_Set; }
  CGraphics* GetGraphics() override;
  // The province view's tooltip over it, a widget's own over the interface, else the map's.
  CToolTip GetCurrentTooltip() override;
  CClock* GetClock() override { return m_pClock.get(); }
  CDisplayWindow* GetDisplayWindow() override { return m_pDisplayWindow; }
  // The widget's tooltip by the chain's first matching row, placed against the widget; the
  // widget is remembered as the one under the mouse.
  CToolTip GetInterfaceToolTip(CGuiObject* element) override;
  CSession* GetSession() override;
  int GetMapMode() const override { return m_nMapMode; }
  bool IsPaused() override { return m_bPaused; }
  // A message text rising from the province: the map's "MessageMapText" with the text,
  // attached to the province's object. Nothing without the type or the map.
  void AddMapText(CProvince const* province, CString const& text) override;
  // A renamed province: the map's name record takes the new name (its letters follow when the
  // name is next built).
  void ChangeProvinceName(int id, CString const& name) override;
  // A battle's day's loss: the map's "CombatLoss" at the province's interface, 3 above the
  // ground and moved by the shift along both horizontal axes (calendarhooks.cpp).
  void AddCombatLossText(CProvince const* province, CString const& text, float shift) override;
  std::vector<CAnimatedMapText*> const& GetMapTexts() const { return m_MapTexts; }
  // A request (true) arms the autosave for one frame and writes it the next, on the host only;
  // false cancels it.
  void Autosave(bool start) override;
  // A month's turn (calendarhooks.cpp): the autosave request cleared, then set again when the
  // settings' interval asks for one (posted to every machine by the host of a network game);
  // the month's tax rises from the player's provinces.
  void OnMonthlyUpdate() override;
  // A year's turn: the year's direct tax rises from the player's provinces.
  void OnYearlyUpdate() override;
  // The player's fog of war; daily, also the event windows past their deadline answer with
  // their first option.
  void DetermineFogOfWar() override;

  // The speed buttons of the top bar and the "+", "-" and Pause keys. Pause toggles the local
  // pause, or in a started network game asks every machine to pause; the others post a speed
  // order within 0 .. 4, in a network game only on the hosting machine.
  void PauseGameSpeed();
  void IncreaseGameSpeed();
  void DecreaseGameSpeed();

  // The six map modes of the menu bar's buttons (0 terrain .. 5 diplomacy).
  void MapModeTerrain() { SetMapMode(0); }
  void MapModePolitical() { SetMapMode(1); }
  void MapModeReligion() { SetMapMode(2); }
  void MapModeEmpire() { SetMapMode(3); }
  void MapModeTrade() { SetMapMode(4); }
  void MapModeDiplomacy() { SetMapMode(5); }
  void SetMapMode(int mode);
  // The camera's buttons and keys.
  void HomeButton();
  void ZoomIn();
  void ZoomOut();
  void CenterToProvince(CProvince const* province) const override;
  void CenterToProvince(int id) const;

  // The selection (the base keeps the list): selected now, deselected at the next frame after
  // the opponents' slice, counted, and the unit groups 0 .. 9.
  void Select(CSelectable* object) override;
  // The selection's rule, except that objects deselected at the next frame hold back no kind.
  bool MaySelect(CSelectable* object);
  void Deselect(CSelectable* object) override;
  void DeselectAsSoonAsPossible(CSelectable* object);
  // The object a click is selecting, from before the click empties the selection until it is
  // selected; null otherwise.
  CSelectable* GetNewSelection() const { return m_pNewSelection; }
  int GetAmountSelected() { return GetSelection().GetSize(); }
  // The first group, 0 .. 9, that holds the unit; -1 when none does.
  int GetGroup(CUnit const* unit) const override;
  // Hides the country view, the realm panels and the in-game menu (realmpanels.cpp).
  void HideAll() override;
  // With Control the group takes the selected units; else the group is selected, or centred on
  // when it was the group recalled last and is still selected.
  void PerformGroupAction(int group);
  CList<CID> const& GetGroupIds(int group) const { return m_Groups[group]; }
  int GetLastGroup() const { return m_nLastGroup; }
  // The selection emptied as a new click or box empties it.
  void ClearSelection();
  // A drag under way that has left its start by a map unit or more.
  bool IsTrulyDragBoxing();
  void DrawDragBox();
  // The box from the drag start to the map point selects the player's units inside it (armies
  // on land first; fleets only when no army was taken).
  void SelectInBox(CVector3<float> const& end, bool add);
  // Click selection of the object under the mouse.
  void SelectByClick(CSelectable* under, bool shift);
  // The left button went down over the map at this map point.
  void StartDrag(CVector3<float> const& start);
  bool IsDragging() const { return m_bDragging; }
  CVector3<float> const& GetDragStart() const { return m_DragStart; }
  // The map point under the mouse now, for the drag; tests set it.
  CVector3<float> GetMouseMapPoint();
  void SetMouseMapPointForTest(CVector3<float> const* point) { m_pMapPointForTest = point; }

  // The province menu of a right click with nothing selected: fills the rows for the province
  // under the right click and sizes the menu (hidden when only the blank row is left).
  void UpdateRightClickMenu();
  void SetRightClickProvince(CProvinceInterface* province) { m_pRightClickProvince = province; }
  CProvinceInterface* GetRightClickProvince() const { return m_pRightClickProvince; }
  CStandardlistbox* GetRightClickOptions() const;
  // The menu's rows for the province (null: only the blank row, so the menu hides).
  void FillRightClickMenu(CProvince* province);
  // Places the menu at the mouse point, pushed left or up when it would leave the screen.
  void PlaceRightClickMenu(CPoint<int> mouse);
  // A right click over the province: its menu filled and placed at the mouse. Over none (null)
  // the menu keeps its rows, its province and its place.
  void OpenRightClickMenu(CProvinceInterface* under, CPoint<int> mouse);
  // Each frame the rows follow what is possible; a chosen row closes the menu.
  void RefreshRightClickMenu();

  // The multi-unit panel's actions on the selected units: merge them into the first, reinforce
  // them (no button; the order changes nothing), or, with exactly two selected, open the
  // reorganise panel on them.
  void Merge();
  // The selection holds no unit panel.
  bool HasUnitViews() const;
  void PlaySoundOnce(CString const& name) override;
  void Reinforce();
  void Reorg();
  void ShowReorganise() { Reorg(); }
  void HideReorganise();

  // The cursor for what the mouse hovers (null: nothing selectable), by the selection.
  CMouse::MOUSE_CURSOR ChooseCursor(CSelectable* hovered, bool overWidget);
  // The frame's map input: the pre-pass before the interface, the loop after it.
  void PreviewInput();
  void HandleMapInput();
  // Whether the in-game lobby of a network game reports its game started (false alone): the
  // pause then goes to every machine.
  bool IsLobbyGameStarted() const { return m_bLobbyGameStarted; }
  void SetLobbyGameStarted(bool started) { m_bLobbyGameStarted = started; }
  CIngameLobby* GetLobby() const { return m_pLobby.get(); }
  // The start executed on every machine: the game's own multiplayer handler takes over from the
  // lobby.
  void PreformeGameStart() override;
  bool IsScreenshotRequested() const { return m_bScreenshotRequested; }
  // A line of the --trace output.
  void Trace(char const* format, ...) const;
  // The program prints the places of what it shows (--positions).
  bool WritesPositions() const;
  // The end of the frame quits the program.
  void DoQuit() { m_bQuitRequested = true; }
  // The end of the frame hands the screen to the end-of-game chronicle.
  void DoResign() { m_bResignRequested = true; }
  // The end-of-time dialog's button: the game ends with the chronicle.
  void EndGame() { DoResign(); }
  // The end of the frame resets the game and returns to the main menu (the tutorial's end).
  void ReturnToMenu() { m_bReturnToMenuRequested = true; }
  bool IsReturnToMenuRequested() const { return m_bReturnToMenuRequested; }

  // Where the last frame spent its time.
  SFrameTimes const& GetFrameTimes() const { return m_FrameTimes; }
  // Frames drawn since the interface was built.
  int GetFramesDrawn() const { return m_nFramesDrawn; }
  CFixedWindow* GetTopBar() const { return m_pTopBar; }
  CFixedWindow* GetMenuBar() const { return m_pMenuBar; }
  CFixedWindow* GetEndgameDialog() const { return m_pEndgameDialog; }
  float GetPreviousTickTime() const { return m_fPreviousTickTime; }
  bool IsAutosaveArmed() const { return m_bAutosaveArmed; }
  bool IsAutosaveRequested() const { return m_bAutosaveRequested; }
  // The reset countdown: frames left without input after a device reset.
  static int GetResetCountdown() { return s_nResetCountdown; }
  // The music track played last (-1 before the first in-game frame of the run).
  static int GetPreviousTrack() { return s_nPreviousTrack; }
  // The file of a music track 0 .. 20.
  static char const* GetTrackFile(int track);
  // The track after the previous one for the clock's whole seconds, skipping the previous track
  // and those that failed to load; -1 when every track failed.
  static int NextTrack(long long seconds, int previous, uint32_t failedTracks);
  // The autosave written now: the new file completed before the old one becomes the backup.
  // False when the new file could not be written (both files then stay as they were).
  static bool WriteAutosave(CString const& folder);

  CQRVGraphicalMap* GetGraphicalMap();
  // Replaces the game session; the old one is deleted.
  void ChangeSession(CSession* session);
  CQRVCamera& GetCamera() { return *m_pCamera; }
  CQRVApplication* GetSuper() const { return &m_Application; }
  CMultiplayerConfiguration const& GetMultiplayerConfiguration() const { return m_Configuration; }
  CAlertManager* GetAlertManager() const { return m_pAlertManager.get(); }
  // The alert bar's click: opens the alert's screen (see alertaction.cpp).
  void OnAlertAction(CString const& name) override;
  // The open event windows are the event manager's record; these add to it, take the first
  // entry of the event out and ask it (tutorialaction.cpp).
  void AddEventInWindow(CEvent* event);
  void RemoveEventInWindow(CEvent* event);
  bool IsEventInWindow(CEvent* event) const;
  // The tutorial (tutorialaction.cpp): any running one stops, and on starts a new one at the
  // chapter counted from 1 (0 or less is the first); a step's action steers the interface.
  void SetTutorial(bool on, int chapter);
  bool InTutorial() const { return m_pTutorial != nullptr; }
  CTutorial* GetTutorial() const { return m_pTutorial.get(); }
  void TutorialAction(CString const& action, CString const& argument, CString const& argument2, int number) override;
  CBackgroundSound& AccessBackgroundSound() { return *m_pBackgroundSound; }
  CGotoBox* GetGotoBox() const { return m_pGotoBox.get(); }
  // The empire view; null before the interface is made.
  CHREView* GetHREView() const;
  CIngameSettingsScreen* GetIngameSettings() const { return m_pIngameSettings.get(); }
  CWarOverview* GetWarOverview() const { return m_pWarOverview.get(); }
  CFixedWindow* GetRightClickMenu() const { return m_pRightClickMenu; }
  CList<CInputEvent>& GetInputQueue() { return m_InputQueue; }
  CQRVDate const& GetGameDate() const { return m_GameDate; }
  // The outliner panel, made with the interface's panels; null before.
  COutLiner* GetOutliner() const;

  // The side views of the selection (sideviews.cpp): the province view, one siege and one
  // combat view, a panel per selected unit, the single- and multi-unit panels, and the row of
  // request icons placed beside whichever of them is open.
  void SetCityView(CProvince* province) override;
  CProvince const* GetShownProvince() const override;
  virtual void SetCityView(int province);
  virtual void HideCityView();
  void ShowProvinceView();
  void HideProvinceView();
  void ForceCoTView(CProvince* province) override;
  void UpdateCombatView();
  void AddUnitView(CUnit* unit) override;
  void RemoveUnitView(CUnit* unit) override;
  void AlignUnitViews();

  // The country screen and the realm panels (realmpanels.cpp): one of them takes the screen
  // at a time.
  void ViewOverview() { ViewTab(0); }
  void ViewPolicies() { ViewTab(1); }
  void ViewEconomy() { ViewTab(2); }
  void ViewCourt() { ViewTab(3); }
  void ViewMilitary() { ViewTab(4); }
  void ViewReligion() { ViewTab(5); }
  void ViewLeader() { ViewTab(6); }
  void ViewTab(int tab);
  void ResetTabs();
  void ToggleCountry();
  void ReShowCurrentView() override;
  void ResetView();
  virtual void ShowPapacy();
  virtual void HidePapacy();
  void ShowHRE();
  virtual void ShowPeace();
  virtual void HidePeace();
  void WarOverviewButton(CGuiObject* button);
  void GotoButton();
  void ToggleOutliner();
  void ShowOutlinerConfig(CGuiObject* button);
  void OpenStatisticsLedger() { OpenStatisticsLedgerPage(-1); }
  void OpenStatisticsLedgerPage(int page);
  void CloseStatisticsLedger(int page);
  void UpdateStatisticsLedger() override;
  bool IsCountryViewOpen() const;
  int GetCurrentTab() const;
  SInGamePanels* GetPanels() const { return m_pPanels.get(); }

  // The top bar (topbar.cpp): the date, the player's country and its values, the speed; an
  // icon blinks when its value changes.
  void UpdateTopText();
  // Stars for a rating: rating - 3, within 0 .. 6.
  static int GetStars(int rating);
  // The chain's second half, unplaced; empty when no row takes the widget.
  CToolTip GetToolTipPartTwo(CGuiObject* element);
  // The shown country-screen page's text for its widget.
  CToolTip GetViewStateToolTip(CGuiObject* element);
  // The unit whose open panel holds this very widget, or null.
  CUnit* GetUnitForToolTip(CGuiObject* element);
  // A chat player's shield: "name(country)" 40 pixels above the box, placed by the chat.
  CToolTip GetChatTooltip(CGuiObject* object);
  // The screens the tooltips ask, registered as they are built.
  STooltipOwners& AccessTooltipOwners() { return m_TooltipOwners; }
  // The widget of the latest interface tooltip.
  CGuiObject* GetTooltipObject() const { return m_pTooltipObject; }
  // A request for the player's answer: its reply dialog waits behind an icon of the row.
  void AddDiploIcon(CDiplomaticAction const& request, int index, CCountryTag const& sender) override;
  // The player takes a side between the two claimants to the throne in a dialog shown at once.
  void OfferSuccessionWar(CCountryTag const& first, CCountryTag const& second) override;
  // A loan of the player's country falls due: its repayment dialog shows at once.
  void OfferLoanRepayment(CLoan* loan, CCountryTag const& borrower, CQRVDate const& today) override;
  CDiplomessageHandler* GetDiplomessageHandler() const { return m_pDiplomessageHandler.get(); }

  // The message log (messagelog.cpp): a message becomes one line per wrapped row, each holding
  // a copy of the message; the log keeps 100 lines and drops at most one a call of MaintainLog,
  // oldest first. A click on a line runs its message's action, a right click opens its type's
  // settings at the pointer. OpenLog opens or closes the log, once a frame at most.
  void LogMessage(CMessage const& message) override;
  void MaintainLog();
  void OpenLog();
  void OnLogMessageClick(CGuiObject* object);
  void OnLogMessageRightClick(CGuiObject* object);
  // The running game's answer to a clicked message: the selection emptied, then the screen its
  // kind names (technology pages, the trade centre, the papacy, the court, the leaders, the
  // building's province). Always true.
  bool OnMessageAction(CMessage const& message) override;
  // A shown papacy window is hidden and shown again, with the new controller and prices.
  void OnCardinalBribed() override;
  CStandardlistbox* GetMessageLog() const;
  bool IsLogOpen() const { return m_bLogOpen; }
  static constexpr int LOG_CAPACITY = 100;
  // The message settings page of the menu (messagesettingspage.cpp): a row per message type;
  // a row's button opens the type's settings window, whose answer saves the types.
  void OpenMessageSettings();
  void OnMessageSelect(CGuiObject* object);
  void OnMessageChange();
  void CloseMessageSettings();
  // The player's settings file deleted and a restart asked for.
  void ResetMessageSettings();
  // The in-game menu (ingamemenu.cpp): opened alone it pauses the game; a page's close goes back
  // to the main page, the main page's close hides the menu.
  void OpenIngameMenu();
  void CloseIngameMenu();
  void ResetIngameMenu();
  void OpenSettings();
  CFixedWindow* GetMenu() const { return m_pMenu; }
  // The save page (savepage.cpp): the save folder's games, a proposed name, and the save that
  // asks before it overwrites. DoSave writes through a temporary file: false (logged and told
  // in a notice, the old file whole and the page open) when it fails.
  void OpenSaveWindow();
  void SaveGameSelect(TCheckBox* box);
  void SaveGame();
  bool DoSave(CString const& path);
  // The quit and resign confirmations.
  void Quit();
  void Resign();
  bool IsQuitRequested() const { return m_bQuitRequested; }
  bool IsResignRequested() const { return m_bResignRequested; }
  // F11's picture, "Screenshots\QRV_<n>.tga", once in ten frames at most.
  void HandleScreenshot();
  void RequestScreenshot() { m_bScreenshotRequested = true; }
  bool WasScreenshotTaken() const { return m_bScreenshotTaken; }
  static int GetScreenshotCooldown();
  static void ResetScreenshotCooldown();
  // The developer console, made hidden with the interface; its key shows and hides it.
  CConsoleWindow* GetConsole() const { return m_pConsole.get(); }
  void ToggleConsole();
  // The pause switch every machine runs for a pause command; a forced pause lifts only by a
  // forced request, and while a network pause counts down only its player lifts it.
  void Pause(bool forced, CString const& who) override;
  bool IsForcedPause() const { return m_bForcedPause; }
  int GetPauseCountdown() const { return m_nPauseCountdown; }
  CString const& GetPausingPlayer() const { return m_PausingPlayer; }
  // The countdown follows 30 - the seconds since the pause began; tests set the clock's time.
  void CountDownPause(double now);
  // Paused for good: only a forced request lifts it (the host of the game is lost).
  void ForcePause() { m_bPaused = m_bForcedPause = true; }
  // The lost-player handler of a network game, made with the interface; null alone.
  CMultiplayerHandler* GetMultiplayerHandler() const { return m_pMultiplayerHandler.get(); }

  // The chat of a network game (ingamechat.cpp): Tab opens the recipients' window (nothing in a
  // game alone), Enter sends its line to every machine as a command, and each line that
  // reaches this player goes into "chat_list", which keeps CHAT_ROWS lines and, once quiet for
  // more than CHAT_TIMEOUT whole seconds, drops its oldest line.
  static constexpr int CHAT_ROWS = 10;
  static constexpr double CHAT_TIMEOUT = 10.0;
  static constexpr int MAX_LONG_CHAT_ENTRIES = 4;
  // The chat buffer is made and its glues attached once the game runs (a lobby has started it).
  void ConnectChat();
  void OpenChat();
  void OnChatClose();
  void ToggleChat();
  bool IsChatOpen() const;
  void OnChatAll();
  void OnChatNone();
  void OnChatAllies();
  void OnChatEnemies();
  void OnChatName(CGuiObject* object);
  void OnChatshieldUp();
  void OnChatshieldDown();
  void SendChatMessage();
  void OnChatMessage(CChatMessage* message);
  void MaintainChat();
  CChatBuffer* GetChatBuffer() const { return m_pChatBuffer.get(); }
  CList<CFixedWindow*> const& GetChatEntries() const { return m_ChatEntries; }

protected:
  // Tests and the frame replace the clock.
  void SetClock(CClock* clock) { m_pClock.reset(clock); }

private:
  // The game's windows and their glue.
  void BuildInterface();
  // Moves the tooltip to the widget: below it, or above its point in the bottom fifth.
  void PlaceToolTip(CToolTip& tooltip, CGuiObject* element);
  CToolTip GetMessageSettingsToolTip(CGuiObject* element);
  // The message texts on the map rise and the finished ones go.
  void AdvanceMapTexts();
  void Render();
  void MaintainAutosave();
  void RefreshMap();
  void AnnounceDiscoveries();
  void ShowPause();
  void PlayMusic();
  void UpdateHoverCursor();
  void ProcessDeferredDeselection();
  // What the command line asked for (speed, frames, screenshot, positions).
  void RunSmokeOptions();
  // The end of the frame: a resign hands over to the chronicle (true: the game's screen is
  // gone), a quit ends the program; a network game leaves its session first.
  bool HandleEndOfGame();
  void LeaveSession();
  // The alert bar, the music, the panels and the whole interface go before another screen.
  void DropInterface();
  void WritePositions();
  // "figure ID X Y": where the player's units' figures stand on the screen (with --positions,
  // after each camera move).
  void WriteFigurePositions();
  // "arrow ID X Y" for the middle of each leg of a unit's arrow, "marker ID X Y" for its marker,
  // "construction PROVINCE X Y" for the bar of a construction shown in a province of the player.
  void WriteArrowPositions(CPoint<int> const& size);
  // "widget NAME X Y W H" for each named widget the first frame it is shown (a window's
  // attached widgets under the names they were attached by).
  // "ingame: camera X Y height H" once per move, for the window tests.
  void ReportCamera();
  // After the screen changed size: the map's view and the camera's scroll edges take it, the
  // top and menu bars span it again ("ingame: laid out for WxH"; with --positions the places
  // are written again).
  void FollowScreenSize();

  static int s_nResetCountdown;
  static int s_nPreviousTrack;
  static uint32_t s_nFailedTracks;  // one bit per track that failed to load

  CQRVGraphics& m_Graphics;
  CQRVApplication& m_Application;
  CMultiplayerConfiguration m_Configuration;
  CGraphicsSet m_Set;
  std::unique_ptr<CQRVCamera> m_pCamera;
  std::unique_ptr<CClock> m_pClock;
  CDisplayWindow* m_pDisplayWindow = nullptr;  // the graphics'
  CList<CInputEvent> m_InputQueue;             // this frame's
  CQRVDate m_GameDate;
  int m_nMapMode = 0;
  bool m_bPaused = false;
  // The game's windows, built with the interface; null until then.
  CFixedWindow* m_pTopBar = nullptr;
  CFixedWindow* m_pMenuBar = nullptr;
  CFixedWindow* m_pDomesticPanel = nullptr;
  CFixedWindow* m_pMenu = nullptr;
  CGuiObject* m_pMinimap = nullptr;
  CGuiObject* m_pMinimapBackground = nullptr;
  CGuiObject* m_pPauseText = nullptr;
  CGuiObject* m_pPauseText2 = nullptr;
  CGuiObject* m_pPauseBackground = nullptr;
  CFixedWindow* m_pEndgameDialog = nullptr;
  CFixedWindow* m_pRequestIconsWindow = nullptr;
  CFixedWindow* m_pMultiUnitPanel = nullptr;
  std::unique_ptr<CButtonObserverGlue<CInGameIdler>> m_pSpeedUpGlue, m_pSpeedDownGlue, m_pPauseGlue, m_pQuitGlue,
      m_pEndGameGlue;
  std::vector<std::unique_ptr<CButtonObserverGlue<CInGameIdler>>> m_MapButtonGlue;
  // Selection, groups and the drag.
  CList<CSelectable*> m_DeferredDeselection;  // not owned
  CSelectable* m_pNewSelection = nullptr;
  CList<CID> m_Groups[10];
  int m_nLastGroup = -1;
  bool m_bDragging = false, m_bLeftPressed = false;
  CVector3<float> m_DragStart{0.0f, 0.0f, 0.0f};
  CVector3<float> const* m_pMapPointForTest = nullptr;
  CProvinceInterface* m_pRightClickProvince = nullptr;
  Windows::ID3DXLine* m_pLine = nullptr;  // the drag box's drawer; owned
  bool m_bScreenshotRequested = false;
  bool m_bLobbyGameStarted = false;
  std::unique_ptr<CClock> m_pFrameClock;
  float m_fPreviousClockTime = -1.0f;
  float m_fPreviousTickTime = 0.0f;
  double m_fStartTime = 0.0;
  bool m_bAutosaveRequested = false, m_bAutosaveArmed = false;
  bool m_bDeviceUsable = true, m_bRememberedPanLock = false;
  bool m_bQuitRequested = false, m_bResignRequested = false;
  bool m_bInterfaceBuilt = false;
  int m_nFramesDrawn = 0;
  SFrameTimes m_FrameTimes;
  int m_nFrames = 0;
  long long m_nShownDay = -1;  // the day of the last date line written
  CVector3<float> m_ReportedCamera{-1.0f, -1.0f, -1.0f};
  int m_nScreenSizeVersion = 0;  // the graphics' size version the layout follows
  // Made by the constructor, for the idler's whole life.
  std::unique_ptr<CAlertManager> m_pAlertManager;
  std::unique_ptr<CGotoBox> m_pGotoBox;
  std::unique_ptr<CWarOverview> m_pWarOverview;
  CFixedWindow* m_pRightClickMenu = nullptr;  // the interface's
  // The message texts on the map, in the map's object set; deleted here once risen.
  std::vector<CAnimatedMapText*> m_MapTexts;
  double m_fLastMapTextTime = -1.0;
  // The side views, the country screen and the realm panels, made with the interface.
  void BuildPanels();
  void FreePanels();
  // The frame's passes over them: the views that update themselves, the country screen, and
  // at the frame's end the requests to close.
  void UpdateSideViews();
  void UpdateCountryScreen();
  void MaintainPanels();
  // The row of request icons below or beside the open view.
  void PlaceRequestIconsAtBottom(bool logOrChat);
  void PlaceRequestIconsBeside(CFixedWindow* view);
  void PlaceRequestIconsAboveProvinceView();
  void ShowCombatOrSiegeView(CFixedWindow* window);
  // A combat or siege view whose combat is over closes.
  void DropEndedCombatViews();
  void CloseCountryView();
  void CloseMenuForPanel();
  CToolTip ChooseTooltip();
  std::unique_ptr<SInGamePanels> m_pPanels;
  // The screens the tooltip chain asks, taken from the panels before the frame's tooltip.
  void RefreshTooltipOwners();
  STooltipOwners m_TooltipOwners;
  CGuiObject* m_pTooltipObject = nullptr;  // the interface's
  // The request icons' row, made and freed with the interface.
  std::unique_ptr<CDiplomessageHandler> m_pDiplomessageHandler;
  // The --script orders, posted on their day; the days run count from the first frame.
  std::unique_ptr<COrderScript> m_pScript;
  long long m_nScriptStartDay = -1;
  std::set<std::string> m_ReportedIcons;  // the request icons' lines written by --positions
  // Reads the --script file on the first frame, then posts its due orders.
  void PlayScript();
  // "request icon INDEX TAG X Y W H" for each placed request icon, once per place.
  void WriteRequestIcons();

  // The message log, the menu and its pages, the screenshot and the pause.
  void BuildMenuInterface();
  // The line whose button is the object; null when none is.
  CMessageListboxItem* FindLogLine(CGuiObject* object) const;
  // The panel a clicked message names (the country screen's pages, the papacy, the court, the
  // leaders): the panels' own operations.
  void OpenMessageView(EMessageAction action);
  void PlaceRequestIcons();
  void ShowPauseCountdown();
  // The notice of a screenshot, 15 frames from the one it was taken in.
  void DrawScreenshotNotice();
  // The menu's screens go before the interface is killed whole.
  void ForgetMenuScreens();
  std::unique_ptr<CButtonObserverGlue<CInGameIdler>> m_pLogGlue, m_pMessageSelectGlue, m_pMessageChangeGlue;
  std::vector<std::unique_ptr<CButtonObserverGlue<CInGameIdler>>> m_MenuGlue;
  std::unique_ptr<CCheckBoxObserverGlue<CInGameIdler>> m_pSaveEntryGlue;
  CMessageSettingWindow* m_pMessageSettingWindow = nullptr;  // owned until handed to the updateables
  std::unique_ptr<CIngameSettingsScreen> m_pIngameSettings;
  bool m_bLogOpen = false, m_bLogToggled = false;
  bool m_bScreenshotTaken = false;
  int m_nScreenshotNotice = 0;
  bool m_bForcedPause = false;
  CString m_PausingPlayer;
  double m_fPauseStart = 0.0;
  int m_nPauseCountdown = 0;
  int m_nShownCountdown = -1;
  std::unique_ptr<CConsoleWindow> m_pConsole;
  // The console's last line over the map for 15 frames, then emptied.
  void DrawConsoleText();
  static int s_nConsoleTextFrames;
  // The statistics of the frame over the map, when the user options ask for them.
  void DrawStatistics(double otherTime);
  double m_fLastRenderEnd = -1.0;  // the frame clock's time at the end of the last Render
  bool m_bReturnToMenuRequested = false;
  // The menu bar's buttons and the war shields above it, at the end of each frame
  // (menubarstate.cpp); the shields are rebuilt when the number of wars changes.
  void MaintainMenuBar();
  void RebuildWarShields(CCountry* own);
  int m_nWarCount = 0;
  std::unique_ptr<CButtonObserverGlue<CInGameIdler>> m_pWarShieldGlue;

  // The calendar hooks' map texts of a type, at the provinces' interfaces.
  void AddTaxTexts(char const* typeName, std::vector<std::pair<int, CString>> const& texts);
  bool m_bMissingCombatLossLogged = false;  // the missing type is reported once
  std::unique_ptr<CTutorial> m_pTutorial;
  // The landscape's ambience, set up and torn down with the device objects.
  std::unique_ptr<CBackgroundSound> m_pBackgroundSound;
  bool m_bUntilReached = false;  // the --until date was reached and the game paused
  std::unique_ptr<CMultiplayerHandler> m_pMultiplayerHandler;
  // The chat.
  template <class F>
  void ChooseRecipients(F chosen);
  void FollowChatShields();
  void DisconnectChat();
  // The shield of a line: the sender's index when it names a country, else the country of the
  // sender's player; -1 for none.
  int ChatShieldIndex(CCountryChatMessage const& message) const;
  std::unique_ptr<CChatBuffer> m_pChatBuffer;
  std::unique_ptr<CChatMessageObserverGlue<CInGameIdler>> m_pChatGlue;
  std::unique_ptr<CTextBufferObserverGlue<CInGameIdler>> m_pChatTextGlue;
  std::unique_ptr<CCheckBoxObserverGlue<CInGameIdler>> m_pShieldDownGlue, m_pShieldUpGlue;
  std::unique_ptr<CButtonObserverGlue<CInGameIdler>> m_pChatNameGlue;
  std::vector<std::unique_ptr<CButtonObserverGlue<CInGameIdler>>> m_ChatGlue;
  CList<CFixedWindow*> m_ChatEntries;  // the chat window's, one per player in list order
  double m_fLastChatTime = 0.0;
  bool m_bChatConnected = false;
  // The in-game lobby of a network game launched from the setup page, until the idler frees its
  // device objects; after the chat buffer, which it observes.
  std::unique_ptr<CIngameLobby> m_pLobby;
  // A network game whose configuration carries the setup page's session (its session ended at
  // the launch) meets again in the lobby; the game started by --host/--join has none.
  bool WantsLobby();
  // Deletes the lobby and kills its window.
  void FreeLobby();
};

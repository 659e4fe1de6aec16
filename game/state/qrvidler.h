#pragma once
// The game model reaches the screen and the session only through the current game idler:
// the running game, the front end or a headless driver. The game state holds it as its
// graphics owner (not owned) and asks it for the session to post orders to, tells it of a
// month's and a year's turn and lets it recompute the fog of war after every day; the
// idler shows what the model reports (the out-of-step notice). An idler without a window
// implements all of this without drawing anything. Every idler keeps the player's selection.

#include "engine/foundation/string.h"
#include "engine/frame/idler.h"
#include "game/country/countrytag.h"
#include "game/military/selectable.h"

class CBlob;
class CBookmark;
class CDiplomaticAction;
class CLoan;
class CQRVDate;
class CMessage;
class CProvince;
class CSession;
class CUnit;

class CQRVIdler : public CIdler
{
public:
  // The session orders are posted to; null when there is none.
  virtual CSession* GetSession() = 0;
  // The fog of war after the day's moves.
  virtual void DetermineFogOfWar() {}
  // The day's work is done (the daily tick's last step).
  virtual void OnDailyUpdate() {}
  virtual void OnMonthlyUpdate() {}
  virtual void OnYearlyUpdate() {}
  // The message log's line of a game message; the idler keeps a clone if it keeps the line.
  virtual void LogMessage(CMessage const&) {}
  // The screen's answer to a message the player acted on (its log line or pop-up); the message
  // senders bind it as their messages' action. An idler without a screen does nothing.
  virtual bool OnMessageAction(CMessage const&) { return true; }
  // A cardinal's bribe has run: the in-game idler rebuilds its papacy window while it is shown.
  virtual void OnCardinalBribed() {}
  // A click on the alert bar's icon of that name: the in-game idler opens the screen of the alert.
  virtual void OnAlertAction(CString const& /*name*/) {}
  // A game message's pop-up; the idler owns the message from now on (a function message when
  // the sender gave an action). An idler without a screen drops it.
  virtual void ShowMessagePopup(CMessage* message);
  // A text rising from the province on the map; an idler without a map shows none.
  virtual void AddMapText(CProvince const* /*province*/, CString const& /*text*/) {}
  // A day's loss of one side of a battle the player fights in, rising from the province and
  // shifted by the side's shift along both horizontal axes; an idler without a map shows none.
  virtual void AddCombatLossText(CProvince const* /*province*/, CString const& /*text*/, float /*shift*/) {}
  // True when the game is played over the network (a message then never pauses it).
  virtual bool IsMultiplayer() const { return false; }
  // Centres the map view on the province.
  virtual void CenterToProvince(CProvince const*) const {}
  // A tutorial page's hold on the interface: opens, closes and switches views, selects, zooms,
  // sets the map mode and locks the camera (an action name, two texts and a number). An idler
  // without a screen does nothing.
  virtual void TutorialAction(CString const& /*action*/, CString const& /*argument*/, CString const& /*argument2*/,
                              int /*number*/)
  {
  }
  // Shows a notice from a dialog layout until the player closes it.
  virtual void ShowInfoDialog(CString const& layout, CString const& title, CString const& description) = 0;

  // What the setup and session commands ask of the screen in front. Each does nothing unless
  // the idler in front has a use for it: the front end's setup page for the bookmark and the
  // saved game, the running game for the start, the pause and the autosave.
  // The game is ready to start (the front end launches it, a running game tells its lobby).
  virtual void PreformeGameStart() {}
  // A bookmark was chosen; the setup page posts its date.
  virtual void ApplyBookmark(CBookmark const&) {}
  virtual void ClearBookmark() {}
  // The saved game to load; the idler owns the blob from now on.
  virtual void AddSave(CBlob* save);
  virtual void NotifyLoadStart() {}
  // A pause request of the named player (forced: a pause only a forced call lifts).
  virtual void Pause(bool /*forced*/, CString const& /*name*/) {}
  virtual bool IsPaused() { return false; }
  // Marks an autosave as due (true) or done (false).
  virtual void Autosave(bool) {}
  // The start date changed: the map shows the front end's colours again.
  virtual void UseFrontendMapColours() {}

  // What the provinces ask of the map view; an idler without one does nothing.
  // Map refresh: ORs the kinds into the needs-update mask and queues the province (id 0: none).
  // Kinds: 1 owner or controller, 2 fog of war, 4 discovery, 8 winter on or off, 16 winter
  // level, 256 the whole political map.
  virtual void SetNeedsUpdate(unsigned /*flags*/, int /*id*/) {}
  // True for the setup screen's idler, false in a running game.
  virtual bool IsFrontend() const { return false; }
  // 0 terrain, 1 political, 2 religion, 3 empire, 4 trade, 5 diplomacy.
  virtual int GetMapMode() const { return 0; }
  // A province the player came to know by the monthly spread, for the map to refresh.
  virtual void AddDiscoveredProvince(CProvince*) {}
  virtual void SetCityView(CProvince*) {}
  // The province the open province view shows; null while it is closed or where there is none.
  virtual CProvince const* GetShownProvince() const { return nullptr; }
  // A province took a new name: the map's text for it is made and placed again.
  virtual void ChangeProvinceName(int /*id*/, CString const& /*name*/) {}
  // Plays a sound of the sound list unless it is already playing; an idler without sound
  // does nothing.
  virtual void PlaySoundOnce(CString const& /*name*/) {}
  // The centre-of-trade view of the centre seated in the province opens; the statistics
  // ledger shows the trade figures again.
  virtual void ForceCoTView(CProvince*) {}
  // A unit joined or left the selection: its panel opens or closes.
  virtual void AddUnitView(CUnit*) {}
  virtual void RemoveUnitView(CUnit*) {}
  virtual void UpdateStatisticsLedger() {}

  // The player's selection. Select adds an object the selection accepts (CanSelect); Deselect
  // takes one out, and none takes out everything.
  CSelectionList& GetSelection() { return m_Selection; }
  // The country of this machine's player: the game state's.
  virtual CCountryTag GetPlayer() const;
  virtual void Select(CSelectable* object);
  virtual void Deselect(CSelectable* object);
  void DeselectAll() { Deselect(nullptr); }
  // The first of the selection groups 0 .. 9 that holds the unit; -1 when none does.
  virtual int GetGroup(CUnit const*) const { return -1; }
  // Closes the views a new selection replaces: the country view, the papacy and empire views
  // and the in-game menu.
  virtual void HideAll() {}

  // Dialogs the player answers later (an idler without a window shows none): a loan of the
  // player's country falls due today (a bank's: repay or extend; a country's: repay or
  // refuse), and two claimants may fight a succession war over the player's throne.
  virtual void OfferLoanRepayment(CLoan*, CCountryTag const&, CQRVDate const&) {}
  virtual void OfferSuccessionWar(CCountryTag const&, CCountryTag const&) {}
  // A diplomatic request for the player's answer: the reply dialog of the index (an
  // EDiplomacyDialogIndex) in the icon row, from the sender. An idler that shows it keeps a copy.
  virtual void AddDiploIcon(CDiplomaticAction const& /*request*/, int /*index*/, CCountryTag const& /*sender*/) {}

  // The screen in front shows itself again: the player's sliders changed.
  virtual void ReShowCurrentView() {}

private:
  CSelectionList m_Selection;
};

#pragma once
// The event manager reads every event at start-up and decides, day by day, which events happen
// to which country or province. Each month turn it rebuilds the candidates: for every country
// owning a province (by database index) the country events whose trigger holds there, for every
// owned land province (by id) the province events; events without options and triggered-only
// events are never candidates. Each day it tests one kind: countries on odd julian days,
// provinces on even ones; a candidate whose trigger still holds draws once from the synchronised
// generator (code 32) against its chance for two days, and fires when the chance is above it.
// The order of those draws is part of the game's determinism.
//
// Firing hands the event to whoever runs the event's country: a computer opponent (on the
// hosting machine) picks an option by weight with a generator of its own and posts the
// select_event_option order; the local primary player gets an event window, one per event
// (kept here for the machine until the interface's idler takes them over).
// The computer's answer runs a day later, so a game saved in between keeps it: a loaded game
// runs the answers it read at the start of its first day, on every machine alike, where the
// order would have run.
// Every machine records each firing: an order is valid only for a firing not yet answered,
// and the first answer consumes it, so a peer cannot run any event's option at will.
//
// The events belong to the process; the candidates and the firings belong to the game.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/foundation/list.h"
#include "engine/foundation/string.h"
#include "game/country/countrytag.h"
#include "game/script/eventscope.h"
#include "game/state/qrvdate.h"

class CEvent;
class CEventWindow;
class CSelectEventOptionCommand;
class CReader;
class CWriter;

class CEventManager
{
public:
  static constexpr int RANDOM_EVENT_CODE = 32;
  // A window left unanswered picks option 0 after this many months.
  static constexpr int WINDOW_MONTHS = 4;

  CEventManager() = default;
  ~CEventManager();
  CEventManager(CEventManager const&) = delete;
  CEventManager& operator=(CEventManager const&) = delete;

  static CEventManager* AccessInstance();
  static bool HasInstance();
  static void UninitialiseInstance();

  // Every events file of the base game and the active mod (a mod replaces the folder or
  // extends it, a mod file replacing the base file of the same lower-case name), in ascending
  // order of the lower-case names, base files first.
  void ReadEvents();
  // One file: its country_event and province_event blocks; anything else is logged.
  void ReadEventFile(CString const& path);
  // The files ReadEvents reads, in order: those of the directory settings' events folders, or
  // of the folders given with the mod's action (CDirectorySettings::MOD_ACTION).
  static std::vector<CString> ListEventFiles();
  static std::vector<CString> ListEventFiles(CString const& baseFolder, CString const& modFolder, int action);

  CList<CEvent*> const& GetCountryEvents() const { return m_CountryEvents; }
  CList<CEvent*> const& GetProvinceEvents() const { return m_ProvinceEvents; }
  bool IsProvinceEvent(CEvent const* event) const;
  // The event of the number, the first read when two share it; null when none.
  CEvent* FindEvent(int number) const;

  void ProcessMonthly();
  void ProcessDaily();
  // Fires the event in the scope (copied where kept).
  void TriggerEvent(CEvent* event, CEventScope& scope);

  // The candidates of a country (by index) or a province (by id); none outside the lists.
  std::vector<CEvent*> const& GetCountryCandidates(int index) const;
  std::vector<CEvent*> const& GetProvinceCandidates(int id) const;
  // The candidates, the firings and the windows of the game go.
  void ClearGame();
  // The first sea province: province candidates are kept for the ids below it.
  static int LandProvinceEnd();

  // The event windows open on this machine (one per event at most), in opening order.
  bool IsEventInWindow(CEvent const* event) const;
  std::vector<std::unique_ptr<CEventWindow>> const& GetEventWindows() const { return m_Windows; }
  // Windows past their deadline post option 0 for their country and close; closed ones go.
  void UpdateEventWindows();
  // A window opened outside the firing (a screen with nobody to click it): kept here, so its
  // deadline answers it.
  void KeepEventWindow(std::unique_ptr<CEventWindow> window);
  // The first entry of the event in the record goes; false when it had none.
  bool DropEventWindow(CEvent const* event);
  // A loaded game: opens the windows of the local primary player's kept firings again, each
  // with the day it first opened.
  void ReopenEventWindows();

  // Firings not yet answered: the event's number and the scope's country and province. A
  // firing for a human player also keeps its scope and the day its window opened, on every
  // machine alike, so that a loaded or joined game opens the window again with its deadline.
  struct SFiring
  {
    int event = 0;
    CCountryTag country;
    int province = 0;
    bool bOpened = false;
    CEventScope scope;  // its outermost-scope link is set again wherever it is used
    CQRVDate opened;
    bool operator==(SFiring const& other) const
    {
      return event == other.event && country == other.country && province == other.province;
    }
  };
  static SFiring FiringOf(CEvent const& event, CEventScope const& scope);
  bool IsFired(SFiring const& firing) const;
  // Records a firing and tells the listener, without handing the event to anyone (the
  // console's test window).
  void RecordFiring(CEvent const& event, CEventScope const& scope);
  // Consumes the firing and its pending answer; false when there was none.
  bool Answer(SFiring const& firing);
  std::vector<SFiring> const& GetFirings() const { return m_Firings; }

  // A computer's answer posted and not yet executed (a copy of the order), or read from a save
  // and not yet run.
  struct SPendingAnswer
  {
    SFiring firing;
    std::unique_ptr<CSelectEventOptionCommand> order;
    bool restored = false;
  };
  // In firing order.
  std::vector<SPendingAnswer> const& GetPendingAnswers() const { return m_PendingAnswers; }
  // Runs the answers read from a save that no order has run yet: the game state calls it at
  // the start of each daily tick, before the date moves.
  void RunRestoredAnswers();

  // The option a computer opponent picks: shares are each weight / (total / 100), truncated;
  // the first option whose running share reaches the roll (0..99). Option 0 when the total is
  // not above 0 or no share reaches the roll.
  static int ChooseOption(std::vector<float> const& weights, int roll);
  // The seed of the computer opponents' option roll: the wall clock unless a source is set
  // (the headless driver sets one from its --seed); null puts the clock back.
  static void SetOptionSeedSource(std::function<unsigned int()> source);

  // Tells the listener of each firing (option -1) and each answer executed (the option), for
  // the headless driver's log; null for none.
  using FiringListener = std::function<void(CEvent const& event, CEventScope const& scope, int option)>;
  void SetFiringListener(FiringListener listener) { m_Listener = std::move(listener); }
  void NotifyAnswer(CEvent const& event, CEventScope const& scope, int option) const;

private:
  friend class CEventGameRecord;  // the saved game's part (game/script/eventsave.h)
  class CEventFile;
  // One top-level statement of an events file.
  void ReadStatement(CReader& reader, int token, CString const& path, int& count);
  // Fires the event when its trigger holds and its chance beats one synchronised draw.
  static void TestCandidate(CEvent* event, CEventScope& scope);
  static int RollOption();

  CList<CEvent*> m_CountryEvents;   // owned
  CList<CEvent*> m_ProvinceEvents;  // owned
  std::vector<std::vector<CEvent*>> m_CountryCandidates;   // by country index
  std::vector<std::vector<CEvent*>> m_ProvinceCandidates;  // by province id
  std::vector<SFiring> m_Firings;
  std::vector<SPendingAnswer> m_PendingAnswers;
  std::map<int, CEvent*> m_ByNumber;
  std::vector<std::unique_ptr<CEventWindow>> m_Windows;
  FiringListener m_Listener;

  static std::unique_ptr<CEventManager> s_pInstance;
};

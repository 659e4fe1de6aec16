#pragma once
// A computer opponent plays one country on the machine that runs the calendar. It acts only
// by posting orders and never draws from the synchronised generator, so the other machines
// see nothing of it but its orders. The game state creates one per computer country, runs
// its monthly step inside the monthly update and its daily step in the frames after a tick.
//
// Its chance comes from a generator of its own, seeded at creation from the synchronised seed
// and draw count, the date and the country's index: the same game gives the same opponents in
// any process, and a loaded save seeds them from what the save holds. Its modifier weights
// (the CModifier base) say how much it values each kind of modifier when it hires advisors.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/foundation/random.h"
#include "game/country/countrytag.h"
#include "game/rules/modifier.h"

class CAIKing;
class CAdvisor;
class CCommand;
class CSession;
class CCountry;
class CCountryList;
class CLeader;
class CUnit;

class CQRVAI : public CModifier
{
public:
  // The weights, then the king, started with the country's units.
  explicit CQRVAI(CCountryTag const& country);
  // The tree is cleaned up and deleted with the king.
  ~CQRVAI() override;
  CQRVAI(CQRVAI const&) = delete;
  CQRVAI& operator=(CQRVAI const&) = delete;

  CCountryTag const& GetCountry() const { return m_Country; }
  CAIKing* GetKing() const { return m_pKing.get(); }
  // One game day: money, the king's tree, the staggered chores, war taxes, maintenance and
  // the answers to the country's requests. Nothing for a landless or pseudo country.
  virtual void DailyUpdate();
  // The month's planning: money, weights, trade, government, troops, investment, ideas,
  // policies, ships, mercenaries, extra regiments and the capital.
  virtual void MonthlyUpdate();
  // The country's treasury moved by the amount.
  virtual void ChangeTreasury(float) {}
  // Each request of the incoming list that needs an answer is accepted when a draw of the
  // opponent's generator % 100 falls below its acceptance, else declined, and the answer
  // posted; then the list is emptied.
  void AnswerRequests();

  // A draw of 0 to 2^31 - 1 from the generator of the opponent whose step runs, or, outside
  // any opponent's step, from this machine's own generator.
  static int Rand();
  // The threat list of the country's opponent; null for a country without one.
  static CCountryList const* ThreatsOf(CCountry const& country);
  CSimpleRandom& AccessRandom() { return m_Random; }

  // Where opponents post: straight to the session, or, while the game state runs the queued
  // daily steps or the session executes a command (a notification, the monthly step), held in
  // order until the queue is empty (so every opponent of a day reads the state the tick left,
  // however the frames split the day: an order posted while a command executes would otherwise
  // execute in the next frame, between two opponents of a split day).
  static void PostOrder(CCommand* order);
  // Whether an order the game posts itself (a country's monthly loan) goes where the
  // opponents' orders go: on the machine that runs opponents, while a command executes.
  static bool HoldsGameOrders();
  // An order the game posts itself: held as above while a command executes, else straight to
  // the session (dropped without one).
  static void PostGameOrder(CSession* session, CCommand* order);
  static void HoldOrders(bool hold);
  // Whether orders are held as the queued daily steps run. The game state does not change
  // meanwhile, so what only it decides may be read once for every opponent of the hold.
  static bool IsHoldingOrders();
  // Changes when a hold begins and when held orders are discarded: what was read in one hold
  // is known apart from what the next reads.
  static uint64_t GetHoldSerial();
  // The held orders go to the session, in the order they were posted.
  static void ReleaseHeldOrders();
  // The held orders are dropped (the game is cleared).
  static void DiscardHeldOrders();
  static int GetHeldOrders();
  // Whether a held order already hires the advisor: the opponents of one day read the same
  // pool, and only the first to choose an advisor asks for him. Claims last as the held orders.
  static bool IsAdvisorClaimed(CAdvisor const& advisor);
  static void ClaimAdvisor(CAdvisor const& advisor);
  // Tests of other parts of the game: the opponents only answer requests, as before they
  // played (process-wide).
  static void SetIdle(bool idle);

  // The steps, public for the tests.
  void DetermineSpendableMoney(bool monthly);
  void SetSliders();
  void CalcTechWeights();
  void CreateNewCoT();
  // Whether it posted a change of government.
  bool ImproveGovernment();
  void UpgradeTroops();
  void AddSomeIdeas();
  void ChangePolicies();
  // The same two steps over the country's facts for the country terms, gathered by the first
  // of them that needs them: the month's steps between them only post orders, which run after
  // the step, so both read the same facts.
  bool ImproveGovernment(std::optional<SCountryValuationFacts>& countryTerms);
  void ChangePolicies(std::optional<SCountryValuationFacts>& countryTerms);
  void HireAdvisors();
  void DealWithOccupiedColonies();
  void AssignLeaders();
  void ScuttleOldShips();
  void DisbandMercenaries();
  void DisbandExtras();
  void SwitchCapital();
  void TakeWarTaxes();
  void SetMaintenance();

private:
  // The steps' country; null when the tag names none.
  CCountry* Country() const;
  // The month's fixed needs: court, maintenance, interest and net subsidies.
  float MonthlyNeed(CCountry& country) const;

  CCountryTag m_Country;
  CSimpleRandom m_Random;
  std::unique_ptr<CAIKing> m_pKing;
};

// While it lives, Rand() draws from the opponent's generator. Given no opponent (an agent whose
// country none plays), it marks opponent code at work with no generator of its own: a draw
// inside is a fault, counted and, in a debug build, stopped.
class CAIRandomScope
{
public:
  explicit CAIRandomScope(CQRVAI& opponent);
  explicit CAIRandomScope(CQRVAI* opponent);
  // Draws an opponent's code took from this machine's generator: always none in a sound game.
  static int GetStrayDraws();
  ~CAIRandomScope();
  CAIRandomScope(CAIRandomScope const&) = delete;
  CAIRandomScope& operator=(CAIRandomScope const&) = delete;

private:
  CSimpleRandom* m_pPrevious;
  bool m_bPreviousAtWork;
};

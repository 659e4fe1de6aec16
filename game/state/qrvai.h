#pragma once
// A computer opponent plays one country on the machine that runs the calendar. It acts only
// by posting orders and never draws from the synchronised generator, so the other machines
// see nothing of it but its orders. The game state creates one per computer country, runs
// its monthly step inside the monthly update and its daily step in the frames after a tick.

#include <memory>

#include "game/country/countrytag.h"

class CAIKing;

class CQRVAI
{
public:
  // The opponent's agent tree starts as its king alone, not started.
  explicit CQRVAI(CCountryTag const& country);
  // The tree is cleaned up and deleted with the king.
  virtual ~CQRVAI();
  CQRVAI(CQRVAI const&) = delete;
  CQRVAI& operator=(CQRVAI const&) = delete;

  CCountryTag const& GetCountry() const { return m_Country; }
  CAIKing* GetKing() const { return m_pKing.get(); }
  // One game day of decisions: so far the answers to the country's diplomatic requests.
  virtual void DailyUpdate();
  // The month's planning.
  virtual void MonthlyUpdate() {}
  // The country's treasury moved by the amount.
  virtual void ChangeTreasury(float) {}
  // Each request of the incoming list that needs an answer is accepted when the C library's
  // rand() % 100 falls below its acceptance, else declined, and the answer posted; then the
  // list is emptied. A landless country's opponent does only this each day.
  void AnswerRequests();

private:
  CCountryTag m_Country;
  std::unique_ptr<CAIKing> m_pKing;
};

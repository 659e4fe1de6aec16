#pragma once
// What a saved game's player had left unanswered comes back on the machine that answers it,
// once, on the idler's first frame after the game was set up from the save: each request
// waiting for the local primary player's country goes through its dialog again, its icon
// counting its days from the day the request arrived, and each of the country's loans fallen
// due and not settled gets its repayment dialog again with the deadline counted from the due
// day (a loan past that deadline answers itself on the first day). The event windows come
// back in the event manager.

class CQRVDate;
class CQRVIdler;

class CReofferedAnswers
{
public:
  // Armed as a saved game is set up, disarmed by a new one.
  static void Arm(bool armed);
  // Offers them when armed, and disarms.
  static void OfferOnce(CQRVIdler& idler);
  // While a request is offered again: the day it arrived; null otherwise.
  static CQRVDate const* GetArrival();
};

#pragma once
// The requests that wait for their answer, kept in the game state (saved in the diplomacy
// block under "request"). One request of a class waits between an actor and a recipient for
// each war it names (calls to arms), or one in all for a class that names none: a newer one
// replaces it. An answer finds its request by class, countries, date and terms;
// executing the answer consumes it.

#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"

class CDiplomaticAction;
class CQRVDate;

class CPendingDiplomaticRequests
{
public:
  CPendingDiplomaticRequests() = default;
  ~CPendingDiplomaticRequests();
  CPendingDiplomaticRequests(CPendingDiplomaticRequests const&) = delete;
  CPendingDiplomaticRequests& operator=(CPendingDiplomaticRequests const&) = delete;

  // Takes the request over, dropping the one of the same class and countries it replaces.
  void Add(CDiplomaticAction* request);
  // The pending request the answer answers; null when none.
  CDiplomaticAction* Find(CDiplomaticAction const& answer) const;
  // Deletes the request (one Find returned).
  void Consume(CDiplomaticAction* request);
  CList<CDiplomaticAction*> const& GetRequests() const { return m_Requests; }
  // Every machine, each day: a request to a computer-controlled country that no answer reached
  // within its days is declined (executed as a decline here), or dropped when it can no longer
  // be answered at all.
  void DeclineExpired(CQRVDate const& today);
  void Clear();

  // Each request as "request = { <keyword> = { ... } }".
  void Write(CWriter& writer) const;
  // One "request" block; an unknown keyword inside is skipped.
  void ReadOne(CReader& reader);

private:
  CList<CDiplomaticAction*> m_Requests;  // owned, oldest first
};

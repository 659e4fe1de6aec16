#pragma once
// The event manager's part of a saved game: each country's and province's candidate events, the
// firings not yet answered and the computer's answers still on their way, so that a loaded game
// (or a machine joining from the host's save) tests the same candidates on its next day and
// accepts and runs the same answers as the game that was saved. Written as one "event" block
// after the game state's other keys:
//
//   event={
//       country_event={ country="VAR" id={1001 1003 } }   one per country with candidates
//       province_event={ province=4 id={2001 } }          one per province with candidates
//       select_event_option={ id=1001 country="VAR" province=0 }   one per unanswered firing
//       select_event_option={ id=3001 country="VAR" province=0 option=0 scope={ country="VAR" seed=41 } }
//   }
//
// A firing whose computer answer is posted but not yet executed carries the option and the
// order's scope; the loaded game runs it on its first day (CEventManager::RunRestoredAnswers).
// Countries by index, provinces by id, candidates and firings in their own order. Reading drops,
// with a log line, every id that names no event of the right kind, a country the database does
// not know and a province outside the land provinces; an answer the order's own check refuses
// (an option the event lacks, a province outside the world) or made for another scope is
// dropped and its firing kept.

#include "engine/foundation/persistent.h"

class CEventManager;

class CEventGameRecord : public CPersistent
{
public:
  explicit CEventGameRecord(CEventManager& manager) : m_Manager(manager) {}

  // Nothing to write: no candidates and no firings.
  bool IsEmpty() const;
  void WriteMembers(CWriter& writer) override;
  // Before the first member the manager's candidates and firings are emptied.
  void Read(CReader& reader) override;
  void ReadMember(CReader& reader, int token) override;
  // The key "opened" of a human's firing: no fixed keyword, so registered with the events,
  // on every machine at the same point.
  static int OpenedKey();

private:
  void ReadCandidates(CReader& reader, bool province);
  void ReadFiring(CReader& reader);

  CEventManager& m_Manager;
};

#pragma once
// A safe search for a stretch in which the world stands still (the opponents' turn: their
// orders wait for the hold's end), for searches of the same units from the same places, one
// destination after another.
//  - A search that failed is remembered with every province it offered a step into: a later
//    search of the unit from the same place to a province outside them fails alike, so it is
//    not made. Only a failed search in which every accepted step was queued counts: a step of
//    negative cost closes a province that another way in might have opened.
//  - Step checks' answers are not remembered: once a failure is, the unit's search from there
//    is not made again, so its steps are almost never asked twice. The steps it refused are
//    kept, to be asked again in a later stretch (below).
// Forget() whenever something the checks read may have changed: the unit's own strength as the
// opponents count it, or anything in the world. A failure is then kept as a doubt, and so it is
// for any other unit from the same start: asked, it answers once the steps it refused out of
// what it reached (the start and the provinces it accepted) are all refused again, for the
// unit at hand as the world is then. A walk from there reaches no more than that, which did not
// hold the destination. Any change of adjacency forgets every failure.
//  A doubt confirmed for an army is kept with what its refusals by access read: a step into a
// discovered province the army's country could not enter keeps the province's owner and
// controller. A later doubt of the same country's army (not exiled), with the same control
// serial, takes such a step as refused again while its owner and controller stand, no war and
// no friendship (friendserial.h) with them began since, and no war opens the empire's land to
// the country; any other step is asked again. While no province changed hands (owner,
// controller or place in the empire) and the country's discoveries stand since the marks were
// confirmed, such a step's province is not read at all: the step's kept tags are its own.

#include <cstdint>
#include <vector>

#include "game/country/countrytag.h"
#include "game/map/pathfind.h"
#include "game/map/provincetemplate.h"

class CMap;

class CSteadySafePathFind : public CSafePathFind
{
public:
  // As Find for the unit, but false at once where a remembered failure answers.
  bool FindRemembering(CUnit const* unit, CProvince const* from, CProvince const* to, CPath* path);
  bool IsValidTarget(CUnit const* unit, CProvince const* to, CProvince const* current, CProvince const* next,
                     SAdjacency const& adjacency) override;
  void Forget();

private:
  // A step the search refused: asked again to confirm a doubted failure.
  struct SStep
  {
    CProvince const* current;
    CProvince const* next;
    SAdjacency adjacency;
    bool shut = false;  // refused by access alone when the failure was last confirmed
    bool inEmpire = false;  // the province's place in the empire then
    // The owner's and controller's tags (letters and index) of the province then.
    CCountryTag owner = CCountryTag();
    CCountryTag controller = CCountryTag();
  };
  // A failed search: its start; the ids of the start and of every province it offered a step
  // into (a long list sorted, without repeats) in m_FailedIds; the steps it refused into
  // provinces it never reached in m_RefusedSteps. A stretch holds a few of them, one per army
  // at most as a rule: they are looked through in turn.
  //  An army's check of a step over land (no sea crossing, not closed) reads nothing of the
  // step but the province it enters: of the steps into one province over land, the first
  // answers for the others, which are kept last (`repeats`) for the units that are no army.
  // The first steps over land come before the other steps (`overLand` of them): the checks
  // answer alike in any order.
  struct SFailure
  {
    CUnit const* unit;  // for which it holds in this stretch; null: doubted
    CProvince const* from;
    std::uint32_t firstId;
    std::uint32_t ids;
    std::uint32_t firstStep;
    std::uint32_t steps;    // the repeats included
    std::uint32_t repeats;
    std::uint32_t overLand;
    bool live;          // false once a search from there took over
    std::uint8_t idle;  // Forget calls since it was last asked or found
    // Under which its steps' shut marks were set: the army's country tag (0: none), the control
    // serial and the friendship number.
    std::uint64_t shutFor = 0;
    std::uint64_t shutControl = 0;
    std::uint64_t shutFriends = 0;
    // The hands and discovery versions (and the discovery switch) under which they were last
    // confirmed.
    unsigned shutHands = 0;
    unsigned shutDiscovery = 0;
    bool shutTI = false;
  };

  // Whether the failure stands for the unit, to a destination outside its list; the steps
  // refused by access are marked shut for the next doubt.
  bool StillRefused(CUnit const* unit, CProvince const* to, SFailure& failure);
  void Remember(CUnit const* unit, CProvince const* from, SFailure* replaced);

  std::vector<SFailure> m_Failed;
  std::vector<int> m_FailedIds;
  std::vector<SStep> m_RefusedSteps;
  std::vector<int> m_KeptIds;  // Forget's, kept for their room
  std::vector<SStep> m_KeptSteps;
  int m_nAdjacencyVersion = -1;  // under which the failures were found
  CMap const* m_pMap = nullptr;
  // Of the search under way.
  std::vector<int> m_Offered;
  std::vector<int> m_Accepted;
  std::vector<SStep> m_Refused;
  // Remember's: the repeated steps, the first steps not over land, and by province id whether a
  // step over land enters it.
  std::vector<SStep> m_Repeats;
  std::vector<SStep> m_NotOverLand;
  std::vector<bool> m_Entered;
};

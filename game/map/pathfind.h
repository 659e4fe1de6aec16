#pragma once
// CPathFind finds routes over the province graph: for a unit by its own rules, for a country's
// units clear of its enemies' provinces, over land only, and over open sea. Every search is the
// same greedy best-first walk: a node's key is the sum, over its steps, of the step's path cost
// and 1.25 times the straight distance (an integer square root) from that step's province to
// the destination; the smallest key is expanded first, neighbours in the order of their
// adjacency list, and a province is closed the first time a valid step is offered into it, so
// a negative step cost makes it unreachable. Only integer and fixed-point arithmetic and the
// fixed orders of the lists and of the queue decide, so every machine finds the same route.
//
// The searches work in arrays kept per thread, not per search object: most objects are made
// for one search, and each search starts afresh in them without clearing them.
//
// CSafePathFind keeps armies out of provinces that hold more enemy strength than their own,
// the destination excepted.

class CCountryTag;
class CPath;
class CProvince;
class CUnit;
struct SAdjacency;

class CPathFind
{
public:
  virtual ~CPathFind() = default;

  // Each search gives true with the route in the path (without the start; empty from a
  // province to itself), or false with the path unchanged.
  bool Find(CUnit const* unit, CProvince const* from, CProvince const* to, CPath* path);
  bool Find(CCountryTag const& country, CProvince const* from, CProvince const* to, CPath* path);
  bool FindThroughLandOnly(CCountryTag const& country, CProvince const* from, CProvince const* to, CPath* path);
  bool FindSeaPath(CProvince const* from, CProvince const* to, CPath* path);

  // Whether a non-retreating enemy fleet with ships in a sea crossing's sea zone closes it.
  static bool IsStraitBlocked(CUnit const* unit, SAdjacency const& adjacency);

  virtual bool IsValidArgument(CUnit const* unit, CProvince const* from, CProvince const* to);
  virtual bool IsValidTarget(CUnit const* unit, CProvince const* to, CProvince const* current,
                             CProvince const* next, SAdjacency const& adjacency);
  virtual bool IsTargetReached(CUnit const* unit, CProvince const* to, CProvince const* current);

  // Nodes the last search expanded (taken from the queue), for measurements.
  int GetLastExpanded() const { return m_nExpanded; }

protected:
  // Asks the memory for what a step check of the country's unit reads of the province beyond
  // its record (PrefetchStepCheck), once that record has had time to arrive.
  static void AskAhead(CProvince const* next, CCountryTag const& tag);

private:
  // The walk every search shares. valid(current, next, adjacency) decides a step; the step
  // cost is the path cost, tripled when tripleUndiscovered(next); ahead(next) asks for what
  // the step check will read beyond the neighbour's record (a memory hint).
  template <class Reached, class Valid, class Triple, class Ahead>
  bool Search(CProvince const* from, CProvince const* to, CPath* path, Reached reached, Valid valid,
              Triple triple, Ahead ahead);

  int m_nExpanded = 0;
};

class CSafePathFind : public CPathFind
{
public:
  bool IsValidTarget(CUnit const* unit, CProvince const* to, CProvince const* current, CProvince const* next,
                     SAdjacency const& adjacency) override;
};

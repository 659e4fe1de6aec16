#pragma once
// Which provinces of a country's allied areas can face no enemy: every land neighbour is held
// by the king's own country or by one the walk does not count as an enemy (a real country not
// at war with it), and stands under no siege (whose end hands the land back without a change
// being told). The king's daily walk of its fronts reads the neighbours of quiet provinces
// again only when the marks no longer hold: it walks other provinces or in another order, the
// wars or tags differ, an adjacency changed, or the area controller of a neighbour of a quiet
// province changed.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class CProvince;

class CQuietProvinces
{
public:
  // What a mark was weighed by besides the neighbours' holders.
  struct SKey
  {
    int king = 0;                 // index of the king's tag
    int own = 0;                  // index of the country's tag
    bool ownPseudo = false;       // the country's tag is not real
    std::vector<uint8_t> atWar;   // by index, 1 for a country at war with it
    bool operator==(SKey const&) const = default;
  };

  // The marks kept for the country of that tag index.
  static CQuietProvinces& Of(int country);

  // Whether the marks hold for a walk of these provinces by this key; reads the changes of
  // control since the last call.
  template <class Provinces>
  bool Holds(Provinces const& provinces, SKey const& key)
  {
    // Compared as one block: the walk asks this every day of every king.
    if (!Matches(key) || m_Provinces.size() != provinces.size() ||
        !std::equal(m_Provinces.begin(), m_Provinces.end(), provinces.begin()))
      return false;
    return NoWatchedChange();
  }
  // Marks weighed afresh by a walk of these provinces: each loud until Mark says otherwise.
  template <class Provinces>
  void Start(Provinces const& provinces, SKey const& key)
  {
    m_Provinces.resize(provinces.size());
    for (std::size_t at = 0; at < m_Provinces.size(); ++at)
      m_Provinces[at] = provinces[at];
    Begin(key);
  }
  // The province at that position of the walk is quiet; its neighbours are watched.
  void MarkQuiet(std::size_t position, std::vector<CProvince*> const& neighbours);
  // The walk that started the marks has weighed every province.
  void Finish();
  bool IsQuiet(std::size_t position) const { return m_Quiet[position] != 0; }
  // The positions that are not quiet, in order (every position while a walk weighs them).
  std::vector<std::size_t> const& GetLoud() const { return m_Loud; }
  // The walk over the marked provinces left every one naming no front, when the fronts had
  // been named that many times in all (see CFront::GetNamings). Until the marks are weighed
  // again.
  void NoteFrontless(std::uint64_t namings)
  {
    m_nFrontlessAt = namings;
    m_bFrontless = true;
  }
  void ForgetFrontless() { m_bFrontless = false; }
  // Whether the provinces still name no front: no front was named since that walk.
  bool StaysFrontless(std::uint64_t namings) const { return m_bFrontless && m_nFrontlessAt == namings; }

private:
  bool Matches(SKey const& key) const;
  bool NoWatchedChange();
  void Begin(SKey const& key);

  SKey m_Key;
  std::vector<CProvince*> m_Provinces;
  std::vector<uint8_t> m_Quiet;
  std::vector<std::size_t> m_Loud;
  std::vector<uint64_t> m_Watched;  // by province id, a bit each
  unsigned long long m_nRound = 0;  // 0: never weighed
  std::size_t m_nRead = 0;          // changes of that round read
  int m_nAdjacencies = -1;
  bool m_bWeighing = false;         // a walk started the marks and has not finished
  bool m_bFrontless = false;        // the provinces named no front after a walk over them
  std::uint64_t m_nFrontlessAt = 0; // CFront::GetNamings() then
};

/*
 * Remembers, per country, which provinces of a walk need no fresh look at their neighbours, and
 * tells when that memory is stale. A walk asks Holds first; on false it calls Start, MarkQuiet for
 * each quiet province and then Finish, after which GetLoud lists the rest. Changes of control are
 * read from where the last call stopped and tested against a bit set of watched neighbours.
 */
#include "game/ai/frontquiet.h"

#include <algorithm>
#include <memory>

#include "game/map/controllerchanges.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"

CQuietProvinces& CQuietProvinces::Of(int country)
{
  // By index, each where it was made (a walk holds on to its country's); never destroyed, as
  // the allied areas' kept province lists.
  static auto* kept = new std::vector<std::unique_ptr<CQuietProvinces>>();
  auto const index = static_cast<std::size_t>(std::max(country, 0));
  if (index >= kept->size())
    kept->resize(index + 1);
  if ((*kept)[index] == nullptr)
    (*kept)[index] = std::make_unique<CQuietProvinces>();
  return *(*kept)[index];
}

bool CQuietProvinces::Matches(SKey const& key) const
{
  // Half-weighed marks never match. m_nRead is a position in one round's list, so a new round
  // voids the marks too.
  return !m_bWeighing && m_nRound == CControllerChanges::GetRound() &&
         m_nAdjacencies == CProvinceTemplate::GetAdjacencyVersion() && m_Key == key;
}

bool CQuietProvinces::NoWatchedChange()
{
  std::vector<int> const& changes = CControllerChanges::GetChanges();
  // A hit returns before m_nRead moves on, so the same change keeps answering false until Begin.
  for (; m_nRead < changes.size(); ++m_nRead)
  {
    auto const id = static_cast<std::size_t>(std::max(changes[m_nRead], 0));
    if (id / 64 < m_Watched.size() && (m_Watched[id / 64] >> (id % 64) & 1) != 0)
      return false;
  }
  return true;
}

void CQuietProvinces::Begin(SKey const& key)
{
  m_Key = key;
  m_nRound = CControllerChanges::GetRound();
  // Changes told before this walk are skipped; those told during it are still tested by the next
  // Holds.
  m_nRead = CControllerChanges::GetChanges().size();
  m_nAdjacencies = CProvinceTemplate::GetAdjacencyVersion();
  m_bWeighing = true;
  m_bFrontless = false;
  m_Quiet.assign(m_Provinces.size(), 0);
  m_Loud.resize(m_Provinces.size());
  for (std::size_t at = 0; at < m_Loud.size(); ++at)
    m_Loud[at] = at;
  std::fill(m_Watched.begin(), m_Watched.end(), 0);
}

void CQuietProvinces::MarkQuiet(std::size_t position, std::vector<CProvince*> const& neighbours)
{
  m_Quiet[position] = 1;
  for (CProvince const* neighbour : neighbours)
  {
    auto const id = static_cast<std::size_t>(std::max(neighbour->GetID(), 0));
    if (id / 64 >= m_Watched.size())
      m_Watched.resize(id / 64 + 1, 0);
    // Province 130 is bit 2 of word 2.
    m_Watched[id / 64] |= uint64_t{1} << (id % 64);
  }
}

void CQuietProvinces::Finish()
{
  m_Loud.clear();
  for (std::size_t at = 0; at < m_Quiet.size(); ++at)
    if (m_Quiet[at] == 0)
      m_Loud.push_back(at);
  m_bWeighing = false;
}

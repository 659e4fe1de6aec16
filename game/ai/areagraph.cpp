/*
 * Keeps one flat copy of the owner areas' layout and lends it to one search at a time. Take
 * rebuilds the copy when the layout serial has moved, or rereads just the held slots when the
 * hands version has; Release makes it free again. Build numbers the areas, lays their neighbour
 * lists end to end, then finds the joined parts and reads the slots.
 */
#include "game/ai/areagraph.h"

#include <algorithm>
#include <memory>

#include "game/ai/areapath.h"
#include "game/map/ownerarea.h"
#include "game/map/province.h"

namespace
{
std::unique_ptr<CAreaGraph>& Kept()
{
  static std::unique_ptr<CAreaGraph> graph;
  return graph;
}
} // namespace

CAreaGraph* CAreaGraph::Take()
{
  std::unique_ptr<CAreaGraph>& kept = Kept();
  if (kept == nullptr)
  {
    kept = std::make_unique<CAreaGraph>();
    COwnerArea::SetCleanupListener(&CAreaGraph::Forget);
  }
  CAreaGraph& graph = *kept;
  // Tested before any refresh, since a rebuild could move the arrays that the running search holds
  // pointers into.
  if (graph.m_bTaken)
    return nullptr;
  if (!graph.m_bBuilt || graph.m_nLayout != COwnerArea::GetLayoutSerial())
  {
    // A failed build is remembered too: later calls return null without building again until the
    // layout serial moves.
    graph.m_bComplete = graph.Build();
    graph.m_nLayout = COwnerArea::GetLayoutSerial();
    graph.m_bBuilt = true;
  }
  else if (graph.m_bComplete && graph.m_nHands != CProvince::GetHandsVersion())
    graph.ReadHeldSlots();
  if (!graph.m_bComplete)
    return nullptr;
  graph.m_bTaken = true;
  return &graph;
}

void CAreaGraph::Forget()
{
  Kept().reset();
}

CAreaGraph::SMarks* CAreaGraph::StartSearch()
{
  // A number never met before in the marks; once they wrap, every mark is cleared.
  if (++m_nSearch == 0)
  {
    std::fill(m_Marks.begin(), m_Marks.end(), SMarks{0, 0});
    m_nSearch = 1;
  }
  return m_Marks.data();
}

bool CAreaGraph::Build()
{
  m_Pointers = COwnerArea::GetAllAreas();
  std::size_t const count = m_Pointers.size();
  std::size_t borders = 0;
  for (std::size_t i = 0; i < count; ++i)
  {
    // Every area is numbered before any neighbour is resolved, because a list may name an area
    // that comes later.
    m_Pointers[i]->AccessGraphIndex() = static_cast<int>(i);
    borders += m_Pointers[i]->GetNeighbours().size();
  }
  m_Areas.resize(count);
  m_Firsts.resize(count);
  m_Neighbours.resize(borders);
  COwnerArea* const* const pointers = m_Pointers.data();
  std::uint32_t* next = m_Neighbours.data();
  for (std::size_t i = 0; i < count; ++i)
  {
    COwnerArea const* area = pointers[i];
    CProvince const* first = area->GetProvinces().IsEmpty() ? nullptr : area->GetProvinces().GetHeadData();
    std::uint32_t const begin = static_cast<std::uint32_t>(next - m_Neighbours.data());
    for (SNeighbourArea const& neighbour : area->GetNeighbours())
    {
      int const index = neighbour.pArea->AccessGraphIndex();
      // An index left from an earlier layout can still be in range, so the pointer stored there
      // must match as well.
      if (index < 0 || static_cast<std::size_t>(index) >= count || pointers[index] != neighbour.pArea)
        return false;
      *next++ = static_cast<std::uint32_t>(index);
    }
    m_Firsts[i] = first;
    m_Areas[i] = SArea{begin, static_cast<std::uint32_t>(next - m_Neighbours.data()) - begin, first != nullptr && first->IsLand(),
                       CSteadyMilAccessAreaCostCallback::NO_SLOT};
  }
  m_Marks.assign(count, SMarks{0, 0});
  m_nSearch = 0;
  FindParts();
  ReadHeldSlots();
  return true;
}

void CAreaGraph::FindParts()
{
  // Joined along every neighbour entry (a list naming an area that does not name it back joins
  // them too), each part named by its least index.
  std::size_t const count = m_Areas.size();
  m_Parts.resize(count);
  for (std::size_t i = 0; i < count; ++i)
    m_Parts[i] = static_cast<std::uint32_t>(i);
  auto const root = [this](std::uint32_t index) {
    while (m_Parts[index] != index)
    {
      // Halves the path: with parents 5 to 3 to 1, 5 is hung on 1 and the walk goes on from there,
      // which shortens later lookups.
      m_Parts[index] = m_Parts[m_Parts[index]];
      index = m_Parts[index];
    }
    return index;
  };
  for (std::size_t i = 0; i < count; ++i)
  {
    SArea const& area = m_Areas[i];
    for (std::uint32_t n = area.begin; n < area.begin + area.count; ++n)
    {
      std::uint32_t const a = root(static_cast<std::uint32_t>(i));
      std::uint32_t const b = root(m_Neighbours[n]);
      // The smaller root becomes the parent, so a root is the least index of its part.
      if (a != b)
        m_Parts[std::max(a, b)] = std::min(a, b);
    }
  }
  for (std::size_t i = 0; i < count; ++i)
    m_Parts[i] = root(static_cast<std::uint32_t>(i));
}

void CAreaGraph::ReadHeldSlots()
{
  // Relies on the first provinces and land flags stored by Build; only the slots are renewed here.
  m_nHands = CProvince::GetHandsVersion();
  for (std::size_t i = 0; i < m_Areas.size(); ++i)
    m_Areas[i].held = CSteadyMilAccessAreaCostCallback::HeldSlotOf(m_Firsts[i], m_Areas[i].land != 0);
}

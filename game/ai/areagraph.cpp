#include "game/ai/areagraph.h"

#include <algorithm>
#include <memory>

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
  if (graph.m_bTaken)
    return nullptr;
  if (!graph.m_bBuilt || graph.m_nLayout != COwnerArea::GetLayoutSerial())
  {
    graph.m_bComplete = graph.Build();
    graph.m_nLayout = COwnerArea::GetLayoutSerial();
    graph.m_bBuilt = true;
  }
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
  m_Areas.clear();
  m_Areas.reserve(m_Pointers.size());
  m_Neighbours.clear();
  for (std::size_t i = 0; i < m_Pointers.size(); ++i)
    m_Pointers[i]->AccessGraphIndex() = static_cast<int>(i);
  for (COwnerArea const* area : m_Pointers)
  {
    CProvince const* first = area->GetProvinces().IsEmpty() ? nullptr : area->GetProvinces().GetHeadData();
    SArea entry{first, static_cast<std::uint32_t>(m_Neighbours.size()), 0, first != nullptr && first->IsLand()};
    for (SNeighbourArea const& neighbour : area->GetNeighbours())
    {
      int const index = IndexOf(neighbour.pArea);
      if (index < 0)
        return false;
      m_Neighbours.push_back(static_cast<std::uint32_t>(index));
    }
    entry.count = static_cast<std::uint32_t>(m_Neighbours.size() - entry.begin);
    m_Areas.push_back(entry);
  }
  m_Marks.assign(m_Areas.size(), SMarks{0, 0});
  m_nSearch = 0;
  return true;
}

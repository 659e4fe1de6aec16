/*
 * Holds a province's kind, name and neighbours, and turns its raw pixels into a mean, a centre and
 * the anchors drawn from them. Adjacency edits bump a counter shared by all templates, and the
 * island and lake questions compare it with the value their kept answer was found under. For
 * geometry, pixels are summed, shifted if they straddle the map's east-west seam, then made
 * relative to the mean. SetAlignment puts the anchors on the centre, so positions read from
 * elsewhere must be set after it, and CalculateUnitPositions after those.
 */
#include "game/map/provincetemplate.h"

#include "engine/foundation/text.h"
#include "engine/frame/settings.h"
#include "game/map/mapgeometry.h"
#include "game/map/templategraphics.h"
#include "game/map/visiblepath.h"

CVector3<float> const CProvinceTemplate::_FlagOffsets[14] = {
  {0.0f, 0.0f, 1.0f}, {0.3f, -0.1f, 1.0f}, {-0.3f, -0.2f, 1.0f}, {0.6f, -0.3f, 1.0f},
  {-0.6f, -0.4f, 1.0f}, {0.9f, -0.5f, 1.0f}, {-0.9f, -0.5f, 1.0f},
  {0.0f, 0.0f, 1.0f}, {0.3f, -0.1f, 1.0f}, {-0.3f, -0.2f, 1.0f}, {0.6f, -0.3f, 1.0f},
  {-0.6f, -0.4f, 1.0f}, {0.9f, -0.5f, 1.0f}, {-0.9f, -0.5f, 1.0f},
};
CVector3<float> const CProvinceTemplate::StandStill(1.2f, 0.0f, -1.2f);
CVector3<float> const CProvinceTemplate::Attacking(-0.8f, 0.0f, -0.8f);
CVector3<float> const CProvinceTemplate::Defending(0.8f, 0.0f, 0.8f);

CProvinceTemplate::CProvinceTemplate(int id, unsigned int definitionColour)
    : m_nDefinitionColour(definitionColour), m_nID(id)
{
  TMapGeometry const* map = TMapGeometry::AccessInstance();
  // Sea provinces get their kind only if the map is installed first. With a sea start of 1000, id
  // 999 is land and id 1000 is sea.
  m_bLand = map == nullptr || id < map->GetSeaStart();
  ResetName();
}

CProvinceTemplate::~CProvinceTemplate()
{
  for (CVisiblePath* path : m_VisiblePaths)
    delete path;
  ClearStacks();
}

bool CProvinceTemplate::ResetName()
{
  CString const key = CString("PROV") + CString(m_nID);
  CString const name = CCreateText(__FILE__, __LINE__)(key).GetString(
      CSettings::AccessInstance()->GetTextFormatCondition());
  if (name == m_Name)
    return false;
  m_Name = name;
  return true;
}

// Atomic so that increments from several threads are not lost; the relaxed order publishes no
// other data along with the count.
std::atomic<int> CProvinceTemplate::s_AdjacencyVersion{0};

void CProvinceTemplate::SetAdjacency(int index, EAdjacencyType type, int through)
{
  m_Adjacencies[index].type = type;
  m_Adjacencies[index].through = through;
  s_AdjacencyVersion.fetch_add(1, std::memory_order_relaxed);
}

void CProvinceTemplate::AddAdjacency(SAdjacency const& adjacency)
{
  // The first record for a neighbour wins: a sea crossing added to a province already listed as
  // plain is dropped, and its type has to be changed through SetAdjacency.
  if (!IsAdjacent(adjacency.neighbour))
    m_Adjacencies.Add(adjacency);
  s_AdjacencyVersion.fetch_add(1, std::memory_order_relaxed);
}

int CProvinceTemplate::GetNeighbour(int index) const
{
  if (index < 0 || index >= m_Adjacencies.GetSize())
    return 0;
  return m_Adjacencies[index].neighbour;
}

int CProvinceTemplate::GetNeighbourIndex(int id) const
{
  for (int i = 0; i < m_Adjacencies.GetSize(); ++i)
    if (m_Adjacencies[i].neighbour == id)
      return i;
  return -1;
}

bool CProvinceTemplate::IsMoveAdjacent(int id) const
{
  for (SAdjacency const& adjacency : m_Adjacencies)
    if (adjacency.neighbour == id && adjacency.type != ADJACENCY_IMPASSABLE)
      return true;
  return false;
}

bool CProvinceTemplate::NeighboursAllOtherKind() const
{
  // The neighbours' kinds are the map's: the answer is kept until some adjacency changes or
  // another map is installed, and not while a neighbour is still unknown (it may come). A
  // neighbour the map does not know counts as neither kind.
  TMapGeometry const* map = TMapGeometry::AccessInstance();
  // Read before the walk: if an adjacency changes meanwhile, the answer is stored under the old
  // number and the next call walks again. The stored version starts at -1 and the counter at 0, so
  // the first call does not match.
  int const version = GetAdjacencyVersion();
  if (m_nOtherKindVersion == version && m_pOtherKindMap == map)
    return m_bOtherKind;
  bool otherKind = true;
  bool settled = map != nullptr;
  for (SAdjacency const& adjacency : m_Adjacencies)
  {
    CProvinceTemplate const* neighbour = map != nullptr ? map->GetProvinceTemplate(adjacency.neighbour) : nullptr;
    if (neighbour == nullptr || neighbour->IsLand() == m_bLand)
    {
      otherKind = false;
      // A known neighbour of the same kind settles the answer as false, so that is kept; an
      // unknown one gives false for this call only.
      settled = settled && neighbour != nullptr;
      break;
    }
  }
  if (settled)
  {
    m_nOtherKindVersion = version;
    m_pOtherKindMap = map;
    m_bOtherKind = otherKind;
  }
  return otherKind;
}

bool CProvinceTemplate::IsIsland() const
{
  return m_bLand && NeighboursAllOtherKind();
}

bool CProvinceTemplate::IsLake() const
{
  // The mark is needed for a lake made of several sea provinces: they border each other, so the
  // neighbour test alone would fail.
  return !m_bLand && (m_bLake || NeighboursAllOtherKind());
}

void CProvinceTemplate::SetCoastal()
{
  if (m_bLand)
    m_bCoastalLand = true;
  else
    m_bCoastalSea = true;
}

void CProvinceTemplate::SetBoundingBox(CPoint<int> const& topLeft, CPoint<int> const& bottomRight)
{
  m_BoxTopLeft = topLeft;
  m_BoxBottomRight = bottomRight;
}

void CProvinceTemplate::SSeamSums::Add(int x0, int end, int y0, int width)
{
  // Sums in 64 bits: a province may hold millions of pixels with coordinates in the thousands.
  int64_t const run = end - x0;
  count += run;
  // The halving is exact, since the run length and the sum of its ends are never both odd: for 3
  // to 5, 3 * 8 / 2 = 12.
  x += run * (x0 + end - 1) / 2; // x0 + (x0 + 1) + ... + (end - 1)
  y += run * y0;
  int const half = width / 2;
  // A run crossing the half is split, and only its part from the half on counts as east. A width
  // of 0 leaves the east sums empty and Shift at 0.
  if (width > 0 && end > half)
  {
    int const from = x0 > half ? x0 : half;
    int64_t const east = end - from;
    eastCount += east;
    eastX += east * (from + end - 1) / 2;
  }
  first = first || x0 == 0;
  last = last || (width > 0 && end == width);
  middle = middle || (width > 0 && x0 <= half && half < end);
}

int CProvinceTemplate::SSeamSums::Shift(int width) const
{
  // A pixel in the middle column means the province may simply span the map, so it is not treated
  // as split by the seam.
  if (width <= 1 || !first || !last || middle)
    return 0;
  // A tie goes to the west side.
  return count - eastCount >= eastCount ? -width : width;
}

CPixel CProvinceTemplate::SSeamSums::Mean(int width) const
{
  int const shift = Shift(width);
  if (shift == 0 || count <= 0)
    return MeanOf(x, y, count);
  int64_t const west = count - eastCount;
  // Width 100, pixels at x 0, 1, 2, 98 and 99: the sum is 200 with two in the east, so the shift
  // is -100 and the sum becomes 0. The mean of 0 is then raised to 1.
  int64_t const sum = shift < 0 ? x - static_cast<int64_t>(width) * eastCount : x + static_cast<int64_t>(width) * west;
  CPixel mean = MeanOf(sum, y, count);
  // On the side of the most pixels, and off the first column.
  if (shift < 0)
    mean.x = mean.x < 1 ? 1 : mean.x;
  else
    mean.x = mean.x > width - 1 ? width - 1 : mean.x;
  return mean;
}

void CProvinceTemplate::ReAlignPixels(int mapWidth)
{
  SSeamSums sums;
  for (CPixel const& pixel : m_Pixels)
    sums.Add(pixel.x, pixel.x + 1, pixel.y, mapWidth);
  // Shift and mean must be taken before the loop, which overwrites the pixels with relative ones.
  // For the same reason a second run on the same list would read offsets as map positions.
  int const shift = sums.Shift(mapWidth);
  CPixel const mean = sums.Mean(mapWidth);
  int best = FAR_FROM_MEAN;
  CPixel center(0, 0);
  for (CPixel& pixel : m_Pixels)
  {
    pixel.x = Unwrapped(pixel.x, shift, mapWidth);
    pixel -= mean;
    // The centre is a pixel on the side of the most (on the map as it is).
    int const x = pixel.x + mean.x;
    // Pixels moved off the map keep their shifted offset but cannot become the centre.
    if (shift != 0 && (x < 0 || x >= mapWidth))
      continue;
    // Distance is the sum of both axes, and the strict comparison below keeps the first pixel on a
    // tie.
    int const distance = (pixel.x < 0 ? -pixel.x : pixel.x) + (pixel.y < 0 ? -pixel.y : pixel.y);
    if (distance < best)
    {
      best = distance;
      center = pixel + mean;
    }
  }
  SetAlignment(mean, center);
}

CPixel CProvinceTemplate::MeanOf(int64_t sumX, int64_t sumY, int64_t count)
{
  if (count <= 0)
    return CPixel(0, 0);
  return CPixel(static_cast<int>(sumX / count), static_cast<int>(sumY / count));
}

void CProvinceTemplate::SetAlignment(CPixel mean, CPixel center)
{
  // An empty list has mean (0, 0) and lands here, but so does any mean with just one coordinate at
  // 0.
  if (mean.x == 0 || mean.y == 0)
  {
    mean = CPixel(1, 1);
    center = CPixel(1, 1);
  }
  m_MeanPixel = mean;
  m_Center = center;

  m_UnitPoint = center;
  m_CityPosition = center;
  m_PortPosition = center;
  m_TradePosition = center;
  m_ManufactoryPosition = center;
  m_TextPosition = CMapPoint(CPixel(center.x, center.y - 2));
}

void CProvinceTemplate::ClearLoadTime()
{
  m_Pixels.RemoveAll();
  // Emptying a vector leaves its capacity allocated; this asks for the memory back.
  m_Pixels.GetVector().shrink_to_fit();
}

void CProvinceTemplate::CalculateUnitPositions()
{
  m_pGraphics = TTemplateGraphics::AccessInstance();
  // With unit point (105, 200) and centre (100, 198), moving is (5, 0, 2) and standing (6.2, 0,
  // 0.8).
  CVector3<float> const moving(static_cast<float>(m_UnitPoint.x - m_Center.x), 0.0f,
                               static_cast<float>(m_UnitPoint.y - m_Center.y));
  m_StackPositions[STACK_MOVING] = moving;
  m_StackPositions[STACK_STANDING] = moving + StandStill;
  m_StackPositions[STACK_ATTACKING] = moving + Attacking;
  m_StackPositions[STACK_DEFENDING] = moving + Defending;
  // Sea stacks stay at height 0.
  if (!m_bLand)
    return;
  float const x = static_cast<float>(m_UnitPoint.x);
  float const y = static_cast<float>(m_UnitPoint.y);
  m_StackPositions[STACK_MOVING].y = m_pGraphics->GetExactTopology(x, y);
  // Heights are sampled at absolute map positions, unlike the stored x and z. The literals repeat
  // StandStill, Attacking and Defending, so they must change together or shields take the height
  // of another spot.
  m_StackPositions[STACK_STANDING].y = m_pGraphics->GetExactTopology(x + 1.2f, y - 1.2f);
  m_StackPositions[STACK_ATTACKING].y = m_pGraphics->GetExactTopology(x - 0.8f, y - 0.8f);
  m_StackPositions[STACK_DEFENDING].y = m_pGraphics->GetExactTopology(x + 0.8f, y + 0.8f);
}

// The map's geography: borders from the pixels, the adjacencies table, continents, centring,
// positions with ports and naval indices, climate, distances and the screen-to-map point.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include <sys/stat.h>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/token.h"
#include "engine/foundation/writer.h"
#include "game/map/loadworkers.h"
#include "game/map/map.h"
#include "game/map/mapcachefolder.h"
#include "game/map/mapcells.h"
#include "game/map/mapgeographycache.h"
#include "game/map/meanpixeldistance.h"
#include "game/map/port.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/rules/gamelog.h"
#include "game/rules/terrain.h"
#include "game/state/savegame.h"
#include "platform/win32/path.h"
#include "platform/d3dxmath/d3dxmath.h"

using namespace Windows;

namespace
{
// A province id that a table may name: 0 < id < max.
bool IsProvinceId(int id, int max)
{
  // Zero is also what atoi gives for text that is no number, so such a key or cell fails here as
  // well.
  return id > 0 && id < max;
}

// The reader of one block of the positions file, into the template of its id.
class CPositionEntry : public CPersistent
{
public:
  // The port callback runs in the middle of the block, as soon as a port point is accepted, so it
  // sees only the keys read before it.
  CPositionEntry(CMap& map, CProvinceTemplate& province, std::function<void(CMapPoint const&)> port)
      : m_Map(map), m_Province(province), m_Port(std::move(port))
  {
  }

  // The template hands out its fields by reference, so the readers below write straight into it.
  // The token is marked as listed before its value is read, even if that value is then refused.
  void ReadMember(CReader& reader, int token) override
  {
    m_Province.MarkListed(token);
    switch (token)
    {
    case KW_city: ReadPoint(reader, m_Province.GetCityPosition()); break;
    case KW_city_nudge: ReadNumber(reader, m_Province.GetCityNudge()); break;
    case KW_unit: ReadUnit(reader); break;
    case KW_port:
      // The callback must come after the point is stored: OpenPort ignores the callback's argument
      // and takes the position from the template.
      if (ReadPoint(reader, m_Province.GetPortPosition()))
        m_Port(m_Province.GetPortPosition());
      break;
    case KW_port_rotation: ReadNumber(reader, m_Province.GetPortRotation()); break;
    case KW_trade: ReadPoint(reader, m_Province.GetTradePosition()); break;
    case KW_trade_nudge: ReadNumber(reader, m_Province.GetTradeNudge()); break;
    case KW_manufactory: ReadPoint(reader, m_Province.GetManufactoryPosition()); break;
    case KW_manufactory_nudge: ReadNumber(reader, m_Province.GetManufactoryNudge()); break;
    case KW_text_position:
      // A sea zone's units stand where its name is drawn. In a block with both a unit and a
      // text_position key, the later of the two makes the last SetUnitPoint call.
      if (ReadPoint(reader, m_Province.GetTextPosition()) && !m_Province.IsLand())
        SetUnitPoint(static_cast<CPixel>(m_Province.GetTextPosition()), "Unit position outside province for seazone #");
      break;
    case KW_text_rotation: ReadNumber(reader, m_Province.GetTextRotation()); break;
    case KW_text_scale: ReadNumber(reader, m_Province.GetTextScale()); break;
    default: reader.SkipToken(); break;
    }
  }

private:
  // Far outside any map, yet small enough to turn into a pixel and take a neighbour's offset.
  static constexpr float MAX_COORDINATE = 1.0e7f;

  // Turning a float beyond the range of int into a pixel is undefined, so the bound matters as
  // much as the finite test: 5000.5 passes, 2.0e7 does not.
  static bool IsSound(float value) { return std::isfinite(value) && std::fabs(value) <= MAX_COORDINATE; }

  // A point or number that is not finite (or lies beyond any map) is refused and the province
  // keeps what it had: later sums and pixel lookups would overflow on it.
  bool ReadPoint(CReader& reader, CMapPoint& point)
  {
    // The key is copied before Read moves the reader on, so that a refusal can still name it. The
    // value goes into a local copy, and the template is written only when both coordinates pass:
    // with a sound x and an infinite y neither changes.
    CString const key(reader.GetKey().GetString());
    CMapPoint read = point;
    reader.Read(read);
    if (!IsSound(read.x) || !IsSound(read.y))
      return Refuse(reader, key);
    point = read;
    return true;
  }
  void ReadNumber(CReader& reader, float& number)
  {
    CString const key(reader.GetKey().GetString());
    float read = number;
    reader.Read(read);
    if (IsSound(read))
      number = read;
    else
      Refuse(reader, key);
  }
  // Returns false in every case, so that ReadPoint can log and report the failure in one
  // statement.
  bool Refuse(CReader& reader, CString const& key)
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "The " << key << " of province "
                                       << m_Province.GetID() << " is no finite number on the map; refused, in "
                                       << reader.GetFileName() << " # " << reader.GetLineNumber() << std::endl;
    return false;
  }

  // Reads a block of whole-number x and y in any order; a key that is absent counts as 0, and
  // other keys are skipped with their values.
  void ReadUnit(CReader& reader)
  {
    CPoint<int> pixel(0, 0);
    if (reader.GetValue().Match(TOKEN_OPEN_BRACE))
    {
      while (!reader.IsAtListEnd())
      {
        reader.ReadSimpleStatement();
        if (!reader.IsStatementComplete())
          continue;
        int const key = reader.GetKey().GetKind();
        if (key == KW_x)
          reader.Read(pixel.x);
        else if (key == KW_y)
          reader.Read(pixel.y);
        else
          reader.SkipToken();
      }
      // Takes the token at which the loop stopped, so that the enclosing block goes on behind this
      // one.
      reader.ReadToken();
    }
    else
      reader.ReportMalformed();
    SetUnitPoint(CPixel(pixel.x, pixel.y), "Unit position outside province for #");
  }

  // The point is stored first and checked afterwards: one outside its province is logged but still
  // used. The check looks up the pixel's owner, so the pixel table has to be filled before
  // positions are read.
  void SetUnitPoint(CPixel const& pixel, char const* message)
  {
    m_Province.SetUnitPoint(pixel);
    if (m_Map.GetTemplateAt(pixel.x, pixel.y) != &m_Province)
      Log(__FILE__, __LINE__, LOG_ERROR) << message << m_Province.GetID() << " " << m_Province.GetName() << std::endl;
  }

  CMap& m_Map;
  CProvinceTemplate& m_Province;
  std::function<void(CMapPoint const&)> m_Port;
};
}

// Works in two passes so that the result does not depend on the threads: the workers fill one list
// per province, then a single thread turns the lists into adjacencies in order of id.
void CMap::CalculateAdjacencies()
{
  // Only pixels sharing an edge count; provinces that touch at a corner are not adjacent.
  static int const edges[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  // The owners straight from the pixel table, as GetTemplateAt gives them: x wraps round, a
  // row off the map has none.
  uint32_t const* cells = m_PixelTable.IsEmpty() ? nullptr : m_PixelTable.GetCells();
  if (cells == nullptr)
  {
    LogAdjacencies();
    return;
  }
  // First, on the load workers, each province's pixel scan: the other provinces it meets, each
  // once, in the order met. The scan only reads the pixel lists and the table.
  int const provinces = m_nMaxProvinces;
  std::vector<std::vector<int>> met(static_cast<std::size_t>(provinces));
  // One stamp table per worker, indexed by neighbour, holding the last province that recorded that
  // neighbour. It never needs clearing: if province 5 meets 7 on forty pixels, the first sets
  // metStamp[7] to 5 and the other 39 are skipped; when the same worker takes province 6, the 5 no
  // longer matches and 7 counts as new. The start value -1 matches no province.
  std::vector<std::vector<int>> stamps(static_cast<std::size_t>(LoadWorkers::GetWorkers(provinces)));
  LoadWorkers::Run(provinces, [&](int worker, int i) {
    std::vector<int>& metStamp = stamps[static_cast<std::size_t>(worker)];
    if (metStamp.empty())
      metStamp.assign(m_Templates.size(), -1);
    // Each task writes only the list of its own province, so the workers need no lock.
    std::vector<int>& list = met[static_cast<std::size_t>(i)];
    for (CPixel const& pixel : m_Templates[static_cast<std::size_t>(i)]->GetPixels())
      for (auto const& edge : edges)
      {
        int x = pixel.x + edge[0];
        int const y = pixel.y + edge[1];
        if (y < 0 || y >= m_nHeight)
          continue;
        // The edge moves x by one at most, so a single correction is enough: on a map 1000 wide,
        // 1000 becomes 0 and -1 becomes 999.
        if (x < 0)
          x += m_nWidth;
        else if (x >= m_nWidth)
          x -= m_nWidth;
        int const d = CPixelTable::Owner(cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth) +
                                              static_cast<std::size_t>(x)]);
        // Negative means no owner. Zero is dropped too, so a border with province 0 is recorded
        // only from the scan of province 0 itself, as far as it lists pixels.
        if (d <= 0 || d == i || metStamp[static_cast<std::size_t>(d)] == i)
          continue;
        metStamp[static_cast<std::size_t>(d)] = i;
        list.push_back(d);
      }
  });
  // Then in province order, as one scan after another would add them: a pair met from both
  // sides is added once, when the first of the two meets the other.
  for (int i = 0; i < provinces; ++i)
  {
    CProvinceTemplate& province = *m_Templates[static_cast<std::size_t>(i)];
    for (int const d : met[static_cast<std::size_t>(i)])
    {
      CProvinceTemplate* other = m_Templates[static_cast<std::size_t>(d)].get();
      // If 3 and 8 touch, both entries are added at i = 3; at i = 8 the list names 3 again, but 3
      // already has 8 as its neighbour and the pair is passed over.
      if (!other->IsAdjacent(i))
      {
        other->AddAdjacency(SAdjacency{ADJACENCY_PLAIN, i, 0});
        province.AddAdjacency(SAdjacency{ADJACENCY_PLAIN, d, 0});
      }
    }
  }
  LogAdjacencies();
}

// Takes the place of the pixel scan when cached geography is at hand. The lists hold every border
// from both sides, so each province gets just its own; mirroring them as CalculateAdjacencies does
// would double the entries.
void CMap::ApplyAdjacencies(SMapGeography const& cached)
{
  for (std::size_t i = 0; i < m_Templates.size() && i < cached.provinces.size(); ++i)
    for (int32_t const neighbour : cached.provinces[i].neighbours)
      m_Templates[i]->AddAdjacency(SAdjacency{ADJACENCY_PLAIN, neighbour, 0});
  LogAdjacencies();
}

// An empty path stays empty through the loop, and WriteGeography takes that as the sign to write
// nothing.
std::string CMap::GetGeographyFile() const
{
  std::string path = MapCacheFolder::GetPath("geography.bin").GetStdString();
  for (char& c : path)
    if (c == '\\')
      c = '/';
  return path;
}

// Saves what ApplyAdjacencies needs, in the same neighbour order. Only ids are kept, not the type
// or the province passed through, so a strait already set by InitStraits would come back as a
// plain border until the table is applied again. The map digest goes with the data. A failed write
// is logged and the game goes on.
void CMap::WriteGeography() const
{
  std::string const path = GetGeographyFile();
  if (path.empty())
    return; // no cache folder
  SMapGeography geography;
  geography.provinces.resize(m_Templates.size());
  for (std::size_t i = 0; i < m_Templates.size(); ++i)
  {
    CProvinceTemplate const& province = *m_Templates[i];
    SMapGeography::SProvince& out = geography.provinces[i];
    out.pixels = province.GetPixels().GetSize();
    // A province without pixels has no box to store, so its entry keeps the defaults of the
    // struct.
    if (out.pixels > 0)
    {
      out.left = province.GetBoundingBoxTopLeft().x;
      out.top = province.GetBoundingBoxTopLeft().y;
      out.right = province.GetBoundingBoxBottomRight().x;
      out.bottom = province.GetBoundingBoxBottomRight().y;
    }
    for (int n = 0; n < province.GetNumberOfAdjacencies(); ++n)
      out.neighbours.push_back(province.GetNeighbour(n));
  }
  if (!MapGeographyCache::Write(path, GetMapDigest(), geography))
    Log(__FILE__, __LINE__, LOG_ERROR) << "File exception:\nCould not write file: " << path << std::endl;
}

void CMap::LogAdjacencies() const
{
  for (auto const& province : m_Templates)
  {
    std::string line;
    if (province->GetNumberOfAdjacencies() == 0)
      line = "NONE";
    for (int n = 0; n < province->GetNumberOfAdjacencies(); ++n)
      line += std::to_string(province->GetNeighbour(n)) + " ";
    Log(__FILE__, __LINE__, LOG_SETUP) << "Adjacencies for " << province->GetID() << " ==> " << line << std::endl;
  }
}

// Lays the adjacencies table over the borders found in the pixels, so it has to run after them: a
// pair that already touches is given a new type, any other pair is joined. With the cells 12, 13,
// sea, 40, provinces 12 and 13 become sea neighbours in both directions and 40 is marked as lying
// on a strait. Row 0 holds the headings and is not read.
void CMap::InitStraits()
{
  if (m_Adjacencies.IsEmpty())
    return;
  std::vector<std::vector<CString>> const rows = ReadCellRows(m_Adjacencies);
  for (std::size_t r = 1; r < rows.size(); ++r)
  {
    std::vector<CString> const& row = rows[r];
    // Rows may be short: a cell past the end reads as empty text, which atoi turns into 0, so a
    // row without a fourth cell has no province in between.
    auto cell = [&row](std::size_t i) { return i < row.size() ? row[i] : CString(); };
    int const from = std::atoi(cell(0).GetCharPtr());
    // A negative first cell closes the table; rows below it are not looked at.
    if (from < 0)
      break;
    if (from == 0)
      continue; // an empty line
    int const to = std::atoi(cell(1).GetCharPtr());
    CString const kind = cell(2);
    int const through = std::atoi(cell(3).GetCharPtr());
    if (!IsProvinceId(from, m_nMaxProvinces) || !IsProvinceId(to, m_nMaxProvinces) || from == to ||
        (through != 0 && !IsProvinceId(through, m_nMaxProvinces)))
    {
      Log(__FILE__, __LINE__, LOG_ERROR) << "Adjacency " << from << " - " << to << " through " << through
                                         << " names no province; skipped." << std::endl;
      continue;
    }
    // The words must match exactly; an empty or unknown kind gives a plain border.
    EAdjacencyType const type = kind == "river"        ? ADJACENCY_RIVER
                                : kind == "sea"        ? ADJACENCY_SEA
                                : kind == "impassable" ? ADJACENCY_IMPASSABLE
                                                       : ADJACENCY_PLAIN;
    CProvinceTemplate& first = *m_Templates[from];
    CProvinceTemplate& second = *m_Templates[to];
    // Each province keeps its own entry for the pair, so both have to be changed, or the crossing
    // would have a different type in each direction.
    if (first.IsAdjacent(to))
    {
      for (int n = 0; n < first.GetNumberOfAdjacencies(); ++n)
        if (first.GetNeighbour(n) == to)
          first.SetAdjacency(n, type, through);
      for (int n = 0; n < second.GetNumberOfAdjacencies(); ++n)
        if (second.GetNeighbour(n) == from)
          second.SetAdjacency(n, type, through);
    }
    else
    {
      first.AddAdjacency(SAdjacency{type, to, through});
      second.AddAdjacency(SAdjacency{type, from, through});
    }
    if (through != 0)
      m_Templates[through]->SetOnStrait(true);
  }
}

// Provinces and templates share the same index. A province without a continent is given nullptr.
// The lake mark has to be set before ReadPositions, which gives lakes no naval index.
void CMap::ApplyContinents()
{
  CArray<CContinent*> const continents = m_Continents.Assign(m_nMaxProvinces);
  for (int id = 0; id < continents.GetSize() && id < m_Provinces.GetSize(); ++id)
  {
    m_Provinces[id]->SetContinent(continents[id]);
    if (continents[id] != nullptr && continents[id]->IsLake())
      m_Templates[id]->SetLake(true);
  }
}

void CMap::ReAlignPixels()
{
  // Sums for every template mean that the pixels were counted but not kept in lists, so the
  // centres have to come from the pixel table instead.
  if (m_UnlistedPixels.size() == m_Templates.size())
    AlignUnlistedPixels();
  else
    // Each province moves only its own pixels and sets only its own positions.
    LoadWorkers::RunChunked(static_cast<int>(m_Templates.size()), LoadWorkers::PROVINCES_A_TASK, [this](int, int id) {
      m_Templates[static_cast<std::size_t>(id)]->ReAlignPixels(m_nWidth);
    });
  // A land province bordering the sea is coastal, and so is that sea.
  for (auto const& province : m_Templates)
    for (int n = 0; n < province->GetNumberOfAdjacencies(); ++n)
    {
      CProvinceTemplate const* other = GetProvinceTemplate(province->GetNeighbour(n));
      // Only the province at hand is marked; its neighbour gets the mark on its own turn, since
      // adjacencies are held on both sides. Province 0 can stand in these lists and must make
      // nothing coastal.
      if (other != nullptr && other->GetID() != 0 && province->GetID() != 0 && other->IsLand() != province->IsLand())
        province->SetCoastal();
    }
}

// Finds for each province the pixel nearest its mean in one pass over the whole table, without
// building pixel lists. The means and shifts are worked out first from the sums, because every
// pixel is compared with them.
void CMap::AlignUnlistedPixels()
{
  std::size_t const provinces = m_Templates.size();
  std::vector<CPixel> means(provinces), centers(provinces, CPixel(0, 0));
  std::vector<int> best(provinces, CProvinceTemplate::FAR_FROM_MEAN), shifts(provinces, 0);
  for (std::size_t id = 0; id < provinces; ++id)
  {
    SPixelSums const& sums = m_UnlistedPixels[id];
    means[id] = sums.Mean(m_nWidth);
    shifts[id] = sums.Shift(m_nWidth);
  }
  // The pixels in the order their lists would hold them: row by row, left to right.
  uint32_t const* const cells = m_PixelTable.GetCells();
  for (int y = 0; y < m_nHeight; ++y)
  {
    uint32_t const* row = cells + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth);
    for (int x = 0; x < m_nWidth; ++x)
    {
      // Pixels without an owner belong to no province and would index before the start of the
      // arrays.
      int const id = CPixelTable::Owner(row[x]);
      if (id < 0)
        continue;
      CPixel const& mean = means[static_cast<std::size_t>(id)];
      // Across the seam, as the listed pixels count (the centre on the side of the most).
      int const shift = shifts[static_cast<std::size_t>(id)];
      int const at = CProvinceTemplate::Unwrapped(x, shift, m_nWidth);
      // For a province lying across the seam, pixels whose shifted x falls off the map cannot
      // become the centre.
      if (shift != 0 && (at < 0 || at >= m_nWidth))
        continue;
      int const dx = at - mean.x;
      int const dy = y - mean.y;
      // Steps along the axes, not a straight line: from the mean (50, 20) to (47, 22) is 3 + 2 =
      // 5. The strict comparison keeps the first pixel in row order on a tie. A province with no
      // candidate keeps the centre (0, 0).
      int const distance = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
      if (distance < best[static_cast<std::size_t>(id)])
      {
        best[static_cast<std::size_t>(id)] = distance;
        // The centre is kept as the real table column x, not the shifted one used for measuring.
        centers[static_cast<std::size_t>(id)] = CPixel(x, y);
      }
    }
  }
  for (std::size_t id = 0; id < provinces; ++id)
    m_Templates[id]->SetAlignment(means[id], centers[id]);
  // The sums serve once. Emptying them also sends a later ReAlignPixels down the path for listed
  // pixels.
  m_UnlistedPixels.clear();
  m_UnlistedPixels.shrink_to_fit();
}

// Finds the sea zone a port opens on and ties the province to it. A point on land is moved one
// unit in each of four directions, and the first that is not land wins: from (100.5, 60.5) the
// order is (101.5, 60.5), (100.5, 61.5), (99.5, 60.5), (100.5, 59.5).
void CMap::OpenPort(int id, CProvinceTemplate& province)
{
  CMapPoint const& position = province.GetPortPosition();
  CPixel const pixel = static_cast<CPixel>(position);
  CProvinceTemplate* sea = GetTemplateAt(pixel.x, pixel.y);
  if (sea != nullptr && sea->IsLand() && sea->GetID() != 0)
  {
    static float const probes[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (auto const& probe : probes)
    {
      CPixel const point = static_cast<CPixel>(CMapPoint(position.x + probe[0], position.y + probe[1]));
      CProvinceTemplate* candidate = GetTemplateAt(point.x, point.y);
      if (candidate != nullptr && !candidate->IsLand())
      {
        sea = candidate;
        province.SetPortTerrain(GetTerrain(point));
        break;
      }
    }
  }
  else
    province.SetPortTerrain(GetTerrain(pixel));
  // Without a sea beside the point, or for a province that is itself sea, no port is opened; the
  // terrain may have been set by then.
  if (sea == nullptr || sea->IsLand() || !province.IsLand())
    return;
  province.SetSeaZoneForPort(sea->GetID());
  m_Provinces[id]->SetPortFor(sea->GetID());
  // Ports and sea zones draw their indices from the same counter, so a number names either one
  // port or one sea zone.
  if (province.GetNavalIndex() < 0) // a second port key keeps the first index
    province.SetNavalIndex(m_nNavalCount++);
}

// Hands out the naval indices in two rounds: ports in the order of the file, then seas in order of
// id. With fresh templates, ports of 30 and 7 listed in that order get 0 and 1, and seas 40 and 41
// get 2 and 3. The pixel table, the land and sea marks and the lake marks must be in place first.
void CMap::ReadPositions()
{
  m_nNavalCount = 0;
  m_NavalIndices.clear();  // taken again by CalcNavalDistances from the indices set here
  if (!m_Positions.IsEmpty())
  {
    CReader reader(new CTextLexer(m_Positions), "UNNAMED_SESSION");
    while (!reader.IsAtFileEnd())
    {
      reader.ReadSimpleStatement();
      if (!reader.IsStatementComplete())
        continue;
      int const id = std::atoi(reader.GetKey().GetString());
      if (!IsProvinceId(id, m_nMaxProvinces) || !reader.GetValue().Match(TOKEN_OPEN_BRACE))
      {
        // Key 0, which is also any text that is no number, and a valid id without a block are
        // skipped in silence; only ids outside the table are logged.
        if (id < 0 || id >= m_nMaxProvinces)
          Log(__FILE__, __LINE__, LOG_ERROR) << "Positions name province " << id << ", which does not exist; skipped."
                                             << std::endl;
        reader.SkipToken();
        continue;
      }
      CProvinceTemplate& province = *m_Templates[id];
      // The entry and its callback hold references to this template and live for this one block
      // only.
      CPositionEntry entry(*this, province, [this, id, &province](CMapPoint const&) { OpenPort(id, province); });
      entry.Read(reader);
    }
  }
  // Runs even when there is no positions file, so that the seas still get their indices. Lakes get
  // none.
  for (int id = 1; id < m_nMaxProvinces; ++id)
  {
    CProvinceTemplate& province = *m_Templates[id];
    if (!province.IsLand() && province.GetNavalIndex() < 0 && !province.IsLake())
      province.SetNavalIndex(m_nNavalCount++);
  }
}

// Tropical is kept apart from the winters, so a province may have both. Among the winters the last
// block naming a province wins: one listed under mild_winter and later under severe_winter ends
// with 3.
void CMap::ReadClimate()
{
  if (m_Climate.IsEmpty())
    return;
  CReader reader(new CTextLexer(m_Climate), "UNNAMED_SESSION");
  while (!reader.IsAtFileEnd())
  {
    reader.ReadSimpleStatement();
    if (!reader.IsStatementComplete())
      continue;
    int const key = reader.GetKey().GetKind();
    bool const known = key == KW_tropical || key == KW_mild_winter || key == KW_normal_winter || key == KW_severe_winter;
    if (!known || !reader.GetValue().Match(TOKEN_OPEN_BRACE))
    {
      reader.SkipToken();
      continue;
    }
    CArray<int> ids;
    ReadAtoiBlock(reader, ids);
    for (int id : ids)
    {
      if (!IsProvinceId(id, m_nMaxProvinces))
      {
        Log(__FILE__, __LINE__, LOG_ERROR) << "Climate names province " << id << ", which does not exist; skipped."
                                           << std::endl;
        continue;
      }
      if (key == KW_tropical)
        m_Tropical[id] = 1;
      else
      {
        m_Winter[id] = key == KW_mild_winter ? 1 : key == KW_normal_winter ? 2 : 3;
        // The severity is held twice, here by id and in the template, and both have to change
        // together.
        if (CProvinceTemplate* shape = GetProvinceTemplate(id))
          shape->SetWinterSeverity(m_Winter[id]);
      }
    }
  }
}

// Builds the whole text in memory before touching the file, one entry per template from id 1 on.
// False means that nothing was accepted for writing or that the write failed; either is logged.
bool CMap::WritePositions()
{
  // A positions file its owner made read-only stays as it is, though a rename could replace it.
  // The mode bits, not access(): a user allowed to write anyway (root) still keeps the file.
  std::string const target = Halvik::ResolvePath(m_Positions.GetCharPtr());
  struct stat status{};
  // One write bit of any class is enough: mode 0444 is refused, 0644 goes through. If stat fails,
  // as for a file that does not exist yet, the write is still tried.
  if (::stat(target.c_str(), &status) == 0 && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "The positions file " << m_Positions << " is read-only"
                                                     << std::endl;
    return false;
  }
  std::string text;
  for (int id = 1; id < m_nMaxProvinces; ++id)
    if (m_Templates[id] != nullptr)
      text += m_Templates[id]->PositionsEntry();
  CBlob blob;
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  if (CSaveGame::WriteFileSafely(m_Positions, blob))
    return true;
  Log(__FILE__, __LINE__, LOG_ERROR) << "The positions file " << m_Positions << " could not be written"
                                                   << std::endl;
  return false;
}

// Measures between the mean pixels, so the provinces must have been aligned first. An id without a
// template gives a default CFixedPoint, not an error.
CFixedPoint CMap::GetDistance(int first, int second) const
{
  CProvinceTemplate const* a = GetProvinceTemplate(first);
  CProvinceTemplate const* b = GetProvinceTemplate(second);
  if (a == nullptr || b == nullptr)
    return CFixedPoint();
  return MeanPixelDistance(a->GetMeanPixel(), b->GetMeanPixel(), m_nWidth);
}

// Turns the screen point into a line by unprojecting it at depth 0 and depth 1, then cuts that
// line with the ground plane y = 0. The view is relative to the camera, whose position is added at
// the end, its y going to z: a hit at (3, 0, -2) with the camera at (100, 50) gives (103, 0, 48).
// The result may lie off the map; the callers wrap it.
CVector3<float> CMap::ScreenToMap(CVector2<float> const& screen, SMapView const& view) const
{
  Windows::D3DXMATRIX world;
  D3DXMatrixIdentity(&world);
  D3DXVECTOR3 const nearScreen(screen.x, screen.y, 0.0f), farScreen(screen.x, screen.y, 1.0f);
  D3DXVECTOR3 nearPoint, farPoint;
  D3DXVec3Unproject(&nearPoint, &nearScreen, view.viewport, view.projection, view.view, &world);
  D3DXVec3Unproject(&farPoint, &farScreen, view.viewport, view.projection, view.view, &world);
  D3DXVECTOR3 const p1(0, 0, 0), p2(1, 0, 0), p3(0, 0, 1);
  D3DXPLANE plane;
  D3DXPlaneFromPoints(&plane, &p1, &p2, &p3);
  D3DXVECTOR3 hit(0, 0, 0);
  // The intersection gives null when the line runs parallel to the ground; the point under the
  // camera position is used then.
  if (D3DXPlaneIntersectLine(&hit, &plane, &nearPoint, &farPoint) == nullptr)
    hit = D3DXVECTOR3(0, 0, 0);
  return CVector3<float>(hit.x + view.cameraPosition.x, 0.0f, hit.z + view.cameraPosition.y);
}

// Wraps each axis by one map size at most: on a map 1000 wide, x = -3 becomes 997, but 2500
// becomes 1500, is still outside and gives (0, 0). The same pixel stands for a view that is not
// complete, so callers cannot tell these cases from a real hit on (0, 0).
CPixel CMap::GetPixelFromPosition(CVector2<float> const& screen, SMapView const* view) const
{
  if (view == nullptr || view->view == nullptr || view->projection == nullptr || view->viewport == nullptr)
    return CPixel(0, 0);
  CVector3<float> const point = ScreenToMap(screen, *view);
  int x = static_cast<int>(point.x), y = static_cast<int>(point.z);
  if (x < 0)
    x += m_nWidth;
  else if (x >= m_nWidth)
    x -= m_nWidth;
  if (y < 0)
    y += m_nHeight;
  else if (y >= m_nHeight)
    y -= m_nHeight;
  if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
    return CPixel(0, 0);
  return CPixel(x, y);
}

// Keeps the fractions that GetPixelFromPosition cuts off. It also wraps once, but has no range
// test afterwards: on a map 1000 wide, 2500 comes back as 1500. An incomplete view gives the
// origin.
CVector3<float> CMap::GetCoordinatesFromMouse(CVector2<float> const& screen, SMapView const* view) const
{
  if (view == nullptr || view->view == nullptr || view->projection == nullptr || view->viewport == nullptr)
    return CVector3<float>(0.0f, 0.0f, 0.0f);
  CVector3<float> point = ScreenToMap(screen, *view);
  float const width = static_cast<float>(m_nWidth), height = static_cast<float>(m_nHeight);
  if (point.x < 0.0f)
    point.x += width;
  else if (point.x >= width)
    point.x -= width;
  if (point.z < 0.0f)
    point.z += height;
  else if (point.z >= height)
    point.z -= height;
  return CVector3<float>(point.x, 0.0f, point.z);
}

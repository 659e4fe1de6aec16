#pragma once
// Small maps drawn in text for the map tests. Each character of a row is one pixel and names
// its province by the character's position in the id string ('.' or a character the string
// does not hold is no province). The map installs itself, makes one template per id, gives
// them their pixels in scan order, bounding boxes and the plain borders of touching pixels
// (x wraps across the seam, y does not), and centres them, as the map load does. Every pixel
// has the land or the sea terrain by its province; SetTerrain and SetRiver change single
// pixels.

#include <algorithm>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/reader.h"
#include "game/map/mapgeometry.h"
#include "game/map/pixel.h"
#include "game/map/provincetemplate.h"
#include "game/rules/terrain.h"
#include "game/rules/terrainset.h"
#include "tests/engine/foundation/scriptfixture.h"

// The terrain types of the tests: "plains" costs 1 a pixel, "hills" 3, "ocean" 1 (water).
inline std::unique_ptr<CTerrainSet> MakeTestTerrains()
{
  SScriptInput input("plains = { color = { 1 } movement_cost = 1.0 }\n"
                     "hills = { color = { 2 } movement_cost = 3.0 }\n"
                     "ocean = { color = { 3 } movement_cost = 1.0 is_water = yes }\n");
  auto terrains = std::make_unique<CTerrainSet>();
  terrains->Read(*input.TextReader());
  return terrains;
}

class CTestMap : public TMapGeometry
{
public:
  // ids: the character of id i at position i (position 0, id 0, is never drawn).
  CTestMap(std::vector<std::string> const& rows, std::string const& ids, int seaStart)
      : m_Rows(rows), m_nSeaStart(seaStart), m_pTerrains(MakeTestTerrains())
  {
    m_nHeight = static_cast<int>(rows.size());
    m_nWidth = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    TMapGeometry::SetInstance(this);
    for (int id = 0; id < static_cast<int>(ids.size()); ++id)
      m_Templates.push_back(std::make_unique<CProvinceTemplate>(id, 0u));
    m_PixelMap.assign(static_cast<std::size_t>(m_nWidth * m_nHeight), nullptr);
    m_Terrain.assign(m_PixelMap.size(), nullptr);
    m_River.assign(m_PixelMap.size(), 255);
    std::vector<bool> seen(m_Templates.size(), false);
    std::vector<CPoint<int>> topLeft(m_Templates.size()), bottomRight(m_Templates.size());
    for (int y = 0; y < m_nHeight; ++y)
      for (int x = 0; x < m_nWidth; ++x)
      {
        std::size_t const found = ids.find(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
        if (found == std::string::npos || found == 0)
          continue;
        CProvinceTemplate* province = m_Templates[found].get();
        province->AddPixel(CPixel(x, y));
        m_PixelMap[Index(x, y)] = province;
        m_Terrain[Index(x, y)] = m_pTerrains->GetTerrain(province->IsLand() ? "plains" : "ocean");
        if (!seen[found])
        {
          seen[found] = true;
          topLeft[found] = CPoint<int>(x, y);
          bottomRight[found] = CPoint<int>(x + 1, y + 1);
        }
        topLeft[found].x = std::min(topLeft[found].x, x);
        bottomRight[found].x = std::max(bottomRight[found].x, x + 1);
        bottomRight[found].y = y + 1;
      }
    for (std::size_t id = 0; id < m_Templates.size(); ++id)
      m_Templates[id]->SetBoundingBox(topLeft[id], bottomRight[id]);
    int const steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (auto const& province : m_Templates)
      for (CPixel const& pixel : province->GetPixels())
        for (auto const& step : steps)
        {
          int const x = (pixel.x + step[0] + m_nWidth) % m_nWidth;
          int const y = pixel.y + step[1];
          if (y < 0 || y >= m_nHeight)
            continue;
          CProvinceTemplate* other = m_PixelMap[Index(x, y)];
          if (other == nullptr || other == province.get())
            continue;
          province->AddAdjacency(SAdjacency{ADJACENCY_PLAIN, other->GetID(), 0});
          other->AddAdjacency(SAdjacency{ADJACENCY_PLAIN, province->GetID(), 0});
        }
    for (auto const& province : m_Templates)
      province->ReAlignPixels();
  }
  ~CTestMap() override
  {
    m_Templates.clear();
    TMapGeometry::SetInstance(nullptr);
  }

  int GetWidth() const override { return m_nWidth; }
  int GetHeight() const override { return m_nHeight; }
  int GetSeaStart() const override { return m_nSeaStart; }
  int GetMaxNumberOfProvinces() const override { return static_cast<int>(m_Templates.size()); }
  CProvinceTemplate* GetProvinceTemplate(int id) const override
  {
    return id >= 0 && id < GetMaxNumberOfProvinces() ? m_Templates[static_cast<std::size_t>(id)].get() : nullptr;
  }
  CProvinceTemplate* GetTemplateAt(int x, int y) const override { return m_PixelMap[Index(x, y)]; }
  CTerrain* GetTerrain(CPixel const& pixel) const override { return m_Terrain[Index(pixel.x, pixel.y)]; }
  int GetRiver(CPixel const& pixel) const override { return m_River[Index(pixel.x, pixel.y)]; }
  std::string GetCacheDigest() const override { return m_CacheDigest; }
  // Stands for the digest of the map's files (none by default).
  void SetCacheDigest(std::string const& digest) { m_CacheDigest = digest; }

  CProvinceTemplate& Province(int id) { return *m_Templates[static_cast<std::size_t>(id)]; }
  CTerrainSet& Terrains() { return *m_pTerrains; }
  void SetTerrain(int x, int y, CTerrain* terrain) { m_Terrain[Index(x, y)] = terrain; }
  void SetRiver(int x, int y, int value) { m_River[Index(x, y)] = value; }

private:
  std::string m_CacheDigest;
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y * m_nWidth + x); }

  std::vector<std::string> m_Rows;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nSeaStart;
  std::unique_ptr<CTerrainSet> m_pTerrains;
  std::vector<std::unique_ptr<CProvinceTemplate>> m_Templates;
  std::vector<CProvinceTemplate*> m_PixelMap;
  std::vector<CTerrain*> m_Terrain;
  std::vector<int> m_River;
};

// The bytes of a golden file beside the tests.
inline std::string SourceGolden(std::string const& name)
{
  std::ifstream stream(std::string(TEST_SOURCE_DIR) + "/golden/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << stream.rdbuf();
  return bytes.str();
}

#pragma once
// TMapGeometry is what the province templates and their neighbour paths read of the world map:
// the province bitmap's size, which template owns each pixel, the templates by id, the first
// sea province, and the terrain and river value of a pixel. The world map model implements it
// and installs itself while it loads; the templates reach it through the installed instance,
// as every map user reaches the one map.
//
// Pixels passed to the per-pixel queries lie inside the map (0 <= x < width, 0 <= y < height):
// callers wrap x across the east-west seam and pass over rows outside the map.

#include <string>

class CPixel;
class CPixelTable;
class CProvinceTemplate;
class CTerrain;

class TMapGeometry
{
public:
  virtual ~TMapGeometry() = default;

  // Width and height of the province bitmap in pixels.
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  // The id of the first sea province: ids below it are land.
  virtual int GetSeaStart() const = 0;
  // One more than the highest province id.
  virtual int GetMaxNumberOfProvinces() const = 0;
  // The template of an id; null for an id outside 0 .. max - 1.
  virtual CProvinceTemplate* GetProvinceTemplate(int id) const = 0;
  // The template owning a pixel; null for a pixel of no province.
  virtual CProvinceTemplate* GetTemplateAt(int x, int y) const = 0;
  // The terrain of a pixel's terrain-bitmap index; null where no terrain claims it.
  virtual CTerrain* GetTerrain(CPixel const& pixel) const = 0;
  // The river-bitmap value of a pixel, 0 to 255.
  virtual int GetRiver(CPixel const& pixel) const = 0;
  // Owner, land flag and terrain of every pixel in one table; null when the map keeps none
  // (the searches then make one from the queries above).
  virtual CPixelTable const* GetPixelTable() const { return nullptr; }
  // What tells this map's files in the shared cache folder from another map's: every map of
  // one data folder writes its caches to the same names.
  virtual std::string GetCacheDigest() const { return std::string(); }

  // The installed map; null before a map is loaded.
  static TMapGeometry* AccessInstance() { return _pInstance; }
  // Installs the map (not owned); null uninstalls.
  static void SetInstance(TMapGeometry* map) { _pInstance = map; }

private:
  static TMapGeometry* _pInstance;
};

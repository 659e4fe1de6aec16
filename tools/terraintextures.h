// The world map's ground and water art: a texture per land terrain type, drawn from tileable
// coherent noise, and a water colour map that is lighter in a band along the coasts.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace terraintex
{
using Bytes = std::vector<uint8_t>;

struct SRgb
{
  uint8_t r, g, b;
};

// The brightest colour of a terrain type's texture; every texel is this colour darkened by a
// factor of 0.8 to 1, so the ground keeps its terrain's hue and the map still reads by colour.
SRgb BaseColour(std::string const& tag);

// A terrain type's ground: 256 x 256 A8R8G8B8 DDS with every mip level, tiling without seams.
// The sample's types each have a pattern of their own; any other tag takes the plains' pattern
// and a colour and noise picked by its name.
Bytes TerrainDds(std::string const& tag);

// The water colour map of a map whose pixels are water where `water` is non-zero (the map
// wraps east to west): the deep sea's colour, lighter towards the coast over a band a few
// pixels wide. One texel a map pixel up to 1024 texels across, one level.
Bytes CoastWaterDds(std::vector<uint8_t> const& water, int width, int height);

// A type of a terrain file: its tag, the palette indices it claims, whether it is water and
// whether it is drawn with a texture of its own.
struct STerrainType
{
  std::string tag;
  std::vector<int> colours;
  bool water = false, textured = true;
};
std::vector<STerrainType> TerrainTypes(std::string const& text);

// The water pixels of an 8-bit terrain bitmap (bottom-up BMP) by the palette indices that a
// terrain file's "is_water = yes" types claim; empty with width 0 when either cannot be read.
std::vector<uint8_t> WaterPixels(std::string const& bitmap, std::string const& terrainText, int& width, int& height);

// The sample data's map files under "map/terrain/": the seven terrain textures and, when the
// sample map's terrain bitmap and file are in `data`, its water colour map.
std::vector<std::pair<std::string, Bytes>> SampleMapFiles(std::string const& data);
} // namespace terraintex

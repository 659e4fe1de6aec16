/*
 * Builds a small map in memory, one array entry per pixel, and turns it into the text and bitmap
 * files that CMap::CreateFromFile reads. Both constructors fill the ids first and then call Init,
 * which derives terrain, height and rivers from them; Fill and the setters change those arrays
 * afterwards. The map files reach the disk only in Write, so Load has to follow it, and a later
 * change needs another Write. The colours in definition.csv and provinces.bmp come from one
 * formula written out twice, and the two places must stay in step.
 */
#pragma once
// A map folder written by the test and loaded as the game loads its map. Provinces are drawn in
// text: each character of a row is one pixel, naming its province by the character's position
// in the id string (id 0 is never drawn; a character the string does not hold is black, no
// province). Ids below seaStart are land with the "plains" terrain (palette index 1) and
// height 100, the others "ocean" (254, water) at height 0; SetTerrain, SetHeight and SetRiver
// change single pixels before Write. The folder lies in the temporary folder and is removed
// with the object.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/map/map.h"

class CMapFolder
{
public:
  // Palette indices in terrain.bmp. The default terrain.txt in Write names the same four numbers.
  static constexpr int PLAINS = 1, HILLS = 2, LEFT_OUT = 255, OCEAN = 254;

  CMapFolder(std::string const& name, std::vector<std::string> const& rows, std::string const& ids, int seaStart)
      : m_nSeaStart(seaStart), m_nProvinces(static_cast<int>(ids.size()))
  {
    // The process id keeps test programs running side by side apart. Within one process two living
    // objects need different names, because the second would clear the first one's folder.
    m_Root = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(m_Root);
    std::filesystem::create_directories(m_Root / "map");
    m_nHeight = static_cast<int>(rows.size());
    // The first row sets the width, so every other row must be at least as long; characters beyond
    // it are ignored.
    m_nWidth = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    m_Ids.assign(static_cast<std::size_t>(m_nWidth) * m_nHeight, -1);
    for (int y = 0; y < m_nHeight; ++y)
      for (int x = 0; x < m_nWidth; ++x)
      {
        std::size_t const found = ids.find(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
        // With the ids ".ab", 'b' becomes 2, while '.' at position 0 and any unknown character
        // become -1. The string's length, 3, is the province count, so the valid ids are 1 and 2.
        m_Ids[Index(x, y)] = found == std::string::npos || found == 0 ? -1 : static_cast<int>(found);
      }
    Init();
  }

  // A width x height map of one id everywhere; Fill draws rectangles of others.
  CMapFolder(std::string const& name, int width, int height, int provinces, int seaStart, int id)
      : m_nWidth(width), m_nHeight(height), m_nSeaStart(seaStart), m_nProvinces(provinces)
  {
    m_Root = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(m_Root);
    std::filesystem::create_directories(m_Root / "map");
    // This id and those later given to Fill must be below the province count, or they get no line
    // in definition.csv.
    m_Ids.assign(static_cast<std::size_t>(m_nWidth) * m_nHeight, id);
    Init();
  }

  ~CMapFolder()
  {
    std::error_code error;
    std::filesystem::remove_all(m_Root, error);
  }

  // x1 and y1 are not included: Fill(3, 0, 0, 4, 2) paints 8 pixels. Terrain and height are set
  // again from the id, so single-pixel changes belong after it; rivers are kept. Nothing is
  // clipped to the map.
  void Fill(int id, int x0, int y0, int x1, int y1)
  {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
      {
        m_Ids[Index(x, y)] = id;
        m_Terrain[Index(x, y)] = static_cast<uint8_t>(id < m_nSeaStart ? PLAINS : OCEAN);
        m_Height[Index(x, y)] = static_cast<uint8_t>(id < m_nSeaStart ? 100 : 0);
      }
  }
  // The setters keep the low 8 bits only, so 256 would be stored as 0.
  void SetTerrain(int x, int y, int index) { m_Terrain[Index(x, y)] = static_cast<uint8_t>(index); }
  void SetHeight(int x, int y, int value) { m_Height[Index(x, y)] = static_cast<uint8_t>(value); }
  void SetRiver(int x, int y, int value) { m_River[Index(x, y)] = static_cast<uint8_t>(value); }
  // Replaces the terrain definitions (the palette indices above stay as they are).
  void SetTerrainText(std::string const& text) { m_TerrainText = text; }

  // Writes every file of the map folder.
  void Write() const
  {
    std::filesystem::path const map = m_Root / "map";
    Text(map / "default.map", "max_provinces = " + std::to_string(m_nProvinces) + "\nsea_starts = " +
                                  std::to_string(m_nSeaStart) +
                                  "\ndefinitions = \"definition.csv\"\nprovinces = \"provinces.bmp\"\n"
                                  "terrain = \"terrain.bmp\"\nterrain_topology = \"topology.bmp\"\n"
                                  "rivers = \"rivers.bmp\"\nterrain_definition = \"terrain.txt\"\n"
                                  "continent = \"continent.txt\"\n");
    std::string definitions = "province;red;green;blue;name;x\n";
    // The count is one more than the highest id, since 0 is skipped but still counted.
    for (int id = 1; id < m_nProvinces; ++id)
    {
      // Id 4123 gives red 10 + 123 = 133, green 20 + 20 = 40 and blue 30. Red and green together
      // tell 40,000 ids apart before blue moves on, and no id comes out black, the colour of
      // pixels without a province.
      int const r = 10 + id % 200, g = 20 + id / 200 % 200, b = 30 + id / 40000;
      definitions += std::to_string(id) + ";" + std::to_string(r) + ";" + std::to_string(g) + ";" +
                     std::to_string(b) + ";Province " + std::to_string(id) + ";x\n";
    }
    Text(map / "definition.csv", definitions);
    // An empty text selects the default definitions.
    Text(map / "terrain.txt", !m_TerrainText.empty() ? m_TerrainText
                                                     : "plains = { color = { 1 } }\nhills = { color = { 2 } }\n"
                                                       "left_out = { color = { 255 } }\n"
                                                       "ocean = { color = { 254 } is_water = yes }\n");
    Text(map / "continent.txt", "");
    std::vector<uint8_t> colour(m_Ids.size() * 3, 0);
    for (std::size_t i = 0; i < m_Ids.size(); ++i)
      if (m_Ids[i] > 0)
      {
        int const id = m_Ids[i];
        // BMP pixels are stored as blue, green, red, the reverse of the csv columns: id 4123 is
        // written as 30, 40, 133.
        colour[i * 3] = static_cast<uint8_t>(30 + id / 40000);
        colour[i * 3 + 1] = static_cast<uint8_t>(20 + id / 200 % 200);
        colour[i * 3 + 2] = static_cast<uint8_t>(10 + id % 200);
      }
    Bitmap(map / "provinces.bmp", 24, colour);
    Bitmap(map / "terrain.bmp", 8, m_Terrain);
    Bitmap(map / "topology.bmp", 8, m_Height);
    Bitmap(map / "rivers.bmp", 8, m_River);
  }

  // Reads the folder anew at each call and hands the map to the caller.
  std::unique_ptr<CMap> Load() const { return CMap::CreateFromFile(CString((m_Root / "map").string()), false); }
  std::filesystem::path const& Root() const { return m_Root; }
  std::filesystem::path MapFile(char const* name) const { return m_Root / "map" / name; }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }

private:
  void Init()
  {
    // Ocean at height 0 is the default for sea and for pixels without a province alike; the loop
    // then raises the land. m_Ids must be filled before, as it gives the size of all three arrays.
    m_Terrain.assign(m_Ids.size(), OCEAN);
    m_Height.assign(m_Ids.size(), 0);
    m_River.assign(m_Ids.size(), 255);
    for (std::size_t i = 0; i < m_Ids.size(); ++i)
      if (m_Ids[i] > 0 && m_Ids[i] < m_nSeaStart)
      {
        m_Terrain[i] = PLAINS;
        m_Height[i] = 100;
      }
  }
  // Rows follow each other from the top: with a width of 10, pixel 3, 2 is entry 23. There is no
  // range check, and an x beyond the width lands in the next row.
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth) + x; }

  static void Text(std::filesystem::path const& path, std::string const& text)
  {
    std::ofstream(path, std::ios::binary) << text;
  }
  static void Put(std::vector<uint8_t>& out, uint32_t value, int bytes)
  {
    // Lowest byte first, as BMP fields require: 2834 in 4 bytes is 12 0B 00 00 in hexadecimal.
    for (int i = 0; i < bytes; ++i)
      out.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
  // A bottom-up BMP; 8-bit files carry a grey palette.
  void Bitmap(std::filesystem::path const& path, int depth, std::vector<uint8_t> const& topDown) const
  {
    int const bytes = depth / 8;
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits take 15 bytes and become
    // 16.
    int const rowSize = (m_nWidth * bytes + 3) & ~3;
    int const palette = depth == 8 ? 256 * 4 : 0;
    // The file header has 14 bytes and the info header 40. With the 1024 bytes of palette the
    // pixels of an 8-bit file begin at 1078.
    uint32_t const offset = 54 + static_cast<uint32_t>(palette);
    std::vector<uint8_t> out = {'B', 'M'};
    // The fields must be written in exactly this order, as the format finds them by position.
    Put(out, offset + static_cast<uint32_t>(rowSize * m_nHeight), 4);
    Put(out, 0, 4);
    Put(out, offset, 4);
    Put(out, 40, 4);
    Put(out, static_cast<uint32_t>(m_nWidth), 4);
    // A positive height declares the rows as bottom-up, which the loop below has to match.
    Put(out, static_cast<uint32_t>(m_nHeight), 4);
    Put(out, 1, 2);
    Put(out, static_cast<uint32_t>(depth), 2);
    Put(out, 0, 4);
    Put(out, static_cast<uint32_t>(rowSize * m_nHeight), 4);
    Put(out, 2834, 4);
    Put(out, 2834, 4);
    Put(out, depth == 8 ? 256 : 0, 4);
    Put(out, 0, 4);
    for (int i = 0; depth == 8 && i < 256; ++i)
      Put(out, static_cast<uint32_t>((i << 16) | (i << 8) | i), 4);
    // The arrays start with the top row, so the last row is written first.
    for (int y = m_nHeight - 1; y >= 0; --y)
    {
      std::size_t const start = out.size();
      auto const row = topDown.begin() + static_cast<std::ptrdiff_t>(y) * m_nWidth * bytes;
      out.insert(out.end(), row, row + m_nWidth * bytes);
      // Fills the row up to its padded size with zeros.
      out.resize(start + static_cast<std::size_t>(rowSize), 0);
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<char const*>(out.data()), static_cast<std::streamsize>(out.size()));
  }

  std::filesystem::path m_Root;
  int m_nWidth = 0, m_nHeight = 0, m_nSeaStart = 0, m_nProvinces = 0;
  std::vector<int> m_Ids;
  std::vector<uint8_t> m_Terrain, m_Height, m_River;
  std::string m_TerrainText;
};

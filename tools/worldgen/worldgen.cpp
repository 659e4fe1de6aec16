// worldgen writes a whole world folder, the same bytes for the same arguments: the map folder
// (default.map, the 24-bit province bitmap, the 8-bit terrain, topology and river bitmaps,
// the definitions, terrain, tree, position, continent, adjacency and climate files) and one
// history file per land province (and per sea province that has a history). The large world
// is a whole game folder: the rules of a rule
// folder (the sample data's by default), a country list of its owners and the pseudo countries,
// each with a definition with name lists and a history file, the message types and a bookmark of
// its own countries, so that it starts without an error line.
//
//   worldgen sample <folder>                 the small sample world of the data folder
//   worldgen large <folder> [seed] [countries] [rule folder]
//                                            about 2,000 provinces on 4096 x 2048 pixels
//   worldgen armed <folder> [seed] [countries] [rule folder]
//                                            the large world with native land on every tenth
//                                            province, a second faith on every fifth, four
//                                            one-province islands, a fortress in every
//                                            capital, a centre of trade in every tenth
//                                            country's, a general per country (armies and
//                                            fleets with transports are raised at the start),
//                                            base taxes of 4 to 12 and in its rules a tax
//                                            factor and direct taxes for every land province;
//                                            its seas and all land but the natives' coasts are
//                                            known, every fifth coastal country may hire
//                                            explorers, and its terrains cost a fifth a pixel
//   worldgen world <folder> [seed]           a whole game folder of about 500 provinces on
//                                            1536 x 768 pixels (seed 7 by default)
//
// The large world and the generated world are whole game folders: the base game's gfx,
// interface, localisation and sound folders and its settings.txt are copied in (from the rule
// folder for the large world). Each writes its provinces' names as the keys "PROV<id>", and its
// countries' names, its cultures (a few peoples of its own, one per band of the map) and what
// the copied texts do not name. Each country knows its own provinces and every province beside
// them; the countries share out the rules' technology groups, so that each group has land, and
// each raises a foot and a horse of the rules' first land level first.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>
#include "tools/flaggen/flaggen.h"
#include "tools/terraintextures.h"
#include "engine/foundation/programusage.h"

namespace
{
struct SColour
{
  uint8_t r, g, b;
};

struct SProvince
{
  std::string name;
  SColour colour{};
  bool land = false;
  int terrain = 0;      // palette index of its pixels
  int height = 0;       // topology value of its pixels
  std::string owner;    // land only; empty for none
  std::string culture;
  std::string religion;
  bool hasPort = false;
  float portX = 0, portY = 0;
  float cityX = -1, cityY = -1;
  bool hasText = false;  // a text position, rotation and scale in the positions file
  float textX = 0, textY = 0, textRotation = 0, textScale = 1;
  std::string history;   // further lines of its history file
  int baseTax = 4;
  bool charted = false;  // known to every technology group from the start
  std::string title;     // the name the player reads; empty: the name
};

struct SCulture
{
  std::string key, name;
  int group = 0;
};

struct SWorld
{
  int countries = 0;                // generated countries (tags from AAA); 0: none written
  bool armed = false;               // every generated country starts with a general
  bool taxed = false;               // its land pays direct taxes (the armed world's too)
  int width = 0, height = 0;
  std::vector<SProvince> provinces; // by id; 0 unused
  std::vector<int> pixels;          // id per pixel; 0 an unlisted colour, -1 black
  std::vector<uint8_t> rivers;      // 255 none
  std::vector<std::string> adjacencies;
  std::string continents, climate;
  // Per pixel when not empty; otherwise every pixel takes its province's terrain and height.
  std::vector<uint8_t> terrain, topology;
  std::string terrainText; // empty: TERRAIN_TEXT
  std::vector<std::string> groups; // the technology group of each generated country
  // Names the player reads, of a generator of their own so that the map's files stay as they
  // are: each generated country's name and adjective and its culture (an index of cultures).
  std::vector<std::string> countryNames, countryAdjectives;
  std::vector<int> countryCultures;
  std::vector<SCulture> cultures;
  std::vector<SCulture> cultureGroups; // key and name
  // The countries the two bookmarks suggest: the first at 1500.1.1, the second at the first start.
  std::vector<int> laterBookmark, earlyBookmark;
};

void Put(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A bottom-up BMP; 8-bit files carry a grey palette.
void WriteBitmap(std::filesystem::path const& path, int width, int height, int depth,
                 std::vector<uint8_t> const& top_down)
{
  int const bytes = depth / 8;
  int const rowSize = (width * bytes + 3) & ~3;
  int const palette = depth == 8 ? 256 * 4 : 0;
  uint32_t const offset = 54 + palette;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put(out, offset + rowSize * height, 4);
  Put(out, 0, 4);
  Put(out, offset, 4);
  Put(out, 40, 4);
  Put(out, width, 4);
  Put(out, height, 4);
  Put(out, 1, 2);
  Put(out, depth, 2);
  Put(out, 0, 4);
  Put(out, rowSize * height, 4);
  Put(out, 2834, 4);
  Put(out, 2834, 4);
  Put(out, depth == 8 ? 256 : 0, 4);
  Put(out, 0, 4);
  for (int i = 0; depth == 8 && i < 256; ++i)
    Put(out, (i << 16) | (i << 8) | i, 4);
  for (int y = height - 1; y >= 0; --y)
  {
    std::size_t const start = out.size();
    out.insert(out.end(), top_down.begin() + static_cast<std::ptrdiff_t>(y) * width * bytes,
               top_down.begin() + static_cast<std::ptrdiff_t>(y + 1) * width * bytes);
    out.resize(start + rowSize, 0);
  }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<char const*>(out.data()),
                                              static_cast<std::streamsize>(out.size()));
}

// A country's flag from its colour and tag, unlike every flag the world has so far.
void WriteFlag(std::filesystem::path const& path, flaggen::CFlagSet& flags, int r, int g, int b)
{
  std::string const tag = path.stem().string();
  std::vector<uint8_t> const out =
      flaggen::Tga(flags.Make(tag, {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)}));
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<char const*>(out.data()),
                                              static_cast<std::streamsize>(out.size()));
}

void WriteText(std::filesystem::path const& path, std::string const& text)
{
  std::ofstream(path, std::ios::binary) << text;
}

char const* const TERRAIN_TEXT =
    "# Terrain types of the sample map. The terrain bitmap holds palette indices; each type claims\n"
    "# its indices in \"color\", the first listed being the densest forest for its tree kind.\n"
    "plains = {\n\tcolor = { 0 1 2 }\n\tmovement_cost = 1.0\n}\n"
    "farmlands = {\n\tcolor = { 3 4 }\n\tmovement_cost = 1.0\n\tobjects = { farmhouse = 0.02 haystack = 0.05 }\n}\n"
    "forest = {\n\tcolor = { 10 11 12 13 14 }\n\tmovement_cost = 1.5\n\ttree = \"leaftree\"\n\tdefender = 1\n}\n"
    "hills = {\n\tcolor = { 20 21 }\n\tmovement_cost = 1.5\n\tdefender = 1\n\tobjects = { hill_rock = 0.04 }\n}\n"
    "mountains = {\n\tcolor = { 30 31 }\n\tmovement_cost = 2.0\n\taltitude = 1.5\n\tdefender = 2\n\ttree = "
    "\"pinetree\"\n}\n"
    "desert = {\n\tcolor = { 40 }\n\tmovement_cost = 1.25\n}\n"
    "marsh = {\n\tcolor = { 50 }\n\tmovement_cost = 2.0\n\tdefender = 1\n}\n"
    "inland_ocean = {\n\tcolor = { 253 }\n\tmovement_cost = 1.0\n\tis_water = yes\n\tinland_sea = yes\n\thas_texture "
    "= no\n}\n"
    "ocean = {\n\tcolor = { 254 }\n\tmovement_cost = 1.0\n\tis_water = yes\n\thas_texture = no\n}\n";

int const OCEAN = 254, LAKE = 253;

// The armed world's terrains: a fifth of the sample costs a pixel, so that its 64-pixel
// provinces take an army or a fleet about two weeks each, as a real map's do.
std::string ArmedTerrainText()
{
  std::string text = TERRAIN_TEXT;
  std::string const key = "movement_cost = ";
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + key.size()))
  {
    std::size_t const begin = at + key.size();
    std::size_t const end = text.find('\n', begin);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", std::strtod(text.substr(begin, end - begin).c_str(), nullptr) / 5.0);
    text.replace(begin, end - begin, buffer);
  }
  return text;
}

void Fill(SWorld& world, int id, int x0, int y0, int x1, int y1)
{
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      world.pixels[static_cast<std::size_t>(y) * world.width + x] = id;
}

// 64 x 32: six land provinces (1 and 6 touch only across the seam), seas 7 and 8, the lake 9
// inside province 5, a patch of an unlisted colour, a black line, a river across the border
// of 2 and 3, the strait 2 - 4 through 7 and the impassable border 2 - 3.
SWorld MakeSample()
{
  SWorld world;
  world.width = 64;
  world.height = 32;
  world.pixels.assign(64 * 32, 7);
  world.rivers.assign(64 * 32, 255);
  Fill(world, 8, 32, 0, 64, 32);
  Fill(world, 1, 0, 8, 10, 18);
  Fill(world, 2, 10, 8, 22, 18);
  Fill(world, 3, 10, 18, 22, 26);
  Fill(world, 4, 30, 8, 42, 18);
  Fill(world, 5, 42, 8, 54, 18);
  Fill(world, 6, 54, 8, 64, 18);
  Fill(world, 9, 44, 11, 50, 15);
  Fill(world, 0, 24, 26, 28, 30);  // unlisted colour
  Fill(world, -1, 30, 18, 54, 19); // black separator
  for (int y = 12; y < 23; ++y)
    world.rivers[static_cast<std::size_t>(y) * 64 + 15] = 2;

  struct SDef
  {
    char const* name;
    SColour colour;
    bool land;
    int terrain;
    char const* owner;
    char const* culture;
    char const* religion;
  } const defs[] = {
      {"", {0, 0, 0}, false, OCEAN, "", "", ""},
      {"Vardholm", {200, 40, 40}, true, 0, "VAR", "vardic", "dawnfaith"},
      {"Ossgard", {40, 200, 40}, true, 3, "OSS", "ossmeri", "dawnfaith"},
      {"Kelwood", {40, 40, 200}, true, 10, "KEL", "kelvan", "dawnfaith"},
      {"Tirena", {200, 200, 40}, true, 0, "TIR", "tiranese", "dawnfaith"},
      {"Solmara", {200, 40, 200}, true, 20, "SOL", "solmarin", "dawnfaith"},
      {"Eastmarch", {40, 200, 200}, true, 0, "", "kelvan", "dawnfaith"},
      {"Western Sea", {10, 20, 120}, false, OCEAN, "", "", ""},
      {"Eastern Sea", {10, 30, 140}, false, OCEAN, "", "", ""},
      {"Still Lake", {60, 90, 160}, false, LAKE, "", "", ""},
  };
  for (SDef const& def : defs)
  {
    SProvince province;
    province.name = def.name;
    province.colour = def.colour;
    province.land = def.land;
    province.terrain = def.terrain;
    province.height = def.land ? 120 : 0;
    province.owner = def.owner;
    province.culture = def.culture;
    province.religion = def.religion;
    world.provinces.push_back(province);
  }
  // Ports: 2 opens east onto 7, 5 north onto 8, 6 south onto 8; 4 has no sea within reach.
  auto port = [&world](int id, float x, float y) {
    world.provinces[id].hasPort = true;
    world.provinces[id].portX = x;
    world.provinces[id].portY = y;
  };
  port(2, 21.5f, 12.0f);
  port(5, 50.0f, 8.2f);
  port(6, 60.0f, 17.5f);
  port(4, 35.0f, 17.9f);
  world.adjacencies = {"2;4;sea;7;Ossgard - Tirena", "2;3;impassable;0;Ossgard - Kelwood"};
  world.continents = "# Continents of the sample map: the provinces of each, by id. The continent \"lake\" marks\n"
                     "# its provinces as lakes.\nwestmark = { 1 2 3 }\neastreach = { 4 5 6 }\nlake = { 9 }\n";
  world.climate = "tropical = { 4 5 }\nmild_winter = { 1 2 }\nnormal_winter = { 3 }\nsevere_winter = { 6 }\n";
  return world;
}

// A topology byte's height in map units (the curve the game reads the bitmap by).
float HeightUnits(int value)
{
  float const scale = (static_cast<float>(value) + 256.0f) / 730.0f;
  return scale * scale * 2.0f * (static_cast<float>(value) / 10.0f);
}

// The steepest a generated slope may be: map units up or down from a pixel to the next (x, y),
// so hills and mountains rise as slopes and no two pixels side by side make a wall.
constexpr float STEEPEST_STEP = 1.0f;

// Lowers every land pixel that stands more than STEEPEST_STEP above a land neighbour (x
// wrapping) to the lowest height such slopes allow from every other land pixel; pixels marked
// in `fixed` (rivers) keep theirs. Water (height 0) takes no part: the shore's drop to the water
// is the shore strip's to draw. Sweeps to and fro until nothing changes; heights only ever go
// down, so every river still runs downhill.
void LimitSlopes(std::vector<uint8_t>& topology, int width, int height, std::vector<uint8_t> const& fixed)
{
  std::size_t const pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (width <= 0 || height <= 0 || topology.size() != pixels)
    return;
  std::vector<float> units(pixels);
  for (std::size_t p = 0; p < pixels; ++p)
    units[p] = HeightUnits(topology[p]);
  auto lower = [&](std::size_t p, std::size_t from) {
    float const allowed = units[from] + STEEPEST_STEP;
    if (units[p] > allowed && topology[from] != 0 && topology[p] != 0 && (fixed.empty() || fixed[p] == 255))
    {
      units[p] = allowed;
      return true;
    }
    return false;
  };
  for (int sweep = 0; sweep < 64; ++sweep)
  {
    bool changed = false;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
      {
        std::size_t const p = static_cast<std::size_t>(y) * width + x;
        changed |= lower(p, static_cast<std::size_t>(y) * width + (x + width - 1) % width);
        if (y > 0)
          changed |= lower(p, p - static_cast<std::size_t>(width));
      }
    for (int y = height - 1; y >= 0; --y)
      for (int x = width - 1; x >= 0; --x)
      {
        std::size_t const p = static_cast<std::size_t>(y) * width + x;
        changed |= lower(p, static_cast<std::size_t>(y) * width + (x + 1) % width);
        if (y + 1 < height)
          changed |= lower(p, p + static_cast<std::size_t>(width));
      }
    if (!changed)
      break;
  }
  // Back to bytes: the highest byte at or below each pixel's height, never above its own.
  for (std::size_t p = 0; p < pixels; ++p)
  {
    int value = topology[p];
    while (value > 0 && HeightUnits(value) > units[p] + 1e-4f)
      --value;
    topology[p] = static_cast<uint8_t>(value);
  }
}

// The large worlds' heights per pixel: each province's height, blurred over about a cell so
// that neighbouring provinces meet on a slope, the sea level, the coast low; then no slope
// steeper than the steepest step.
void SmoothProvinceHeights(SWorld& world)
{
  int const W = world.width, H = world.height, radius = 12;
  std::size_t const pixels = static_cast<std::size_t>(W) * static_cast<std::size_t>(H);
  std::vector<float> field(pixels, 0.0f), pass(pixels, 0.0f);
  for (std::size_t p = 0; p < pixels; ++p)
  {
    int const id = world.pixels[p];
    field[p] = id > 0 && world.provinces[static_cast<std::size_t>(id)].land
                   ? static_cast<float>(world.provinces[static_cast<std::size_t>(id)].height)
                   : 0.0f;
  }
  float const span = static_cast<float>(2 * radius + 1);
  for (int round = 0; round < 2; ++round)
  {
    // Along x (wrapping), then along y (the rows beyond the edge count as the edge's).
    for (int y = 0; y < H; ++y)
    {
      float* row = &field[static_cast<std::size_t>(y) * W];
      float sum = 0.0f;
      for (int k = -radius; k <= radius; ++k)
        sum += row[(k + W) % W];
      for (int x = 0; x < W; ++x)
      {
        pass[static_cast<std::size_t>(y) * W + x] = sum / span;
        sum += row[(x + radius + 1) % W] - row[(x - radius + W) % W];
      }
    }
    for (int x = 0; x < W; ++x)
    {
      auto at = [&](int y) { return pass[static_cast<std::size_t>(std::clamp(y, 0, H - 1)) * W + x]; };
      float sum = 0.0f;
      for (int k = -radius; k <= radius; ++k)
        sum += at(k);
      for (int y = 0; y < H; ++y)
      {
        field[static_cast<std::size_t>(y) * W + x] = sum / span;
        sum += at(y + radius + 1) - at(y - radius);
      }
    }
  }
  world.topology.assign(pixels, 0);
  for (std::size_t p = 0; p < pixels; ++p)
  {
    int const id = world.pixels[p];
    if (id > 0 && world.provinces[static_cast<std::size_t>(id)].land)
      world.topology[p] = static_cast<uint8_t>(std::clamp(static_cast<int>(4.0f + field[p]), 4, 255));
  }
  LimitSlopes(world.topology, W, H, world.rivers);
}

std::string Tag(int index)
{
  std::string tag = "AAA";
  tag[0] = static_cast<char>('A' + index / 676 % 26);
  tag[1] = static_cast<char>('A' + index / 26 % 26);
  tag[2] = static_cast<char>('A' + index % 26);
  return tag;
}

// Jittered cells of 64 x 64 pixels on 4096 x 2048, each pixel the nearest cell seed (x wraps);
// land where a smooth field of random bumps is high. Land ids come first, then the seas.
// The armed world's islands: four cells of the polar sea row become land, and the cells of the
// next row below and beside them sea, so that each is a province with only sea around it.
void RaiseIslands(std::vector<bool>& land, int cols)
{
  for (int cx = cols / 8; cx < cols; cx += cols / 4)
  {
    land[cx] = true;
    for (int ox = -1; ox <= 1; ++ox)
      land[cols + (cx + ox + cols) % cols] = false;
  }
}

SWorld MakeLarge(uint32_t seed, int countries, bool armed = false)
{
  int const cell = 64, cols = 64, rows = 32;
  SWorld world;
  world.countries = countries;
  world.width = cols * cell;
  world.height = rows * cell;
  std::mt19937 random(seed);
  std::vector<float> seedX(cols * rows), seedY(cols * rows);
  std::vector<bool> land(cols * rows);
  std::vector<float> bumpX(24), bumpY(24);
  for (int i = 0; i < 24; ++i)
  {
    bumpX[i] = static_cast<float>(random() % cols);
    bumpY[i] = static_cast<float>(random() % rows);
  }
  for (int c = 0; c < cols * rows; ++c)
  {
    int const cx = c % cols, cy = c / cols;
    seedX[c] = static_cast<float>(cx * cell + 8 + random() % (cell - 16));
    seedY[c] = static_cast<float>(cy * cell + 8 + random() % (cell - 16));
    float field = 0;
    for (int i = 0; i < 24; ++i)
    {
      float dx = std::abs(bumpX[i] - static_cast<float>(cx));
      dx = std::min(dx, static_cast<float>(cols) - dx);
      float const dy = bumpY[i] - static_cast<float>(cy);
      field += 1.0f / (1.0f + (dx * dx + dy * dy) / 16.0f);
    }
    land[c] = field > 0.9f && cy > 0 && cy < rows - 1;
  }
  if (armed)
    RaiseIslands(land, cols);
  std::vector<int> ids(cols * rows);
  world.provinces.resize(1);
  for (int pass = 0; pass < 2; ++pass)
    for (int c = 0; c < cols * rows; ++c)
      if (land[c] == (pass == 0))
      {
        ids[c] = static_cast<int>(world.provinces.size());
        SProvince province;
        int const id = ids[c];
        province.land = pass == 0;
        province.name = (province.land ? "Land " : "Sea ") + std::to_string(id);
        province.colour = {static_cast<uint8_t>(id & 255), static_cast<uint8_t>((id >> 8) + 1),
                           static_cast<uint8_t>(province.land ? 100 : 200)};
        province.terrain = province.land ? static_cast<int>(random() % 2) * 10 : OCEAN;
        province.height = province.land ? 60 + static_cast<int>(random() % 120) : 0;
        province.owner = province.land ? Tag(static_cast<int>(random() % countries)) : "";
        province.culture = "vardic";
        province.religion = "dawnfaith";
        province.cityX = seedX[c];
        province.cityY = seedY[c];
        world.provinces.push_back(province);
      }
  world.pixels.assign(static_cast<std::size_t>(world.width) * world.height, 0);
  world.rivers.assign(world.pixels.size(), 255);
  for (int y = 0; y < world.height; ++y)
    for (int x = 0; x < world.width; ++x)
    {
      int const cx = x / cell, cy = y / cell;
      int best = 0;
      float bestDistance = 1e30f;
      for (int oy = -1; oy <= 1; ++oy)
        for (int ox = -1; ox <= 1; ++ox)
        {
          int const ny = cy + oy;
          if (ny < 0 || ny >= rows)
            continue;
          int const nx = (cx + ox + cols) % cols;
          int const c = ny * cols + nx;
          float dx = std::abs(seedX[c] - static_cast<float>(x));
          dx = std::min(dx, static_cast<float>(world.width) - dx);
          float const dy = seedY[c] - static_cast<float>(y);
          float const distance = dx * dx + dy * dy;
          if (distance < bestDistance)
          {
            bestDistance = distance;
            best = c;
          }
        }
      world.pixels[static_cast<std::size_t>(y) * world.width + x] = ids[best];
    }
  // A port on the border towards the first sea neighbour cell.
  for (int c = 0; c < cols * rows; ++c)
  {
    if (!land[c])
      continue;
    int const cx = c % cols, cy = c / cols;
    int const around[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (auto const& step : around)
    {
      int const ny = cy + step[1];
      if (ny < 0 || ny >= rows)
        continue;
      int const n = ny * cols + (cx + step[0] + cols) % cols;
      if (land[n])
        continue;
      SProvince& province = world.provinces[ids[c]];
      float dx = seedX[n] - seedX[c];
      if (dx > world.width / 2.0f)
        dx -= static_cast<float>(world.width);
      if (dx < -world.width / 2.0f)
        dx += static_cast<float>(world.width);
      province.hasPort = true;
      province.portX = std::fmod(seedX[c] + dx / 2 + static_cast<float>(world.width), static_cast<float>(world.width));
      province.portY = (seedY[c] + seedY[n]) / 2;
      break;
    }
  }
  int const landCount = static_cast<int>(std::count(land.begin(), land.end(), true));
  world.continents = "north = {";
  std::string south = "south = {";
  for (int id = 1; id <= landCount; ++id)
    (world.provinces[id].cityY < world.height / 2.0f ? world.continents : south) += " " + std::to_string(id);
  world.continents += " }\n" + south + " }\n";
  world.climate = "mild_winter = {";
  for (int id = 1; id <= landCount; id += 7)
    world.climate += " " + std::to_string(id);
  world.climate += " }\n";
  for (int i = 0; i < 20 && landCount > 2; ++i)
  {
    int const a = 1 + static_cast<int>(random() % landCount), b = 1 + static_cast<int>(random() % landCount);
    if (a != b)
      world.adjacencies.push_back(std::to_string(a) + ";" + std::to_string(b) + ";sea;0;crossing");
  }
  SmoothProvinceHeights(world);
  if (!armed)
    return world;
  world.armed = true;
  world.terrainText = ArmedTerrainText();
  // Native land on every tenth province, a second faith on every fifth, all land but the
  // natives' coasts and all seas known to every country (so that fleets put out of port and
  // cross to each other's coasts), a fortress in every country's capital (its lowest province,
  // as the country histories name it) and a centre of trade in every tenth country's. The
  // armies and fleets are the ones every new game raises for its countries.
  for (std::size_t id = static_cast<std::size_t>(landCount) + 1; id < world.provinces.size(); ++id)
    world.provinces[id].charted = true;
  for (int id = 1; id <= landCount; ++id)
  {
    SProvince& province = world.provinces[static_cast<std::size_t>(id)];
    if (id % 10 == 0)
      province.owner.clear();
    if (id % 5 == 0)
      province.religion = "duskfaith";
    // Richer and poorer land, 4 to 12, so that the larger realms can pay for envoys and
    // buildings out of their direct taxes.
    province.baseTax = 4 + (id * 5) % 9;
    // Known to every technology group of the generated countries, so that they see each
    // other's capitals and deal with each other.
    // The natives' coasts alone lie off the charts, for the explorers to find.
    if (!province.owner.empty() || !province.hasPort)
      province.charted = true;
  }
  std::vector<bool> fortified(static_cast<std::size_t>(countries), false);
  for (int id = 1; id <= landCount; ++id)
  {
    SProvince& province = world.provinces[static_cast<std::size_t>(id)];
    if (province.owner.empty())
      continue;
    std::size_t const index =
        static_cast<std::size_t>((province.owner[0] - 'A') * 676 + (province.owner[1] - 'A') * 26 + (province.owner[2] - 'A'));
    if (index < fortified.size() && !fortified[index])
    {
      fortified[index] = true;
      province.history += "fortress = yes\n";
      // Centres of trade for the merchants, in every tenth country's capital.
      if (index % 10 == 0)
        province.history += "cot = yes\n";
    }
  }
  return world;
}

// A smooth field of bumps over a grid of cols x rows cells, x wrapping; about 0 to 2.
struct SField
{
  std::vector<float> x, y, weight;
  float cols = 1;
  SField(std::mt19937& random, int count, int cols0, int rows0) : cols(static_cast<float>(cols0))
  {
    for (int i = 0; i < count; ++i)
    {
      x.push_back(static_cast<float>(random() % (cols0 * 16)) / 16.0f);
      y.push_back(static_cast<float>(random() % (rows0 * 16)) / 16.0f);
      weight.push_back(0.5f + static_cast<float>(random() % 100) / 100.0f);
    }
  }
  float At(float cx, float cy) const
  {
    float field = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
    {
      float dx = std::abs(x[i] - cx);
      dx = std::min(dx, cols - dx);
      float const dy = y[i] - cy;
      field += weight[i] / (1.0f + (dx * dx + dy * dy) / 6.0f);
    }
    return field;
  }
};

std::string Name(std::mt19937& random)
{
  static char const* const first[] = {"Var", "Oss", "Kel", "Tir", "Sol", "Ald", "Bren", "Cor", "Dun", "Eld", "Fal",
                                      "Gar", "Hal", "Isen", "Jor", "Kar", "Lin", "Mor", "Nor", "Ost", "Pel", "Rav",
                                      "Sten", "Thal", "Ul", "Ves", "Wen", "Yr"};
  static char const* const second[] = {"a", "e", "i", "o", "u", "ar", "en", "is", "or", "und"};
  static char const* const last[] = {"holm", "gard", "wood", "mark", "mere", "ford", "dale", "stead", "wick", "by",
                                     "ton", "heim", "vik", "moor", "fell"};
  std::string name = first[random() % std::size(first)];
  if (random() % 2 == 0)
    name += second[random() % std::size(second)];
  return name + last[random() % std::size(last)];
}

// 1536 x 768 pixels in cells of 48: about 300 land provinces and 200 seas (the top and bottom
// two rows of cells are sea), three lakes, land across the seam once (cell rows 6 to 9), a
// terrain and a height per pixel from smooth fields, about 20 rivers that run downhill into the
// sea (two of them tributaries joining another at a junction), and 24 countries.
SWorld MakeWorld(uint32_t seed)
{
  int const cell = 48, cols = 32, rows = 16, landCells = 300, countries = 24;
  SWorld world;
  world.countries = countries;
  world.width = cols * cell;
  world.height = rows * cell;
  int const W = world.width, H = world.height;
  std::mt19937 random(seed);
  SField const continent(random, 30, cols, rows), elevation(random, 40, cols, rows), moisture(random, 40, cols, rows);

  std::vector<float> seedX(cols * rows), seedY(cols * rows);
  for (int c = 0; c < cols * rows; ++c)
  {
    seedX[c] = static_cast<float>(c % cols * cell + 8 + static_cast<int>(random() % (cell - 16)));
    seedY[c] = static_cast<float>(c / cols * cell + 8 + static_cast<int>(random() % (cell - 16)));
  }
  // Land: the seam columns only in rows 6 to 9, then the inner cells of the highest field.
  enum EKind { SEA, LAND, LAKE_CELL };
  std::vector<int> kind(cols * rows, SEA);
  std::vector<int> ranked;
  for (int c = 0; c < cols * rows; ++c)
  {
    int const cx = c % cols, cy = c / cols;
    if (cy < 2 || cy >= rows - 2)
      continue;
    if (cx == 0 || cx == cols - 1)
      kind[c] = cy >= 6 && cy <= 9 ? LAND : SEA;
    else
      ranked.push_back(c);
  }
  auto score = [&](int c) { return continent.At(static_cast<float>(c % cols) + 0.5f, static_cast<float>(c / cols) + 0.5f); };
  std::stable_sort(ranked.begin(), ranked.end(), [&](int a, int b) { return score(a) > score(b); });
  for (int i = 0; i < landCells - 8 && i < static_cast<int>(ranked.size()); ++i)
    kind[ranked[static_cast<std::size_t>(i)]] = LAND;
  auto cellAt = [&](int cx, int cy) { return cy < 0 || cy >= rows ? -1 : cy * cols + (cx + cols) % cols; };
  // Three lakes, each a land cell with land all around.
  for (int c = 0, lakes = 0; c < cols * rows && lakes < 3; c += 37)
  {
    bool inland = kind[c] == LAND;
    for (int oy = -1; oy <= 1 && inland; ++oy)
      for (int ox = -1; ox <= 1 && inland; ++ox)
      {
        int const n = cellAt(c % cols + ox, c / cols + oy);
        inland = n >= 0 && kind[n] == LAND;
      }
    if (inland)
    {
      kind[c] = LAKE_CELL;
      ++lakes;
    }
  }

  // Ids: land, then seas, then lakes.
  std::vector<int> ids(cols * rows);
  world.provinces.resize(1);
  for (int pass : {LAND, SEA, LAKE_CELL})
    for (int c = 0; c < cols * rows; ++c)
      if (kind[c] == pass)
      {
        ids[c] = static_cast<int>(world.provinces.size());
        SProvince province;
        province.land = pass == LAND;
        province.name = pass == LAND ? Name(random) : pass == SEA ? "Sea of " + Name(random) : "Lake " + Name(random);
        int const id = ids[c];
        province.colour = {static_cast<uint8_t>(30 + id % 200), static_cast<uint8_t>(40 + id / 200 * 60),
                           static_cast<uint8_t>(pass == LAND ? 90 : pass == SEA ? 180 : 230)};
        province.terrain = pass == LAND ? 0 : pass == SEA ? OCEAN : LAKE;
        province.culture = "vardic";
        province.religion = "dawnfaith";
        province.cityX = pass == LAND ? seedX[c] : -1;
        province.cityY = pass == LAND ? seedY[c] : -1;
        province.hasText = true;
        province.textX = seedX[c];
        province.textY = seedY[c];
        province.textRotation = static_cast<float>(static_cast<int>(random() % 41) - 20) / 100.0f;
        province.textScale = pass == LAND ? 1.0f : 1.25f;
        world.provinces.push_back(province);
      }

  // Pixels: the nearest cell seed, x wrapping.
  std::size_t const pixels = static_cast<std::size_t>(W) * H;
  world.pixels.assign(pixels, 0);
  std::vector<int> cellOf(pixels);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
    {
      int best = 0;
      float bestDistance = 1e30f;
      for (int oy = -1; oy <= 1; ++oy)
        for (int ox = -1; ox <= 1; ++ox)
        {
          int const c = cellAt(x / cell + ox, y / cell + oy);
          if (c < 0)
            continue;
          float dx = std::abs(seedX[c] - static_cast<float>(x));
          dx = std::min(dx, static_cast<float>(W) - dx);
          float const dy = seedY[c] - static_cast<float>(y);
          if (dx * dx + dy * dy < bestDistance)
          {
            bestDistance = dx * dx + dy * dy;
            best = c;
          }
        }
      cellOf[static_cast<std::size_t>(y) * W + x] = best;
      world.pixels[static_cast<std::size_t>(y) * W + x] = ids[best];
    }
  auto at = [W](int x, int y) { return static_cast<std::size_t>(y) * W + static_cast<std::size_t>((x + W) % W); };
  auto isLand = [&](std::size_t p) { return kind[cellOf[p]] == LAND; };
  auto isOcean = [&](std::size_t p) { return kind[cellOf[p]] == SEA; };

  // Distance to the ocean over land, 4-connected (lakes are no way to the sea).
  std::vector<int> distance(pixels, -1);
  std::vector<std::size_t> queue;
  for (std::size_t p = 0; p < pixels; ++p)
    if (isOcean(p))
    {
      distance[p] = 0;
      queue.push_back(p);
    }
  int const steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (std::size_t head = 0; head < queue.size(); ++head)
  {
    int const x = static_cast<int>(queue[head] % W), y = static_cast<int>(queue[head] / W);
    for (auto const& step : steps)
    {
      int const ny = y + step[1];
      if (ny < 0 || ny >= H)
        continue;
      std::size_t const n = at(x + step[0], ny);
      if (distance[n] < 0 && isLand(n))
      {
        distance[n] = distance[queue[head]] + 1;
        queue.push_back(n);
      }
    }
  }

  // Terrain and height per pixel: sea 0, the coast low, mountains up to 255. The terrain bands
  // are shares of the land (by the fields' quantiles), so every seed has them all.
  world.terrain.assign(pixels, OCEAN);
  world.topology.assign(pixels, 0);
  std::vector<float> high(pixels, 0.0f), wet(pixels, 0.0f);
  std::vector<float> highs, wets;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
    {
      std::size_t const p = at(x, y);
      if (kind[cellOf[p]] == LAKE_CELL)
        world.terrain[p] = LAKE;
      if (!isLand(p))
        continue;
      float const fx = static_cast<float>(x) / cell, fy = static_cast<float>(y) / cell;
      int const d = std::min(distance[p] < 0 ? 40 : distance[p], 40);
      high[p] = elevation.At(fx, fy) * (0.3f + 0.7f * static_cast<float>(d) / 40.0f);
      wet[p] = moisture.At(fx, fy);
      highs.push_back(high[p]);
      wets.push_back(wet[p]);
    }
  auto quantile = [](std::vector<float> values, double share) {
    if (values.empty())
      return 0.0f;
    std::size_t const k = std::min(values.size() - 1, static_cast<std::size_t>(share * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
  };
  float const mountains = quantile(highs, 0.92), hills = quantile(highs, 0.80), peak = quantile(highs, 0.999);
  float const marsh = quantile(wets, 0.95), forest = quantile(wets, 0.70), farm = quantile(wets, 0.40),
              desert = quantile(wets, 0.08);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
    {
      std::size_t const p = at(x, y);
      if (!isLand(p))
        continue;
      int const d = std::min(distance[p] < 0 ? 40 : distance[p], 40);
      int terrain = 0;
      if (high[p] >= mountains)
        terrain = 30 + (x + y) % 2;
      else if (high[p] >= hills)
        terrain = 20 + (x / 3 + y / 3) % 2;
      else if (wet[p] >= marsh && d < 20)
        terrain = 50;
      else if (wet[p] >= forest)
        terrain = 10 + std::min(4, static_cast<int>(5.0f * (wet[p] - forest) / std::max(1e-3f, marsh - forest)));
      else if (wet[p] < desert)
        terrain = 40;
      else if (wet[p] >= farm)
        terrain = 3 + (x / 7 + y / 5) % 2;
      else
        terrain = (x / 9 + y / 11) % 3;
      world.terrain[p] = static_cast<uint8_t>(terrain);
      // The coast rises over its first pixels; mountains reach 255 at the highest peaks.
      float const lift = high[p] <= hills ? 60.0f * high[p] / std::max(1e-3f, hills)
                                          : 60.0f + 180.0f * (high[p] - hills) / std::max(1e-3f, peak - hills);
      world.topology[p] = static_cast<uint8_t>(std::min(255.0f, 4.0f + 1.0f * static_cast<float>(std::min(d, 15)) + lift));
    }
  // The left-out terrain colour on a patch of one inland province, away from its city.
  for (int c = 0; c < cols * rows; ++c)
  {
    if (kind[c] != LAND || c / cols < 4 || distance[at(static_cast<int>(seedX[c]), static_cast<int>(seedY[c]))] < 30)
      continue;
    for (int y = static_cast<int>(seedY[c]) + 6; y < static_cast<int>(seedY[c]) + 14; ++y)
      for (int x = static_cast<int>(seedX[c]) + 6; x < static_cast<int>(seedX[c]) + 14; ++x)
        if (cellOf[at(x, y)] == c)
          world.terrain[at(x, y)] = 255;
    break;
  }

  // Rivers. A river pixel never comes within one pixel (diagonals too) of another river, of the
  // outer three pixels or of a lake, so the tracer can only follow it; a river runs from its
  // start to strictly lower distances from the sea, so it never touches itself, and its heights
  // are carved to fall all the way.
  world.rivers.assign(pixels, 255);
  std::vector<uint8_t> blocked(pixels, 0);
  std::vector<int> riverOf(pixels, -1);
  auto block = [&](int x, int y) {
    for (int oy = -1; oy <= 1; ++oy)
      for (int ox = -1; ox <= 1; ++ox)
        if (y + oy >= 0 && y + oy < H)
          blocked[at(x + ox, y + oy)] = 1;
  };
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (y < 3 || y >= H - 3 || x < 3 || x >= W - 3 || kind[cellOf[at(x, y)]] == LAKE_CELL)
        block(x, y);
  auto lay = [&](std::vector<std::pair<int, int>> const& path, int widest, int index) {
    std::size_t const n = path.size();
    uint8_t previous = 255;
    for (std::size_t i = 0; i < n; ++i)
    {
      std::size_t const p = at(path[i].first, path[i].second);
      world.rivers[p] = static_cast<uint8_t>(i == 0 ? 0 : 2 + static_cast<int>((widest - 2) * i / (n - 1)));
      riverOf[p] = index;
      if (isLand(p))
      {
        previous = std::min(previous, world.topology[p]);
        world.topology[p] = previous;
      }
    }
    for (auto const& pixel : path)
      block(pixel.first, pixel.second);
  };
  std::vector<std::vector<std::pair<int, int>>> rivers;
  std::vector<int> order(cols * rows);
  for (int c = 0; c < cols * rows; ++c)
    order[c] = c;
  std::shuffle(order.begin(), order.end(), random);
  for (int c : order)
  {
    if (rivers.size() >= 18)
      break;
    int x = static_cast<int>(seedX[c]) + 3, y = static_cast<int>(seedY[c]) + 3;
    std::size_t p = at(x, y);
    if (kind[c] != LAND || blocked[p] || distance[p] < 40)
      continue;
    std::vector<std::pair<int, int>> path = {{x, y}};
    int direction = -1, run = 0, turns = 0;
    bool ok = true;
    while (distance[p] > 0)
    {
      int candidates[4], count = 0;
      for (int k = 0; k < 4; ++k)
      {
        int const nx = x + steps[k][0], ny = y + steps[k][1];
        std::size_t const n = at(nx, ny);
        if (distance[n] == distance[p] - 1 && !blocked[n])
          candidates[count++] = k;
      }
      if (count == 0)
      {
        ok = false;
        break;
      }
      int next = candidates[random() % count];
      for (int k = 0; k < count; ++k)
        if (candidates[k] == direction && run > 0)
          next = direction;
      if (next != direction)
      {
        turns += direction >= 0;
        run = 6 + static_cast<int>(random() % 20);
      }
      direction = next;
      --run;
      x = (x + steps[next][0] + W) % W;
      y += steps[next][1];
      p = at(x, y);
      path.push_back({x, y});
    }
    if (!ok || path.size() < 30 || turns == 0)
      continue;
    lay(path, 12, static_cast<int>(rivers.size()));
    rivers.push_back(path);
  }
  // Two tributaries: from the side of a straight north-south stretch of a river, two pixels off
  // it (the junction between), out across and then up, an L of land.
  int tributaries = 0;
  for (std::size_t r = 0; r < rivers.size() && tributaries < 2; r += 3)
  {
    auto const& main = rivers[r];
    for (std::size_t i = main.size() / 3; i + 2 < main.size() && tributaries < 2; ++i)
    {
      int const mx = main[i].first, my = main[i].second;
      if (main[i - 1].first != mx || main[i + 1].first != mx)
        continue;
      for (int side : {1, -1})
      {
        std::vector<std::pair<int, int>> path;
        int const across = 10 + static_cast<int>(random() % 10), up = 10 + static_cast<int>(random() % 10);
        // From the start down to the end pixel two off the river.
        for (int k = up; k > 0; --k)
          path.push_back({mx + side * (2 + across), my - k});
        for (int k = across; k >= 0; --k)
          path.push_back({mx + side * (2 + k), my});
        bool ok = true;
        for (auto const& pixel : path)
          ok = ok && pixel.second > 2 && !blocked[at(pixel.first, pixel.second)] && isLand(at(pixel.first, pixel.second));
        std::size_t const junction = at(mx + side, my);
        if (!ok || world.rivers[junction] != 255 || !isLand(junction))
          continue;
        uint8_t const mouth = world.topology[at(mx, my)];
        lay(path, 6, static_cast<int>(rivers.size()));
        for (auto const& pixel : path)
          world.topology[at(pixel.first, pixel.second)] = std::max(world.topology[at(pixel.first, pixel.second)], mouth);
        world.rivers[junction] = 1;
        rivers.push_back(path);
        ++tributaries;
        i += 40;
        break;
      }
    }
  }

  // Mountains and river banks: no wall steeper than the steepest step (the rivers' own beds
  // stay as laid, so they still fall all the way).
  LimitSlopes(world.topology, W, H, world.rivers);

  // Ports: a land province's first ocean neighbour cell; owners: 24 capitals spread over the
  // land, each province to the nearest by steps over land cells (islands out of reach stay free).
  for (int c = 0; c < cols * rows; ++c)
  {
    if (kind[c] != LAND)
      continue;
    for (auto const& step : steps)
    {
      int const n = cellAt(c % cols + step[0], c / cols + step[1]);
      if (n < 0 || kind[n] != SEA)
        continue;
      SProvince& province = world.provinces[ids[c]];
      float dx = seedX[n] - seedX[c];
      if (dx > W / 2.0f)
        dx -= static_cast<float>(W);
      if (dx < -W / 2.0f)
        dx += static_cast<float>(W);
      province.hasPort = true;
      province.portX = std::fmod(seedX[c] + dx / 2 + static_cast<float>(W), static_cast<float>(W));
      province.portY = (seedY[c] + seedY[n]) / 2;
      break;
    }
  }
  std::vector<int> owner(cols * rows, -1), capitals;
  for (int c : order)
  {
    if (static_cast<int>(capitals.size()) >= countries)
      break;
    if (kind[c] != LAND)
      continue;
    bool apart = true;
    for (int other : capitals)
    {
      int dx = std::abs(other % cols - c % cols);
      dx = std::min(dx, cols - dx);
      apart = apart && std::max(dx, std::abs(other / cols - c / cols)) >= 3;
    }
    if (apart)
      capitals.push_back(c);
  }
  std::vector<int> frontier;
  for (std::size_t i = 0; i < capitals.size(); ++i)
  {
    owner[capitals[i]] = static_cast<int>(i);
    frontier.push_back(capitals[i]);
  }
  for (std::size_t head = 0; head < frontier.size(); ++head)
    for (auto const& step : steps)
    {
      int const n = cellAt(frontier[head] % cols + step[0], frontier[head] / cols + step[1]);
      if (n >= 0 && kind[n] == LAND && owner[n] < 0)
      {
        owner[n] = owner[frontier[head]];
        frontier.push_back(n);
      }
    }
  for (int c = 0; c < cols * rows; ++c)
    if (owner[c] >= 0)
      world.provinces[ids[c]].owner = Tag(owner[c]);
    else if (kind[c] == LAND)
    {
      world.provinces[ids[c]].owner = "";
    }

  int const landCount = static_cast<int>(std::count(kind.begin(), kind.end(), LAND));
  std::string north = "north = {", south = "south = {", lakes = "lake = {";
  for (int id = 1; id <= landCount; ++id)
    (world.provinces[id].cityY < H / 2.0f ? north : south).append(" ").append(std::to_string(id));
  for (int id = 1; id < static_cast<int>(world.provinces.size()); ++id)
    if (world.provinces[id].terrain == LAKE)
      lakes.append(" ").append(std::to_string(id));
  world.continents = "# Continents of the generated world; the continent \"lake\" marks its provinces as lakes.\n" +
                     north + " }\n" + south + " }\n" + lakes + " }\n";
  world.climate = "mild_winter = {";
  for (int id = 1; id <= landCount; id += 5)
    world.climate.append(" ").append(std::to_string(id));
  world.climate += " }\nsevere_winter = {";
  for (int id = 3; id <= landCount; id += 11)
    if (world.provinces[id].cityY < H / 4.0f || world.provinces[id].cityY > H * 3 / 4.0f)
      world.climate.append(" ").append(std::to_string(id));
  world.climate += " }\n";
  world.terrainText = std::string(TERRAIN_TEXT) + "left_out = {\n\tcolor = { 255 }\n\tmovement_cost = 1.0\n}\n";
  // An economy the computer countries can build, trade and borrow on: richer and poorer land,
  // direct taxes, a fortress in every capital and a centre of trade in every sixth.
  world.taxed = true;
  for (int id = 1; id <= landCount; ++id)
    world.provinces[static_cast<std::size_t>(id)].baseTax = 3 + (id * 5) % 8;
  for (std::size_t i = 0; i < capitals.size(); ++i)
  {
    SProvince& capital = world.provinces[static_cast<std::size_t>(ids[capitals[i]])];
    capital.history += "fortress = yes\n";
    if (i % 6 == 0)
      capital.history += "cot = yes\n";
  }
  return world;
}

std::size_t TagIndex(std::string const& tag)
{
  return static_cast<std::size_t>((tag[0] - 'A') * 676 + (tag[1] - 'A') * 26 + (tag[2] - 'A'));
}

std::string ReadAll(std::filesystem::path const& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The words of a rule file at brace depth 0 and 1 (comments skipped), in their order, each
// once: those of depth 1 only inside the blocks that the word "within" opens (any block when
// empty).
std::vector<std::string> RuleWords(std::string const& text, std::string const& within)
{
  std::vector<std::string> words;
  std::size_t at = 0;
  int depth = 0;
  bool inside = false;
  std::string previous;
  while (at < text.size())
  {
    char const c = text[at];
    if (c == '#')
    {
      at = text.find('\n', at);
      continue;
    }
    if (c == '{')
    {
      inside = inside || (depth == 0 && (within.empty() || previous == within));
      ++depth;
    }
    else if (c == '}')
    {
      depth = std::max(0, depth - 1);
      inside = inside && depth > 0;
    }
    if (c == '{' || c == '}')
    {
      previous.clear();
      ++at;
      continue;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_')
    {
      std::size_t const end = text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_", at);
      std::string const word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
      bool const wanted = (depth == 0 && within.empty()) || (depth == 1 && inside);
      if (wanted && std::find(words.begin(), words.end(), word) == words.end())
        words.push_back(word);
      previous = word;
      at = end;
      continue;
    }
    ++at;
  }
  return words;
}

// The technology groups of a rule folder: the names in the "groups" block of its technology
// file, in their order ("western" when it names none).
std::vector<std::string> RuleGroups(std::filesystem::path const& rules)
{
  std::vector<std::string> groups = RuleWords(ReadAll(rules / "common" / "technology.txt"), "groups");
  if (groups.empty())
    groups.push_back("western");
  return groups;
}

// Each generated country's technology group: of the countries that own land, in tag order,
// every group the rules hold gets some (so that every group's advisors find land), the first
// group most.
void AssignGroups(SWorld& world, std::vector<std::string> const& groups)
{
  std::vector<bool> landed(static_cast<std::size_t>(world.countries), false);
  for (SProvince const& province : world.provinces)
    if (province.land && !province.owner.empty() && TagIndex(province.owner) < landed.size())
      landed[TagIndex(province.owner)] = true;
  world.groups.assign(static_cast<std::size_t>(world.countries), groups.front());
  std::size_t const cycle = 2 * groups.size() - 1;
  std::size_t k = 0;
  for (std::size_t i = 0; i < landed.size(); ++i)
    if (landed[i])
    {
      std::size_t const slot = k++ % cycle;
      world.groups[i] = groups[slot < groups.size() ? slot : 0];
    }
}

// What each country knows at the start: its own provinces and every province beside them, land
// or sea (pixels that touch east, west, north or south, x wrapping); charted provinces are known
// to every technology group besides.
void Discover(SWorld& world, std::vector<std::string> const& groups)
{
  std::size_t const count = world.provinces.size();
  std::vector<std::vector<int>> neighbours(count);
  auto link = [&](int a, int b) {
    if (a <= 0 || b <= 0 || a == b)
      return;
    std::vector<int>& list = neighbours[static_cast<std::size_t>(a)];
    if (std::find(list.begin(), list.end(), b) == list.end())
    {
      list.push_back(b);
      neighbours[static_cast<std::size_t>(b)].push_back(a);
    }
  };
  int const W = world.width, H = world.height;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
    {
      int const id = world.pixels[static_cast<std::size_t>(y) * W + x];
      link(id, world.pixels[static_cast<std::size_t>(y) * W + (x + 1) % W]);
      if (y + 1 < H)
        link(id, world.pixels[static_cast<std::size_t>(y + 1) * W + x]);
    }
  std::vector<std::vector<std::string>> known(count);
  auto learn = [&](std::size_t id, std::string const& tag) {
    if (std::find(known[id].begin(), known[id].end(), tag) == known[id].end())
      known[id].push_back(tag);
  };
  for (std::size_t id = 1; id < count; ++id)
  {
    std::string const& owner = world.provinces[id].owner;
    if (!world.provinces[id].land || owner.empty())
      continue;
    learn(id, owner);
    for (int neighbour : neighbours[id])
      learn(static_cast<std::size_t>(neighbour), owner);
  }
  for (std::size_t id = 1; id < count; ++id)
  {
    SProvince& province = world.provinces[id];
    std::string lines;
    if (province.charted)
      for (std::string const& group : groups)
        lines += "discovered_by = " + group + "\n";
    std::sort(known[id].begin(), known[id].end());
    for (std::string const& tag : known[id])
      lines += "discovered_by = " + tag + "\n";
    province.history = lines + province.history;
  }
}

// Names of countries, cultures and their groups: a stem, a joint and an ending.
struct SNamer
{
  std::mt19937 random;
  std::set<std::string> used;
  explicit SNamer(uint32_t seed) : random(seed * 2654435761u + 0x9e3779b9u) {}

  std::string Stem()
  {
    static char const* const stems[] = {"Ald", "Bel", "Bren", "Cael", "Cor", "Dor", "Dun", "Eld", "Er", "Fal", "Gal",
                                        "Gar", "Hal", "Hes", "Isen", "Jor", "Kar", "Lin", "Mar", "Mor", "Nor", "Ost",
                                        "Pel", "Rav", "Sten", "Thal", "Tor", "Ul", "Ves", "Wen", "Yr", "Zan"};
    static char const* const joints[] = {"", "", "a", "e", "i", "o", "an", "en", "or", "ul"};
    return std::string(stems[random() % std::size(stems)]) + joints[random() % std::size(joints)];
  }
  // A name not given before: a few tries, then the first with a number.
  template <class F> std::string Unique(F make)
  {
    std::string name;
    for (int attempt = 0; attempt < 50; ++attempt)
      if (used.insert(name = make()).second)
        return name;
    for (int number = 2;; ++number)
      if (used.insert(name + " " + std::to_string(number)).second)
        return name + " " + std::to_string(number);
  }
};

std::string Lower(std::string text)
{
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The names the player reads: for the large worlds (whose map files name provinces "Land N" and
// "Sea N") a name for every province; for every world its countries' names and adjectives and a
// few cultures in two groups, each country's that of the band of the map its capital lies in,
// each province's its owner's (unowned land its own band's).
void NameWorld(SWorld& world, uint32_t seed, bool provinces)
{
  SNamer namer(seed);
  if (provinces)
    for (std::size_t id = 1; id < world.provinces.size(); ++id)
    {
      SProvince& province = world.provinces[id];
      province.title = namer.Unique([&] { return (province.land ? "" : "Sea of ") + Name(namer.random); });
    }
  int const count = std::clamp(world.countries / 4, 4, 12);
  static char const* const peoples[] = {"ic", "ish", "an", "ese", "ar", "ene"};
  for (int group = 0; group < 2; ++group)
  {
    std::string const stem = namer.Unique([&] { return namer.Stem(); });
    world.cultureGroups.push_back({Lower(stem) + "_peoples", stem + "ic peoples", group});
  }
  for (int i = 0; i < count; ++i)
  {
    std::string const name = namer.Unique([&] { return namer.Stem() + peoples[namer.random() % std::size(peoples)]; });
    world.cultures.push_back({Lower(name), name, i * 2 / count});
  }
  auto band = [&](float x) {
    return std::clamp(static_cast<int>(x * static_cast<float>(count) / static_cast<float>(world.width)), 0, count - 1);
  };
  static char const* const endings[][2] = {{"ia", "ian"},   {"land", "ish"}, {"mark", "ish"}, {"ora", "oran"},
                                           {"heim", "ic"},  {"avia", "avian"}, {"ene", "enic"}, {"ond", "ondic"}};
  world.countryNames.clear();
  world.countryAdjectives.clear();
  world.countryCultures.assign(static_cast<std::size_t>(world.countries), 0);
  for (int i = 0; i < world.countries; ++i)
  {
    std::size_t ending = 0;
    std::string const stem = namer.Unique([&] {
      std::string const made = namer.Stem();
      ending = namer.random() % std::size(endings);
      return made + endings[ending][0];
    });
    world.countryNames.push_back(stem);
    world.countryAdjectives.push_back(stem.substr(0, stem.size() - std::string(endings[ending][0]).size()) +
                                      endings[ending][1]);
  }
  // The capital: the lowest id a country owns, as the country histories name it.
  std::vector<bool> placed(static_cast<std::size_t>(world.countries), false);
  for (std::size_t id = 1; id < world.provinces.size(); ++id)
  {
    SProvince const& province = world.provinces[id];
    if (!province.land || province.owner.empty() || TagIndex(province.owner) >= placed.size() ||
        placed[TagIndex(province.owner)])
      continue;
    placed[TagIndex(province.owner)] = true;
    world.countryCultures[TagIndex(province.owner)] = band(province.cityX);
  }
  for (SProvince& province : world.provinces)
    if (province.land)
      province.culture = world.cultures[static_cast<std::size_t>(
                                            province.owner.empty() || TagIndex(province.owner) >= placed.size()
                                                ? band(province.cityX)
                                                : world.countryCultures[TagIndex(province.owner)])]
                             .key;
}

// The keys the text tables of a folder's localisation hold.
std::set<std::string> TextKeys(std::filesystem::path const& localisation)
{
  std::set<std::string> keys;
  std::error_code error;
  for (auto const& entry : std::filesystem::directory_iterator(localisation, error))
  {
    std::ifstream in(entry.path(), std::ios::binary);
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] != '#')
        keys.insert(line.substr(0, line.find(';')));
  }
  return keys;
}

std::string TextLine(std::string const& key, std::string const& text)
{
  std::string line = key;
  for (int language = 0; language < 13; ++language)
    line += ";" + text;
  return line + "\n";
}

// The cultures join the copied rules' as groups of their own; the names of the countries, the
// cultures and their groups go in a text table of the world, with the rules' religions and
// technology groups where the copied tables lack them.
void WriteNames(SWorld const& world, std::filesystem::path const& folder)
{
  std::string cultures = "\n# The generated world's peoples.\n";
  for (SCulture const& group : world.cultureGroups)
  {
    cultures += group.key + " = {\n";
    for (SCulture const& culture : world.cultures)
      if (culture.group == group.group)
        cultures += "\t" + culture.key + "\n";
    cultures += "}\n";
  }
  std::ofstream(folder / "common" / "cultures.txt", std::ios::app | std::ios::binary) << cultures;

  std::set<std::string> const keys = TextKeys(folder / "localisation");
  std::string text = "#CODE;ENGLISH;FRENCH;GERMAN;POLISH;SPANISH;ITALIAN;SWEDISH;CZECH;HUNGARIAN;DUTCH;PORTUGUESE;"
                     "RUSSIAN;FINNISH\n";
  for (int i = 0; i < world.countries && static_cast<std::size_t>(i) < world.countryNames.size(); ++i)
    text += TextLine(Tag(i), world.countryNames[static_cast<std::size_t>(i)]) +
            TextLine(Tag(i) + "_ADJ", world.countryAdjectives[static_cast<std::size_t>(i)]);
  auto listed = [&](std::vector<int> const& countries) {
    std::string names;
    for (std::size_t i = 0; i < countries.size(); ++i)
      names += (i == 0 ? "" : i + 1 == countries.size() ? " and " : ", ") +
               world.countryNames[static_cast<std::size_t>(countries[i])];
    return names;
  };
  if (!world.laterBookmark.empty() && !world.earlyBookmark.empty())
    text += TextLine("WORLD_BM_CROWNS", "The Crowns of the Age") +
            TextLine("WORLD_BM_CROWNS_DESC", listed(world.laterBookmark) + " contend for the straits and the trade.") +
            TextLine("WORLD_BM_DAWN", "The Dawn of the Realms") +
            TextLine("WORLD_BM_DAWN_DESC", listed(world.earlyBookmark) + ", the greatest realms, rise side by side.");
  for (SCulture const& group : world.cultureGroups)
    text += TextLine(group.key, group.name);
  for (SCulture const& culture : world.cultures)
    text += TextLine(culture.key, culture.name);
  // The rules' own words the world shows, named once where the copied tables do not.
  std::string const religions = ReadAll(folder / "common" / "religion.txt");
  std::set<std::string> words;
  for (std::string const& group : RuleGroups(folder))
    words.insert(group);
  for (std::string const& culture : RuleWords(ReadAll(folder / "common" / "cultures.txt"), ""))
    words.insert(culture);
  for (std::size_t at = religions.find("color"); at != std::string::npos; at = religions.find("color", at + 5))
  {
    // A religion is the block that holds a colour: the word before the brace that opens it.
    std::size_t const open = religions.rfind('{', religions.rfind('\n', at));
    std::size_t const end = open == std::string::npos ? std::string::npos : religions.find_last_not_of(" \t=", open - 1);
    if (end == std::string::npos)
      continue;
    std::size_t const begin = religions.find_last_of(" \t\n", end);
    words.insert(religions.substr(begin == std::string::npos ? 0 : begin + 1, end - (begin == std::string::npos ? 0 : begin + 1) + 1));
  }
  for (std::string const& word : words)
    if (!word.empty() && keys.count(word) == 0)
    {
      std::string shown = word;
      for (char& c : shown)
        if (c == '_')
          c = ' ';
      shown[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
      text += TextLine(word, shown);
    }
  std::filesystem::create_directories(folder / "localisation");
  WriteText(folder / "localisation" / "worldnames.csv", text);
}

// The bookmarks' countries: the later start suggests the first country and the three largest
// others, the early start the four largest (by provinces owned, then by tag).
void ChooseBookmarks(SWorld& world)
{
  std::vector<int> size(static_cast<std::size_t>(world.countries), 0);
  for (SProvince const& province : world.provinces)
    if (province.land && !province.owner.empty() && TagIndex(province.owner) < size.size())
      ++size[TagIndex(province.owner)];
  std::vector<int> order;
  for (int i = 0; i < world.countries; ++i)
    order.push_back(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return size[static_cast<std::size_t>(a)] > size[static_cast<std::size_t>(b)]; });
  world.laterBookmark = {0};
  for (int country : order)
    if (country != 0 && world.laterBookmark.size() < 4 && size[static_cast<std::size_t>(country)] > 0)
      world.laterBookmark.push_back(country);
  world.earlyBookmark.clear();
  for (int country : order)
    if (world.earlyBookmark.size() < 4 && size[static_cast<std::size_t>(country)] > 0)
      world.earlyBookmark.push_back(country);
}

// The rules' events that name no country of their own, for the world's countries and provinces.
void CopyEvents(std::filesystem::path const& folder, std::filesystem::path const& rules)
{
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories(folder / "events");
  for (char const* name : {"country.txt", "province.txt"})
    if (fs::exists(rules / "events" / name))
      fs::copy_file(rules / "events" / name, folder / "events" / name, fs::copy_options::overwrite_existing, error);
}

// The minimap's picture (gfx/interface/minimap_pic.tga, 128 x 64, 32-bit, top row first): the
// world in small, each texel the sea or the land of most of the map pixels under it, land in
// the colour of its commonest terrain.
void WriteMinimap(SWorld const& world, std::filesystem::path const& folder)
{
  int const w = 128, h = 64;
  auto colourOf = [](int terrain) -> SColour {
    if (terrain >= 10 && terrain < 20)
      return {40, 110, 50};   // forest
    if (terrain >= 20 && terrain < 30)
      return {150, 130, 80};  // hills
    if (terrain >= 30 && terrain < 40)
      return {170, 170, 165}; // mountains
    if (terrain == 40)
      return {220, 200, 130}; // desert
    if (terrain == 50)
      return {90, 120, 80};   // marsh
    if (terrain == 3 || terrain == 4)
      return {150, 180, 80};  // farmland
    return {110, 160, 70};    // plains
  };
  std::vector<unsigned char> out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<unsigned char>(w), 0,
                                    static_cast<unsigned char>(h), 0, 32, 0x28};
  for (int ty = 0; ty < h; ++ty)
    for (int tx = 0; tx < w; ++tx)
    {
      // At least one map pixel a texel, for maps smaller than the picture (the sample's).
      int const x0 = tx * world.width / w, x1 = std::max(x0 + 1, (tx + 1) * world.width / w);
      int const y0 = ty * world.height / h, y1 = std::max(y0 + 1, (ty + 1) * world.height / h);
      int water = 0, lake = 0, land = 0;
      std::vector<int> kinds(256, 0);
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
          std::size_t const at = static_cast<std::size_t>(y) * world.width + x;
          int const id = world.pixels[at];
          int const terrain = !world.terrain.empty() ? world.terrain[at] : id > 0 ? world.provinces[static_cast<std::size_t>(id)].terrain : OCEAN;
          if (terrain == OCEAN || (id > 0 && !world.provinces[static_cast<std::size_t>(id)].land && terrain != LAKE))
            ++water;
          else if (terrain == LAKE)
            ++lake;
          else
          {
            ++land;
            ++kinds[static_cast<std::size_t>(terrain)];
          }
        }
      SColour c{20, 50, 120}; // sea
      if (lake > water && lake >= land)
        c = {70, 110, 170};
      else if (land > water + lake)
        c = colourOf(static_cast<int>(std::max_element(kinds.begin(), kinds.end()) - kinds.begin()));
      out.insert(out.end(), {c.b, c.g, c.r, 255});
    }
  std::filesystem::create_directories(folder / "gfx" / "interface");
  std::ofstream(folder / "gfx" / "interface" / "minimap_pic.tga", std::ios::binary)
      .write(reinterpret_cast<char const*>(out.data()), static_cast<std::streamsize>(out.size()));
}

// The base game's folders a world needs besides its own map, rules and histories.
bool CopyBaseFolders(std::filesystem::path const& folder, std::filesystem::path const& base)
{
  namespace fs = std::filesystem;
  std::error_code error;
  for (char const* name : {"gfx", "interface", "localisation", "sound"})
  {
    fs::copy(base / name, folder / name, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (error)
    {
      std::fprintf(stderr, "worldgen: cannot copy %s of %s: %s\n", name, base.string().c_str(), error.message().c_str());
      return false;
    }
  }
  fs::copy_file(base / "settings.txt", folder / "settings.txt", fs::copy_options::overwrite_existing, error);
  if (error)
  {
    std::fprintf(stderr, "worldgen: cannot copy settings.txt: %s\n", error.message().c_str());
    return false;
  }
  // The music the running game plays, where the base has it.
  if (fs::exists(base / "music"))
  {
    fs::copy(base / "music", folder / "music", fs::copy_options::recursive | fs::copy_options::overwrite_existing,
             error);
    if (error)
    {
      std::fprintf(stderr, "worldgen: cannot copy music of %s: %s\n", base.string().c_str(), error.message().c_str());
      return false;
    }
  }
  // The map's textures and decoration models, which the generated terrains name.
  if (fs::exists(base / "map" / "terrain"))
  {
    fs::copy(base / "map" / "terrain", folder / "map" / "terrain",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (error)
    {
      std::fprintf(stderr, "worldgen: cannot copy map/terrain of %s: %s\n", base.string().c_str(),
                   error.message().c_str());
      return false;
    }
    // The terrain of the pixels no province claims is drawn as plains.
    fs::path const plains = folder / "map" / "terrain" / "plains.dds", leftOut = folder / "map" / "terrain" / "left_out.dds";
    if (fs::exists(plains) && !fs::exists(leftOut))
      fs::copy_file(plains, leftOut, error);
  }
  return true;
}

// The world's map art after the copy of the sample's: its water colour map (lighter along its
// coasts) in place of the sample's, and a texture for every land type the world adds.
void WriteMapArt(SWorld const& world, std::filesystem::path const& folder)
{
  std::filesystem::path const terrain = folder / "map" / "terrain";
  auto save = [](std::filesystem::path const& path, terraintex::Bytes const& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  for (terraintex::STerrainType const& type :
       terraintex::TerrainTypes(world.terrainText.empty() ? std::string(TERRAIN_TEXT) : world.terrainText))
    if (!type.water && type.textured && !std::filesystem::exists(terrain / (type.tag + ".dds")))
      save(terrain / (type.tag + ".dds"), terraintex::TerrainDds(type.tag));
  std::vector<uint8_t> water(world.pixels.size());
  for (std::size_t i = 0; i < water.size(); ++i)
  {
    int const id = world.pixels[i];
    int const terrain = world.terrain.empty() ? (id > 0 ? world.provinces[id].terrain : OCEAN) : world.terrain[i];
    water[i] = terrain == OCEAN || terrain == LAKE ? 1 : 0;
  }
  save(terrain / "colormap_water.dds", terraintex::CoastWaterDds(water, world.width, world.height));
}

// The provinces' names as text keys "PROV<id>", one column per language of the text tables.
void WriteProvinceNames(SWorld const& world, std::filesystem::path const& folder)
{
  std::string text = "#CODE;ENGLISH;FRENCH;GERMAN;POLISH;SPANISH;ITALIAN;SWEDISH;CZECH;HUNGARIAN;DUTCH;PORTUGUESE;"
                     "RUSSIAN;FINNISH\n";
  for (std::size_t id = 1; id < world.provinces.size(); ++id)
  {
    text += "PROV" + std::to_string(id);
    for (int language = 0; language < 13; ++language)
      text += ";" + (world.provinces[id].title.empty() ? world.provinces[id].name : world.provinces[id].title);
    text += "\n";
  }
  std::filesystem::create_directories(folder / "localisation");
  WriteText(folder / "localisation" / "worldprovinces.csv", text);
}

void Write(SWorld const& world, std::filesystem::path const& folder)
{
  std::filesystem::path const map = folder / "map";
  std::filesystem::path const history = folder / "history" / "provinces";
  std::filesystem::create_directories(map);
  std::filesystem::create_directories(history);
  int const count = static_cast<int>(world.provinces.size());
  int seaStart = count;
  for (int id = 1; id < count; ++id)
    if (!world.provinces[id].land)
    {
      seaStart = id;
      break;
    }
  WriteText(map / "default.map",
            "max_provinces = " + std::to_string(count) + "\nsea_starts = " + std::to_string(seaStart) +
                "\ndefinitions = \"definition.csv\"\nprovinces = \"provinces.bmp\"\nterrain = \"terrain.bmp\"\n"
                "terrain_topology = \"topology.bmp\"\nrivers = \"rivers.bmp\"\nterrain_definition = \"terrain.txt\"\n"
                "tree_definition = \"trees.txt\"\ncontinent = \"continent.txt\"\npositions = \"positions.txt\"\n"
                "adjacencies = \"adjacencies.csv\"\nclimate = \"climate.txt\"\n");
  std::string definitions = "province;red;green;blue;name;x\n";
  for (int id = 1; id < count; ++id)
  {
    SProvince const& p = world.provinces[id];
    definitions += std::to_string(id) + ";" + std::to_string(p.colour.r) + ";" + std::to_string(p.colour.g) + ";" +
                   std::to_string(p.colour.b) + ";" + p.name + ";x\n";
  }
  WriteText(map / "definition.csv", definitions);

  std::size_t const pixels = world.pixels.size();
  std::vector<uint8_t> colour(pixels * 3), terrain(pixels), topology(pixels);
  for (std::size_t i = 0; i < pixels; ++i)
  {
    int const id = world.pixels[i];
    SColour c{0, 0, 0};
    int t = OCEAN, h = 0;
    if (id == 0)
      c = {250, 250, 10}; // a colour no definition lists
    else if (id > 0)
    {
      c = world.provinces[id].colour;
      t = world.provinces[id].terrain;
      h = world.provinces[id].height;
    }
    colour[i * 3] = c.b;
    colour[i * 3 + 1] = c.g;
    colour[i * 3 + 2] = c.r;
    terrain[i] = world.terrain.empty() ? static_cast<uint8_t>(t) : world.terrain[i];
    topology[i] = world.topology.empty() ? static_cast<uint8_t>(h) : world.topology[i];
  }
  WriteBitmap(map / "provinces.bmp", world.width, world.height, 24, colour);
  WriteBitmap(map / "terrain.bmp", world.width, world.height, 8, terrain);
  WriteBitmap(map / "topology.bmp", world.width, world.height, 8, topology);
  WriteBitmap(map / "rivers.bmp", world.width, world.height, 8, world.rivers);
  WriteText(map / "terrain.txt", world.terrainText.empty() ? std::string(TERRAIN_TEXT) : world.terrainText);
  // A tree on about every fourth forest pixel, so the ground shows between them.
  WriteText(map / "trees.txt", "leaftree = { texture = \"leaftree.dds\" tree_density = 0.3 }\n"
                               "pinetree = { texture = \"pinetree.dds\" tree_density = 0.25 }\n");
  WriteText(map / "continent.txt", world.continents);
  WriteText(map / "climate.txt", world.climate);
  std::string adjacencies = "From;To;Type;Through;Comment\n";
  for (std::string const& row : world.adjacencies)
    adjacencies += row + "\n";
  WriteText(map / "adjacencies.csv", adjacencies + "-1;-1;;-1;\n");

  std::string positions;
  char buffer[160];
  for (int id = 1; id < count; ++id)
  {
    SProvince const& p = world.provinces[id];
    if (!p.hasPort && p.cityX < 0 && !p.hasText)
      continue;
    positions += "#" + p.name + "\n" + std::to_string(id) + " = {\n";
    if (p.cityX >= 0)
    {
      std::snprintf(buffer, sizeof buffer, "\tcity = { x = %.1f y = %.1f }\n", p.cityX, p.cityY);
      positions += buffer;
    }
    if (p.hasPort)
    {
      std::snprintf(buffer, sizeof buffer, "\tport = { x = %.1f y = %.1f }\n", p.portX, p.portY);
      positions += buffer;
    }
    if (p.hasText)
    {
      std::snprintf(buffer, sizeof buffer, "\ttext_position = { x = %.1f y = %.1f }\n\ttext_rotation = %.2f\n"
                    "\ttext_scale = %.2f\n", p.textX, p.textY, p.textRotation, p.textScale);
      positions += buffer;
    }
    positions += "}\n";
  }
  WriteText(map / "positions.txt", positions);

  for (int id = 1; id < count; ++id)
  {
    SProvince const& p = world.provinces[id];
    if (!p.land)
    {
      if (!p.history.empty())
        WriteText(history / (std::to_string(id) + " - " + p.name + ".txt"), "# " + p.name + "\n" + p.history);
      continue;
    }
    std::string text = "# " + p.name + "\n";
    if (!p.owner.empty())
      text += "owner = " + p.owner + "\ncontroller = " + p.owner + "\nadd_core = " + p.owner + "\n";
    text += "culture = " + p.culture + "\nreligion = " + p.religion + "\ncapital = \"" + (p.title.empty() ? p.name : p.title) +
            "\"\nbase_tax = " + std::to_string(p.baseTax) + "\nmanpower = 2\ncitysize = 5000\n";
    if (p.owner.empty())
      text += "native_size = 20\nnative_ferocity = 2\nnative_hostileness = 5\n";
    text += p.history;
    WriteText(history / (std::to_string(id) + " - " + p.name + ".txt"), text);
  }
}

// The armed and the generated world's economy: the copied rules' tax factor starts from nothing
// and only a capital building pays direct taxes, so every land province gets a tax factor and pays a
// share of its tax straight into the treasury each year, the money the computer countries
// spend on buildings, colonists, missionaries and merchants.
char const* const ARMED_PROVINCE_ECONOMY = "\tlocal_tax_modifier = 2\n\tdirect_tax_percentage = 0.5\n";

bool WriteArmedEconomy(std::filesystem::path const& folder)
{
  std::filesystem::path const path = folder / "common" / "static_modifiers.txt";
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof())
    return false;
  std::string const block = "land_province = {\n";
  std::size_t const at = text.find(block);
  if (at == std::string::npos)
    text += "\n" + block + ARMED_PROVINCE_ECONOMY + "}\n";
  else
    text.insert(at + block.size(), ARMED_PROVINCE_ECONOMY);
  WriteText(path, text);
  return true;
}

// The first national idea of the rules that lets its country hire explorers (its block holds
// "may_explore = yes"); empty when there is none.
std::string ExplorerIdea(std::filesystem::path const& ideas)
{
  std::ifstream in(ideas, std::ios::binary);
  std::string const text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t const at = text.find("may_explore = yes");
  if (at == std::string::npos)
    return std::string();
  std::size_t const open = text.rfind('{', at);
  if (open == std::string::npos)
    return std::string();
  std::size_t end = text.find_last_not_of(" \t=", open - 1);
  if (end == std::string::npos)
    return std::string();
  std::size_t begin = text.find_last_of(" \t\n", end);
  begin = begin == std::string::npos ? 0 : begin + 1;
  return text.substr(begin, end + 1 - begin);
}

// The rules of the rule folder and the generated countries: the pseudo countries of the rules'
// list, then one tag per country, each with a colour, a culture and a capital it owns.
bool WriteCountries(SWorld const& world, std::filesystem::path const& folder, std::filesystem::path const& rules)
{
  namespace fs = std::filesystem;
  std::error_code error;
  fs::copy(rules / "common", folder / "common", fs::copy_options::recursive | fs::copy_options::overwrite_existing,
           error);
  if (error)
  {
    std::fprintf(stderr, "worldgen: cannot copy the rules of %s: %s\n", rules.string().c_str(), error.message().c_str());
    return false;
  }
  if ((world.armed || world.taxed) && !WriteArmedEconomy(folder))
  {
    std::fprintf(stderr, "worldgen: cannot read the static modifiers of %s\n", folder.string().c_str());
    return false;
  }
  fs::create_directories(folder / "common" / "countries");
  fs::create_directories(folder / "history" / "countries");
  fs::create_directories(folder / "interface");
  fs::copy_file(rules / "interface" / "messagetypes.txt", folder / "interface" / "messagetypes.txt",
                fs::copy_options::overwrite_existing, error);
  // Every country, the pseudo ones too, gets the name lists and a history the start checks for.
  std::string const names = "leader_names = { \"Arn\" \"Bodo\" \"Cael\" \"Dunstan\" \"Emeric\" \"Fergal\" "
                            "\"Garrow\" \"Hale\" \"Iain\" \"Jory\" }\n"
                            "ship_names = { \"Moss\" \"Oak\" \"Pine\" \"Rowan\" \"Sable\" \"Thorn\" "
                            "\"Willow\" \"Yew\" \"Ash\" \"Elm\" }\n"
                            "monarch_names = { \"Fergal\" = 30 \"Dunstan\" = 30 \"Iain\" = 10 }\n";
  // The units every country raises first, when the rules have them: a foot and a horse of the
  // first land level, so that no country falls back on whatever its level offers.
  std::string units;
  if (fs::exists(rules / "common" / "units" / "militia.txt") && fs::exists(rules / "common" / "units" / "knights.txt"))
    units = "historical_units = { militia knights }\n";
  std::vector<std::string> const groups = RuleGroups(rules);
  auto historyOf = [](std::string const& culture, std::string const& group) {
    return "government = monarchy\nprimary_culture = " + culture + "\nreligion = dawnfaith\ntechnology_group = " + group +
           "\n";
  };
  std::string const history = historyOf("vardic", groups.front());
  std::string list = "# The pseudo countries of the rules, then the generated countries.\n";
  struct SPseudo
  {
    char const* tag;
    char const* name;
    char const* colour;
  };
  for (SPseudo const& pseudo : {SPseudo{"REB", "Rebels", "{ 90 90 90 }"}, SPseudo{"NAT", "Natives", "{ 160 120 70 }"},
                                SPseudo{"PIR", "Pirates", "{ 20 20 20 }"}})
  {
    list += std::string(pseudo.tag) + " = \"countries/" + pseudo.name + ".txt\"\n";
    WriteText(folder / "common" / "countries" / (std::string(pseudo.name) + ".txt"),
              std::string("color = ") + pseudo.colour + "\ngraphical_culture = latingfx\n" + units + names);
    WriteText(folder / "history" / "countries" / (std::string(pseudo.tag) + " - " + pseudo.name + ".txt"), history);
  }
  std::string colours;
  std::filesystem::create_directories(folder / "gfx" / "flags");
  flaggen::CFlagSet flags;
  WriteFlag(folder / "gfx" / "flags" / "REB.tga", flags, 90, 90, 90);
  WriteFlag(folder / "gfx" / "flags" / "NAT.tga", flags, 160, 120, 70);
  WriteFlag(folder / "gfx" / "flags" / "PIR.tga", flags, 20, 20, 20);
  std::vector<int> capital(static_cast<std::size_t>(world.countries), 0);
  std::vector<bool> coastal(static_cast<std::size_t>(world.countries), false);
  for (int id = static_cast<int>(world.provinces.size()) - 1; id >= 1; --id)
  {
    std::string const& owner = world.provinces[id].owner;
    if (owner.empty())
      continue;
    std::size_t const index = static_cast<std::size_t>((owner[0] - 'A') * 676 + (owner[1] - 'A') * 26 + (owner[2] - 'A'));
    capital[index] = id;
    coastal[index] = coastal[index] || world.provinces[id].hasPort;
  }
  // Every fifth coastal country of the armed world is a seafaring realm that starts with the
  // idea that hires explorers, so that there are explorers to chart the natives' coasts.
  std::string seafaring;
  if (world.armed)
    if (std::string const idea = ExplorerIdea(folder / "common" / "ideas.txt"); !idea.empty())
      seafaring = idea + " = yes\n";
  for (int i = 0; i < world.countries; ++i)
  {
    std::string const tag = Tag(i);
    std::string const name = "Land " + tag;
    int const r = 40 + (i * 37) % 200, g = 40 + (i * 71) % 200, b = 40 + (i * 113) % 200;
    std::string const colour = "{ " + std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b) + " }";
    list += tag + " = \"countries/" + name + ".txt\"\n";
    WriteFlag(folder / "gfx" / "flags" / (tag + ".tga"), flags, r, g, b);
    WriteText(folder / "common" / "countries" / (name + ".txt"),
              "color = " + colour + "\ngraphical_culture = latingfx\n" + units + names);
    colours += tag + " = { color1 = " + colour + " color2 = " + colour + " color3 = " + colour + " }\n";
    std::size_t const index = static_cast<std::size_t>(i);
    std::string own = historyOf(index < world.countryCultures.size() ? world.cultures[static_cast<std::size_t>(world.countryCultures[index])].key : "vardic",
                                index < world.groups.size() ? world.groups[index] : groups.front());
    if (capital[static_cast<std::size_t>(i)] > 0)
      own += "capital = " + std::to_string(capital[static_cast<std::size_t>(i)]) + "\n";
    if (coastal[static_cast<std::size_t>(i)] && i % 5 == 0)
      own += seafaring;
    // A ruler from before every start, of the country's own monarch names.
    static char const* const rulers[] = {"Fergal", "Dunstan", "Iain"};
    own += "1440.1.1 = {\n\tmonarch = { name = \"" + std::string(rulers[i % 3]) + " " + std::string(i % 7 == 0 ? "II" : "I") +
           "\" DIP = " + std::to_string(3 + i % 4) + " ADM = " + std::to_string(3 + i / 4 % 4) + " MIL = " +
           std::to_string(3 + i / 16 % 4) + " }\n}\n";
    if (world.armed)
      own += "1450.1.1 = {\n\tleader = { name = \"General " + tag +
             "\" type = general fire = 2 shock = 3 manuever = 2 siege = 1 death_date = 1520.1.1 }\n}\n";
    WriteText(folder / "history" / "countries" / (tag + " - " + name + ".txt"), own);
  }
  WriteText(folder / "common" / "countries.txt", list);
  // The rules' bookmarks name the rules' own countries; the generated world suggests its first two.
  // The rules' bookmarks name the rules' own countries; the world's suggest its own (their
  // titles in the world's text table).
  std::string bookmarks;
  for (auto const& [key, date, suggested] :
       {std::tuple{"WORLD_BM_CROWNS", "1500.1.1", &world.laterBookmark}, std::tuple{"WORLD_BM_DAWN", "1453.5.30", &world.earlyBookmark}})
  {
    if (suggested->empty())
      continue;
    bookmarks += std::string("bookmark = {\n\tname = \"") + key + "\"\n\tdesc = \"" + key + "_DESC\"\n\tdate = \"" + date + "\"\n";
    for (int country : *suggested)
      bookmarks += "\tcountry = " + Tag(country) + "\n";
    bookmarks += "}\n";
  }
  WriteText(folder / "common" / "bookmarks.txt", bookmarks);
  std::ofstream(folder / "common" / "country_colors.txt", std::ios::app) << colours;
  return true;
}
}

namespace
{
SProgramUsage const kUsage{
    "worldgen",
    {"worldgen sample <folder>", "worldgen large <folder> [seed] [countries] [rule folder]",
     "worldgen armed <folder> [seed] [countries] [rule folder]", "worldgen world <folder> [seed]"},
    {{"--help", "", "print this and exit"}}};
} // namespace

int main(int argc, char** argv)
{
  if (int const status = CheckProgramOptions(argc, argv, kUsage); status >= 0)
    return status;
  if (argc < 3)
  {
    return ProgramUsageError(kUsage, "a kind and a folder");
  }
  std::string const kind = argv[1];
  std::filesystem::path const folder = argv[2];
  if (kind == "sample")
  {
    SWorld const world = MakeSample();
    Write(world, folder);
    WriteMinimap(world, folder);
  }
  else if (kind == "large" || kind == "armed")
  {
    uint32_t const seed = argc > 3 ? static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)) : 1;
    int const countries = argc > 4 ? std::max(1, std::min(std::atoi(argv[4]), 26 * 26)) : 200;
    std::filesystem::path const rules = argc > 5 ? std::filesystem::path(argv[5]) : std::filesystem::path(WORLDGEN_RULES);
    SWorld world = MakeLarge(seed, countries, kind == "armed");
    std::vector<std::string> const groups = RuleGroups(rules);
    AssignGroups(world, groups);
    Discover(world, groups);
    NameWorld(world, seed, true);
    ChooseBookmarks(world);
    Write(world, folder);
    if (!WriteCountries(world, folder, rules) || !CopyBaseFolders(folder, rules))
      return 1;
    WriteProvinceNames(world, folder);
    WriteNames(world, folder);
    WriteMinimap(world, folder);
    WriteMapArt(world, folder);
  }
  else if (kind == "world")
  {
    uint32_t const seed = argc > 3 ? static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)) : 7;
    std::filesystem::path const base = std::filesystem::path(WORLDGEN_RULES);
    SWorld world = MakeWorld(seed);
    std::vector<std::string> const groups = RuleGroups(base);
    AssignGroups(world, groups);
    Discover(world, groups);
    NameWorld(world, seed, false);
    ChooseBookmarks(world);
    Write(world, folder);
    if (!WriteCountries(world, folder, base) || !CopyBaseFolders(folder, base))
      return 1;
    // After the copy: the world's names take the place of the sample's table of the same name.
    WriteProvinceNames(world, folder);
    CopyEvents(folder, base);
    WriteMinimap(world, folder);
    WriteNames(world, folder);
    WriteMapArt(world, folder);
  }
  else
  {
    std::fprintf(stderr, "worldgen: unknown kind \"%s\"\n", kind.c_str());
    return 2;
  }
  return 0;
}

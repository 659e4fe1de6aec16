// worldgen writes a whole world folder, the same bytes for the same arguments: the map folder
// (default.map, the 24-bit province bitmap, the 8-bit terrain, topology and river bitmaps,
// the definitions, terrain, tree, position, continent, adjacency and climate files) and one
// history file per land province. The large world is a whole game folder: the rules of a rule
// folder (the sample data's by default), a country list of its owners and the pseudo countries,
// each with a definition with name lists and a history file, the message types and a bookmark of
// its own countries, so that it starts without an error line.
//
//   worldgen sample <folder>                 the small sample world of the data folder
//   worldgen large <folder> [seed] [countries] [rule folder]
//                                            about 2,000 provinces on 4096 x 2048 pixels
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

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
};

struct SWorld
{
  int countries = 0;                // generated countries (tags from AAA); 0: none written
  int width = 0, height = 0;
  std::vector<SProvince> provinces; // by id; 0 unused
  std::vector<int> pixels;          // id per pixel; 0 an unlisted colour, -1 black
  std::vector<uint8_t> rivers;      // 255 none
  std::vector<std::string> adjacencies;
  std::string continents, climate;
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
SWorld MakeLarge(uint32_t seed, int countries)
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
  return world;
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
    terrain[i] = static_cast<uint8_t>(t);
    topology[i] = static_cast<uint8_t>(h);
  }
  WriteBitmap(map / "provinces.bmp", world.width, world.height, 24, colour);
  WriteBitmap(map / "terrain.bmp", world.width, world.height, 8, terrain);
  WriteBitmap(map / "topology.bmp", world.width, world.height, 8, topology);
  WriteBitmap(map / "rivers.bmp", world.width, world.height, 8, world.rivers);
  WriteText(map / "terrain.txt", TERRAIN_TEXT);
  WriteText(map / "trees.txt", "leaftree = { texture = \"leaftree.dds\" tree_density = 1.0 }\n"
                               "pinetree = { texture = \"pinetree.dds\" tree_density = 0.8 }\n");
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
    if (!p.hasPort && p.cityX < 0)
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
    positions += "}\n";
  }
  WriteText(map / "positions.txt", positions);

  for (int id = 1; id < count; ++id)
  {
    SProvince const& p = world.provinces[id];
    if (!p.land)
      continue;
    std::string text = "# " + p.name + "\n";
    if (!p.owner.empty())
      text += "owner = " + p.owner + "\ncontroller = " + p.owner + "\nadd_core = " + p.owner + "\n";
    text += "culture = " + p.culture + "\nreligion = " + p.religion + "\ncapital = \"" + p.name +
            "\"\nbase_tax = 4\nmanpower = 2\ncitysize = 5000\n";
    if (p.owner.empty())
      text += "native_size = 20\nnative_ferocity = 2\nnative_hostileness = 5\n";
    WriteText(history / (std::to_string(id) + " - " + p.name + ".txt"), text);
  }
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
  std::string const history = "government = monarchy\nprimary_culture = vardic\nreligion = dawnfaith\n"
                              "technology_group = western\n";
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
              std::string("color = ") + pseudo.colour + "\ngraphical_culture = latingfx\n" + names);
    WriteText(folder / "history" / "countries" / (std::string(pseudo.tag) + " - " + pseudo.name + ".txt"), history);
  }
  std::string colours;
  std::vector<int> capital(static_cast<std::size_t>(world.countries), 0);
  for (int id = static_cast<int>(world.provinces.size()) - 1; id >= 1; --id)
  {
    std::string const& owner = world.provinces[id].owner;
    if (!owner.empty())
      capital[static_cast<std::size_t>((owner[0] - 'A') * 676 + (owner[1] - 'A') * 26 + (owner[2] - 'A'))] = id;
  }
  for (int i = 0; i < world.countries; ++i)
  {
    std::string const tag = Tag(i);
    std::string const name = "Land " + tag;
    int const r = 40 + (i * 37) % 200, g = 40 + (i * 71) % 200, b = 40 + (i * 113) % 200;
    std::string const colour = "{ " + std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b) + " }";
    list += tag + " = \"countries/" + name + ".txt\"\n";
    WriteText(folder / "common" / "countries" / (name + ".txt"),
              "color = " + colour + "\ngraphical_culture = latingfx\n" + names);
    colours += tag + " = { color1 = " + colour + " color2 = " + colour + " color3 = " + colour + " }\n";
    std::string own = history;
    if (capital[static_cast<std::size_t>(i)] > 0)
      own += "capital = " + std::to_string(capital[static_cast<std::size_t>(i)]) + "\n";
    WriteText(folder / "history" / "countries" / (tag + " - " + name + ".txt"), own);
  }
  WriteText(folder / "common" / "countries.txt", list);
  // The rules' bookmarks name the rules' own countries; the generated world suggests its first two.
  WriteText(folder / "common" / "bookmarks.txt",
            "bookmark = {\n\tname = \"BM_TWO_CROWNS\"\n\tdesc = \"BM_TWO_CROWNS_DESC\"\n\tdate = \"1500.1.1\"\n"
            "\tcountry = " + Tag(0) + "\n\tcountry = " + Tag(world.countries > 1 ? 1 : 0) + "\n}\n");
  std::ofstream(folder / "common" / "country_colors.txt", std::ios::app) << colours;
  return true;
}
}

int main(int argc, char** argv)
{
  if (argc < 3)
  {
    std::fprintf(stderr, "usage: worldgen sample <folder> | worldgen large <folder> [seed] [countries]\n");
    return 2;
  }
  std::string const kind = argv[1];
  std::filesystem::path const folder = argv[2];
  if (kind == "sample")
    Write(MakeSample(), folder);
  else if (kind == "large")
  {
    uint32_t const seed = argc > 3 ? static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)) : 1;
    int const countries = argc > 4 ? std::max(1, std::min(std::atoi(argv[4]), 26 * 26)) : 200;
    std::filesystem::path const rules = argc > 5 ? std::filesystem::path(argv[5]) : std::filesystem::path(WORLDGEN_RULES);
    SWorld const world = MakeLarge(seed, countries);
    Write(world, folder);
    if (!WriteCountries(world, folder, rules))
      return 1;
  }
  else
  {
    std::fprintf(stderr, "worldgen: unknown kind \"%s\"\n", kind.c_str());
    return 2;
  }
  return 0;
}

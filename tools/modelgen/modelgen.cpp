// Makes the sample .x models of data/gfx/models and the .x reader's fuzz seeds, the
// malformed regression set among them, from the shapes of the model writer; the towns of the
// province panel in data/gfx/cityview, and with a third folder the city view tests' towns.
//   modelgen <data folder> <seed folder> [<city fixture folder>]
// Models: the cube as text (03.03, 32-bit floats), binary and 64-bit text; the three-level
// frame tree in binary and an enciphered copy of it; the skinned arm and the five-bone triangle.
// The cities, soldiers and ships of the map (mapfigures), the walking colonist and the siege
// camp seige (walk, idle, fire) in data/gfx/anims, with the figures of constructions. Seeds: those models, and files with a
// short header, the compressed form, version 03.04, float size 0016, huge counts, and face,
// normal, material and texture-coordinate indices beyond their arrays.
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/d3dxfile/storage.h"
#include "tools/modelgen/citymodels.h"
#include "tools/modelgen/mapfigures.h"
#include "tools/modelgen/modelwriter.h"
#include "tools/modelgen/mvlamodels.h"
#include "engine/foundation/programusage.h"

namespace {

bool Save(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "modelgen: cannot write %s\n", path.c_str());
    return false;
  }
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

bool SaveEnciphered(const std::string& path, const std::string& bytes) {
  try {
    auto* file = new Halvik::SFile();
    file->open_posix(path.c_str(), 'w');
    Halvik::SimpleStreamCrypt crypt;
    crypt.init(file);  // writes the tag; the wrapper now owns the file
    crypt.write(bytes.data(), bytes.size());
    return true;
  } catch (const std::exception&) {
    std::fprintf(stderr, "modelgen: cannot write %s\n", path.c_str());
    return false;
  }
}

std::string Le16(uint32_t v) { return std::string{char(v & 255), char(v >> 8 & 255)}; }
std::string Le32(uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

}  // namespace

namespace {
SProgramUsage const kUsage{
    "modelgen",
    {"modelgen <data folder> <seed folder> [<city fixture folder>]"},
    {{"--help", "", "print this and exit"}}};
}  // namespace

int main(int argc, char** argv) {
  if (int const status = CheckProgramOptions(argc, argv, kUsage); status >= 0)
    return status;
  if (argc != 3 && argc != 4) {
    return ProgramUsageError(kUsage, "a data folder and a seed folder");
  }
  const std::string models = std::string(argv[1]) + "/gfx/models/";
  const std::string seeds = std::string(argv[2]) + "/";
  using namespace modelgen;
  bool ok = true;
  auto both = [&](const std::string& name, const std::string& bytes) {
    ok = Save(models + name, bytes) && ok;
    ok = Save(seeds + name, bytes) && ok;
  };
  auto seed = [&](const std::string& name, const std::string& bytes) { ok = Save(seeds + name, bytes) && ok; };

  const Model cube = Cube();
  const std::string cubeText = WriteText(cube, false);
  both("cube_text.x", cubeText);
  both("cube_binary.x", WriteBinary(cube, false));
  both("cube_text64.x", WriteText(cube, true, "0302"));
  const std::string tree = WriteBinary(FrameTree(), false);
  both("frametree_binary.x", tree);
  ok = SaveEnciphered(models + "frametree_crypt.x", tree) && ok;
  // The skinned models: the two-bone arm and the triangle of five bones; seeds with a skin
  // weight's vertex number at the vertex count and a weight count beyond the file.
  both("skinned_arm.x", WriteBinary(SkinnedArm(), false));
  both("skinned_many.x", WriteBinary(SkinnedMany(), false));
  Model badSkin = SkinnedArm();
  badSkin.frames[0].meshes[0].skin[1].vertices.back() = 100;
  seed("skinweights_index_out_of_range.x", WriteBinary(badSkin, false));
  Model hugeSkin = SkinnedArm();
  hugeSkin.frames[0].meshes[0].claimedWeights = 0x40000000u;
  seed("skinweights_huge_count.x", WriteBinary(hugeSkin, false));

  // The cities, soldiers and ships that stand on the map.
  ok = SaveMapFigures(argv[1]) && ok;
  // The siege camp that stands before a besieged city.
  for (const char* pose : {"walk", "idle", "fire"})
    ok = Save(std::string(argv[1]) + "/gfx/anims/seige_" + pose + ".mvla", WriteMvla(SiegeCamp(pose))) && ok;
  // The figures of constructions, the walking colonist and the missionaries of the sample
  // religion groups.
  const std::pair<const char*, const char*> works[] = {{"build", "build"},           {"build_army", "build_army"},
                                                       {"build_navy", "build_navy"}, {"build_colony", "build_colony"},
                                                       {"solar_missionary", "missionary"},
                                                       {"sky_missionary", "missionary"}};
  for (const char* pose : {"walk", "idle", "fire"}) {
    for (const auto& [name, kind] : works)
      ok = Save(std::string(argv[1]) + "/gfx/anims/" + name + "_" + pose + ".mvla",
                WriteMvla(ConstructionFigure(kind, pose))) && ok;
    ok = Save(std::string(argv[1]) + "/gfx/anims/colonist_" + pose + ".mvla", WriteMvla(SampleFigure(pose))) && ok;
  }

  // The objects on the provinces: the capital's spire above the city, the centre of trade's
  // coin, the harbours (a pier; a crane for a shipyard; a hull while ships lie in port) and the
  // blockade's ring of buoys, a crate of each sample trade good and the manufactories' works.
  const std::vector<float> pier = {-1.6f, 0, -0.3f, 1.6f, 0.25f, 0.3f}, crane = {1.0f, 0, 0.3f, 1.2f, 1.8f, 0.5f};
  const std::vector<float> hull = {-1.2f, 0, 0.5f, 1.2f, 0.5f, 1.1f};
  const std::pair<const char*, std::vector<std::vector<float>>> mapObjects[] = {
      {"capital", {{-0.12f, 1.0f, -0.12f, 0.12f, 2.6f, 0.12f}, {-0.3f, 2.6f, -0.3f, 0.3f, 2.9f, 0.3f}}},
      {"cot", {{-0.7f, 0, -0.7f, 0.7f, 0.2f, 0.7f}, {-0.4f, 0.2f, -0.4f, 0.4f, 0.4f, 0.4f}}},
      {"harbour", {pier}},
      {"harbour_ships", {pier, hull}},
      {"harbour_shipyard", {pier, crane}},
      {"harbour_shipyard_ships", {pier, crane, hull}},
      {"harbour_blockade",
       {{-2.2f, 0, -1.2f, -1.9f, 0.3f, -0.9f}, {1.9f, 0, -1.2f, 2.2f, 0.3f, -0.9f}, {-0.15f, 0, 1.6f, 0.15f, 0.3f, 1.9f}}},
      {"crate", {{-0.35f, 0, -0.35f, 0.35f, 0.5f, 0.35f}}},
      {"works", {{-0.8f, 0, -0.5f, 0.8f, 0.9f, 0.5f}, {0.4f, 0.9f, -0.2f, 0.7f, 1.8f, 0.1f}}},
  };
  for (const auto& [name, boxes] : mapObjects)
    ok = Save(models + "map_" + name + ".x", WriteText(Boxes(boxes), false)) && ok;

  // The decoration models the sample terrains scatter over the map: a farmhouse with its roof,
  // a haystack and a rock of two blocks, a pixel or less across.
  const std::string decoration = std::string(argv[1]) + "/map/terrain/mapobjects/";
  const std::pair<const char*, std::vector<std::vector<float>>> decorations[] = {
      {"farmhouse", {{-0.3f, 0, -0.2f, 0.3f, 0.35f, 0.2f}, {-0.35f, 0.35f, -0.1f, 0.35f, 0.5f, 0.1f}}},
      {"haystack", {{-0.15f, 0, -0.15f, 0.15f, 0.3f, 0.15f}}},
      {"hill_rock", {{-0.4f, 0, -0.3f, 0.2f, 0.4f, 0.3f}, {0.1f, 0, -0.2f, 0.4f, 0.25f, 0.2f}}},
  };
  for (const auto& [name, boxes] : decorations) {
    MvlaModel model;
    model.texture = "map\\terrain\\mapobjects\\map_objects.tga";
    model.frames.push_back(BoxFrame(boxes));
    ok = Save(decoration + name + ".mvla", WriteMvla(model)) && ok;
  }

  // The towns, each file into a folder made for it.
  auto saveTree = [&](const std::string& folder, const std::vector<CityFile>& files) {
    for (const auto& [path, bytes] : files) {
      std::filesystem::create_directories(std::filesystem::path(folder + "/" + path).parent_path());
      ok = Save(folder + "/" + path, bytes) && ok;
    }
  };
  saveTree(argv[1], CityData());
  if (argc == 4) saveTree(argv[3], CityFixtures());

  seed("short_header.x", cubeText.substr(0, 10));
  seed("compressed.x", "xof 0303cmp 0032" + cubeText.substr(16));
  seed("bad_version.x", "xof 0304" + cubeText.substr(8));
  seed("float_size_16.x", "xof 0303txt 0016" + cubeText.substr(16));

  Model huge = Cube();
  huge.frames[0].meshes[0].claimedVertices = 4000000000u;
  seed("huge_counts_text.x", WriteText(huge, false));
  // A vertex count beyond the data, then a float list and a name whose lengths exceed the file.
  std::string hugeBinary = WriteBinary(huge, false);
  hugeBinary += Le16(1) + Le32(4) + "Mesh" + Le16(10) + Le16(7) + Le32(0x40000000u) + Le32(0);
  hugeBinary += Le16(1) + Le32(0xFFFFFFF0u) + "Frame";
  seed("huge_counts_binary.x", hugeBinary);

  Model badFace = Cube();
  badFace.frames[0].meshes[0].faces[2][1] = 99;
  seed("face_index_out_of_range.x", WriteText(badFace, false));
  Model badNormal = Cube();
  badNormal.frames[0].meshes[0].faceNormals[4][3] = 6;
  seed("normal_index_out_of_range.x", WriteText(badNormal, false));
  Model badMaterial = Cube();
  badMaterial.frames[0].meshes[0].faceMaterials[5] = 3;
  seed("material_index_out_of_range.x", WriteText(badMaterial, false));
  Model shortCoords = Cube();
  shortCoords.frames[0].meshes[0].texcoords.resize(10);
  seed("texcoords_short.x", WriteText(shortCoords, false));
  return ok ? 0 : 1;
}

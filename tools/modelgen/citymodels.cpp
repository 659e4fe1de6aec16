#include "tools/modelgen/citymodels.h"

#include <cmath>

#include "tools/modelgen/modelwriter.h"

namespace modelgen {
namespace {

struct Place {
  std::string name;
  float x, y, z;
  float yaw = 0;  // about y, radians
};

struct Colour {
  float r, g, b;
};

// A locator as the files hold it: the rotation about y and the translation, with the three
// elements of the other handedness negated.
std::vector<float> LocatorMatrix(const Place& p) {
  const float c = std::cos(p.yaw), s = std::sin(p.yaw);
  std::vector<float> m = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, p.x, p.y, p.z, 1};
  for (int i : {2, 8, 14}) m[size_t(i)] = 0.0f - m[size_t(i)];
  for (float& v : m) v += 0.0f;  // no negative zero in the file
  return m;
}

Frame Locator(const Place& p) {
  Frame f;
  f.name = p.name;
  f.hasMatrix = true;
  f.matrix = LocatorMatrix(p);
  return f;
}

// The scene's frames under one root that keeps the identity.
std::string Scene(const std::vector<Frame>& frames) {
  Frame root;
  root.name = "SCENE_ROOT";
  root.hasMatrix = true;
  root.matrix = Translation(0, 0, 0);
  root.children = frames;
  return WriteText(Model{{root}}, false);
}

std::vector<Frame> Locators(const std::vector<Place>& places) {
  std::vector<Frame> frames;
  for (const Place& p : places) frames.push_back(Locator(p));
  return frames;
}

// Boxes of one material colour.
std::string ColouredBoxes(const std::vector<std::vector<float>>& boxes, Colour colour) {
  Model model = Boxes(boxes);
  Material& m = model.frames[0].meshes[0].materials[0];
  m.colour[0] = colour.r;
  m.colour[1] = colour.g;
  m.colour[2] = colour.b;
  return WriteText(model, false);
}

// A box centred on its origin.
std::string Block(float w, float h, float d, Colour colour) {
  return ColouredBoxes({{-w / 2, -h / 2, -d / 2, w / 2, h / 2, d / 2}}, colour);
}

// The sky: a box seen from inside, within the camera's far plane; an evening blue, dark under
// the panel's light text.
std::string Sky() {
  Model model = Boxes({{2000, 2000, 2000, -2000, -2000, -2000}});
  Material& m = model.frames[0].meshes[0].materials[0];
  m.colour[0] = 0.16f;
  m.colour[1] = 0.2f;
  m.colour[2] = 0.32f;
  return WriteText(model, false);
}

// The harbour's water: a flat grid of 8 x 8 cells, 300 x 220 about its origin.
std::string Water() {
  Model model = Grid(8);
  Mesh& mesh = model.frames[0].meshes[0];
  for (size_t i = 0; i < mesh.positions.size(); i += 3) {
    mesh.positions[i] = mesh.positions[i] / 8 * 300 - 150;
    mesh.positions[i + 2] = mesh.positions[i + 2] / 8 * 220 - 110;
  }
  mesh.normals = {0, 1, 0};
  for (size_t f = 0; f < mesh.faces.size(); ++f) {
    mesh.faceNormals.push_back({0, 0, 0, 0});
    mesh.faceMaterials.push_back(0);
  }
  Material blue;
  blue.colour[0] = 0.15f;
  blue.colour[1] = 0.35f;
  blue.colour[2] = 0.65f;
  mesh.materials = {blue};
  return WriteText(model, false);
}

// The town: every building of the sample rules that stands in it, with its camera and its
// camera's target; eight houses, two fort parts, the harbour and the sky. The temple stands in
// front with nothing before it, so that the overview sees all of it; the overview looks over
// the town from a distance, keeping it low in the view, below the panel's rows of numbers.
struct Building {
  const char* key;
  float x, z, height;
};
const Building kBuildings[] = {
    {"temple", 0, -60, 150},       {"marketplace", 170, -40, 40}, {"dockyard", -330, 60, 60},
    {"admiralty", -200, 140, 80},  {"royal_court", 0, 200, 120},  {"weavery", 210, 160, 70},
    {"mint", 320, 30, 50},
};

std::vector<Place> TownPlaces(bool latin) {
  const float shift = latin ? 20.0f : 0.0f;
  std::vector<Place> places = {{"camera_main", 0, 100, -800}, {"target_main", 0, 230, 0}};
  for (const Building& b : kBuildings) {
    const float y = b.height / 2;
    places.push_back({std::string("camera_") + b.key, b.x, y + 60, b.z - 300});
    places.push_back({std::string("target_") + b.key, b.x, y, b.z});
    places.push_back({std::string(b.key) + "_0", b.x + (b.x == 0 ? 0 : shift), y, b.z});
  }
  places.push_back({"temple_1", -270, 75, 260});
  const float houses[8][2] = {{-140, -40}, {-110, 40}, {100, 90}, {230, -100},
                              {-60, 120},   {70, 130},  {-200, 10}, {330, 210}};
  for (int i = 0; i < 8; ++i)
    places.push_back({"generichouse_" + std::to_string(i), houses[i][0], 20, houses[i][1], 0.3f * float(i)});
  places.push_back({"fort_0", -300, 0, 300});
  places.push_back({"fort_1", 300, 0, 330});
  places.push_back({"water_0", -300, 2, 40});
  places.push_back({"antiwater_0", -300, 4, 40});
  places.push_back({"skybox_0", 0, 0, 0});
  return places;
}

}  // namespace

std::vector<CityFile> CityData() {
  std::vector<CityFile> files;
  for (const char* culture : {"northgfx", "latingfx"})
    files.push_back({std::string("gfx/cityview/scenes/") + culture + "/positions.x",
                     Scene(Locators(TownPlaces(std::string(culture) == "latingfx")))});
  const std::string common = "gfx/cityview/objects/common/";
  files.push_back({common + "temple.x", Block(120, 150, 120, {0.85f, 0.22f, 0.18f})});
  files.push_back({common + "marketplace.x", Block(140, 40, 100, {0.75f, 0.6f, 0.2f})});
  files.push_back({common + "dockyard.x", Block(110, 60, 80, {0.45f, 0.3f, 0.2f})});
  files.push_back({common + "admiralty.x", Block(100, 80, 90, {0.2f, 0.25f, 0.5f})});
  files.push_back({common + "royal_court.x", Block(130, 120, 100, {0.55f, 0.2f, 0.55f})});
  files.push_back({common + "weavery.x", Block(100, 70, 80, {0.3f, 0.55f, 0.55f})});
  files.push_back({common + "mint.x", Block(70, 50, 70, {0.7f, 0.7f, 0.65f})});
  files.push_back({common + "generichouse.x", Block(40, 40, 40, {0.6f, 0.5f, 0.4f})});
  // A fort part stands on its origin, so that it stretches upwards.
  files.push_back({common + "fort.x", ColouredBoxes({{-60, 0, -40, 60, 80, 40}}, {0.4f, 0.4f, 0.4f})});
  files.push_back({common + "antiwater.x", ColouredBoxes({{-150, -4, -110, 150, 0, 110}}, {0.35f, 0.5f, 0.25f})});
  files.push_back({common + "waterplane.x", Water()});
  files.push_back({common + "skybox.x", Sky()});
  // The latin temple has a spire of its own.
  files.push_back({"gfx/cityview/objects/latingfx/temple.x",
                   ColouredBoxes({{-60, -75, -60, 60, 45, 60}, {-20, 45, -20, 20, 75, 20}}, {0.85f, 0.22f, 0.18f})});
  return files;
}

std::vector<CityFile> CityFixtures() {
  std::vector<CityFile> files;
  const Colour grey{0.5f, 0.5f, 0.5f};
  // Every kind the fixture towns make objects of has a common mesh.
  for (const char* kind : {"temple", "marketplace", "refinery", "generichouse", "skybox", "antiwater", "fort", "top",
                           "front", "side", "persp", "scene_root", "groundplane_transform", "water"})
    files.push_back({std::string("objects/common/") + kind + ".x", Block(10, 10, 10, grey)});
  files.push_back({"objects/edges/marketplace.x", Block(20, 10, 20, grey)});

  // The loader's edge cases: two temples over one common mesh, a culture's own marketplace
  // whose frame holds a mesh before its matrix, a name without "_", a case twin, a kind
  // without any mesh, the harbour's two frames, the sky and the cameras.
  std::vector<Frame> edges = Locators({{"camera_main", 0, 100, -500},
                                       {"target_main", 0, 0, 0},
                                       {"camera_temple", 10, 50, -200},
                                       {"target_temple", 10, 5, 0},
                                       {"temple_0", 10, 5, 0},
                                       {"nounderscore", 1, 2, 3}});
  Frame market = Locator({"marketplace_0", 40, 5, 20});
  Model stray = Boxes({{0, 0, 0, 1, 1, 1}});
  market.meshes.push_back(stray.frames[0].meshes[0]);
  market.meshesBeforeMatrix = true;
  edges.push_back(market);
  for (const Place& p : std::vector<Place>{{"temple_1", -40, 5, 60},
                                           {"Temple_0", 99, 99, 99},
                                           {"statue_0", 5, 5, 5},
                                           {"water_0", -100, 1, -50},
                                           {"antiwater_0", -100, 2, -50},
                                           {"skybox_0", 0, 0, 0}})
    edges.push_back(Locator(p));
  files.push_back({"scenes/edges/positions.x", Scene(edges)});

  // A refinery flying to the university's camera; a temple without its camera frame and a
  // marketplace without its target frame.
  files.push_back({"scenes/works/positions.x", Scene(Locators({{"camera_main", 0, 100, -500},
                                                               {"target_main", 0, 0, 0},
                                                               {"camera_university", 30, 40, -100},
                                                               {"target_university", 30, 0, 0},
                                                               {"refinery_0", -30, 5, 0},
                                                               {"temple_0", 0, 5, 30},
                                                               {"target_temple", 0, 5, 30},
                                                               {"marketplace_0", 30, 5, 30},
                                                               {"camera_marketplace", 30, 50, -150}}))});
  for (int count : {20, 5, 3}) {
    std::vector<Place> houses = {{"camera_main", 0, 100, -500}, {"target_main", 0, 0, 0}};
    for (int i = 0; i < count; ++i) houses.push_back({"generichouse_" + std::to_string(i), float(i) * 20, 5, 0});
    houses.push_back({"fort_0", -50, 0, 10, 0.5f});
    houses.push_back({"fort_1", 50, 0, 10});
    files.push_back({"scenes/houses" + std::to_string(count) + "/positions.x", Scene(Locators(houses))});
  }

  // The excluded words in their case give no object; out of it they do.
  std::vector<Frame> words = Locators({{"groundPlane_transform", 0, 0, 0},
                                       {"persp_0", 0, 0, 0},
                                       {"top_0", 0, 0, 0},
                                       {"front_0", 0, 0, 0},
                                       {"side_0", 0, 0, 0},
                                       {"oldwater_0", 0, 0, 0},
                                       {"Scene_Root_0", 1, 0, 0},
                                       {"groundplane_transform_0", 2, 0, 0},
                                       {"PERSP_1", 3, 0, 0},
                                       {"Top_1", 4, 0, 0},
                                       {"FRONT_1", 5, 0, 0},
                                       {"Side_1", 6, 0, 0},
                                       {"WATER_0", 7, 0, 0}});
  files.push_back({"scenes/words/positions.x", Scene(words)});
  return files;
}

}  // namespace modelgen

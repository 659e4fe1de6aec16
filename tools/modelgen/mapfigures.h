#pragma once
// The models that stand on the drawn map: the cities of each graphical culture by size and fort
// class (static .x meshes and their .gfx records), the soldiers of the armies and the ships of
// the fleets (animated .mvla in three poses). Every part is a box painted with one stripe of a
// small texture, so a model shows a few flat colours that the lighting shades.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/modelgen/modelwriter.h"
#include "tools/modelgen/mvlamodels.h"

namespace modelgen {

using Rgb = std::array<uint8_t, 3>;

// An axis-aligned box (low and high corner) painted with one stripe of its texture.
struct PaintedBox {
  float lo[3], hi[3];
  int stripe;
};

// A 32 x 32 A8R8G8B8 texture of four vertical stripes, 8 texels each, in the given colours.
std::string StripeTexture(const std::array<Rgb, 4>& stripes);
// The texture coordinate u of a stripe's middle (v is 0.5).
float StripeU(int stripe);

Model PaintedModel(const std::vector<PaintedBox>& boxes);
MvlaFrame PaintedFrame(const std::vector<PaintedBox>& boxes);

// The city of a graphical culture: size class 1..3 (0: a colony), fort class 1..3.
std::vector<PaintedBox> CityBoxes(const std::string& culture, int size, int fort);
// A soldier of a graphical culture at a sprite level (1 a pikeman, 2 a musketeer) in a pose.
MvlaModel Soldier(const std::string& culture, int level, const std::string& pose);
// A ship of a type ("cog", "galley", "caravel", "carrack") in a pose; its guns' locators in the
// fire pose.
MvlaModel Ship(const std::string& type, const std::string& pose);

// Writes all of them below the data folder: gfx/models, gfx/anims and interface/cities.gfx.
bool SaveMapFigures(const std::string& dataFolder);

}  // namespace modelgen

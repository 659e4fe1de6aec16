/*
 * Builds the map's cities, soldiers and ships out of plain boxes and writes them to disk with
 * their textures. The shape functions append boxes to a list, each box carrying the number of a
 * colour stripe, and the list is turned into a mesh or an animation frame whose texture
 * coordinates point at those stripes. Colour therefore lives only in the small four-stripe
 * textures, and a culture is recoloured without touching its geometry. SaveMapFigures runs the
 * whole set, gathers the city records as it goes and writes them out after the last culture.
 */
#include "tools/modelgen/mapfigures.h"

#include <cmath>
#include <cstdio>

namespace modelgen {
namespace {

using Boxes6 = std::vector<std::vector<float>>;

// The cultures of the sample rules, each with its cities' and its soldiers' colours: walls,
// roofs, the landmark's accent and the fortifications; coat, legs, skin and gear.
struct Culture {
  // Serves both as part of file names and as the key that picks shapes. A name the shape functions
  // don't test for falls to their last branches: gabled houses, the domed landmark and the
  // broad-brimmed hat.
  const char* name;
  // The position in each array is the stripe number, so the order has to match the enums below.
  std::array<Rgb, 4> city, soldier;
};
const Culture kCultures[] = {
    {"latingfx", {{{238, 180, 150}, {170, 60, 40}, {205, 200, 185}, {130, 125, 115}}},
     {{{175, 35, 35}, {70, 60, 50}, {225, 180, 140}, {90, 90, 100}}}},
    {"northgfx", {{{150, 45, 40}, {60, 55, 65}, {125, 90, 55}, {95, 80, 60}}},
     {{{40, 70, 150}, {90, 75, 50}, {230, 190, 160}, {110, 110, 120}}}},
    {"southgfx", {{{225, 150, 80}, {245, 240, 225}, {60, 120, 170}, {190, 160, 110}}},
     {{{220, 190, 60}, {235, 235, 225}, {170, 120, 80}, {80, 60, 40}}}},
};
// Hull, sails, masts and trim.
const std::array<Rgb, 4> kShipColours = {{{120, 75, 40}, {240, 235, 215}, {70, 50, 30}, {190, 150, 60}}};

// These values index both the colour arrays and the stripes of the texture, so they must stay
// within 0 to 3. Which enum applies depends on the texture that the finished model names.
enum { WALL = 0, ROOF = 1, ACCENT = 2, FORT = 3 };
enum { COAT = 0, LEGS = 1, SKIN = 2, GEAR = 3 };
enum { HULL = 0, SAIL = 1, MAST = 2, TRIM = 3 };

// The low corner comes first. With all three pairs swapped, the box would be one seen from inside,
// as the sky of the town scenes is.
PaintedBox Box(float x0, float y0, float z0, float x1, float y1, float z1, int stripe) {
  return PaintedBox{{x0, y0, z0}, {x1, y1, z1}, stripe};
}

// Keeps the order of the boxes, because the painting functions find the vertices of box i by its
// index.
Boxes6 Corners(const std::vector<PaintedBox>& boxes) {
  Boxes6 corners;
  for (const PaintedBox& b : boxes) corners.push_back({b.lo[0], b.lo[1], b.lo[2], b.hi[0], b.hi[1], b.hi[2]});
  return corners;
}

// Two places after the point, so the files do not hang on the last bit of a cosine.
float Round(float v) { return std::round(v * 100.0f) / 100.0f + 0.0f; }

// A house standing at (x, z) with its roof in the culture's manner: a gable of two steps, a
// steep one of three, or a flat terrace.
void House(std::vector<PaintedBox>& out, const std::string& culture, float x, float z, float w, float d, float h,
           int wall = WALL) {
  // x and z are the middle of the house, and its walls rise from the ground at y = 0.
  const float x0 = x - w / 2, x1 = x + w / 2, z0 = z - d / 2, z1 = z + d / 2;
  out.push_back(Box(x0, 0, z0, x1, h, z1, wall));
  if (culture == "southgfx") {
    out.push_back(Box(x0 - 0.03f, h, z0 - 0.03f, x1 + 0.03f, h + 0.06f, z1 + 0.03f, ROOF));
    return;
  }
  // The roof ends up 0.42 high in three steps for northgfx and 0.24 in two for the gable.
  const int steps = culture == "northgfx" ? 3 : 2;
  const float rise = culture == "northgfx" ? 0.14f : 0.12f;
  for (int s = 0; s < steps; ++s) {
    // Only the depth shrinks from step to step, so the ridge runs along x. With d = 0.6 and three
    // steps, the half depths are 0.35, 0.23 and 0.12; the extra 0.05 makes the lowest step
    // overhang the wall.
    const float half = (d / 2 + 0.05f) * float(steps - s) / float(steps);
    out.push_back(Box(x0 - 0.04f, h + rise * float(s), z - half, x1 + 0.04f, h + rise * float(s + 1), z + half, ROOF));
  }
}

// The building in the middle, taller with each size class: a church and its tower, a timber
// hall beside a stepped tower, or a domed hall and a slim tower.
void Landmark(std::vector<PaintedBox>& out, const std::string& culture, int size) {
  const float s = float(size);
  if (culture == "latingfx") {
    House(out, culture, -0.15f, 0, 0.9f, 0.55f, 0.6f + 0.1f * s);
    // The tower grows faster than the church: 1.45 at size 1 and 2.35 at size 3, against walls of
    // 0.7 and 0.9. It starts at x = 0.3, just where the church's end wall stands.
    const float top = 1.0f + 0.45f * s;
    out.push_back(Box(0.3f, 0, -0.18f, 0.66f, top, 0.18f, ACCENT));
    out.push_back(Box(0.4f, top, -0.08f, 0.56f, top + 0.2f + 0.1f * s, 0.08f, ROOF));
  } else if (culture == "northgfx") {
    House(out, culture, 0, 0, 1.1f, 0.6f, 0.5f + 0.1f * s, ACCENT);
    for (int tier = 0; tier < 3; ++tier) {
      // The three tiers share one total height, 1.15 at size 1, and each starts exactly where the
      // one below ends. The half widths go 0.2, 0.15, 0.1.
      const float half = 0.2f - 0.05f * float(tier), y = (0.8f + 0.35f * s) * float(tier) / 3.0f;
      out.push_back(Box(0.65f - half, y, -half, 0.65f + half, (0.8f + 0.35f * s) * float(tier + 1) / 3.0f, half,
                        tier == 2 ? ROOF : ACCENT));
    }
  } else {
    const float h = 0.55f + 0.1f * s;
    out.push_back(Box(-0.45f, 0, -0.45f, 0.45f, h, 0.45f, WALL));
    for (int tier = 0; tier < 3; ++tier) {
      // Three slabs with half widths of 0.36, 0.25 and 0.14 stand in for the dome.
      const float half = 0.36f - 0.11f * float(tier);
      out.push_back(Box(-half, h + 0.1f * float(tier), -half, half, h + 0.1f * float(tier + 1), half, ACCENT));
    }
    const float top = 1.1f + 0.45f * s;
    out.push_back(Box(0.6f, 0, 0.6f, 0.75f, top, 0.75f, ROOF));
    out.push_back(Box(0.57f, top, 0.57f, 0.78f, top + 0.12f, 0.78f, ACCENT));
  }
}

// A square ring of walls of half width e, open for a gate on the side of +x; fort class 3 adds
// higher walls and towers at the corners.
void Walls(std::vector<PaintedBox>& out, float e, int fort) {
  // Fort class 1 means an open city, so nothing is added.
  if (fort < 2) return;
  // gate is half the opening, which runs from z = -0.3 to 0.3. The ring's half width e has to be
  // larger than that, or the two wall pieces beside the gate turn inside out.
  const float h = fort == 3 ? 0.5f : 0.3f, t = 0.1f, gate = 0.3f;
  out.push_back(Box(-e, 0, -e, e, h, -e + t, FORT));
  out.push_back(Box(-e, 0, e - t, e, h, e, FORT));
  out.push_back(Box(-e, 0, -e, -e + t, h, e, FORT));
  out.push_back(Box(e - t, 0, -e, e, h, -gate, FORT));
  out.push_back(Box(e - t, 0, gate, e, h, e, FORT));
  if (fort < 3) return;
  for (float x : {-e, e})
    for (float z : {-e, e}) out.push_back(Box(x - 0.18f, 0, z - 0.18f, x + 0.18f, 0.85f, z + 0.18f, FORT));
}

std::string Dds(const std::array<Rgb, 4>& stripes) { return StripeTexture(stripes); }

// Binary mode keeps line ends and texture bytes as they are. The file is closed even after a short
// write, and a failed close also counts as failure, since buffered bytes may reach the disk only
// then. Folders are not created, so they must exist beforehand.
bool Save(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "modelgen: cannot write %s\n", path.c_str());
    return false;
  }
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// Lowest byte first whatever the host's byte order: 0x100F becomes 0F 10 00 00.
void Le32(std::string& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b += char(v >> (8 * i) & 255);
}

// A gun's locator as the avatar reads it: not mirrored, so x is negated.
MvlaLocator At(const std::string& name, float x, float y, float z) {
  // The translation sits in the last row. Subtracting from 0.0f instead of using a minus sign
  // keeps x = 0 from becoming a negative zero.
  return MvlaLocator{name, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.0f - x, y, z, 1}};
}

}  // namespace

std::string StripeTexture(const std::array<Rgb, 4>& stripes) {
  // The header of an uncompressed 32-bit texture with one level, as texturegen writes them.
  std::string b = "DDS ";
  // 128 is the length of a row, 32 pixels of 4 bytes, and has to follow the width. The 28 bytes
  // here, the 44 zeros and the 52 bytes of the second table add up to the 124 given first.
  const uint32_t header[] = {124, 0x100F, 32, 32, 128, 0, 1};
  for (uint32_t v : header) Le32(b, v);
  b.append(44, '\0');
  const uint32_t format[] = {32, 0, 21, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, 0x1000, 0, 0, 0, 0};
  for (uint32_t v : format) Le32(b, v);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Eight columns go to each stripe, so x = 0 to 7 takes colour 0 and x = 24 to 31 takes
      // colour 3. Every row is the same, which is why the painting functions can use a fixed v of
      // 0.5.
      const Rgb& c = stripes[size_t(x / 8)];
      // Blue, green, red, alpha: the byte order that the masks above describe when a pixel is read
      // as a little-endian number.
      b += char(c[2]), b += char(c[1]), b += char(c[0]), b += char(255);
    }
  return b;
}

// Aims at the middle of a stripe, four pixels from either neighbour, so that texture filtering
// does not mix in the next colour. Stripe 2 covers columns 16 to 23 and gives 20 / 32 = 0.625.
float StripeU(int stripe) { return (8.0f * float(stripe) + 4.0f) / 32.0f; }

Model PaintedModel(const std::vector<PaintedBox>& boxes) {
  Model model = Boxes(Corners(boxes));
  std::vector<float>& uv = model.frames[0].meshes[0].texcoords;
  // Relies on Boxes laying out eight vertices for each box, in list order, with room for two
  // coordinates per vertex already there. Vertex 3 of box 2 has its pair at 38 and 39.
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t v = 0; v < 8; ++v) uv[(i * 8 + v) * 2] = StripeU(boxes[i].stripe), uv[(i * 8 + v) * 2 + 1] = 0.5f;
  return model;
}

MvlaFrame PaintedFrame(const std::vector<PaintedBox>& boxes) {
  MvlaFrame frame = BoxFrame(Corners(boxes));
  // An animation frame has 24 vertices to a box and nine floats to a vertex, with the texture
  // coordinates in the last two. Box 1 therefore starts its first pair at 24 * 9 + 7 = 223. A
  // change to the layout in BoxFrame has to be repeated here.
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t v = 0; v < 24; ++v) {
      frame.vertices[(i * 24 + v) * 9 + 7] = StripeU(boxes[i].stripe);
      frame.vertices[(i * 24 + v) * 9 + 8] = 0.5f;
    }
  return frame;
}

// size runs from 0, the colony, to 3; counts has no entry for a fourth ring. The colony returns
// early and ignores fort.
std::vector<PaintedBox> CityBoxes(const std::string& culture, int size, int fort) {
  std::vector<PaintedBox> out;
  if (size == 0) {
    // Two huts behind a fence.
    House(out, culture, -0.3f, 0.1f, 0.4f, 0.35f, 0.3f);
    House(out, culture, 0.35f, -0.2f, 0.35f, 0.3f, 0.28f);
    // The fence closes three sides and leaves +x open, the side where the city walls have their
    // gate.
    out.push_back(Box(-0.8f, 0, -0.8f, 0.8f, 0.18f, -0.75f, FORT));
    out.push_back(Box(-0.8f, 0, 0.75f, 0.8f, 0.18f, 0.8f, FORT));
    out.push_back(Box(-0.8f, 0, -0.8f, -0.75f, 0.18f, 0.8f, FORT));
    return out;
  }
  Landmark(out, culture, size);
  // A ring of houses more for each size class, each ring wider and fuller.
  const int counts[3] = {6, 10, 14};
  for (int ring = 1; ring <= size; ++ring) {
    const float radius = 0.4f + 0.8f * float(ring);
    const int n = counts[ring - 1];
    for (int i = 0; i < n; ++i) {
      // Odd rings are turned by half a step so that houses don't line up with those of the next
      // ring: the six of ring 1 start at 30 degrees, the ten of ring 2 at 0.
      const float angle = 6.2831853f * (float(i) + 0.5f * float(ring % 2)) / float(n);
      // The remainders vary the houses without random numbers, so each run writes the same city.
      // In ring 1, house 0 is 0.38 by 0.37 and house 1 is 0.46 by 0.32.
      const float w = 0.38f + 0.08f * float((i * 7 + ring * 3) % 3), d = 0.32f + 0.05f * float((i * 5 + ring) % 3);
      const float h = (culture == "southgfx" ? 0.42f : 0.32f) + 0.07f * float((i * 3 + ring * 2) % 4);
      House(out, culture, Round(radius * std::cos(angle)), Round(radius * std::sin(angle)), w, d, h);
    }
  }
  // The walls stand 0.55 beyond the outer ring's radius. At size 1 that is 1.75 with the inner
  // face at 1.65, while the widest house with its eaves reaches 1.2 + 0.27 + 0.04 = 1.51.
  Walls(out, 0.4f + 0.8f * float(size) + 0.55f, fort);
  return out;
}

MvlaModel Soldier(const std::string& culture, int level, const std::string& pose) {
  MvlaModel model;
  // Must name the same file that SaveMapFigures writes for the culture's soldier colours.
  model.texture = "gfx\\anims\\soldier_" + culture + ".dds";
  // Each pose gets three frames. Walking, the legs stand together in frame 0 and are 0.18 off the
  // middle in opposite directions in frames 1 and 2; idle leaves every offset at zero, so its
  // frames are alike.
  for (int f = 0; f < 3; ++f) {
    // Walking, the legs swing and the body bobs; firing, the weapon is levelled and drawn back.
    const float swing = pose == "walk" ? 0.18f * float(f == 1) - 0.18f * float(f == 2) : 0.0f;
    const float bob = pose == "walk" ? 0.15f * float(f) : 0.0f, step = pose == "walk" ? 0.3f * float(f) : 0.0f;
    const float recoil = pose == "fire" ? 0.2f * float(f) : 0.0f;
    std::vector<PaintedBox> boxes = {
        Box(-0.12f + swing, 0, -0.25f, 0.12f + swing, 0.9f, -0.05f, LEGS),
        Box(-0.12f - swing, 0, 0.05f, 0.12f - swing, 0.9f, 0.25f, LEGS),
        Box(-0.2f, 0.9f, -0.3f, 0.2f, 1.7f, 0.3f, COAT),
        Box(-0.1f, 1.0f, -0.42f, 0.1f, 1.65f, -0.3f, COAT),
        Box(-0.1f, 1.0f, 0.3f, 0.1f, 1.65f, 0.42f, COAT),
        Box(-0.15f, 1.75f, -0.15f, 0.15f, 2.1f, 0.15f, SKIN),
    };
    if (culture == "northgfx") {  // a round helmet with a crest
      boxes.push_back(Box(-0.18f, 2.05f, -0.18f, 0.18f, 2.28f, 0.18f, GEAR));
      boxes.push_back(Box(-0.05f, 2.28f, -0.05f, 0.05f, 2.42f, 0.05f, GEAR));
    } else if (culture == "southgfx") {  // a tall wrapped cloth
      // The cloth borrows the trousers' stripe, as the four stripes leave no colour of its own.
      boxes.push_back(Box(-0.19f, 2.05f, -0.19f, 0.19f, 2.42f, 0.19f, LEGS));
    } else {  // a broad-brimmed hat
      boxes.push_back(Box(-0.28f, 2.08f, -0.28f, 0.28f, 2.14f, 0.28f, GEAR));
      boxes.push_back(Box(-0.16f, 2.14f, -0.16f, 0.16f, 2.34f, 0.16f, GEAR));
    }
    // The weapon in the right hand: a pike (level 1) or a musket held upright; levelled to fire.
    const float muzzle = 1.1f;
    // Levelled, the weapon points along +x, the way the soldier faces. The pike reaches back to
    // -0.9 and the musket only to 0, and both end at 1.4 less the recoil: 1.4, 1.2 and 1.0 over
    // the frames.
    if (pose == "fire")
      boxes.push_back(Box(level >= 2 ? 0.0f - recoil : -0.9f - recoil, muzzle - 0.05f, 0.38f, 1.4f - recoil,
                          muzzle + 0.05f, 0.48f, GEAR));
    else if (level >= 2)
      boxes.push_back(Box(0.1f, 0.9f, 0.42f, 0.2f, 2.5f, 0.5f, GEAR));
    else {
      boxes.push_back(Box(0.08f, 0.05f, 0.42f, 0.15f, 2.9f, 0.49f, GEAR));
      boxes.push_back(Box(0.05f, 2.9f, 0.4f, 0.18f, 3.15f, 0.51f, GEAR));
    }
    // Has to come after the last box is added and before the frame is built, so that hat and
    // weapon move with the body. Locators are not shifted here; they exist only when firing, where
    // step and bob are zero.
    for (PaintedBox& b : boxes)  // the stride carries the body on and up
      b.lo[0] += step, b.hi[0] += step, b.lo[1] += bob, b.hi[1] += bob;
    MvlaFrame frame = PaintedFrame(boxes);
    if (pose == "fire") {
      frame.locators.push_back(At("mvl_cannon_locator_1", 1.4f - recoil, muzzle, 0));
      // 0.43 is the middle of the weapon's thickness, 0.38 to 0.48, so the effect sits on the
      // musket's muzzle. Pikemen get only the first locator.
      if (level >= 2) frame.locators.push_back(At("mvl_small_arms_fire_1", 1.4f - recoil, muzzle, 0.43f));
    }
    model.frames.push_back(frame);
  }
  if (pose == "fire") model.effectStartFrame = 1;
  return model;
}

// A type not tested below, such as the cog, keeps the starting values: one mast with a square sail
// and no guns.
MvlaModel Ship(const std::string& type, const std::string& pose) {
  MvlaModel model;
  model.texture = "gfx\\anims\\ships.dds";
  struct Mast {
    // Zero selects the slanting sail instead.
    float x, height, sail;  // sail: half the width of its square sail
  };
  // The hull's half length and half beam, the castles' heights, the masts and the guns.
  float length = 1.5f, beam = 0.7f, stern = 0.55f, fore = 0.0f;
  std::vector<Mast> masts = {{0.0f, 3.4f, 0.9f}};
  std::vector<std::array<float, 3>> guns;
  if (type == "galley") {
    // Both guns sit at the bow, just inside the half length of 2.1. Those of the other armed types
    // line the sides, slightly outside the beam.
    length = 2.1f, beam = 0.5f, stern = 0.35f;
    masts = {{0.4f, 2.6f, 0.0f}};
    guns = {{2.0f, 0.6f, -0.2f}, {2.0f, 0.6f, 0.2f}};
  } else if (type == "caravel") {
    length = 1.7f;
    masts = {{0.3f, 3.3f, 0.8f}, {-0.9f, 2.6f, 0.5f}};
    for (float x : {-0.6f, 0.6f})
      for (float z : {-0.75f, 0.75f}) guns.push_back({x, 0.65f, z});
  } else if (type == "carrack") {
    length = 2.0f, beam = 0.8f, stern = 0.9f, fore = 0.55f;
    masts = {{1.1f, 3.2f, 0.7f}, {0.0f, 4.0f, 1.0f}, {-1.2f, 3.0f, 0.55f}};
    for (float x : {-0.9f, -0.3f, 0.3f, 0.9f})
      for (float z : {-0.85f, 0.85f}) guns.push_back({x, 0.65f, z});
  }
  for (int f = 0; f < 3; ++f) {
    // Under way the sails fill and the oars sweep.
    const float billow = pose == "walk" ? 0.06f * float(f) : 0.0f;
    // The oars move evenly about their rest position: -0.12, 0 and 0.12.
    const float sweep = pose == "walk" ? 0.12f * float(f) - 0.12f : 0.0f;
    std::vector<PaintedBox> boxes = {
        Box(-length * 0.8f, 0, -beam * 0.6f, length * 0.8f, 0.35f, beam * 0.6f, HULL),
        Box(-length, 0.35f, -beam, length, 0.8f, beam, HULL),
        Box(-length - 0.02f, 0.8f, -beam - 0.02f, length + 0.02f, 0.88f, beam + 0.02f, TRIM),
        Box(-length, 0.88f, -beam * 0.9f, -length + 0.7f, 0.88f + stern, beam * 0.9f, HULL),
    };
    // Without this test, a ship with no forecastle would get a box of no height.
    if (fore > 0) boxes.push_back(Box(length - 0.7f, 0.88f, -beam * 0.8f, length, 0.88f + fore, beam * 0.8f, HULL));
    for (const Mast& m : masts) {
      boxes.push_back(Box(m.x - 0.06f, 0.8f, -0.06f, m.x + 0.06f, m.height, 0.06f, MAST));
      if (m.sail > 0) {
        boxes.push_back(Box(m.x - 0.05f, m.height - 0.4f, -m.sail - 0.1f, m.x + 0.05f, m.height - 0.3f, m.sail + 0.1f,
                            MAST));
        // Only the forward face moves with the wind; the back stays by the mast. The sail hangs
        // from 0.4 below the masthead down to 1.4, so a mast with a square sail must be higher
        // than 1.8.
        boxes.push_back(
            Box(m.x + 0.08f, 1.4f, -m.sail, m.x + 0.16f + billow, m.height - 0.4f, m.sail, SAIL));
      } else {
        // A slanting sail as three steps, narrower to the top.
        for (int step = 0; step < 3; ++step) {
          // The half lengths are 1.0, 0.7 and 0.4. The top step ends at 2.55, just under the
          // galley's mast of 2.6.
          const float y0 = 0.9f + 0.55f * float(step), half = 1.0f - 0.3f * float(step);
          boxes.push_back(Box(m.x - half + 0.3f, y0, 0.08f, m.x + half - 0.1f, y0 + 0.55f, 0.14f + billow, SAIL));
        }
      }
    }
    if (type == "galley") {
      boxes.push_back(Box(length, 0.1f, -0.1f, length + 0.5f, 0.25f, 0.1f, TRIM));
      // Six pairs of oars, 0.5 apart from x = -1.25 to 1.25 before the sweep is added.
      for (int i = 0; i < 6; ++i) {
        const float x = -1.25f + 0.5f * float(i) + sweep;
        boxes.push_back(Box(x - 0.04f, 0.3f, -beam - 0.8f, x + 0.04f, 0.36f, -beam, MAST));
        boxes.push_back(Box(x - 0.04f, 0.3f, beam, x + 0.04f, 0.36f, beam + 0.8f, MAST));
      }
    }
    MvlaFrame frame = PaintedFrame(boxes);
    // Locator numbers start at 1 and follow the order of guns, so reordering that list renames
    // them. A cog has no guns and gets none.
    if (pose == "fire")
      for (size_t g = 0; g < guns.size(); ++g)
        frame.locators.push_back(
            At("mvl_small_arms_fire_" + std::to_string(g + 1), guns[g][0], guns[g][1], guns[g][2]));
    model.frames.push_back(frame);
  }
  if (pose == "fire") model.effectStartFrame = 1;
  return model;
}

bool SaveMapFigures(const std::string& data) {
  bool ok = true;
  const std::string models = data + "/gfx/models/", anims = data + "/gfx/anims/";
  // Soldier and Ship compare against "walk" and "fire" literally; any other word gives the resting
  // figure.
  const char* const poses[] = {"walk", "idle", "fire"};
  std::string gfx =
      "# Written by modelgen. The cities of each graphical culture: size class 1 to 3 (a ring of houses\n"
      "# more for each) by fort class 1 to 3 (no walls, walls, higher walls with towers), and the\n"
      "# colony's huts.\nobjectTypes = {\n";
  // Appends to gfx by reference, so the entries stand in the order the meshes are saved.
  auto record = [&](const std::string& name, const std::string& file, const std::string& culture) {
    gfx += "\tmeshType = {\n\t\tname = \"" + name + "\"\n\t\txFile = \"gfx/models/" + file +
           "\"\n\t\teffectFile = \"gfx\\FX\\staticmesh.fx\"\n\t\ttextureFile = \"gfx/models/city_" + culture +
           ".dds\"\n\t\ttextureFile = \"gfx/models/mesh_normal.dds\"\n\t}\n";
  };
  for (const Culture& c : kCultures) {
    const std::string culture = c.name;
    // Save stands before "&& ok" here and below so that it still runs after an earlier failure.
    // One bad path then costs one file, and the result still reports it.
    ok = Save(models + "city_" + culture + ".dds", Dds(c.city)) && ok;
    // Nine cities and the colony make ten records for each culture.
    for (int size = 1; size <= 3; ++size)
      for (int fort = 1; fort <= 3; ++fort) {
        const std::string suffix = std::to_string(size) + "_" + std::to_string(fort);
        const std::string file = "city_" + culture + "_" + suffix + ".x";
        ok = Save(models + file, WriteText(PaintedModel(CityBoxes(culture, size, fort)), false)) && ok;
        record(culture + "_city_" + suffix, file, culture);
      }
    const std::string colony = "city_" + culture + "_colony.x";
    ok = Save(models + colony, WriteText(PaintedModel(CityBoxes(culture, 0, 1)), false)) && ok;
    record(culture + "_colony_1", colony, culture);

    ok = Save(anims + "soldier_" + culture + ".dds", Dds(c.soldier)) && ok;
    for (int level = 1; level <= 2; ++level)
      for (const char* pose : poses)
        ok = Save(anims + culture + "_" + std::to_string(level) + "_" + pose + ".mvla",
                  WriteMvla(Soldier(culture, level, pose))) &&
             ok;
  }
  // The added brace closes objectTypes, so this has to wait until the loop over the cultures has
  // added its last record.
  ok = Save(data + "/interface/cities.gfx", gfx + "}\n") && ok;
  ok = Save(anims + "ships.dds", Dds(kShipColours)) && ok;
  for (const char* type : {"cog", "galley", "caravel", "carrack"})
    for (const char* pose : poses)
      ok = Save(anims + type + "_" + pose + ".mvla", WriteMvla(Ship(type, pose))) && ok;
  return ok;
}

}  // namespace modelgen

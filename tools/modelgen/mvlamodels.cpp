/*
 * Builds small animated figures out of axis-aligned boxes and writes them as .mvla text. A figure
 * function lists the boxes of three frames for a pose, has them turned into vertices and indices,
 * and may add a muzzle locator; the writer then prints the model frame by frame. Vertices are flat
 * runs of nine floats, a layout that the box builder and the writer both count on. Pose and kind
 * are matched as plain strings, and an unmatched one falls through to a default instead of
 * failing.
 */
#include "tools/modelgen/mvlamodels.h"

#include <cstdio>

namespace modelgen {

// Each box is six values, low corner first. Faces share no vertices, because each needs its own
// normal and texture corners: a box adds 24 vertices and 72 indices, which is 24 triangles with
// both windings.
MvlaFrame BoxFrame(const std::vector<std::vector<float>>& boxes) {
  MvlaFrame frame;
  for (const std::vector<float>& b : boxes) {
    const float lo[3] = {b[0], b[1], b[2]}, hi[3] = {b[3], b[4], b[5]};
    // Per face: the axis, the side, and the two axes spanning it.
    for (int axis = 0; axis < 3; ++axis)
      for (int side = 0; side < 2; ++side) {
        // The next two axes in cyclic order, so for axis 1 (y) the face spans z and x.
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        // Must be read before the four corners are added; it is the number the first of them will
        // get.
        const unsigned first = unsigned(frame.vertices.size() / 9);
        for (int corner = 0; corner < 4; ++corner) {
          const int cu = corner & 1, cv = corner >> 1;
          float p[3];
          p[axis] = side ? hi[axis] : lo[axis];
          p[u] = cu ? hi[u] : lo[u];
          p[v] = cv ? hi[v] : lo[v];
          float n[3] = {0, 0, 0};
          n[axis] = side ? 1.0f : -1.0f;
          // Position, a constant 0, normal, then texture corner. Changing the length means
          // changing every division by 9 here and in WriteMvla.
          const float vertex[9] = {p[0], p[1], p[2], 0.0f, n[0], n[1], n[2], float(cu), float(cv)};
          frame.vertices.insert(frame.vertices.end(), vertex, vertex + 9);
        }
        // Both windings: the sample is seen from every side without culling concerns.
        const unsigned quad[12] = {first, first + 1, first + 2, first + 2, first + 1, first + 3,
                                   first, first + 2, first + 1, first + 2, first + 3, first + 1};
        frame.indices.insert(frame.indices.end(), quad, quad + 12);
      }
  }
  return frame;
}

std::string WriteMvla(const MvlaModel& model) {
  std::string text = "mvla = {\n";
  // Numbers alone pass through this buffer. Texture and locator names are appended directly, so
  // their length is not limited by it, but they are not escaped and must hold no quote.
  char line[160];
  text += "\ttextureFile = \"" + model.texture + "\"\n";
  std::snprintf(line, sizeof line, "\tspeed = %g\n\tversion = 1.0\n\tversionName = \"modelgen\"\n\tframes = %zu\n",
                model.speed, model.frames.size());
  text += line;
  // A negative start frame means no effect, and the key is left out.
  if (model.effectStartFrame >= 0) {
    std::snprintf(line, sizeof line, "\tEffectStartFrame = %d\n", model.effectStartFrame);
    text += line;
  }
  for (const MvlaFrame& frame : model.frames) {
    std::snprintf(line, sizeof line, "\tframe = {\n\t\tnoOfTriangles = %zu\n\t\tnoOfVertices = %zu\n",
                  frame.indices.size() / 3, frame.vertices.size() / 9);
    text += line;
    text += "\t\tindices = { ";
    for (unsigned index : frame.indices) text += std::to_string(index) + " ";
    text += "}\n\t\tvertices = { ";
    for (size_t i = 0; i < frame.vertices.size(); ++i) {
      // Six significant digits, so coordinates are rounded to that in the file.
      std::snprintf(line, sizeof line, "%g ", frame.vertices[i]);
      text += line;
      // Breaks the line after each whole vertex except the last, which the closing brace follows.
      if (i % 9 == 8 && i + 1 < frame.vertices.size()) text += "\n\t\t\t";
    }
    text += "}\n";
    for (const MvlaLocator& locator : frame.locators) {
      text += "\t\tlocatorname = \"" + locator.name + "\"\n\t\tlocatormatrix = { ";
      for (float value : locator.matrix) {
        std::snprintf(line, sizeof line, "%g ", value);
        text += line;
      }
      text += "}\n";
    }
    text += "\t}\n";
  }
  return text + "}\n";
}

// A pose other than walk or fire leaves all offsets at 0 and yields three equal frames.
MvlaModel SampleFigure(const std::string& pose) {
  MvlaModel model;
  model.texture = "gfx\\anims\\latingfx_1.dds";
  for (int f = 0; f < 3; ++f) {
    // Body, head and a gun arm; x in the file is mirrored when drawn.
    float bob = 0, step = 0, recoil = 0;
    if (pose == "walk") bob = 0.15f * float(f), step = 0.3f * float(f);
    if (pose == "fire") recoil = 0.2f * float(f);
    const std::vector<std::vector<float>> boxes = {
        {-0.5f + step, 0.0f + bob, -0.3f, 0.5f + step, 1.6f + bob, 0.3f},
        {-0.3f + step, 1.7f + bob, -0.25f, 0.3f + step, 2.2f + bob, 0.25f},
        {0.5f + step - recoil, 1.0f + bob, -0.1f, 1.4f + step - recoil, 1.2f + bob, 0.1f},
    };
    MvlaFrame frame = BoxFrame(boxes);
    // In frame 2 the recoil of 0.4 pulls the arm's end from 1.4 to 1.0, and the locator's x is
    // -1.0. Its y of 1.1 is the middle of the arm. Step and bob are 0 in this pose, so the sum
    // leaves them out.
    if (pose == "fire") {
      // Locators are not mirrored: the muzzle's place as drawn, at the arm's far end.
      MvlaLocator muzzle{"mvl_cannon_locator_1", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, recoil - 1.4f, 1.1f, 0, 1}};
      frame.locators.push_back(muzzle);
    }
    model.frames.push_back(frame);
  }
  // Frame 1 is the first with any recoil.
  if (pose == "fire") model.effectStartFrame = 1;
  return model;
}

MvlaModel SiegeCamp(const std::string& pose) {
  MvlaModel model;
  model.texture = "gfx\\anims\\latingfx_1.dds";
  for (int f = 0; f < 3; ++f) {
    // A cannon on its carriage between two wheels; firing, the barrel kicks back.
    const float recoil = pose == "fire" ? 0.15f * float(f) : 0.0f;
    const std::vector<std::vector<float>> boxes = {
        {-0.8f, 0.3f, -0.35f, 0.8f, 0.6f, 0.35f},
        {-0.6f, 0.0f, -0.55f, 0.0f, 0.6f, -0.4f},
        {-0.6f, 0.0f, 0.4f, 0.0f, 0.6f, 0.55f},
        {0.2f - recoil, 0.6f, -0.15f, 1.8f - recoil, 0.9f, 0.15f},
    };
    MvlaFrame frame = BoxFrame(boxes);
    if (pose == "fire") {
      MvlaLocator muzzle{"mvl_cannon_locator_1", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, recoil - 1.8f, 0.75f, 0, 1}};
      frame.locators.push_back(muzzle);
    }
    model.frames.push_back(frame);
  }
  if (pose == "fire") model.effectStartFrame = 1;
  return model;
}

// Fire is treated like walk here: no pose adds a locator or an effect start frame.
MvlaModel ConstructionFigure(const std::string& kind, const std::string& pose) {
  MvlaModel model;
  model.texture = "gfx\\anims\\latingfx_1.dds";
  model.speed = 4.0f;
  for (int f = 0; f < 3; ++f) {
    // Idle stands still; the other poses sway a little, as work goes on.
    const float sway = pose == "idle" ? 0.0f : 0.05f * float(f);
    std::vector<std::vector<float>> boxes;
    // The kind is compared in turn and anything unknown gets the shape of "build", so a misspelt
    // kind still produces a figure.
    if (kind == "build_army")
      boxes = {{-0.7f, 0, -0.5f, 0.7f, 0.8f, 0.5f}, {-0.4f, 0.8f, -0.3f, 0.4f, 1.2f, 0.3f},
               {0.8f, 0, -0.05f, 0.9f + sway, 1.8f, 0.05f}};
    else if (kind == "build_navy")
      boxes = {{-1.2f, 0.2f, -0.4f, 1.2f, 0.6f, 0.4f}, {-0.05f, 0.6f, -0.05f, 0.05f + sway, 2.0f, 0.05f},
               {-1.0f, 0, -0.5f, 1.0f, 0.2f, 0.5f}};
    else if (kind == "build_colony")
      boxes = {{-0.5f, 0, -0.4f, 0.5f, 0.7f, 0.4f}, {-0.6f, 0.7f, -0.5f, 0.6f, 0.9f, 0.5f},
               {-0.9f, 0, 0.6f, 0.9f, 0.3f + sway, 0.65f}};
    else if (kind == "missionary")
      boxes = {{-0.3f, 0, -0.2f, 0.3f, 1.2f, 0.2f}, {-0.2f, 1.25f, -0.15f, 0.2f, 1.6f, 0.15f},
               {0.5f, 0, -0.05f, 0.6f, 2.0f + sway, 0.05f}, {0.3f, 1.5f + sway, -0.05f, 0.8f, 1.6f + sway, 0.05f}};
    else  // "build"
      boxes = {{-0.8f, 0, -0.1f, -0.6f, 1.6f, 0.1f}, {0.6f, 0, -0.1f, 0.8f, 1.6f, 0.1f},
               {-0.9f, 1.6f + sway, -0.15f, 0.9f, 1.8f + sway, 0.15f}, {-0.5f, 0, -0.4f, 0.5f, 0.6f, 0.4f}};
    model.frames.push_back(BoxFrame(boxes));
  }
  return model;
}

}  // namespace modelgen

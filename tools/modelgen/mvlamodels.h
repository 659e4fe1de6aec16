#pragma once
// The sample animated models (".mvla" text form) of data/gfx/anims: the figure latingfx_1 and
// the siege camp seige in their three poses, boxes moved frame by frame.
#include <string>
#include <vector>

namespace modelgen {

struct MvlaLocator {
  std::string name;
  float matrix[16];  // row by row, translation in the fourth row
};

struct MvlaFrame {
  std::vector<float> vertices;  // 9 floats per vertex
  std::vector<unsigned> indices;
  std::vector<MvlaLocator> locators;
};

struct MvlaModel {
  std::string texture;
  float speed = 10.0f;
  int effectStartFrame = -1;  // none written when negative
  std::vector<MvlaFrame> frames;
};

// A frame of axis-aligned boxes, each given by its low and high corner (x0 y0 z0 x1 y1 z1),
// four vertices and two triangles per face with the face's normal and the texture's corners.
MvlaFrame BoxFrame(const std::vector<std::vector<float>>& boxes);
// The text form of the model.
std::string WriteMvla(const MvlaModel& model);
// The three poses of the sample figure: "walk" bobs and steps, "idle" stands, "fire" recoils
// and carries the cannon locator.
MvlaModel SampleFigure(const std::string& pose);
// The siege camp "seige" in the same three poses: a cannon whose muzzle carries the cannon
// locator while it fires.
MvlaModel SiegeCamp(const std::string& pose);
// The figures of work under way, standing beside their progress bars in the same three poses:
// "build" a scaffold, "build_army" a tent and its flag pole, "build_navy" a hull on its slip
// with a mast, "build_colony" a hut behind a fence, "missionary" a figure with a tall cross.
MvlaModel ConstructionFigure(const std::string& kind, const std::string& pose);

}  // namespace modelgen

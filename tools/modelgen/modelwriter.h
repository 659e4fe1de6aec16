#pragma once
// Writes .x model files, text or binary, 32- or 64-bit floats, from a small frame-and-mesh
// description: the sample models, the malformed fuzz seeds and the benchmarks' large models
// are all made through it, so none is written by hand.
#include <cstdint>
#include <string>
#include <vector>

namespace modelgen {

struct Material {
  float colour[4] = {1, 1, 1, 1};
  float power = 0;
  float specular[3] = {0, 0, 0};
  float emissive[3] = {0, 0, 0};
  std::string texture;  // empty: no TextureFilename child
};

// One bone's influences on a mesh: the frame it names, vertex numbers with their weights and
// the offset matrix (16 values) from the mesh's space into the bone's.
struct SkinWeights {
  std::string bone;
  std::vector<uint32_t> vertices;
  std::vector<float> weights;
  std::vector<float> offset;
};

struct Mesh {
  std::string name;
  std::vector<float> positions;  // three a vertex
  std::vector<std::vector<uint32_t>> faces;
  std::vector<float> normals;  // three a normal; none when empty
  std::vector<std::vector<uint32_t>> faceNormals;
  std::vector<float> texcoords;  // two a vertex; none when empty
  std::vector<uint32_t> faceMaterials;
  std::vector<Material> materials;  // no material list when empty
  // Writes this count in place of the vertex count (for malformed files); 0: the real one.
  uint64_t claimedVertices = 0;
  // The binary form writes an XSkinMeshHeader and these after the material list; the text
  // form leaves them out.
  std::vector<SkinWeights> skin;
  // Writes this count in place of a bone's weight count (for malformed files); 0: the real one.
  uint32_t claimedWeights = 0;
};

struct Frame {
  std::string name;
  bool hasMatrix = false;
  std::vector<float> matrix;  // usually 16 values, row by row
  std::vector<Mesh> meshes;
  std::vector<Frame> children;
  bool meshesBeforeMatrix = false;  // the binary form writes the meshes first
};

struct Model {
  std::vector<Frame> frames;
};

// The 16-byte header and the tokens after it.
std::string WriteText(const Model& model, bool float64, const char* version = "0303");
std::string WriteBinary(const Model& model, bool float64, const char* version = "0303");

// The sample shapes.
std::vector<float> Translation(float x, float y, float z);
// Six quads around the origin (half size 1), moved by a frame translation of (10, 0, 0); face
// normals and texture coordinates; materials red, green and a copy of red that no face uses.
Model Cube();
// Axis-aligned boxes (x0 y0 z0 x1 y1 z1 each) in one frame without a matrix; face normals,
// texture coordinates and one white material, so the model takes its colour from its texture.
Model Boxes(const std::vector<std::vector<float>>& boxes);
// A flat grid of cells x cells quads (two triangles each) in one frame, no materials.
Model Grid(uint32_t cells);
// Root (translated by 1, 2, 3) holding a mesh, then Arm (holding Hand, whose matrix list has
// 20 values) and Leg (no matrix); a second top-level frame Other after it.
Model FrameTree();
// A bar along x from 0 to 24 (24 segments, a ring of four vertices at each whole x, 1 across,
// capped), one red material, in the root frame "SkinnedArm" whose child "Bone1" holds
// "Bone2" at x = 12. The rings up to x = 10 follow Bone1 alone, those from x = 14 Bone2 alone;
// the joint's rings at 11, 12 and 13 are weighted 0.75 / 0.25, 0.5 / 0.5 and 0.25 / 0.75.
Model SkinnedArm();
// One triangle whose corners are weighted to five bones together (B0 and B1, B2 and B3, B4),
// the frames B0 to B4 under the root "SkinnedMany".
Model SkinnedMany();

}  // namespace modelgen

/*
 * Turns a tree of frames and meshes into the bytes of an .x file, and builds the sample trees to
 * feed it. Two emitters, one for text and one for binary tokens, walk the same tree depth first
 * and append to a string that starts with the format's header. Neither checks the data: counts,
 * indices and list lengths go out as the description gives them, which is how a deliberately
 * malformed model reaches the file. The shape builders fill plain values that are copied into
 * their parents, so a child has to be complete before it is attached.
 */
#include "tools/modelgen/modelwriter.h"

#include <cstdio>
#include <cstring>

namespace modelgen {
namespace {

// ---- text ----

class TextOut {
 public:
  explicit TextOut(bool float64) : mFloat64(float64) {}
  std::string out;

  void Line(int indent, const std::string& s) { out += std::string(size_t(indent) * 2, ' ') + s + "\n"; }
  // Nine significant digits bring a 32-bit float back exactly and seventeen a double. 0.1f gives
  // 0.100000001 in the short form and 0.10000000149011612 in the long one, the float's own value
  // widened, not 0.1.
  std::string F(float v) const {
    char b[64];
    std::snprintf(b, sizeof b, mFloat64 ? "%.17g" : "%.9g", double(v));
    return b;
  }
  static std::string U(uint64_t v) { return std::to_string(v); }

  // A face is its corner count, then its indices: the cube's first face is "4;0,4,6,2;,". The last
  // face ends in ";;" instead, which closes the list; with no faces just the count line is
  // written.
  void Faces(int indent, const std::vector<std::vector<uint32_t>>& faces) {
    Line(indent, U(faces.size()) + ";");
    for (size_t i = 0; i < faces.size(); ++i) {
      std::string s = U(faces[i].size()) + ";";
      for (size_t k = 0; k < faces[i].size(); ++k) s.append(k ? "," : "").append(U(faces[i][k]));
      Line(indent, s + (i + 1 < faces.size() ? ";," : ";;"));
    }
  }
  // The size of v must be a multiple of width, as the inner loop reads whole groups. A comma
  // follows every group but the last, which gets a semicolon to close the list.
  void Vectors(int indent, const std::vector<float>& v, size_t width) {
    for (size_t i = 0; i < v.size(); i += width) {
      std::string s;
      for (size_t k = 0; k < width; ++k) s += F(v[i + k]) + ";";
      Line(indent, s + (i + width < v.size() ? "," : ";"));
    }
  }
  void Mesh(int indent, const modelgen::Mesh& m) {
    Line(indent, "Mesh " + m.name + " {");
    // A claimed count changes this number alone; the positions below are still written in full, so
    // count and data disagree.
    Line(indent + 1, U(m.claimedVertices ? m.claimedVertices : m.positions.size() / 3) + ";");
    Vectors(indent + 1, m.positions, 3);
    Faces(indent + 1, m.faces);
    if (!m.normals.empty()) {
      Line(indent + 1, "MeshNormals {");
      Line(indent + 2, U(m.normals.size() / 3) + ";");
      Vectors(indent + 2, m.normals, 3);
      Faces(indent + 2, m.faceNormals);
      Line(indent + 1, "}");
    }
    if (!m.texcoords.empty()) {
      Line(indent + 1, "MeshTextureCoords {");
      Line(indent + 2, U(m.texcoords.size() / 2) + ";");
      Vectors(indent + 2, m.texcoords, 2);
      Line(indent + 1, "}");
    }
    if (!m.materials.empty()) {
      Line(indent + 1, "MeshMaterialList {");
      Line(indent + 2, U(m.materials.size()) + ";");
      Line(indent + 2, U(m.faceMaterials.size()) + ";");
      std::string list;
      for (size_t i = 0; i < m.faceMaterials.size(); ++i) list += (i ? "," : "") + U(m.faceMaterials[i]);
      Line(indent + 2, list + ";;");
      for (const Material& mat : m.materials) {
        Line(indent + 2, "Material {");
        Line(indent + 3, F(mat.colour[0]) + ";" + F(mat.colour[1]) + ";" + F(mat.colour[2]) + ";" + F(mat.colour[3]) + ";;");
        Line(indent + 3, F(mat.power) + ";");
        Line(indent + 3, F(mat.specular[0]) + ";" + F(mat.specular[1]) + ";" + F(mat.specular[2]) + ";;");
        Line(indent + 3, F(mat.emissive[0]) + ";" + F(mat.emissive[1]) + ";" + F(mat.emissive[2]) + ";;");
        if (!mat.texture.empty()) Line(indent + 3, "TextureFilename { \"" + mat.texture + "\"; }");
        Line(indent + 2, "}");
      }
      Line(indent + 1, "}");
    }
    Line(indent, "}");
  }
  void Frame(int indent, const modelgen::Frame& f) {
    Line(indent, "Frame " + f.name + " {");
    if (f.hasMatrix) {
      std::string s;
      // The list is written at whatever length it has, so a matrix of 20 values goes out as 20.
      for (size_t i = 0; i < f.matrix.size(); ++i) s += (i ? "," : "") + F(f.matrix[i]);
      Line(indent + 1, "FrameTransformMatrix { " + s + ";; }");
    }
    for (const auto& m : f.meshes) Mesh(indent + 1, m);
    for (const auto& c : f.children) Frame(indent + 1, c);
    Line(indent, "}");
  }

 private:
  bool mFloat64;
};

// ---- binary ----

class BinaryOut {
 public:
  explicit BinaryOut(bool float64) : mFloat64(float64) {}
  std::string out;

  // Bytes go out low first by shifting, so the file is the same on a host of either byte order.
  // U32 builds on this and sends its low half first.
  void U16(uint32_t v) { out += char(v & 255), out += char(v >> 8 & 255); }
  void U32(uint32_t v) { U16(v & 0xFFFF), U16(v >> 16); }
  void Code(uint16_t c) { U16(c); }
  void Name(const std::string& s) {
    Code(1);
    U32(uint32_t(s.size()));
    out += s;
  }
  // Unlike a name, a string is followed by a terminator token, the semicolon (20).
  void String(const std::string& s) {
    Code(2);
    U32(uint32_t(s.size()));
    out += s;
    Code(20);
  }
  void Ints(const std::vector<uint32_t>& v) {
    Code(6);
    U32(uint32_t(v.size()));
    for (uint32_t x : v) U32(x);
  }
  // The length counts values, not bytes, in both widths: three floats give a length of 3 whether
  // 12 or 24 bytes follow. The reader learns the width from the file header, so mFloat64 must
  // match what Header was given.
  void Floats(const std::vector<float>& v) {
    Code(7);
    U32(uint32_t(v.size()));
    for (float f : v) {
      if (mFloat64) {
        double d = f;
        uint64_t bits;
        std::memcpy(&bits, &d, 8);
        U32(uint32_t(bits)), U32(uint32_t(bits >> 32));
      } else {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        U32(bits);
      }
    }
  }
  void Open(const std::string& type, const std::string& name) {
    Name(type);
    // An unnamed object has no name token at all, rather than one of length zero.
    if (!name.empty()) Name(name);
    Code(10);
  }
  void Close() { Code(11); }
  // Flattens the faces into one list led by the face count, each face led by its corner count. The
  // cube's six quads become 1 + 6 * 5 = 31 integers: 6, 4, 0, 4, 6, 2, 4, 1 and so on.
  static std::vector<uint32_t> FaceInts(const std::vector<std::vector<uint32_t>>& faces) {
    std::vector<uint32_t> v{uint32_t(faces.size())};
    for (const auto& f : faces) {
      v.push_back(uint32_t(f.size()));
      v.insert(v.end(), f.begin(), f.end());
    }
    return v;
  }
  void Mesh(const modelgen::Mesh& m) {
    Open("Mesh", m.name);
    // The 64-bit claim is cut to 32 bits here, so a claimed count must stay below 4294967296 to
    // arrive unchanged; 4000000000 does.
    Ints({uint32_t(m.claimedVertices ? m.claimedVertices : m.positions.size() / 3)});
    Floats(m.positions);
    Ints(FaceInts(m.faces));
    if (!m.normals.empty()) {
      Open("MeshNormals", "");
      Ints({uint32_t(m.normals.size() / 3)});
      Floats(m.normals);
      Ints(FaceInts(m.faceNormals));
      Close();
    }
    if (!m.texcoords.empty()) {
      Open("MeshTextureCoords", "");
      Ints({uint32_t(m.texcoords.size() / 2)});
      Floats(m.texcoords);
      Close();
    }
    if (!m.materials.empty()) {
      Open("MeshMaterialList", "");
      std::vector<uint32_t> ints{uint32_t(m.materials.size()), uint32_t(m.faceMaterials.size())};
      ints.insert(ints.end(), m.faceMaterials.begin(), m.faceMaterials.end());
      Ints(ints);
      for (const Material& mat : m.materials) {
        Open("Material", "");
        // One list of eleven floats carries the whole material, so the order colour, power,
        // specular, emissive is the layout itself.
        Floats({mat.colour[0], mat.colour[1], mat.colour[2], mat.colour[3], mat.power, mat.specular[0],
                mat.specular[1], mat.specular[2], mat.emissive[0], mat.emissive[1], mat.emissive[2]});
        if (!mat.texture.empty()) {
          Open("TextureFilename", "");
          String(mat.texture);
          Close();
        }
        Close();
      }
      Close();
    }
    if (!m.skin.empty()) Skin(m);
    Close();
  }
  // The first two header values are fixed whatever the mesh holds; the bone count is taken from
  // the list. Each bone then becomes one object: its frame's name, an integer list and a float
  // list.
  void Skin(const modelgen::Mesh& m) {
    Open("XSkinMeshHeader", "");
    Ints({4, 12, uint32_t(m.skin.size())});
    Close();
    for (const SkinWeights& bone : m.skin) {
      Open("SkinWeights", "");
      String(bone.bone);
      // A claimed count replaces the number for every bone of the mesh, while the vertex numbers
      // and weights keep their real lengths.
      std::vector<uint32_t> ints{m.claimedWeights ? m.claimedWeights : uint32_t(bone.vertices.size())};
      ints.insert(ints.end(), bone.vertices.begin(), bone.vertices.end());
      Ints(ints);
      // Weights and offset matrix share one float list, so a reader finds the matrix by the weight
      // count: a bone with 56 weights writes 72 floats.
      std::vector<float> floats = bone.weights;
      floats.insert(floats.end(), bone.offset.begin(), bone.offset.end());
      Floats(floats);
      Close();
    }
  }
  void Frame(const modelgen::Frame& f) {
    Open("Frame", f.name);
    if (f.meshesBeforeMatrix)
      for (const auto& m : f.meshes) Mesh(m);
    if (f.hasMatrix) {
      Open("FrameTransformMatrix", "");
      Floats(f.matrix);
      Close();
    }
    if (!f.meshesBeforeMatrix)
      for (const auto& m : f.meshes) Mesh(m);
    for (const auto& c : f.children) Frame(c);
    Close();
  }

 private:
  bool mFloat64;
};

// Version and form must be four characters each to make the header 16 bytes. The generator cuts
// and replaces the header at fixed offsets to make some seeds, which relies on this.
std::string Header(const char* version, const char* form, bool float64) {
  return std::string("xof ") + version + form + (float64 ? "0064" : "0032");
}

}  // namespace

std::string WriteText(const Model& model, bool float64, const char* version) {
  TextOut t(float64);
  t.out = Header(version, "txt ", float64) + "\n";
  for (const auto& f : model.frames) t.Frame(0, f);
  return t.out;
}

std::string WriteBinary(const Model& model, bool float64, const char* version) {
  BinaryOut b(float64);
  b.out = Header(version, "bin ", float64);
  for (const auto& f : model.frames) b.Frame(f);
  return b.out;
}

// Row by row with the shift in the last row, the layout for row vectors multiplied from the left.
std::vector<float> Translation(float x, float y, float z) { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}; }

Model Cube() {
  Mesh m;
  m.name = "Cube";
  // The bits of v choose the corner: bit 0 is x, bit 1 is y, bit 2 is z. Vertex 5 is (1, -1, 1)
  // with texture coordinate (1, 0); z plays no part in the coordinate.
  for (uint32_t v = 0; v < 8; ++v) {
    m.positions.push_back(v & 1 ? 1.0f : -1.0f);
    m.positions.push_back(v & 2 ? 1.0f : -1.0f);
    m.positions.push_back(v & 4 ? 1.0f : -1.0f);
    m.texcoords.push_back(v & 1 ? 1.0f : 0.0f);
    m.texcoords.push_back(v & 2 ? 1.0f : 0.0f);
  }
  // Faces run -x, +x, -y, +y, -z, +z, the same order as the normals below, so face f can use
  // normal f at all its corners. By the right-hand rule each winding points outwards.
  m.faces = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
  m.normals = {-1, 0, 0, 1, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, -1, 0, 0, 1};
  for (uint32_t f = 0; f < 6; ++f) m.faceNormals.push_back({f, f, f, f});
  // Faces 0 to 2 are red and 3 to 5 green. The largest valid index is 2, so the seed that writes 3
  // is just past the end.
  m.faceMaterials = {0, 0, 0, 1, 1, 1};
  Material red, green;
  red.colour[1] = red.colour[2] = 0;
  red.power = 5;
  red.texture = "cube_color.dds";
  green.colour[0] = green.colour[2] = 0;
  green.power = 5;
  green.texture = "cube_color.dds";
  m.materials = {red, green, red};
  Frame f;
  f.name = "CubeFrame";
  f.hasMatrix = true;
  f.matrix = Translation(10, 0, 0);
  f.meshes.push_back(std::move(m));
  return Model{{f}};
}

// Each box needs six values with the low corner first; swapping the ends on one axis would turn
// the windings inwards.
Model Boxes(const std::vector<std::vector<float>>& boxes) {
  Mesh m;
  m.name = "Boxes";
  m.normals = {-1, 0, 0, 1, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, -1, 0, 0, 1};
  for (const std::vector<float>& box : boxes) {
    // Taken before the corners are added, since face indices count over the whole mesh: the second
    // box starts at 8 and its first face is 8, 12, 14, 10. The six normals are shared by all boxes
    // and need no such shift.
    const uint32_t first = uint32_t(m.positions.size() / 3);
    for (uint32_t v = 0; v < 8; ++v) {
      m.positions.push_back(v & 1 ? box[3] : box[0]);
      m.positions.push_back(v & 2 ? box[4] : box[1]);
      m.positions.push_back(v & 4 ? box[5] : box[2]);
      m.texcoords.push_back(v & 1 ? 1.0f : 0.0f);
      m.texcoords.push_back(v & 2 ? 1.0f : 0.0f);
    }
    const uint32_t quads[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (uint32_t f = 0; f < 6; ++f) {
      m.faces.push_back({first + quads[f][0], first + quads[f][1], first + quads[f][2], first + quads[f][3]});
      m.faceNormals.push_back({f, f, f, f});
      m.faceMaterials.push_back(0);
    }
  }
  m.materials = {Material{}};
  Frame f;
  f.name = "BoxesFrame";
  f.meshes.push_back(std::move(m));
  return Model{{f}};
}

Model Grid(uint32_t cells) {
  Mesh m;
  m.name = "Grid";
  for (uint32_t y = 0; y <= cells; ++y)
    for (uint32_t x = 0; x <= cells; ++x) {
      m.positions.push_back(float(x));
      m.positions.push_back(0.0f);
      m.positions.push_back(float(y));
    }
  for (uint32_t y = 0; y < cells; ++y)
    for (uint32_t x = 0; x < cells; ++x) {
      // Rows hold cells + 1 vertices, not cells. With cells = 2 the quad at x = 1, y = 1 starts at
      // a = 4 and has corners 4, 7, 8, 5.
      uint32_t a = y * (cells + 1) + x;
      m.faces.push_back({a, a + cells + 1, a + cells + 2, a + 1});
    }
  Frame f;
  f.name = "GridFrame";
  f.meshes.push_back(std::move(m));
  return Model{{f}};
}

Model FrameTree() {
  Mesh tri;
  tri.name = "Body";
  tri.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  tri.faces = {{0, 1, 2}};
  Frame hand;
  hand.name = "Hand";
  hand.hasMatrix = true;
  hand.matrix = Translation(0, 0, 5);
  // Four values beyond the sixteen of a matrix; both writers pass them on, so a reader meets an
  // overlong list.
  for (int i = 0; i < 4; ++i) hand.matrix.push_back(99);
  Frame arm;
  arm.name = "Arm";
  arm.hasMatrix = true;
  arm.matrix = Translation(0, 4, 0);
  // This copies hand, so later changes to it would not reach the tree. Down the chain the
  // translations add up, placing Hand at (1, 6, 8).
  arm.children.push_back(hand);
  Frame leg;
  leg.name = "Leg";
  Frame root;
  root.name = "Root";
  root.hasMatrix = true;
  root.matrix = Translation(1, 2, 3);
  root.meshes.push_back(tri);
  root.meshesBeforeMatrix = true;
  root.children = {arm, leg};
  Frame other;
  other.name = "Other";
  return Model{{root, other}};
}

}  // namespace modelgen

namespace modelgen {

Model SkinnedArm() {
  Mesh m;
  m.name = "ArmMesh";
  const uint32_t rings = 25;
  for (uint32_t r = 0; r < rings; ++r)
    for (uint32_t k = 0; k < 4; ++k) {
      m.positions.push_back(float(r));
      m.positions.push_back(k == 1 || k == 2 ? 0.5f : -0.5f);
      m.positions.push_back(k >= 2 ? 0.5f : -0.5f);
    }
  for (uint32_t r = 0; r + 1 < rings; ++r)
    for (uint32_t k = 0; k < 4; ++k) {
      // The modulo closes the ring: for r = 0, k = 3 the quad is 3, 0, 4, 7.
      const uint32_t a = r * 4 + k, b = r * 4 + (k + 1) % 4;
      m.faces.push_back({a, b, b + 4, a + 4});
    }
  // The first cap runs backwards and the last forwards, so that both face away from the bar.
  m.faces.push_back({3, 2, 1, 0});
  const uint32_t last = (rings - 1) * 4;
  m.faces.push_back({last, last + 1, last + 2, last + 3});
  Material red;
  red.colour[0] = 0.9f, red.colour[1] = 0.1f, red.colour[2] = 0.1f;
  red.emissive[0] = 0.9f, red.emissive[1] = 0.1f, red.emissive[2] = 0.1f;
  m.materials = {red};
  // One entry per face, so this has to follow the caps: 24 * 4 + 2 = 98 faces.
  m.faceMaterials.assign(m.faces.size(), 0);
  // Each offset undoes its bone's rest position, -12 against Bone2's +12, so the unposed mesh
  // keeps its shape.
  SkinWeights one{"Bone1", {}, {}, Translation(0, 0, 0)}, two{"Bone2", {}, {}, Translation(-12, 0, 0)};
  for (uint32_t r = 0; r < rings; ++r) {
    // Ring 11 gives 0.25, 12 gives 0.5 and 13 gives 0.75. These are exact in a float, so a
    // vertex's two weights add up to exactly 1.
    const float toTwo = r <= 10 ? 0.0f : r >= 14 ? 1.0f : float(r - 10) * 0.25f;
    for (uint32_t k = 0; k < 4; ++k) {
      // Zero weights are left out. Bone1 gets rings 0 to 13 and Bone2 rings 11 to 24, 56 vertices
      // each.
      if (toTwo < 1.0f) one.vertices.push_back(r * 4 + k), one.weights.push_back(1.0f - toTwo);
      if (toTwo > 0.0f) two.vertices.push_back(r * 4 + k), two.weights.push_back(toTwo);
    }
  }
  m.skin = {one, two};
  Frame bone2;
  bone2.name = "Bone2";
  bone2.hasMatrix = true;
  bone2.matrix = Translation(12, 0, 0);
  Frame bone1;
  bone1.name = "Bone1";
  bone1.hasMatrix = true;
  bone1.matrix = Translation(0, 0, 0);
  bone1.children = {bone2};
  Frame root;
  root.name = "SkinnedArm";
  root.hasMatrix = true;  // a frame without a matrix has a zero one
  root.matrix = Translation(0, 0, 0);
  root.meshes = {m};
  root.children = {bone1};
  Model model;
  model.frames = {root};
  return model;
}

Model SkinnedMany() {
  Mesh m;
  m.name = "ManyMesh";
  m.positions = {0, 0, 0, 4, 0, 0, 0, 4, 0};
  m.faces = {{0, 1, 2}};
  Material white;
  m.materials = {white};
  m.faceMaterials = {0};
  Frame root;
  root.name = "SkinnedMany";
  root.hasMatrix = true;
  root.matrix = Translation(0, 0, 0);
  // Bones 0 and 1 share corner 0, bones 2 and 3 share corner 1, at 0.5 each; bone 4 has corner 2
  // to itself and so needs weight 1.
  const uint32_t vertexOf[5] = {0, 0, 1, 1, 2};
  for (uint32_t b = 0; b < 5; ++b) {
    const std::string name = "B" + std::to_string(b);
    m.skin.push_back({name, {vertexOf[b]}, {b == 4 ? 1.0f : 0.5f}, Translation(0, 0, 0)});
    Frame bone;
    bone.name = name;
    bone.hasMatrix = true;
    bone.matrix = Translation(0, 0, 0);
    root.children.push_back(bone);
  }
  // The mesh is copied in after the loop, once its skin list holds all five bones.
  root.meshes = {m};
  Model model;
  model.frames = {root};
  return model;
}

}  // namespace modelgen

/*
 * Turns parsed .x objects into one finished mesh record. ReadIntermediateMesh drives the work: a
 * recursive walk gathers Mesh objects and their matrices in two parallel lists, then each mesh is
 * read, triangulated and transformed in its own record before any joining. The steps share the
 * arrays of IntermediateMeshData and change their meaning, so their order matters: faces starts as
 * counted records and ends as bare triples, while faceMaterials goes from one entry per face to
 * one per triangle and is emptied once the triangles are grouped. Fail logs and throws; some
 * mismatches are only logged.
 */
#include "platform/d3dxfile/intermediatemesh.h"

#include <cmath>
#include <cstring>

#include "platform/d3dximage/osexcept.h"
#include "platform/d3dxmath/d3dxmath.h"
#include "platform/win32/debug.h"
#include "platform/win32/stricmp.h"

namespace Halvik {
namespace {

using Windows::D3DXVECTOR2;
using Windows::D3DXVECTOR3;
using Windows::DWORD;

// Bounds the recursion of the frame walk, so a deeply nested file is refused instead of exhausting
// the stack. The top-level object has depth 0, so depth 64 still passes and 65 fails.
constexpr int kMaxFrameDepth = 64;

[[noreturn]] void Fail(const char* line) {
  QLDX_Log(15, "%s", line);
  THROW_OS_EXCEPT("couldn't load .x file");
}

// Fetches a member's bytes or does not return at all, so callers need no error check of their own,
// only a check of size. The readers below copy out of the pointer with memcpy because the bytes
// need not be aligned for wider types.
const uint8_t* Member(IDirectXFileDataImp& o, const char* name, DWORD& size, const char* line) {
  void* data = nullptr;
  size = 0;
  if (o.GetData(name, &size, &data) != 0) Fail(line);
  return static_cast<const uint8_t*>(data);
}

uint32_t ReadCount(IDirectXFileDataImp& o, const char* name, const char* line) {
  DWORD size;
  const uint8_t* p = Member(o, name, size, line);
  if (size < 4) Fail(line);
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// n floats of a member, widened from the file's 32- or 64-bit floats.
std::vector<float> ReadFloats(IDirectXFileDataImp& o, const char* name, uint64_t n, const char* line) {
  DWORD size;
  const uint8_t* p = Member(o, name, size, line);
  const uint32_t width = o.FloatWidth();
  // n is 64 bits wide so that a count from the file cannot wrap: 0xFFFFFFFF vertices times 3
  // floats times 8 bytes still fits. Comparing before the vector is made also means a huge count
  // is refused instead of being allocated.
  if (uint64_t(size) < n * width) Fail(line);
  std::vector<float> out(static_cast<size_t>(n));
  for (size_t i = 0; i < out.size(); ++i) {
    if (width == 8) {
      double d;
      std::memcpy(&d, p + i * 8, 8);
      out[i] = float(d);
    } else {
      std::memcpy(&out[i], p + i * 4, 4);
    }
  }
  return out;
}

std::vector<uint32_t> ReadWords(IDirectXFileDataImp& o, const char* name, const char* line) {
  DWORD size;
  const uint8_t* p = Member(o, name, size, line);
  // The length comes from the bytes present, not from a count in the file, and a tail of fewer
  // than 4 bytes is dropped. Callers must compare the result with their own count.
  std::vector<uint32_t> out(size / 4);
  if (!out.empty()) std::memcpy(out.data(), p, out.size() * 4);
  return out;
}

std::vector<D3DXVECTOR3> Triples(const std::vector<float>& f) {
  std::vector<D3DXVECTOR3> out(f.size() / 3);
  for (size_t i = 0; i < out.size(); ++i) out[i] = {f[3 * i], f[3 * i + 1], f[3 * i + 2]};
  return out;
}

IDirectXFileDataImp* Child(Windows::IDirectXFileObject* o) { return static_cast<IDirectXFileDataImp*>(o); }

// Cuts face records into fans; counts are bounded by the record block.
std::vector<uint32_t> Fans(const std::vector<uint32_t>& raw, uint32_t count, std::vector<uint32_t>* sizes,
                           const char* what) {
  std::vector<uint32_t> out;
  size_t at = 0;
  // Each record is a corner count followed by that many numbers. The record {4, 0, 1, 2, 3} gives
  // (0, 1, 2) and (0, 2, 3): the first corner is shared and the winding is kept. A face of fewer
  // than three corners gives no triangle but still gets an entry in sizes, which keeps sizes
  // parallel to the faces.
  for (uint32_t f = 0; f < count; ++f) {
    if (at >= raw.size()) Fail(what);
    uint32_t n = raw[at++];
    // Written as a subtraction because at + n could wrap where size_t has 32 bits; at never
    // exceeds raw.size() here, so the difference cannot go below zero.
    if (n > raw.size() - at) Fail(what);
    if (sizes) sizes->push_back(n);
    for (uint32_t k = 2; k < n; ++k) {
      out.push_back(raw[at]);
      out.push_back(raw[at + k - 1]);
      out.push_back(raw[at + k]);
    }
    at += n;
  }
  return out;
}

}  // namespace

// Fills the record from the Mesh object's own members first, then from its children in file order.
// Children of other types are passed over. The faces stay in their counted form until
// PreprocessAndTriangulizeFaces, which also does the checks of face and normal numbers.
void IntermediateMeshData::ReadMeshIn(IDirectXFileDataImp& object) {
  const uint32_t nVertices = ReadCount(object, "nVertices", "GetData() 1 for Mesh failed");
  positions = Triples(ReadFloats(object, "vertices", uint64_t(nVertices) * 3, "GetData() 2 for Mesh failed"));
  faceCount = ReadCount(object, "nFaces", "GetData() 3 for Mesh failed");
  faces = ReadWords(object, "faces", "GetData() 4 for Mesh failed");
  Windows::IDirectXFileObject* child = nullptr;
  Windows::HRESULT r;
  while ((r = object.GetNextObject(&child)) == 0) {
    IDirectXFileDataImp& c = *Child(child);
    const std::string& type = c.TemplateName();
    if (type == "MeshNormals") {
      uint32_t n = ReadCount(c, "nNormals", "GetData() 1 for MeshNormals failed");
      normals = Triples(ReadFloats(c, "normals", uint64_t(n) * 3, "GetData() 2 for MeshNormals failed"));
      faceNormalCount = ReadCount(c, "nFaceNormals", "GetData() 3 for MeshNormals failed");
      faceNormals = ReadWords(c, "faceNormals", "GetData() 4 for MeshNormals failed");
    } else if (type == "MeshTextureCoords") {
      uint32_t n = ReadCount(c, "nTextureCoords", "GetData() 1 for MeshTextureCoords failed");
      // A different count is logged and reading goes on; CheckCornerIndices later refuses the mesh
      // if a triangle names a vertex that has no texture coordinate.
      if (n != nVertices) QLDX_Log(15, "Error: number of texture coords different than number of vertices");
      std::vector<float> f = ReadFloats(c, "textureCoords", uint64_t(n) * 2, "GetData() 2 for MeshTextureCoords failed");
      texcoords.resize(n);
      for (size_t i = 0; i < n; ++i) texcoords[i] = {f[2 * i], f[2 * i + 1]};
    } else if (type == "MeshMaterialList") {
      uint32_t nMaterials = ReadCount(c, "nMaterials", "GetData() 1 for MeshMaterialList failed");
      uint32_t nIndexes = ReadCount(c, "nFaceIndexes", "GetData() 2 for MeshMaterialList failed");
      faceMaterials = ReadWords(c, "faceIndexes", "GetData() 3 for MeshMaterialList failed");
      // Surplus entries are cut off before the check, so only those that count can fail it. A list
      // shorter than the faces is accepted here and filled out during triangulation.
      if (faceMaterials.size() > nIndexes) faceMaterials.resize(nIndexes);
      for (uint32_t m : faceMaterials)
        if (m >= nMaterials) Fail("Material index beyond the material list in .x file");
      ReadMaterialsIn(c, nMaterials);
    } else if (readSkin && type == "XSkinMeshHeader") {
      // The value is dropped; the call only insists that the member exists and holds at least 4
      // bytes.
      ReadCount(c, "nBones", "GetData() 3 for XSkinMeshHeader failed");
      skinHeader = true;
    } else if (readSkin && type == "SkinWeights") {
      ReadSkinWeights(c, nVertices);
    } else if (type == "DeclData") {
      uint32_t n = ReadCount(c, "nElements", "GetData() 1 for DeclData failed");
      if (n != 0) {
        std::vector<uint32_t> words = ReadWords(c, "Elements", "GetData() 2 for DeclData failed");
        if (words.size() < uint64_t(n) * 4) Fail("GetData() 2 for DeclData failed");
        // Each element takes four words from the file, which become Type, Method, Usage and
        // UsageIndex, cut to their low byte. Stream and Offset are left at 0.
        declElements.resize(n);
        for (uint32_t i = 0; i < n; ++i)
          declElements[i] = {0, 0, Windows::BYTE(words[4 * i]), Windows::BYTE(words[4 * i + 1]),
                             Windows::BYTE(words[4 * i + 2]), Windows::BYTE(words[4 * i + 3])};
      }
      uint32_t nWords = ReadCount(c, "nDWords", "GetData() 3 for DeclData failed");
      if (nWords != 0) declData = ReadWords(c, "data", "GetData() 4 for DeclData failed");
    }
  }
  // Without texture coordinates a texture cannot be mapped, so the names are dropped. This has to
  // wait until the children are all read, since the material list may come before the coordinates.
  if (r == Windows::DXFILEERR_NOMOREOBJECTS && texcoords.empty())
    for (IntermediateMaterial& m : materials) m.texture.reset();
}

void IntermediateMeshData::ReadSkinWeights(IDirectXFileDataImp& c, uint32_t vertexCount) {
  SkinWeightsRecord record;
  DWORD size = 0;
  const auto* name =
      reinterpret_cast<const char*>(Member(c, "transformNodeName", size, "GetData() 1 for SkinWeights failed"));
  // The name may fill its bytes without a terminator, so size bounds the scan.
  record.bone.assign(name ? name : "", name ? strnlen(name, size) : 0);
  // The count is bounded by the members' bytes: a list shorter than it is refused.
  const uint32_t n = ReadCount(c, "nWeights", "GetData() 2 for SkinWeights failed");
  record.vertices = ReadWords(c, "vertexIndices", "GetData() 3 for SkinWeights failed");
  if (record.vertices.size() < n) Fail("Skin weight list shorter than its count in .x file");
  // Extra entries are dropped before the range check, leaving vertices and weights with exactly n
  // entries each, so that entry i of one belongs to entry i of the other.
  record.vertices.resize(n);
  for (uint32_t v : record.vertices)
    if (v >= vertexCount) Fail("Skin weight vertex index beyond the vertices in .x file");
  record.weights = ReadFloats(c, "weights", n, "GetData() 4 for SkinWeights failed");
  std::vector<float> m = ReadFloats(c, "matrixOffset", 16, "GetData() 5 for SkinWeights failed");
  // The 16 floats are copied in file order, row by row, into the matrix; ReadFloats has already
  // narrowed 64-bit values.
  std::memcpy(&record.offset.m[0][0], m.data(), sizeof record.offset.m);
  skinWeights.push_back(std::move(record));
}

// Reads children until count materials have been found. A child of another type is logged and
// skipped without being counted. If the children run out or the reader fails first, the whole list
// is emptied, so the result holds either count materials or none.
void IntermediateMeshData::ReadMaterialsIn(IDirectXFileDataImp& list, uint32_t count) {
  materials.clear();
  uint32_t read = 0;
  Windows::IDirectXFileObject* child = nullptr;
  while (read < count) {
    Windows::HRESULT r = list.GetNextObject(&child);
    if (r != 0) {
      QLDX_Log(15, r == Windows::DXFILEERR_NOMOREOBJECTS ? "Too few materials in material list!!!"
                                                         : "Failed reading child object from material list!!!");
      materials.clear();
      return;
    }
    IDirectXFileDataImp& c = *Child(child);
    if (c.TemplateName() != "Material") {
      QLDX_Log(15, "Unrecognized material list child: '%s'", c.TemplateName().c_str());
      continue;
    }
    IntermediateMaterial m;
    std::vector<float> face = ReadFloats(c, "faceColor", 4, "GetData() 1 for Material failed");
    m.material.Diffuse = {face[0], face[1], face[2], face[3]};
    // The ambient colour is not read from a member of its own; it repeats the face colour.
    m.material.Ambient = m.material.Diffuse;
    m.material.Power = ReadFloats(c, "power", 1, "GetData() 2 for Material failed")[0];
    std::vector<float> s = ReadFloats(c, "specularColor", 3, "GetData() 3 for Material failed");
    m.material.Specular = {s[0], s[1], s[2], 0};
    std::vector<float> e = ReadFloats(c, "emissiveColor", 3, "GetData() 3 for Material failed");
    m.material.Emissive = {e[0], e[1], e[2], 0};
    Windows::IDirectXFileObject* texture = nullptr;
    // Only the first child is asked for. No child at all is normal and leaves texture unset, which
    // MaterialsAreEqual tells apart from a texture with an empty name.
    Windows::HRESULT t = c.GetNextObject(&texture);
    if (t == 0) {
      IDirectXFileDataImp& tex = *Child(texture);
      if (Windows::_stricmp(tex.TemplateName().c_str(), "TextureFilename") != 0)
        Fail("Child of Material is not a texture!!! Add some code here");
      DWORD size = 0;
      void* data = nullptr;
      tex.GetData(nullptr, &size, &data);
      const char* text = static_cast<const char*>(data);
      m.texture = std::string(text ? text : "", text ? strnlen(text, size) : 0);
    } else if (t != Windows::DXFILEERR_NOMOREOBJECTS) {
      Fail("GetNextObject() for Material failed");
    }
    materials.push_back(std::move(m));
    ++read;
  }
  // One more child is requested just to learn whether the list goes on; a surplus is logged and
  // ignored.
  if (count > 0 && list.GetNextObject(&child) != Windows::DXFILEERR_NOMOREOBJECTS)
    QLDX_Log(15, "Warning: Too many materials in material list!!!");
}

// Replaces the counted records by plain triangles in faces, faceNormals and faceMaterials
// together, so that triangle t has the same place in all three. New arrays are built first and
// moved in at the end, because the material step still needs the original face sizes.
void IntermediateMeshData::PreprocessAndTriangulizeFaces() {
  const bool withNormals = HasFaceNormals();
  if (withNormals && faceNormalCount != faceCount) Fail("Error: not all faces have normals!");
  std::vector<uint32_t> faceSizes, normalSizes;
  std::vector<uint32_t> tris = Fans(faces, faceCount, &faceSizes, "Face list shorter than its count in .x file");
  std::vector<uint32_t> normalTris;
  if (withNormals) {
    normalTris = Fans(faceNormals, faceNormalCount, &normalSizes, "Face normal list shorter than its count in .x file");
    // Equal sizes face by face make both fans cut alike, so corner c of a triangle finds its
    // normal at the same position. Equal totals would not be enough: sizes {3, 4} and {4, 3} both
    // give three triangles but pair the wrong corners.
    for (size_t f = 0; f < faceSizes.size(); ++f)
      if (faceSizes[f] != normalSizes[f]) Fail("Error: different count of normal indexes and face indexes in face!");
  }
  std::vector<uint32_t> triMaterials;
  if (!faceMaterials.empty()) {
    // Each triangle inherits the material of its face: a quad with material 5 and a triangle with
    // material 7 give {5, 5, 7}. Faces past the end of a short list keep the last material seen,
    // so a list of one entry covers the whole mesh.
    uint32_t material = 0;
    for (size_t f = 0; f < faceSizes.size(); ++f) {
      if (f < faceMaterials.size()) material = faceMaterials[f];
      for (uint32_t k = 2; k < faceSizes[f]; ++k) triMaterials.push_back(material);
    }
  }
  faces = std::move(tris);
  faceCount = uint32_t(faces.size() / 3);
  if (withNormals) {
    faceNormals = std::move(normalTris);
    faceNormalCount = faceCount;
  }
  if (!faceMaterials.empty()) faceMaterials = std::move(triMaterials);
  CheckCornerIndices();
}

// Relies on triangulated arrays; in counted records the counts themselves would be taken for
// vertex numbers. When there are no face normals, a corner's vertex number also picks its normal,
// hence the extra check against normals.
void IntermediateMeshData::CheckCornerIndices() const {
  for (uint32_t v : faces) {
    if (v >= positions.size()) Fail("Face vertex index beyond the vertices in .x file");
    if (!texcoords.empty() && v >= texcoords.size()) Fail("Face vertex index beyond the texture coords in .x file");
    if (!normals.empty() && !HasFaceNormals() && v >= normals.size())
      Fail("Face vertex index beyond the normals in .x file");
  }
  for (uint32_t n : faceNormals)
    if (n >= normals.size()) Fail("Face normal index beyond the normals in .x file");
}

void IntermediateMeshData::TransformVerticesAndNormals(const Windows::D3DXMATRIX& m) {
  for (D3DXVECTOR3& p : positions) {
    D3DXVECTOR3 moved;
    Windows::D3DXVec3TransformCoord(&moved, &p, &m);
    p = moved;
  }
  if (normals.empty()) return;
  // Normals use the transposed inverse so that they stay perpendicular under uneven scaling. With
  // x scaled by 2, the normal direction (1, 1, 0) becomes (0.5, 1, 0), not (2, 1, 0). The length
  // changes too, which is why each result is normalised.
  Windows::D3DXMATRIX inverse, n;
  Windows::D3DXMatrixInverse(&inverse, nullptr, &m);
  Windows::D3DXMatrixTranspose(&n, &inverse);
  for (D3DXVECTOR3& v : normals) {
    D3DXVECTOR3 turned, unit;
    Windows::D3DXVec3TransformNormal(&turned, &v, &n);
    Windows::D3DXVec3Normalize(&unit, &turned);
    v = unit;
  }
}

// Joins triangulated records one after another. The object is reset before copying, so it must not
// be one of the records itself. An optional array survives only if every record can supply it.
// Vertex declarations must be identical, byte for byte, to those of the first record. Skin records
// are not carried over.
void IntermediateMeshData::MergeFromMeshes(const std::vector<IntermediateMeshData*>& records) {
  bool allNormals = true, allTexcoords = true, allFaceNormals = true, allFaceMaterials = true, anyFaceNormals = false;
  uint64_t faceTotal = 0, faceNormalTotal = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    const IntermediateMeshData& r = *records[i];
    const int n = int(i);
    if (r.positions.size() != r.texcoords.size())
      QLDX_Log(15, "Number of texcoords different than number of verticas in mesh %d. It's gonna crash!", n);
    if (r.HasFaceNormals() && r.faceNormalCount != r.faceCount)
      QLDX_Log(15, "Number of faces different than number of face normals in mesh %d. It's gonna crash!", n);
    if (r.faceCount != r.faceMaterials.size())
      QLDX_Log(15, "Number of faces different than number of face material indexes in mesh %d. It's gonna crash!", n);
    if (r.declElements.size() != records[0]->declElements.size() ||
        (!r.declElements.empty() && std::memcmp(r.declElements.data(), records[0]->declElements.data(),
                                                r.declElements.size() * sizeof r.declElements[0]) != 0))
      Fail("Unhandled: vertex declarations differ in meshes to be merged!");
    allNormals = allNormals && !r.normals.empty();
    allTexcoords = allTexcoords && r.texcoords.size() >= r.positions.size() && !r.texcoords.empty();
    allFaceNormals = allFaceNormals && r.HasFaceNormals();
    anyFaceNormals = anyFaceNormals || r.HasFaceNormals();
    allFaceMaterials = allFaceMaterials && r.faceMaterials.size() == r.faceCount && !r.materials.empty();
    faceTotal += r.faceCount;
    faceNormalTotal += r.faceNormalCount;
  }
  if (anyFaceNormals && faceTotal != faceNormalTotal)
    QLDX_Log(15, "Summary number of faces different than summary number of face normals. It's gonna crash!");
  // Arrays that some records lack are left out of the join, so nothing absent is read.
  *this = IntermediateMeshData();
  // Each record numbers its vertices, normals and materials from 0, so its numbers are shifted by
  // what earlier records added. If the first mesh has 4 vertices, vertex 2 of the second becomes
  // 6.
  uint32_t vertexBase = 0, normalBase = 0, materialBase = 0;
  for (const IntermediateMeshData* r : records) {
    positions.insert(positions.end(), r->positions.begin(), r->positions.end());
    if (allNormals) normals.insert(normals.end(), r->normals.begin(), r->normals.end());
    // Texture coordinates beyond the number of positions are cut off, because a surplus would
    // shift those of the following records away from their vertices.
    if (allTexcoords) texcoords.insert(texcoords.end(), r->texcoords.begin(), r->texcoords.begin() + long(r->positions.size()));
    for (uint32_t v : r->faces) faces.push_back(v + vertexBase);
    if (allNormals && allFaceNormals)
      for (uint32_t v : r->faceNormals) faceNormals.push_back(v + normalBase);
    if (allFaceMaterials) {
      for (uint32_t m : r->faceMaterials) faceMaterials.push_back(m + materialBase);
      materials.insert(materials.end(), r->materials.begin(), r->materials.end());
    }
    declData.insert(declData.end(), r->declData.begin(), r->declData.end());
    vertexBase += uint32_t(r->positions.size());
    normalBase += uint32_t(r->normals.size());
    materialBase += uint32_t(r->materials.size());
  }
  // The counts are taken from the joined arrays, so faceNormalCount becomes 0 when the face
  // normals were left out and HasFaceNormals agrees with the data.
  faceCount = uint32_t(faces.size() / 3);
  faceNormalCount = uint32_t(faceNormals.size() / 3);
  CheckCornerIndices();
}

bool IntermediateMeshData::MaterialsAreEqual(const IntermediateMaterial& a, const IntermediateMaterial& b) {
  if (a.texture != b.texture) return false;
  // Compares bits, not values: 0.0 and -0.0 count as different. The texture names above are
  // compared with case.
  return std::memcmp(&a.material, &b.material, sizeof a.material) == 0;
}

// Compares each material with those before it and fills the gap of a duplicate with the last one.
// For {A, B, A, C}, entry 2 equals entry 0, so its faces are renamed to 0, C moves from 3 to 2 and
// the result is {A, B, C}. Must run while faceMaterials is still filled, as it is the only link
// from triangles to materials.
void IntermediateMeshData::MergeIdenticalMaterials() {
  uint32_t removed = 0;
  uint32_t count = uint32_t(materials.size());
  auto rename = [&](uint32_t from, uint32_t to) {
    for (uint32_t& m : faceMaterials)
      if (m == from) m = to;
  };
  for (uint32_t j = 1; j < count - removed;) {
    bool merged = false;
    for (uint32_t k = 0; k < j; ++k) {
      if (!MaterialsAreEqual(materials[j], materials[k])) continue;
      // The duplicate's number has to be freed before the last material takes it over; in the
      // other order the triangles of both would be mixed up.
      rename(j, k);
      uint32_t last = count - removed - 1;
      materials[j] = materials[last];
      rename(last, j);
      ++removed;
      merged = true;
      break;
    }
    // After a merge j stays, since the material just moved into that place has not been compared
    // yet.
    if (!merged) ++j;
  }
  materials.resize(count - removed);
}

// Groups the triangles by material in place and counts each group; subset i starts where the
// counts before it add up to. Materials {1, 0, 1, 0} become {0, 0, 1, 1} with counts {2, 2}. The
// order inside a group may change: for {1, 1, 0} the two triangles of material 1 trade places.
// Without face materials nothing is done and subsetFaceCounts is left as it was.
void IntermediateMeshData::CreateMeshSubsets() {
  if (faceMaterials.empty()) return;
  const bool withNormals = faceNormals.size() == faces.size();
  subsetFaceCounts.assign(materials.size(), 0);
  size_t placed = 0;
  for (uint32_t i = 0; i < materials.size(); ++i) {
    // Triangles before placed are settled, so each pass starts there and not at 0.
    for (size_t t = placed; t < faceMaterials.size(); ++t) {
      if (faceMaterials[t] != i) continue;
      for (int c = 0; c < 3; ++c) {
        std::swap(faces[3 * t + c], faces[3 * placed + c]);
        if (withNormals) std::swap(faceNormals[3 * t + c], faceNormals[3 * placed + c]);
      }
      // The displaced triangle's material must be saved to t before placed is overwritten. When t
      // equals placed, both lines leave the value unchanged.
      faceMaterials[t] = faceMaterials[placed];
      faceMaterials[placed] = i;
      ++placed;
      ++subsetFaceCounts[i];
    }
  }
  // Order and counts now say which material a triangle has, and a second call returns at once.
  faceMaterials.clear();
}

void IntermediateMeshData::RemoveUnusedMaterials() {
  if (subsetFaceCounts.empty()) {
    QLDX_Log(15, "Not enough data to remove unused materials, create subsets first");
    return;
  }
  size_t keep = 0;
  // Closes the gaps in both lists in step: counts {3, 0, 2} become {3, 2}. The triangles need no
  // change, because an empty subset covers none and the order of the others is kept. keep never
  // passes i, so no unread entry is overwritten.
  for (size_t i = 0; i < materials.size(); ++i) {
    if (subsetFaceCounts[i] == 0) continue;
    if (keep != i) materials[keep] = std::move(materials[i]);
    subsetFaceCounts[keep] = subsetFaceCounts[i];
    ++keep;
  }
  materials.resize(keep);
  subsetFaceCounts.resize(keep);
}

bool ProcessRecursivelyXFrameHierarchy(IDirectXFileDataImp& object, std::vector<IDirectXFileDataImp*>& meshes,
                                       std::vector<Windows::D3DXMATRIX>& matrices, Windows::D3DXMATRIX& m,
                                       int depth) {
  // Returning false unwinds the whole walk, since each level passes a child's failure on.
  if (depth > kMaxFrameDepth) return false;
  const std::string& type = object.TemplateName();
  if (type == "FrameTransformMatrix") {
    DWORD size = 0;
    void* data = nullptr;
    if (object.GetData(nullptr, &size, &data) != 0) return false;
    Windows::D3DXMATRIX local;
    const uint32_t width = object.FloatWidth();
    if (size < 16 * width) return false;
    for (int i = 0; i < 16; ++i) {
      if (width == 8) {
        double d;
        std::memcpy(&d, static_cast<uint8_t*>(data) + i * 8, 8);
        local.m[i / 4][i % 4] = float(d);
      } else {
        std::memcpy(&local.m[i / 4][i % 4], static_cast<uint8_t*>(data) + i * 4, 4);
      }
    }
    Windows::D3DXMATRIX product;
    // The frame's own matrix comes first in the product, so with row vectors a point goes through
    // it before the outer ones. The result is written to the caller's matrix and thus applies to
    // the siblings that follow; a Mesh standing before the transform keeps the earlier matrix.
    Windows::D3DXMatrixMultiply(&product, &local, &m);
    m = product;
    return true;
  }
  if (type == "Mesh") {
    // Both lists grow together, so matrices[i] belongs to meshes[i]. Plain pointers are stored,
    // and the objects must stay alive until ReadMeshIn has used them.
    meshes.push_back(&object);
    matrices.push_back(m);
    return true;
  }
  // Children work on a copy, so a transform inside this object does not reach the objects beside
  // it.
  Windows::D3DXMATRIX local = m;
  Windows::IDirectXFileObject* child = nullptr;
  Windows::HRESULT r;
  while ((r = object.GetNextObject(&child)) == 0)
    if (!ProcessRecursivelyXFrameHierarchy(*Child(child), meshes, matrices, local, depth + 1)) return false;
  return r == Windows::DXFILEERR_NOMOREOBJECTS;
}

void ReadIntermediateMesh(IDirectXFileEnumObjectImp& in, const char* path, IntermediateMeshData& out) {
  std::vector<IDirectXFileDataImp*> meshes;
  std::vector<Windows::D3DXMATRIX> matrices;
  Windows::IDirectXFileData* object = nullptr;
  Windows::HRESULT r;
  while ((r = in.GetNextDataObject(&object)) == 0) {
    // Every top-level object starts from identity; a transform in one does not affect the next.
    Windows::D3DXMATRIX m;
    Windows::D3DXMatrixIdentity(&m);
    if (!ProcessRecursivelyXFrameHierarchy(*static_cast<IDirectXFileDataImp*>(object), meshes, matrices, m))
      Fail("ProcessRecursivelyXFrameHierarchy() in ID3DXMeshImp::LoadFile_x() failed!!");
  }
  if (r != Windows::DXFILEERR_NOMOREOBJECTS) Fail("GetNextDataObject() in ID3DXMeshImp::LoadFile_x() failed!!");
  if (meshes.empty()) {
    QLDX_Log(15, "No meshes in file '%s' in LoadFile_x()", path);
    THROW_OS_EXCEPT("couldn't load .x file");
  }
  // Each mesh has its own matrix, so the transform is applied before joining. readSkin keeps its
  // default of false here, so skin children are skipped.
  std::vector<IntermediateMeshData> records(meshes.size());
  for (size_t i = 0; i < meshes.size(); ++i) {
    records[i].ReadMeshIn(*meshes[i]);
    records[i].PreprocessAndTriangulizeFaces();
    records[i].TransformVerticesAndNormals(matrices[i]);
  }
  if (records.size() == 1) {
    out = std::move(records[0]);
  } else {
    std::vector<IntermediateMeshData*> all;
    for (auto& r2 : records) all.push_back(&r2);
    out.MergeFromMeshes(all);
  }
  // The order is fixed: merging needs faceMaterials, which CreateMeshSubsets empties, and
  // RemoveUnusedMaterials needs the counts made by CreateMeshSubsets.
  out.MergeIdenticalMaterials();
  out.CreateMeshSubsets();
  out.RemoveUnusedMaterials();
}

}  // namespace Halvik

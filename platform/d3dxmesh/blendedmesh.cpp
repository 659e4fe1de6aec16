// The skinned mesh made for the device's vertex blending: the faces grouped into bone
// combinations, each combination's vertices copied with their blend weights after the
// position, and the records that tell the drawer which bones each combination blends.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/d3d9/primitives.h"
#include "platform/d3dxmesh/meshimp.h"
#include "platform/d3dxmesh/skininfo.h"

namespace Halvik {

using Windows::DWORD;
using Windows::HRESULT;

namespace {

constexpr uint32_t kMostBones = 4;  // three weights and the implied one
// Has every bit set, so it is never below a face count. It marks unused bone slots and also
// missing neighbours.
constexpr DWORD kNoBone = std::numeric_limits<DWORD>::max();
// The conversion returns this for any failure once it starts making the new mesh, a failed lock
// included.
constexpr HRESULT kOutOfMemory = int32_t(0x8007000E);

// Three indices a face, in face order, so face f owns indices 3f to 3f + 2.
struct SSourceFaces {
  std::vector<uint32_t> indices;
  std::vector<uint32_t> attributes;  // one a face
};

// The mesh's corners (bounded by its index buffer) and each face's subset; every corner
// must name one of its vertices.
HRESULT ReadFaces(Windows::ID3DXMesh& mesh, SSourceFaces& out) {
  Windows::IDirect3DIndexBuffer9* buffer = nullptr;
  // ID3DXMeshImp lends its buffer without adding a reference, so there is nothing to release here.
  mesh.GetIndexBuffer(&buffer);
  if (!buffer) return Windows::D3DERR_INVALIDCALL;
  Windows::D3DINDEXBUFFER_DESC desc{};
  buffer->GetDesc(&desc);
  const bool wide = desc.Format == Windows::D3DFMT_INDEX32;
  // Counted in 64 bits so that a large face count cannot wrap and slip past the size check; 1000
  // faces need 6000 bytes with 16-bit indices.
  const uint64_t corners = uint64_t(mesh.GetNumFaces()) * 3;
  if (corners * (wide ? 4 : 2) > desc.Size) return Windows::D3DERR_INVALIDCALL;
  void* data = nullptr;
  if (mesh.LockIndexBuffer(Windows::D3DLOCK_READONLY, &data) < 0 || !data) return Windows::D3DERR_INVALIDCALL;
  out.indices.resize(corners);
  for (uint64_t i = 0; i < corners; ++i)
    out.indices[i] = wide ? static_cast<const uint32_t*>(data)[i] : static_cast<const uint16_t*>(data)[i];
  mesh.UnlockIndexBuffer();
  const DWORD vertices = mesh.GetNumVertices();
  // Checked after unlocking, so that the early return does not leave the buffer locked.
  for (uint32_t index : out.indices)
    if (index >= vertices) return Windows::D3DERR_INVALIDCALL;

  // Faces that no range covers keep attribute 0.
  out.attributes.assign(corners / 3, 0);
  DWORD ranges = 0;
  // The first call, without a table, asks only for the number of ranges; the second fills the
  // table.
  mesh.GetAttributeTable(nullptr, &ranges);
  std::vector<Windows::D3DXATTRIBUTERANGE> table(ranges);
  if (ranges > 0) mesh.GetAttributeTable(table.data(), &ranges);
  for (const Windows::D3DXATTRIBUTERANGE& range : table)
    for (DWORD face = range.FaceStart; face < range.FaceStart + range.FaceCount && face < out.attributes.size(); ++face)
      out.attributes[face] = range.AttribId;
  return 0;
}

// The records and, after them in the same block, their BoneId arrays.
ID3DXBufferImp* CombinationBuffer(const SBlendedFaces& blended) {
  const size_t count = blended.combinations.size();
  const size_t bytes = count * (sizeof(Windows::D3DXBONECOMBINATION) + blended.matrices * sizeof(DWORD));
  // At least one byte is asked for, since calloc may return null for zero bytes and that would
  // look like a failure.
  auto* block = static_cast<uint8_t*>(std::calloc(1, std::max<size_t>(bytes, 1)));
  if (!block) return nullptr;
  auto* records = reinterpret_cast<Windows::D3DXBONECOMBINATION*>(block);
  // Each record's BoneId points into this tail of the block, so the records can be used only while
  // the block lives.
  auto* bones = reinterpret_cast<DWORD*>(block + count * sizeof(Windows::D3DXBONECOMBINATION));
  for (size_t c = 0; c < count; ++c) {
    const SBoneCombination& from = blended.combinations[c];
    records[c] = {from.attribute, from.faceStart, from.faceCount, from.vertexStart, from.vertexCount,
                  bones + c * blended.matrices};
    // With matrices = 3, bones {5, 7} become 5, 7, kNoBone.
    for (uint32_t slot = 0; slot < blended.matrices; ++slot)
      records[c].BoneId[slot] = slot < from.bones.size() ? from.bones[slot] : kNoBone;
  }
  auto* buffer = new ID3DXBufferImp();
  buffer->SetContent(block, uint32_t(bytes));
  return buffer;
}

// The new mesh's vertices: position, weights, then the rest of the source vertex.
HRESULT FillVertices(Windows::ID3DXMesh& source, Windows::ID3DXMesh& made, const SBlendedFaces& blended) {
  // The new vertex is longer by exactly the weights. For matrices = 3 that is two floats: position
  // at byte 0, weights at 12, the rest from 20, so 32 bytes become 40.
  const DWORD from = source.GetNumBytesPerVertex(), to = made.GetNumBytesPerVertex();
  const uint32_t weights = blended.matrices - 1;
  void* in = nullptr;
  void* out = nullptr;
  if (source.LockVertexBuffer(Windows::D3DLOCK_READONLY, &in) < 0 || !in) return Windows::D3DERR_INVALIDCALL;
  if (made.LockVertexBuffer(0, &out) < 0 || !out) {
    // The source is already locked here and has to be unlocked on this way out too.
    source.UnlockVertexBuffer();
    return Windows::D3DERR_INVALIDCALL;
  }
  for (size_t v = 0; v < blended.source.size(); ++v) {
    // source[v] is the old number of new vertex v.
    const uint8_t* vertex = static_cast<const uint8_t*>(in) + size_t(blended.source[v]) * from;
    uint8_t* copy = static_cast<uint8_t*>(out) + v * to;
    std::memcpy(copy, vertex, 12);
    std::memcpy(copy + 12, &blended.weights[v * weights], weights * sizeof(float));
    // The caller has refused vertices under 12 bytes, so this length cannot go below zero.
    std::memcpy(copy + 12 + 4 * weights, vertex + 12, from - 12);
  }
  made.UnlockVertexBuffer();
  source.UnlockVertexBuffer();
  return 0;
}

// wide must match the format the mesh was created with. The narrow cast loses nothing, as the
// caller picks 32 bits for more than 0xFFFF vertices.
HRESULT FillIndices(Windows::ID3DXMesh& made, const SBlendedFaces& blended, bool wide) {
  void* out = nullptr;
  if (made.LockIndexBuffer(0, &out) < 0 || !out) return Windows::D3DERR_INVALIDCALL;
  for (size_t i = 0; i < blended.indices.size(); ++i) {
    if (wide)
      static_cast<uint32_t*>(out)[i] = blended.indices[i];
    else
      static_cast<uint16_t*>(out)[i] = uint16_t(blended.indices[i]);
  }
  made.UnlockIndexBuffer();
  return 0;
}

// The optional outputs: the faces' new order and neighbours, each new vertex's original.
void FillRemaps(const SBlendedFaces& blended, const DWORD* adjacencyIn, DWORD* adjacencyOut, DWORD* faceRemap,
                Windows::ID3DXBuffer** vertexRemap) {
  const size_t faces = blended.faces.size();
  if (faceRemap) std::copy(blended.faces.begin(), blended.faces.end(), faceRemap);
  if (adjacencyOut) {
    // Turns the face order round, from new-to-old into old-to-new: faces {2, 0, 1} give newFace
    // {1, 2, 0}.
    std::vector<DWORD> newFace(faces, kNoBone);
    for (size_t f = 0; f < faces; ++f) newFace[blended.faces[f]] = DWORD(f);
    for (size_t f = 0; f < faces; ++f)
      for (size_t k = 0; k < 3; ++k) {
        // Read by old face number while adjacencyOut is filled in the new order, so the two must
        // be separate arrays.
        const DWORD neighbour = adjacencyIn ? adjacencyIn[blended.faces[f] * 3 + k] : kNoBone;
        adjacencyOut[f * 3 + k] = neighbour < faces ? newFace[neighbour] : kNoBone;
      }
  }
  if (vertexRemap) {
    *vertexRemap = nullptr;
    auto* block = static_cast<DWORD*>(std::malloc(std::max<size_t>(blended.source.size(), 1) * sizeof(DWORD)));
    // The remap is an extra: without memory it stays null and the conversion still succeeds.
    if (!block) return;
    std::copy(blended.source.begin(), blended.source.end(), block);
    auto* buffer = new ID3DXBufferImp();
    buffer->SetContent(block, uint32_t(blended.source.size() * sizeof(DWORD)));
    *vertexRemap = buffer;
  }
}

}  // namespace

// Reads and checks the faces, groups them into bone combinations, then fills a new mesh from the
// groups. The caller's outputs are written only after the last step that can fail, so an error
// leaves them as they were.
HRESULT ConvertToBlendedMesh(Windows::ID3DXSkinInfo& skin, Windows::ID3DXMesh* mesh, DWORD options,
                             const DWORD* adjacencyIn, DWORD* adjacencyOut, DWORD* faceRemap,
                             Windows::ID3DXBuffer** vertexRemap, DWORD* maxFaceInfluences,
                             DWORD* boneCombinationCount, Windows::ID3DXBuffer** boneCombinations,
                             Windows::ID3DXMesh** out) {
  // The cast gives null for a null mesh and for any other implementation. The device is needed to
  // create the new mesh.
  auto* source = dynamic_cast<ID3DXMeshImp*>(mesh);
  if (!source || !source->Device() || !boneCombinations || !out) return Windows::D3DERR_INVALIDCALL;
  // Weights go after a plain position; a vertex must hold at least that.
  const DWORD fvf = mesh->GetFVF();
  // The size must also agree with the FVF, because the new layout is worked out from the FVF
  // alone.
  if ((fvf & Windows::D3DFVF_POSITION_MASK) != Windows::D3DFVF_XYZ || mesh->GetNumBytesPerVertex() < 12 ||
      mesh->GetNumBytesPerVertex() != dxPrimitives::BytesPerVertex(fvf))
    return Windows::D3DERR_INVALIDCALL;
  SSourceFaces faces;
  if (const HRESULT read = ReadFaces(*mesh, faces); read < 0) return read;

  // Each combination blends as many bones as the most any face needs.
  Windows::IDirect3DIndexBuffer9* indexBuffer = nullptr;
  mesh->GetIndexBuffer(&indexBuffer);
  DWORD most = 0;
  if (skin.GetMaxFaceInfluences(indexBuffer, mesh->GetNumFaces(), &most) < 0) return Windows::D3DERR_INVALIDCALL;
  if (most > kMostBones) return Windows::D3DXERR_TOOMANYINFLUENCES;
  SBlendedFaces blended;
  // At least one bone is asked for even if no face has influences, since matrices - 1 is used as
  // an index and a count below.
  const HRESULT grouped =
      GroupBoneCombinations(skin, faces.indices, faces.attributes, std::max<uint32_t>(most, 1), blended);
  if (grouped < 0) return grouped;

  static constexpr DWORD kPositions[] = {Windows::D3DFVF_XYZ, Windows::D3DFVF_XYZB1, Windows::D3DFVF_XYZB2,
                                         Windows::D3DFVF_XYZB3};
  // One weight fewer than bones is stored: three bones select XYZB2. The other FVF bits are kept.
  const DWORD blendedFvf = (fvf & ~Windows::D3DFVF_POSITION_MASK) | kPositions[blended.matrices - 1];
  const bool wide = (options & Windows::D3DXMESH_32BIT) != 0 || blended.source.size() > 0xFFFF;
  Windows::ID3DXMesh* made = nullptr;
  if (Windows::D3DXCreateMeshFVF(DWORD(blended.faces.size()), DWORD(blended.source.size()),
                                 wide ? Windows::D3DXMESH_32BIT : 0, blendedFvf, source->Device(), &made) < 0 ||
      !made)
    return kOutOfMemory;
  std::vector<Windows::D3DXATTRIBUTERANGE> table;
  for (size_t c = 0; c < blended.combinations.size(); ++c) {
    const SBoneCombination& combination = blended.combinations[c];
    // The range's id is the combination's number, not the source attribute, so DrawSubset(c) draws
    // combination c. The attribute is kept in the bone record.
    table.push_back({DWORD(c), combination.faceStart, combination.faceCount, combination.vertexStart,
                     combination.vertexCount});
  }
  ID3DXBufferImp* records = nullptr;
  // The steps run from left to right and stop at the first failure. The records come last, so on
  // failure only the new mesh has to be released.
  if (FillVertices(*mesh, *made, blended) < 0 || FillIndices(*made, blended, wide) < 0 ||
      made->SetAttributeTable(table.data(), DWORD(table.size())) < 0 || !(records = CombinationBuffer(blended))) {
    made->Release();
    return kOutOfMemory;
  }
  FillRemaps(blended, adjacencyIn, adjacencyOut, faceRemap, vertexRemap);
  if (maxFaceInfluences) *maxFaceInfluences = blended.matrices;
  if (boneCombinationCount) *boneCombinationCount = DWORD(blended.combinations.size());
  *boneCombinations = records;
  *out = made;
  return 0;
}

}  // namespace Halvik

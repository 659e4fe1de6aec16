/*
 * Keeps the bones of one mesh and uses them in two ways. UpdateSkinnedMesh skins a vertex block on
 * the CPU, adding up each bone's weighted result vertex by vertex. GroupBoneCombinations instead
 * reads the influences back through the ID3DXSkinInfo interface, turns them into a per-vertex
 * table and splits the faces into groups whose bones fit a limit. Influences are stored by bone,
 * so questions about a vertex or a face first invert that table. SetBoneInfluence checks vertex
 * indices on entry, and the other methods of the class index by them without checking again.
 */
#include "platform/d3dxmesh/skininfo.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "platform/d3d9/primitives.h"

namespace Halvik {
namespace {

using Windows::DWORD;
using Windows::HRESULT;
// The cast makes the value negative, which the "< 0" failure tests here rely on.
constexpr HRESULT kInvalidCall = int32_t(0x8876086C);

class CSkinInfo final : public TUnknown<Windows::ID3DXSkinInfo> {
 public:
  CSkinInfo(DWORD vertices, DWORD fvf, DWORD bones) : mVertices(vertices), mFvf(fvf), mBones(bones) {}

  // Replaces the bone's whole influence list; a count of 0 clears it, and null arrays are accepted
  // then. Every index is checked before anything is assigned, so a refused call leaves the old
  // list intact.
  HRESULT SetBoneInfluence(DWORD bone, DWORD count, const DWORD* vertices, const float* weights) override {
    if (bone >= mBones.size() || (count > 0 && (!vertices || !weights))) return kInvalidCall;
    for (DWORD i = 0; i < count; ++i)
      if (vertices[i] >= mVertices) return kInvalidCall;
    mBones[bone].vertices.assign(vertices, vertices + count);
    mBones[bone].weights.assign(weights, weights + count);
    return 0;
  }
  DWORD GetNumBoneInfluences(DWORD bone) override {
    return bone < mBones.size() ? DWORD(mBones[bone].vertices.size()) : 0;
  }
  // The caller sizes both arrays from GetNumBoneInfluences; no capacity is passed or checked.
  HRESULT GetBoneInfluence(DWORD bone, DWORD* vertices, float* weights) override {
    if (bone >= mBones.size() || !vertices || !weights) return kInvalidCall;
    std::copy(mBones[bone].vertices.begin(), mBones[bone].vertices.end(), vertices);
    std::copy(mBones[bone].weights.begin(), mBones[bone].weights.end(), weights);
    return 0;
  }
  // Counts list entries, so a vertex named twice by one bone counts twice here, while the sets of
  // GetMaxFaceInfluences count that bone once.
  HRESULT GetMaxVertexInfluences(DWORD* out) override {
    if (!out) return kInvalidCall;
    std::vector<DWORD> counts(mVertices, 0);
    for (const SBone& bone : mBones)
      for (DWORD vertex : bone.vertices) ++counts[vertex];
    *out = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    return 0;
  }
  DWORD GetNumBones() override { return DWORD(mBones.size()); }
  HRESULT GetMaxFaceInfluences(Windows::IDirect3DIndexBuffer9* buffer, DWORD faces, DWORD* out) override {
    if (!buffer || !out) return kInvalidCall;
    Windows::D3DINDEXBUFFER_DESC desc{};
    buffer->GetDesc(&desc);
    void* data = nullptr;
    if (buffer->Lock(0, 0, &data, 0) < 0 || !data) return kInvalidCall;
    const bool wide = desc.Format == Windows::D3DFMT_INDEX32;
    // Whole triangles the buffer can hold, capping the caller's face count so the loop stays
    // inside the locked data: 24 bytes of 16-bit indices give 24 / 2 / 3 = 4 faces.
    const DWORD room = desc.Size / (wide ? 4 : 2) / 3;
    std::vector<uint32_t> indices;
    for (DWORD i = 0; i < std::min(faces, room) * 3; ++i)
      indices.push_back(wide ? static_cast<const uint32_t*>(data)[i] : static_cast<const uint16_t*>(data)[i]);
    buffer->Unlock();
    const std::vector<std::set<uint32_t>> bones = VertexBones();
    DWORD most = 0;
    for (size_t face = 0; face + 2 < indices.size(); face += 3) {
      std::set<uint32_t> together;
      // The union counts a bone shared by several corners once: corners with bones {0,1}, {1,2}
      // and {2} need 3. An index past the vertex count adds no bones.
      for (size_t k = 0; k < 3; ++k)
        if (indices[face + k] < bones.size()) together.insert(bones[indices[face + k]].begin(), bones[indices[face + k]].end());
      most = std::max(most, DWORD(together.size()));
    }
    *out = most;
    return 0;
  }
  HRESULT SetBoneName(DWORD bone, const char* name) override {
    if (bone >= mBones.size() || !name) return kInvalidCall;
    mBones[bone].name = name;
    return 0;
  }
  const char* GetBoneName(DWORD bone) override { return bone < mBones.size() ? mBones[bone].name.c_str() : nullptr; }
  HRESULT SetBoneOffsetMatrix(DWORD bone, const Windows::D3DXMATRIX* offset) override {
    if (bone >= mBones.size() || !offset) return kInvalidCall;
    mBones[bone].offset = *offset;
    return 0;
  }
  // Points at the stored matrix itself, so writing through it changes the bone.
  Windows::D3DXMATRIX* GetBoneOffsetMatrix(DWORD bone) override {
    return bone < mBones.size() ? &mBones[bone].offset : nullptr;
  }
  DWORD GetFVF() override { return mFvf; }
  HRESULT UpdateSkinnedMesh(const Windows::D3DXMATRIX* transforms, const Windows::D3DXMATRIX* inverseTransposes,
                            const void* source, void* destination) override {
    if (!transforms || !source || !destination) return kInvalidCall;
    const Windows::UINT stride = Windows::D3DXGetFVFVertexSize(mFvf);
    if (stride < 12) return kInvalidCall;
    const bool normals = (mFvf & Windows::D3DFVF_NORMAL) != 0;
    const auto* from = static_cast<const uint8_t*>(source);
    auto* to = static_cast<uint8_t*>(destination);
    // The whole block is copied first, which carries over the other vertex fields and the vertices
    // no bone reaches.
    if (from != to) std::memcpy(to, from, size_t(stride) * mVertices);
    // Marks vertices that already hold a partial sum. The first bone to reach a vertex must
    // overwrite the copied source position, not add to it.
    std::vector<bool> reached(mVertices, false);
    for (size_t b = 0; b < mBones.size(); ++b) {
      const Windows::D3DXMATRIX& m = transforms[b];
      const Windows::D3DXMATRIX& n = inverseTransposes ? inverseTransposes[b] : transforms[b];
      for (size_t i = 0; i < mBones[b].vertices.size(); ++i) {
        const DWORD vertex = mBones[b].vertices[i];
        const float weight = mBones[b].weights[i];
        Windows::D3DXVECTOR3 position, moved;
        std::memcpy(&position, from + size_t(vertex) * stride, 12);
        Windows::D3DXVec3TransformCoord(&moved, &position, &m);
        Accumulate(to + size_t(vertex) * stride, moved, weight, !reached[vertex]);
        if (normals) {
          Windows::D3DXVECTOR3 normal, turned;
          // The normal is read from the 12 bytes directly behind the position.
          std::memcpy(&normal, from + size_t(vertex) * stride + 12, 12);
          Windows::D3DXVec3TransformNormal(&turned, &normal, &n);
          Accumulate(to + size_t(vertex) * stride + 12, turned, weight, !reached[vertex]);
        }
        // Set only after both position and normal are written, since both use the same flag to
        // start their sums.
        reached[vertex] = true;
      }
    }
    return 0;
  }

  HRESULT ConvertToBlendedMesh(Windows::ID3DXMesh* mesh, DWORD options, const DWORD* adjacencyIn,
                               DWORD* adjacencyOut, DWORD* faceRemap, Windows::ID3DXBuffer** vertexRemap,
                               DWORD* maxFaceInfluences, DWORD* boneCombinationCount,
                               Windows::ID3DXBuffer** boneCombinations, Windows::ID3DXMesh** out) override {
    // The qualified name selects the free function; unqualified, the lookup would stop at this
    // member.
    return Halvik::ConvertToBlendedMesh(*this, mesh, options, adjacencyIn, adjacencyOut, faceRemap, vertexRemap,
                                        maxFaceInfluences, boneCombinationCount, boneCombinations, out);
  }

  // The bones of each vertex.
  std::vector<std::set<uint32_t>> VertexBones() const {
    std::vector<std::set<uint32_t>> bones(mVertices);
    for (size_t b = 0; b < mBones.size(); ++b)
      for (DWORD vertex : mBones[b].vertices) bones[vertex].insert(uint32_t(b));
    return bones;
  }

 private:
  struct SBone {
    std::string name;
    // Identity until SetBoneOffsetMatrix is called. UpdateSkinnedMesh does not apply it, so the
    // transforms passed there must already include it.
    Windows::D3DXMATRIX offset{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Parallel to weights: entry i of both describes one influence, and SetBoneInfluence assigns
    // them together.
    std::vector<DWORD> vertices;
    std::vector<float> weights;
  };
  // Adds value * weight to the three floats at the address, starting from zero when first is set.
  // Weights are not normalised: x values 4 and 8 with weights 0.25 and 0.75 give 1 + 6 = 7. The
  // memcpy calls avoid any alignment demand on the vertex block.
  static void Accumulate(uint8_t* at, const Windows::D3DXVECTOR3& value, float weight, bool first) {
    Windows::D3DXVECTOR3 sum(0, 0, 0);
    if (!first) std::memcpy(&sum, at, 12);
    sum.x += value.x * weight;
    sum.y += value.y * weight;
    sum.z += value.z * weight;
    std::memcpy(at, &sum, 12);
  }

  DWORD mVertices, mFvf;
  std::vector<SBone> mBones;
};

}  // namespace

HRESULT GroupBoneCombinations(Windows::ID3DXSkinInfo& skin, const std::vector<uint32_t>& indices,
                              const std::vector<uint32_t>& attributes, uint32_t limit, SBlendedFaces& out) {
  // The influences of each vertex by bone.
  std::vector<std::map<uint32_t, float>> influence;
  // The table grows only to the highest influenced vertex, so later lookups test its size and
  // treat vertices beyond it as having no bones. A vertex repeated within one bone keeps its last
  // weight.
  for (DWORD bone = 0; bone < skin.GetNumBones(); ++bone) {
    const DWORD count = skin.GetNumBoneInfluences(bone);
    std::vector<DWORD> vertices(count);
    std::vector<float> weights(count);
    if (count > 0 && skin.GetBoneInfluence(bone, vertices.data(), weights.data()) < 0) return kInvalidCall;
    for (DWORD i = 0; i < count; ++i) {
      if (vertices[i] >= influence.size()) influence.resize(vertices[i] + 1);
      influence[vertices[i]][bone] = weights[i];
    }
  }
  const size_t faces = indices.size() / 3;
  // An empty attribute list is allowed and puts every face in attribute 0.
  if (limit == 0 || (!attributes.empty() && attributes.size() != faces)) return kInvalidCall;
  auto faceBones = [&](size_t face) {
    std::set<uint32_t> bones;
    for (size_t k = 0; k < 3; ++k) {
      const uint32_t vertex = indices[face * 3 + k];
      if (vertex < influence.size())
        for (const auto& [bone, weight] : influence[vertex]) bones.insert(bone);
    }
    return bones;
  };
  std::vector<size_t> order(faces);
  for (size_t i = 0; i < faces; ++i) order[i] = i;
  auto attribute = [&](size_t face) { return attributes.empty() ? 0u : attributes[face]; };
  // Stable, so faces of one attribute keep their original order.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return attribute(a) < attribute(b); });
  // Checked before grouping, so a face that opens a new combination is known to fit it alone.
  for (size_t face : order)
    if (faceBones(face).size() > limit) return Windows::D3DXERR_TOOMANYINFLUENCES;

  // Faces join the current combination while the attribute holds and the bones fit.
  SBlendedFaces result;
  std::vector<std::vector<size_t>> members;
  std::set<uint32_t> current;
  for (size_t face : order) {
    const std::set<uint32_t> bones = faceBones(face);
    std::set<uint32_t> joined = current;
    joined.insert(bones.begin(), bones.end());
    // With a limit of 4 and current bones {0,1,2}, a face using {2,3} joins and makes {0,1,2,3}; a
    // following face using {4,5} would make six, so it opens a new combination holding just {4,5}.
    if (members.empty() || attribute(face) != result.combinations.back().attribute || joined.size() > limit) {
      result.combinations.push_back(SBoneCombination{});
      result.combinations.back().attribute = attribute(face);
      members.emplace_back();
      joined = bones;
    }
    current = joined;
    members.back().push_back(face);
    result.faces.push_back(uint32_t(face));
    result.combinations.back().bones.assign(current.begin(), current.end());
  }
  // The maximum must be known before any weights are written, because every new vertex stores the
  // same number of them, matrices - 1.
  for (const SBoneCombination& combination : result.combinations)
    result.matrices = std::max<uint32_t>(result.matrices, uint32_t(combination.bones.size()));

  // Each combination's own vertices, their weights in the order of its bones.
  for (size_t c = 0; c < result.combinations.size(); ++c) {
    SBoneCombination& combination = result.combinations[c];
    combination.faceStart = uint32_t(result.indices.size() / 3);
    combination.faceCount = uint32_t(members[c].size());
    combination.vertexStart = uint32_t(result.source.size());
    // Started afresh for each combination: a vertex used by two combinations is duplicated, since
    // its weight slots refer to different bones in each.
    std::map<uint32_t, uint32_t> copies;
    for (size_t face : members[c])
      for (size_t k = 0; k < 3; ++k) {
        const uint32_t vertex = indices[face * 3 + k];
        // Offers the next free new index; if the vertex already has a copy in this combination,
        // emplace keeps that one and made is false.
        auto [at, made] = copies.emplace(vertex, uint32_t(result.source.size()));
        if (made) {
          result.source.push_back(vertex);
          // With matrices 3 and combination bones {2,5}, a vertex bound fully to bone 5 stores 0
          // and 1. Slots past the combination's bones, and bones that do not touch the vertex, get
          // 0.
          for (uint32_t slot = 0; slot + 1 < result.matrices; ++slot) {
            float weight = 0.0f;
            if (slot < combination.bones.size() && vertex < influence.size()) {
              auto found = influence[vertex].find(combination.bones[slot]);
              if (found != influence[vertex].end()) weight = found->second;
            }
            result.weights.push_back(weight);
          }
        }
        result.indices.push_back(at->second);
      }
    combination.vertexCount = uint32_t(result.source.size()) - combination.vertexStart;
  }
  // Assigned only here, so every earlier error return leaves the caller's out as it was.
  out = std::move(result);
  return 0;
}

}  // namespace Halvik

// The new object starts with empty influence lists, so the bones affect nothing until
// SetBoneInfluence is called.
Windows::HRESULT Windows::D3DXCreateSkinInfoFVF(Windows::DWORD vertices, Windows::DWORD fvf, Windows::DWORD bones,
                                       Windows::ID3DXSkinInfo** out) {
  if (!out) return Halvik::kInvalidCall;
  *out = new Halvik::CSkinInfo(vertices, fvf, bones);
  return 0;
}

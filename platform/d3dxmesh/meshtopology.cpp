// The mesh's work on its vertices: point representatives, adjacency, welding and the ray test.
// The buffers may have been filled from mod data, so every index read from the index buffer
// is checked against the vertex count.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/d3d9/primitives.h"
#include "platform/d3dximage/osexcept.h"
#include "platform/d3dxmath/d3dxmath.h"
#include "platform/d3dxmesh/meshimp.h"
#include "platform/win32/debug.h"

namespace Halvik {

using Windows::DWORD;
using Windows::HRESULT;

// Both buffers locked whole (vertex buffer first), unlocked in reverse when it goes.
struct ID3DXMeshImp::Locked {
  ID3DXMeshImp& mesh;
  uint8_t* vertices = nullptr;
  const uint8_t* indices = nullptr;
  bool wide = false;
  uint32_t vertexCount = 0;
  uint32_t faceCount = 0;  // faces whose three indices lie inside the index buffer
  bool vertexLocked = false, indexLocked = false;

  // With `raise`, a lock that fails raises the layer's exception.
  Locked(ID3DXMeshImp& m, bool raise) : mesh(m) {
    if (!m.mVertexBuffer || !m.mIndexBuffer) {
      if (raise) THROW_OS_EXCEPT("vertex buf lock fail");
      return;
    }
    Windows::D3DVERTEXBUFFER_DESC vd{};
    Windows::D3DINDEXBUFFER_DESC id{};
    m.mVertexBuffer->GetDesc(&vd);
    m.mIndexBuffer->GetDesc(&id);
    const uint32_t stride = m.GetNumBytesPerVertex();
    vertexCount = stride ? vd.Size / stride : 0;
    wide = id.Format != Windows::D3DFMT_INDEX16;
    faceCount = std::min<uint32_t>(m.mFaceCount, id.Size / (wide ? 12 : 6));
    void* p = nullptr;
    HRESULT r = m.mVertexBuffer->Lock(0, vd.Size, &p, 0);
    vertexLocked = r >= 0;
    if ((r < 0 || !p) && raise) THROW_OS_EXCEPT_CODE("vertex buf lock fail", r);
    vertices = static_cast<uint8_t*>(p);
    p = nullptr;
    r = m.mIndexBuffer->Lock(0, id.Size, &p, 0);
    indexLocked = r >= 0;
    if ((r < 0 || !p) && raise) {
      Unlock();
      THROW_OS_EXCEPT_CODE("index buf lock fail", r);
    }
    indices = static_cast<const uint8_t*>(p);
  }
  ~Locked() { Unlock(); }
  void Unlock() {
    if (vertexLocked) mesh.mVertexBuffer->Unlock();
    if (indexLocked) mesh.mIndexBuffer->Unlock();
    vertexLocked = indexLocked = false;
  }
  uint32_t Index(uint64_t corner) const {
    if (wide) {
      uint32_t v;
      std::memcpy(&v, indices + corner * 4, 4);
      return v;
    }
    uint16_t v;
    std::memcpy(&v, indices + corner * 2, 2);
    return v;
  }
  Windows::D3DXVECTOR3 Position(uint32_t v) const {
    Windows::D3DXVECTOR3 p;
    std::memcpy(&p, vertices + uint64_t(v) * mesh.mVertexSize, 12);
    return p;
  }
};

namespace {

struct Cell {
  int64_t x, y, z;
  auto operator<=>(const Cell&) const = default;
};

int64_t CellOf(float f, double size) {
  double c = std::floor(double(f) / size);
  return int64_t(std::clamp(c, -1e15, 1e15));  // far cells merge: more candidates, same answer
}

}  // namespace

// Every vertex strictly closer than epsilon to v differs from it by less than epsilon on each
// axis, so it lies in v's cell or a neighbour when cells are 2 epsilon wide. The candidates
// are tested exactly as a walk over vertices sorted on x would test them, so the answer is
// the same, without the walk's cost when many vertices share an x (a wall of a grid: all).
std::vector<uint32_t> PointRepresentatives(const uint8_t* vertices, uint32_t count, uint32_t stride,
                                           uint32_t offset, float epsilon) {
  std::vector<uint32_t> reps(count);
  for (uint32_t i = 0; i < count; ++i) reps[i] = i;
  if (!(epsilon > 0) || count == 0) return reps;  // nothing is closer than 0 or a NaN
  const double size = 2.0 * double(epsilon);
  const double eps2 = double(epsilon) * double(epsilon);
  struct Entry {
    Cell cell;
    uint32_t vertex;
    Windows::D3DXVECTOR3 p;
  };
  std::vector<Entry> entries;
  entries.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    Windows::D3DXVECTOR3 p;
    std::memcpy(&p, vertices + uint64_t(i) * stride + offset, 12);
    // A coordinate that is not finite is never closer than epsilon to anything.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
    entries.push_back({{CellOf(p.x, size), CellOf(p.y, size), CellOf(p.z, size)}, i, p});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.cell != b.cell ? a.cell < b.cell : a.vertex < b.vertex;
  });
  for (const Entry& e : entries) {
    uint32_t best = e.vertex;
    for (int64_t dx = -1; dx <= 1; ++dx)
      for (int64_t dy = -1; dy <= 1; ++dy) {
        const Cell from{e.cell.x + dx, e.cell.y + dy, e.cell.z - 1};
        const Cell to{e.cell.x + dx, e.cell.y + dy, e.cell.z + 1};
        auto it = std::lower_bound(entries.begin(), entries.end(), from,
                                   [](const Entry& a, const Cell& c) { return a.cell < c; });
        for (; it != entries.end() && it->cell <= to; ++it) {
          if (it->vertex >= best) continue;
          const double ex = double(it->p.x) - double(e.p.x), ey = double(it->p.y) - double(e.p.y),
                       ez = double(it->p.z) - double(e.p.z);
          if (ex * ex + ey * ey + ez * ez < eps2) best = it->vertex;
        }
      }
    reps[e.vertex] = best;
  }
  for (uint32_t i = 1; i < count; ++i) {
    uint32_t r = reps[i];
    while (reps[r] != r) r = reps[r];
    reps[i] = r;
  }
  return reps;
}

HRESULT ID3DXMeshImp::GenerateAdjacency(Windows::FLOAT epsilon, DWORD* adjacency) {
  if (!adjacency) return Windows::D3DERR_INVALIDCALL;
  try {
    Locked l(*this, true);
    std::vector<uint32_t> reps;
    if (epsilon > 0 || std::isnan(epsilon)) {
      reps = PointRepresentatives(l.vertices, l.vertexCount, mVertexSize, 0, epsilon);
    } else {
      reps.resize(l.vertexCount);
      for (uint32_t i = 0; i < l.vertexCount; ++i) reps[i] = i;
    }
    // Indices beyond the vertices stand for themselves.
    auto rep = [&](uint32_t v) { return v < reps.size() ? reps[v] : v; };
    auto key = [](uint32_t a, uint32_t b) { return uint64_t(a) << 32 | b; };
    // Directed edges with their faces, sorted: a later face with the same edge wins, so a
    // lookup takes the last entry of its key.
    std::vector<std::pair<uint64_t, uint32_t>> edges;
    edges.reserve(size_t(l.faceCount) * 3);
    for (uint32_t f = 0; f < l.faceCount; ++f) {
      uint32_t a = rep(l.Index(3ull * f)), b = rep(l.Index(3ull * f + 1)), c = rep(l.Index(3ull * f + 2));
      edges.push_back({key(a, b), f});
      edges.push_back({key(b, c), f});
      edges.push_back({key(c, a), f});
    }
    std::sort(edges.begin(), edges.end());
    auto find = [&](uint64_t k) {
      auto it = std::upper_bound(edges.begin(), edges.end(), std::pair<uint64_t, uint32_t>{k, 0xFFFFFFFFu});
      return it != edges.begin() && (--it)->first == k ? it->second : 0xFFFFFFFFu;
    };
    for (uint32_t f = 0; f < mFaceCount; ++f) {
      if (f >= l.faceCount) {
        adjacency[3 * f] = adjacency[3 * f + 1] = adjacency[3 * f + 2] = 0xFFFFFFFFu;
        continue;
      }
      uint32_t a = rep(l.Index(3ull * f)), b = rep(l.Index(3ull * f + 1)), c = rep(l.Index(3ull * f + 2));
      adjacency[3 * f] = find(key(b, a));
      adjacency[3 * f + 1] = find(key(c, b));
      adjacency[3 * f + 2] = find(key(a, c));
    }
    return 0;
  } catch (const osExcept&) {
    return -2020;
  }
}

HRESULT ID3DXMeshImp::WeldVerticesByEpsilons(const Windows::D3DXWELDEPSILONS* epsilons, bool,
                                             DWORD* faceRemap, Windows::ID3DXBuffer** vertexRemap) {
  const DWORD fvf = GetFVF();
  if (epsilons) {
    const auto& e = *epsilons;
    auto note = [](const char* what) { QLDX_Log(15, "Unimplemented feature in D3DXWeldVertices(): %s epsilon request", what); };
    if (e.BlendWeights > 0 && (fvf & 0x00E)) note("BlendWeights");
    if (e.PSize > 0 && (fvf & 0x020)) note("PSize");
    if (e.Specular > 0 && (fvf & 0x080)) note("Specular");
    if (e.Diffuse > 0 && (fvf & 0x040)) note("Diffuse");
    if ((fvf & 0xF00) && std::any_of(std::begin(e.Texcoord), std::end(e.Texcoord), [](float t) { return t > 0; }))
      note("Texcoord");
    if (e.Tangent > 0) note("Tangent");
    if (e.Binormal > 0) note("Binormal");
    if (e.TessFactor > 0) note("TessFactor");
  }
  if (faceRemap) {
    QLDX_Log(15, "D3DXWeldVertices() - filling in face remap not implemented");
    return Windows::D3DERR_INVALIDCALL;
  }
  if (vertexRemap) {
    QLDX_Log(15, "D3DXWeldVertices() - filling in vertex remap buffer, storing it and returning not implemented");
    return Windows::D3DERR_INVALIDCALL;
  }
  try {
    Locked l(*this, true);
    auto snap = [&](uint32_t offset, float epsilon) {
      if (!(epsilon > 0) || offset + 12 > mVertexSize) return;
      std::vector<uint32_t> reps = PointRepresentatives(l.vertices, l.vertexCount, mVertexSize, offset, epsilon);
      for (uint32_t i = 1; i < l.vertexCount; ++i)
        if (reps[i] != i)
          std::memcpy(l.vertices + uint64_t(i) * mVertexSize + offset,
                      l.vertices + uint64_t(reps[i]) * mVertexSize + offset, 12);
    };
    snap(0, epsilons ? epsilons->Position : 1e-6f);
    if (fvf & Windows::D3DFVF_NORMAL) snap(12, epsilons ? epsilons->Normal : 1e-6f);
    return 0;
  } catch (const osExcept&) {
    return -2020;
  }
}

HRESULT ID3DXMeshImp::Intersect(const Windows::D3DXVECTOR3* origin, const Windows::D3DXVECTOR3* direction,
                                Windows::BOOL* hit, DWORD* faceIndex, Windows::FLOAT* u, Windows::FLOAT* v,
                                Windows::FLOAT* distance, Windows::ID3DXBuffer**, DWORD* hitCount) {
  Locked l(*this, false);
  if (hit) *hit = 0;
  if (hitCount) *hitCount = 0;
  if (!l.vertices || !l.indices || !origin || !direction) return 0;
  bool any = false;
  float best = 0;
  for (uint32_t f = 0; f < l.faceCount; ++f) {
    uint32_t a = l.Index(3ull * f), b = l.Index(3ull * f + 1), c = l.Index(3ull * f + 2);
    if (a >= l.vertexCount || b >= l.vertexCount || c >= l.vertexCount) continue;
    Windows::D3DXVECTOR3 p0 = l.Position(a), p1 = l.Position(b), p2 = l.Position(c);
    float fu, fv, fd;
    if (!Windows::D3DXIntersectTri(&p0, &p1, &p2, origin, direction, &fu, &fv, &fd)) continue;
    if (any && !(best > fd)) continue;  // among equal distances the lowest face stays
    any = true;
    best = fd;
    if (distance) *distance = fd;
    if (u) *u = fu;
    if (v) *v = fv;
    if (faceIndex) *faceIndex = f;
    if (hit) *hit = 1;
  }
  return 0;
}

}  // namespace Halvik

Windows::HRESULT Windows::D3DXIntersect(ID3DXBaseMesh* mesh, const D3DXVECTOR3* origin, const D3DXVECTOR3* direction,
                                        BOOL* hit, DWORD* faceIndex, FLOAT* u, FLOAT* v, FLOAT* distance,
                                        ID3DXBuffer** allHits, DWORD* hitCount) {
  if (!mesh) {
    if (hit) *hit = 0;
    return -2020;
  }
  return static_cast<Halvik::ID3DXMeshImp*>(static_cast<ID3DXMesh*>(mesh))
      ->Intersect(origin, direction, hit, faceIndex, u, v, distance, allHits, hitCount);
}

Windows::HRESULT Windows::D3DXWeldVertices(ID3DXMesh* mesh, DWORD flags, const D3DXWELDEPSILONS* epsilons,
                                           const DWORD*, DWORD*, DWORD* faceRemap, ID3DXBuffer** vertexRemap) {
  if (flags & D3DXWELDEPSILONS_WELDALL) {
    QLDX_Log(15, "D3DXWeldVertices with D3DXWELDEPSILONS_WELDALL flag not implemented");
    return 0;
  }
  if (!(flags & D3DXWELDEPSILONS_WELDPARTIALMATCHES)) return D3DERR_INVALIDCALL;
  if (!mesh) return -2020;
  return static_cast<Halvik::ID3DXMeshImp*>(mesh)->WeldVerticesByEpsilons(
      epsilons, (flags & D3DXWELDEPSILONS_DONOTREMOVEVERTICES) == 0, faceRemap, vertexRemap);
}

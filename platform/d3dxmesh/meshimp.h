#pragma once
// The layer's mesh: a triangle list in one vertex buffer and one index buffer, with an
// optional attribute table that splits the faces into one subset per material. It draws
// through the device's indexed draw, picks by ray, builds adjacency from point
// representatives and welds vertices closer than an epsilon.
#include <cstdint>
#include <vector>

#include "platform/d3dunknown/iunknownimp.h"
#include "platform/d3dxfile/intermediatemesh.h"
#include "platform/d3dxmesh/d3dxmesh.h"

namespace Halvik {

class ID3DXMeshImp final : public TUnknown<Windows::ID3DXMesh> {
 public:
  ID3DXMeshImp() = default;
  ~ID3DXMeshImp() override;

  Windows::HRESULT DrawSubset(Windows::DWORD subset) override;
  Windows::DWORD GetNumFaces() override { return mFaceCount; }
  Windows::DWORD GetNumVertices() override;
  Windows::DWORD GetFVF() override;
  Windows::HRESULT GetDeclaration(Windows::D3DVERTEXELEMENT9 declaration[Windows::MAX_FVF_DECL_SIZE]) override;
  Windows::DWORD GetNumBytesPerVertex() override;
  Windows::DWORD GetOptions() override { return 0; }
  Windows::HRESULT GetDevice(Windows::IDirect3DDevice9**) override { return 0; }
  // A copy in the same vertex layout (vertices, faces, attribute table; 32-bit indices when
  // the options or the source have them), on the device given or else the mesh's own. Another
  // layout is not offered.
  Windows::HRESULT CloneMeshFVF(Windows::DWORD options, Windows::DWORD fvf, Windows::IDirect3DDevice9* device,
                                Windows::ID3DXMesh** out) override;
  // Cloning by declaration, optimising into a new mesh and the attribute buffer are not
  // offered: the caller is told so and gets null.
  Windows::HRESULT CloneMesh(Windows::DWORD, const Windows::D3DVERTEXELEMENT9*, Windows::IDirect3DDevice9*,
                             Windows::ID3DXMesh** out) override {
    return NotOffered(out);
  }
  Windows::HRESULT GetVertexBuffer(Windows::IDirect3DVertexBuffer9** out) override;
  Windows::HRESULT GetIndexBuffer(Windows::IDirect3DIndexBuffer9** out) override;
  Windows::HRESULT LockVertexBuffer(Windows::DWORD flags, void** out) override;
  Windows::HRESULT UnlockVertexBuffer() override;
  Windows::HRESULT LockIndexBuffer(Windows::DWORD flags, void** out) override;
  Windows::HRESULT UnlockIndexBuffer() override;
  // The table's ranges, one a subset in subset order; with a null table only their count.
  Windows::HRESULT GetAttributeTable(Windows::D3DXATTRIBUTERANGE* table, Windows::DWORD* size) override;
  Windows::HRESULT ConvertPointRepsToAdjacency(const Windows::DWORD*, Windows::DWORD*) override { return 0; }
  Windows::HRESULT ConvertAdjacencyToPointReps(const Windows::DWORD*, Windows::DWORD*) override { return 0; }
  Windows::HRESULT GenerateAdjacency(Windows::FLOAT epsilon, Windows::DWORD* adjacency) override;
  Windows::HRESULT UpdateSemantics(Windows::D3DVERTEXELEMENT9[Windows::MAX_FVF_DECL_SIZE]) override { return 0; }
  Windows::HRESULT LockAttributeBuffer(Windows::DWORD, Windows::DWORD** out) override { return NotOffered(out); }
  Windows::HRESULT UnlockAttributeBuffer() override { return 0; }
  Windows::HRESULT Optimize(Windows::DWORD, const Windows::DWORD*, Windows::DWORD*, Windows::DWORD*,
                            Windows::ID3DXBuffer**, Windows::ID3DXMesh** out) override {
    return NotOffered(out);
  }
  Windows::HRESULT OptimizeInplace(Windows::DWORD, const Windows::DWORD*, Windows::DWORD*, Windows::DWORD*,
                                   Windows::ID3DXBuffer**) override {
    return 0;
  }
  // Range i becomes subset i (its attribute id is kept for GetAttributeTable); a range past
  // the faces is refused. The material count grows to the number of ranges.
  Windows::HRESULT SetAttributeTable(const Windows::D3DXATTRIBUTERANGE* table, Windows::DWORD size) override;

  // Raise the layer's exception on failure.
  void CreateFVF(Windows::DWORD faces, Windows::DWORD vertices, Windows::DWORD options, Windows::DWORD fvf,
                 Windows::IDirect3DDevice9* device);
  void LoadFile(const char* path, Windows::DWORD options, Windows::IDirect3DDevice9* device);
  void LoadFile_x(const char* path);
  void CreateFromIntermediateMesh(IntermediateMeshData& record);

  Windows::HRESULT Intersect(const Windows::D3DXVECTOR3* origin, const Windows::D3DXVECTOR3* direction,
                             Windows::BOOL* hit, Windows::DWORD* faceIndex, Windows::FLOAT* u, Windows::FLOAT* v,
                             Windows::FLOAT* distance, Windows::ID3DXBuffer** allHits, Windows::DWORD* hitCount);
  Windows::HRESULT WeldVerticesByEpsilons(const Windows::D3DXWELDEPSILONS* epsilons, bool removeVertices,
                                          Windows::DWORD* faceRemap, Windows::ID3DXBuffer** vertexRemap);

  // Owned by the mesh; made on first request.
  ID3DXBufferImp* MaterialsBuffer();
  ID3DXBufferImp* AdjacencyBuffer();
  Windows::DWORD MaterialCount() const { return mMaterialCount; }
  // The device the mesh was made on (no reference added).
  Windows::IDirect3DDevice9* Device() const { return mDevice; }

 private:
  template <typename T>
  static Windows::HRESULT NotOffered(T** out) {
    if (out) *out = nullptr;
    return Windows::D3DERR_NOTAVAILABLE;
  }
  // Locks both buffers whole; unlocks when it goes.
  struct Locked;
  Windows::IDirect3DDevice9* mDevice = nullptr;  // no reference held
  Windows::IDirect3DIndexBuffer9* mIndexBuffer = nullptr;
  Windows::IDirect3DVertexBuffer9* mVertexBuffer = nullptr;
  uint32_t mFaceCount = 0;
  uint32_t mVertexSize = 0;
  ID3DXBufferImp* mAdjacency = nullptr;
  ID3DXBufferImp* mMaterials = nullptr;
  uint32_t mMaterialCount = 1;
  std::vector<Windows::D3DVERTEXELEMENT9> mDeclaration;  // with its end marker; empty when none
  std::vector<Windows::D3DXATTRIBUTERANGE> mAttributes;  // a subset each
};

// The lowest-numbered vertex strictly closer than epsilon, chains followed to their end: the
// vertices' three floats at byte offset `offset`, one vertex every `stride` bytes.
std::vector<uint32_t> PointRepresentatives(const uint8_t* vertices, uint32_t count, uint32_t stride,
                                           uint32_t offset, float epsilon);

}  // namespace Halvik

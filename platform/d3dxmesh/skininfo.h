#pragma once
// The D3DX skin information: the bones of one mesh (a name, an offset matrix from the mesh's
// space into the bone's, and the influences: vertex index and weight), the count of bones a
// vertex or a face needs, the software skinning of a vertex block, and the grouping of a
// mesh's faces into bone combinations of at most four bones, each vertex's weights in the
// order of its combination's bones (the last weight implied, one minus the others).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3dunknown/iunknownimp.h"
#include "platform/d3dxmath/d3dxmath.h"
#include "platform/d3dxmesh/d3dxmesh.h"

namespace Windows {

constexpr HRESULT D3DXERR_TOOMANYINFLUENCES = int32_t(0x88760B58);

struct D3DXBONECOMBINATION {
  DWORD AttribId;
  DWORD FaceStart;
  DWORD FaceCount;
  DWORD VertexStart;
  DWORD VertexCount;
  DWORD* BoneId;  // one per blend matrix; UINT32_MAX where the combination uses fewer
};

struct ID3DXSkinInfo : IUnknown {
  virtual HRESULT SetBoneInfluence(DWORD bone, DWORD count, const DWORD* vertices, const FLOAT* weights) = 0;
  virtual DWORD GetNumBoneInfluences(DWORD bone) = 0;
  virtual HRESULT GetBoneInfluence(DWORD bone, DWORD* vertices, FLOAT* weights) = 0;
  virtual HRESULT GetMaxVertexInfluences(DWORD* out) = 0;
  virtual DWORD GetNumBones() = 0;
  // The most bones the vertices of one face need together, over the faces of the index block
  // (16-bit indices unless the block is 32-bit).
  virtual HRESULT GetMaxFaceInfluences(IDirect3DIndexBuffer9* indices, DWORD faces, DWORD* out) = 0;
  virtual HRESULT SetBoneName(DWORD bone, const char* name) = 0;
  virtual const char* GetBoneName(DWORD bone) = 0;
  virtual HRESULT SetBoneOffsetMatrix(DWORD bone, const D3DXMATRIX* offset) = 0;
  virtual D3DXMATRIX* GetBoneOffsetMatrix(DWORD bone) = 0;
  virtual DWORD GetFVF() = 0;
  // Every influenced vertex of the destination block becomes the weighted sum of its source
  // position through the bones' transforms (normals through the inverse transposes, or the
  // transforms when none are given); vertices no bone reaches are copied.
  virtual HRESULT UpdateSkinnedMesh(const D3DXMATRIX* boneTransforms, const D3DXMATRIX* boneInverseTransposes,
                                    const void* source, void* destination) = 0;
  // A copy of the mesh for the device's vertex blending: its faces grouped into bone
  // combinations (subset i of the new mesh is combination i), each vertex's position
  // followed by maxFaceInfluences - 1 blend weights (D3DFVF_XYZB1..3, the last weight
  // implied), and a buffer of boneCombinationCount D3DXBONECOMBINATION records whose BoneId
  // arrays hold maxFaceInfluences entries (UINT32_MAX past the combination's bones). Only
  // D3DXMESH_32BIT of the options is taken (also forced past 65535 vertices). A face of more
  // than four bones gives D3DXERR_TOOMANYINFLUENCES and writes nothing; adjacency out,
  // face remap and vertex remap are filled when given.
  virtual HRESULT ConvertToBlendedMesh(ID3DXMesh* mesh, DWORD options, const DWORD* adjacencyIn,
                                       DWORD* adjacencyOut, DWORD* faceRemap, ID3DXBuffer** vertexRemap,
                                       DWORD* maxFaceInfluences, DWORD* boneCombinationCount,
                                       ID3DXBuffer** boneCombinations, ID3DXMesh** out) = 0;

 protected:
  ~ID3DXSkinInfo() = default;
};

HRESULT D3DXCreateSkinInfoFVF(DWORD vertices, DWORD fvf, DWORD bones, ID3DXSkinInfo** out);

}  // namespace Windows

namespace Halvik {

struct SBoneCombination {
  uint32_t attribute = 0;
  uint32_t faceStart = 0, faceCount = 0;
  uint32_t vertexStart = 0, vertexCount = 0;
  std::vector<uint32_t> bones;  // at most the combination's limit, ascending
};

// The faces grouped for blending: faces in attribute order, a face joining the current
// combination while its attribute is the same and the bones of both stay within the limit.
// Each combination has its own copies of its faces' vertices (source holds the original
// index of each new vertex, weights its blend weights, matrices - 1 of them a vertex).
struct SBlendedFaces {
  std::vector<SBoneCombination> combinations;
  std::vector<uint32_t> indices;  // three a face, into the new vertices
  std::vector<uint32_t> source;   // original vertex of each new vertex
  std::vector<float> weights;     // (matrices - 1) a new vertex
  uint32_t matrices = 1;          // the most bones any combination has
  std::vector<uint32_t> faces;    // original face of each new face
};

// TOOMANYINFLUENCES (out unchanged) when a face needs more bones than the limit; a vertex or
// bone index past the counts is refused as invalid.
Windows::HRESULT GroupBoneCombinations(Windows::ID3DXSkinInfo& skin, const std::vector<uint32_t>& indices,
                                       const std::vector<uint32_t>& attributes, uint32_t limit, SBlendedFaces& out);

// ID3DXSkinInfo::ConvertToBlendedMesh over the layer's mesh.
Windows::HRESULT ConvertToBlendedMesh(Windows::ID3DXSkinInfo& skin, Windows::ID3DXMesh* mesh, Windows::DWORD options,
                                      const Windows::DWORD* adjacencyIn, Windows::DWORD* adjacencyOut,
                                      Windows::DWORD* faceRemap, Windows::ID3DXBuffer** vertexRemap,
                                      Windows::DWORD* maxFaceInfluences, Windows::DWORD* boneCombinationCount,
                                      Windows::ID3DXBuffer** boneCombinations, Windows::ID3DXMesh** out);

}  // namespace Halvik

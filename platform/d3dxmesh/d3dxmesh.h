/*
 * Sets the contract between callers and the mesh implementation. Callers hold reference-counted
 * interface pointers, reach vertices and indices by lock and unlock, and draw by subset, where the
 * attribute table divides the index buffer into runs of faces. Calls go through the virtual table,
 * so adding or moving a virtual method shifts the slots after it for everything compiled against
 * the old order.
 */
#pragma once
// The D3DX mesh interfaces in their published slot order, and the free functions that make,
// load, pick and weld meshes.
#include "platform/d3d9/d3d9.h"
#include "platform/d3dxfile/d3dxframe.h"
#include "platform/d3dxfont/buffer.h"

namespace Windows {

// Arrays given to the declaration methods need this many elements; as parameters they are plain
// pointers, so the compiler does not check the length.
constexpr UINT MAX_FVF_DECL_SIZE = 65;
// An optimisation hint the layer's meshes take and pass over.
constexpr DWORD D3DXMESHOPT_VERTEXCACHE = 0x4000000;

// Starts and counts are in faces and vertices, not in indices or bytes: FaceStart = 10 means index
// 30.
struct D3DXATTRIBUTERANGE {
  DWORD AttribId;
  DWORD FaceStart;
  DWORD FaceCount;
  DWORD VertexStart;
  DWORD VertexCount;
};

// U and V are barycentric: the hit is p0 + U(p1 - p0) + V(p2 - p0).
struct D3DXINTERSECTINFO {
  DWORD FaceIndex;
  FLOAT U;
  FLOAT V;
  FLOAT Dist;
};

// One tolerance for each vertex component, with one for each of eight texture coordinate sets.
struct D3DXWELDEPSILONS {
  FLOAT Position;
  FLOAT BlendWeights;
  FLOAT Normal;
  FLOAT PSize;
  FLOAT Specular;
  FLOAT Diffuse;
  FLOAT Texcoord[8];
  FLOAT Tangent;
  FLOAT Binormal;
  FLOAT TessFactor;
};

// Separate bits, to be combined with |.
constexpr DWORD D3DXWELDEPSILONS_WELDALL = 0x1;
constexpr DWORD D3DXWELDEPSILONS_WELDPARTIALMATCHES = 0x2;
constexpr DWORD D3DXWELDEPSILONS_DONOTREMOVEVERTICES = 0x4;

struct ID3DXBaseMesh : IUnknown {
  virtual HRESULT DrawSubset(DWORD subset) = 0;
  virtual DWORD GetNumFaces() = 0;
  virtual DWORD GetNumVertices() = 0;
  virtual DWORD GetFVF() = 0;
  virtual HRESULT GetDeclaration(D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE]) = 0;
  virtual DWORD GetNumBytesPerVertex() = 0;
  virtual DWORD GetOptions() = 0;
  virtual HRESULT GetDevice(IDirect3DDevice9** out) = 0;
  virtual HRESULT CloneMeshFVF(DWORD options, DWORD fvf, IDirect3DDevice9* device, ID3DXMesh** out) = 0;
  virtual HRESULT CloneMesh(DWORD options, const D3DVERTEXELEMENT9* declaration, IDirect3DDevice9* device,
                            ID3DXMesh** out) = 0;
  virtual HRESULT GetVertexBuffer(IDirect3DVertexBuffer9** out) = 0;
  virtual HRESULT GetIndexBuffer(IDirect3DIndexBuffer9** out) = 0;
  virtual HRESULT LockVertexBuffer(DWORD flags, void** out) = 0;
  virtual HRESULT UnlockVertexBuffer() = 0;
  virtual HRESULT LockIndexBuffer(DWORD flags, void** out) = 0;
  virtual HRESULT UnlockIndexBuffer() = 0;
  // Call it first with a null table to learn the size, then with a table that has room for that
  // many ranges.
  virtual HRESULT GetAttributeTable(D3DXATTRIBUTERANGE* table, DWORD* size) = 0;
  // Adjacency arrays hold three entries a face, one for each edge.
  virtual HRESULT ConvertPointRepsToAdjacency(const DWORD* pointReps, DWORD* adjacency) = 0;
  virtual HRESULT ConvertAdjacencyToPointReps(const DWORD* adjacency, DWORD* pointReps) = 0;
  virtual HRESULT GenerateAdjacency(FLOAT epsilon, DWORD* adjacency) = 0;
  virtual HRESULT UpdateSemantics(D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE]) = 0;

 protected:
  // Protected, so a mesh cannot be deleted through the interface; its owner calls Release.
  ~ID3DXBaseMesh() = default;
};

struct ID3DXMesh : ID3DXBaseMesh {
  virtual HRESULT LockAttributeBuffer(DWORD flags, DWORD** out) = 0;
  virtual HRESULT UnlockAttributeBuffer() = 0;
  virtual HRESULT Optimize(DWORD flags, const DWORD* adjacencyIn, DWORD* adjacencyOut, DWORD* faceRemap,
                           ID3DXBuffer** vertexRemap, ID3DXMesh** out) = 0;
  virtual HRESULT OptimizeInplace(DWORD flags, const DWORD* adjacencyIn, DWORD* adjacencyOut, DWORD* faceRemap,
                                  ID3DXBuffer** vertexRemap) = 0;
  virtual HRESULT SetAttributeTable(const D3DXATTRIBUTERANGE* table, DWORD size) = 0;

 protected:
  ~ID3DXMesh() = default;
};

// Failure is a negative result. On success the caller owns the mesh and must release it.
HRESULT D3DXCreateMeshFVF(DWORD faces, DWORD vertices, DWORD options, DWORD fvf, IDirect3DDevice9* device,
                          ID3DXMesh** out);
HRESULT D3DXLoadMeshFromXA(const char* path, DWORD options, IDirect3DDevice9* device, ID3DXBuffer** adjacency,
                           ID3DXBuffer** materials, ID3DXBuffer** effectInstances, DWORD* materialCount,
                           ID3DXMesh** out);
HRESULT D3DXLoadMeshFromFile(const char* path, DWORD options, IDirect3DDevice9* device, ID3DXBuffer** adjacency,
                             ID3DXBuffer** materials, DWORD* materialCount, ID3DXMesh** out);
HRESULT D3DXIntersect(ID3DXBaseMesh* mesh, const D3DXVECTOR3* origin, const D3DXVECTOR3* direction, BOOL* hit,
                      DWORD* faceIndex, FLOAT* u, FLOAT* v, FLOAT* distance, ID3DXBuffer** allHits, DWORD* hitCount);
HRESULT D3DXWeldVertices(ID3DXMesh* mesh, DWORD flags, const D3DXWELDEPSILONS* epsilons, const DWORD* adjacencyIn,
                         DWORD* adjacencyOut, DWORD* faceRemap, ID3DXBuffer** vertexRemap);

}  // namespace Windows

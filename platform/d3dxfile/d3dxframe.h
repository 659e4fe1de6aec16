/*
 * Defines a frame tree as plain linked records: a frame leads to its first child and its next
 * sibling, and heads a chain of mesh containers. The loader gets frames and containers through the
 * allocator interface, so a caller can hand out larger records that begin with these.
 */
#pragma once
// The D3DX frame, mesh-container and allocator records through which frame trees reach the
// caller, and the D3DX material record that meshes and containers hand out.
#include "platform/d3d9/d3d9.h"

namespace Windows {

struct ID3DXMesh;
struct ID3DXSkinInfo;
struct ID3DXBuffer;

struct D3DXMATERIAL {
  D3DMATERIAL9 MatD3D;
  char* pTextureFilename;
};

struct D3DXEFFECTDEFAULT {
  char* pParamName;
  DWORD Type;
  DWORD NumBytes;
  void* pValue;
};

struct D3DXEFFECTINSTANCE {
  char* pEffectFilename;
  DWORD NumDefaults;
  D3DXEFFECTDEFAULT* pDefaults;
};

constexpr DWORD D3DXMESHTYPE_MESH = 1;

struct D3DXMESHDATA {
  DWORD Type;
  ID3DXMesh* pMesh;
};

struct D3DXMESHCONTAINER {
  char* Name;
  D3DXMESHDATA MeshData;
  D3DXMATERIAL* pMaterials;
  D3DXEFFECTINSTANCE* pEffects;
  DWORD NumMaterials;
  DWORD* pAdjacency;
  ID3DXSkinInfo* pSkinInfo;
  // Null ends the chain; the loader appends at its end, which keeps the order of the file.
  D3DXMESHCONTAINER* pNextMeshContainer;
};

struct D3DXFRAME {
  char* Name;
  D3DXMATRIX TransformationMatrix;
  D3DXMESHCONTAINER* pMeshContainer;
  // Null ends the row; a frame's children are the row that starts at its pFrameFirstChild.
  D3DXFRAME* pFrameSibling;
  D3DXFRAME* pFrameFirstChild;
};

struct ID3DXAllocateHierarchy {
  virtual HRESULT CreateFrame(const char* name, D3DXFRAME** out) = 0;
  virtual HRESULT CreateMeshContainer(const char* name, const D3DXMESHDATA* meshData, const D3DXMATERIAL* materials,
                                      const D3DXEFFECTINSTANCE* effects, DWORD materialCount, const DWORD* adjacency,
                                      ID3DXSkinInfo* skinInfo, D3DXMESHCONTAINER** out) = 0;
  virtual HRESULT DestroyFrame(D3DXFRAME* frame) = 0;
  virtual HRESULT DestroyMeshContainer(D3DXMESHCONTAINER* container) = 0;

 protected:
  // Protected and not virtual: nobody can delete an allocator through this interface.
  ~ID3DXAllocateHierarchy() = default;
};

constexpr DWORD D3DXMESH_32BIT = 0x001;
constexpr DWORD D3DXMESH_MANAGED = 0x220;

}  // namespace Windows

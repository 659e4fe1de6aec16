/*
 * Keeps a triangle mesh in one vertex and one index buffer of a Direct3D device. CreateFVF has to
 * succeed before there is anything to draw, lock or clone; it reports errors by throwing, which
 * the functions that make meshes turn into result codes. Vertex count and format are read back
 * from the vertex buffer rather than stored, while the face count and the attribute table are kept
 * beside it. The table decides what a subset draws and how many materials the mesh must have.
 * Materials and adjacency are made on first request.
 */
#include "platform/d3dxmesh/meshimp.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/d3d9/primitives.h"
#include "platform/d3dximage/osexcept.h"

namespace Halvik {

using Windows::DWORD;
using Windows::HRESULT;

// The device is not released, because CreateFVF stores it without adding a reference; it must
// outlive the mesh.
ID3DXMeshImp::~ID3DXMeshImp() {
  if (mAdjacency) mAdjacency->Release();
  if (mMaterials) mMaterials->Release();
  if (mVertexBuffer) mVertexBuffer->Release();
  if (mIndexBuffer) mIndexBuffer->Release();
}

// Call it once, on a new mesh, as the buffer pointers are simply overwritten. If the second buffer
// fails, the first is already stored and goes with the mesh's destructor.
void ID3DXMeshImp::CreateFVF(DWORD faces, DWORD vertices, DWORD options, DWORD fvf,
                             Windows::IDirect3DDevice9* device) {
  mDevice = device;
  if (!device) THROW_OS_EXCEPT("no 3d device given");
  mVertexSize = dxPrimitives::BytesPerVertex(fvf);
  // 64-bit sizes keep the products from wrapping before the limit is tested: 200 million vertices
  // of 32 bytes exceed 32 bits.
  const uint64_t vertexBytes = uint64_t(vertices) * mVertexSize;
  const bool wide = (options & Windows::D3DXMESH_32BIT) != 0;
  // Three indices a face, of four or two bytes.
  const uint64_t indexBytes = uint64_t(faces) * (wide ? 12 : 6);
  if (vertexBytes > 0xFFFFFFFFu || indexBytes > 0xFFFFFFFFu) THROW_OS_EXCEPT("vert buf alloc fail");
  HRESULT r = device->CreateVertexBuffer(Windows::UINT(vertexBytes), 0, fvf, Windows::D3DPOOL_DEFAULT,
                                         &mVertexBuffer, nullptr);
  if (r < 0 || !mVertexBuffer) THROW_OS_EXCEPT_CODE("vert buf alloc fail", r);
  r = device->CreateIndexBuffer(Windows::UINT(indexBytes), 0, wide ? Windows::D3DFMT_INDEX32 : Windows::D3DFMT_INDEX16,
                                Windows::D3DPOOL_DEFAULT, &mIndexBuffer, nullptr);
  if (r < 0 || !mIndexBuffer) THROW_OS_EXCEPT_CODE("index buf alloc fail", r);
  mFaceCount = faces;
}

// Returns 0 even when there is nothing to draw.
HRESULT ID3DXMeshImp::DrawSubset(DWORD subset) {
  if (!mDevice || !mVertexBuffer || !mIndexBuffer || mVertexSize == 0) return 0;
  Windows::D3DVERTEXBUFFER_DESC desc{};
  mVertexBuffer->GetDesc(&desc);
  mDevice->SetIndices(mIndexBuffer);
  mDevice->SetStreamSource(0, mVertexBuffer, 0, mVertexSize);
  const Windows::UINT vertices = desc.Size / mVertexSize;
  // subset is a position in the table; AttribId is not looked at. Without a table, or past its
  // end, the whole mesh is drawn.
  if (!mAttributes.empty() && subset < mMaterialCount && subset < mAttributes.size()) {
    mDevice->DrawIndexedPrimitive(Windows::D3DPT_TRIANGLELIST, 0, 0, vertices, 3 * mAttributes[subset].FaceStart,
                                  mAttributes[subset].FaceCount);
  } else {
    mDevice->DrawIndexedPrimitive(Windows::D3DPT_TRIANGLELIST, 0, 0, vertices, 0, mFaceCount);
  }
  return 0;
}

HRESULT ID3DXMeshImp::GetAttributeTable(Windows::D3DXATTRIBUTERANGE* table, DWORD* size) {
  if (!size) return Windows::D3DERR_INVALIDCALL;
  // The incoming size is not consulted, so table must have room for all the ranges.
  if (table) std::copy(mAttributes.begin(), mAttributes.end(), table);
  *size = DWORD(mAttributes.size());
  return 0;
}

HRESULT ID3DXMeshImp::SetAttributeTable(const Windows::D3DXATTRIBUTERANGE* table, DWORD size) {
  if (size > 0 && !table) return Windows::D3DERR_INVALIDCALL;
  // All ranges are checked before anything changes, so a refused table leaves the old one in
  // place. The sum is taken in 64 bits so that it cannot wrap.
  for (DWORD i = 0; i < size; ++i)
    if (uint64_t(table[i].FaceStart) + table[i].FaceCount > mFaceCount) return Windows::D3DERR_INVALIDCALL;
  mAttributes.assign(table, table + size);
  if (size > mMaterialCount) {
    // Materials made for the old count would be too few for the new one.
    if (mMaterials) mMaterials->Release();
    // Null makes MaterialsBuffer build a new set on its next call.
    mMaterials = nullptr;
    mMaterialCount = size;
  }
  return 0;
}

// Copies the mesh in the same vertex format only; any other fvf is refused, as vertices are not
// converted. Adjacency and materials are not carried over.
HRESULT ID3DXMeshImp::CloneMeshFVF(DWORD options, DWORD fvf, Windows::IDirect3DDevice9* device,
                                   Windows::ID3DXMesh** out) {
  if (!out) return Windows::D3DERR_INVALIDCALL;
  *out = nullptr;
  if (!mVertexBuffer || !mIndexBuffer || fvf == 0 || fvf != GetFVF()) return Windows::D3DERR_NOTAVAILABLE;
  Windows::D3DINDEXBUFFER_DESC indexDesc{};
  mIndexBuffer->GetDesc(&indexDesc);
  const bool wideFrom = indexDesc.Format == Windows::D3DFMT_INDEX32;
  // A clone can widen 16-bit indices, but 32-bit ones are never narrowed.
  const bool wide = wideFrom || (options & Windows::D3DXMESH_32BIT) != 0;
  const DWORD vertices = GetNumVertices();
  const uint64_t corners = uint64_t(mFaceCount) * 3;
  if (corners * (wideFrom ? 4 : 2) > indexDesc.Size) return Windows::D3DERR_INVALIDCALL;
  auto* copy = new ID3DXMeshImp();
  try {
    copy->CreateFVF(mFaceCount, vertices, wide ? Windows::D3DXMESH_32BIT : 0, fvf, device ? device : mDevice);
  } catch (const osExcept&) {
    // The half-made copy goes through Release, which also frees any buffer it had obtained.
    copy->Release();
    return Windows::D3DERR_INVALIDCALL;
  }
  void* from = nullptr;
  void* to = nullptr;
  if (LockVertexBuffer(Windows::D3DLOCK_READONLY, &from) == 0 && from) {
    if (copy->LockVertexBuffer(0, &to) == 0 && to) {
      std::memcpy(to, from, size_t(vertices) * mVertexSize);
      copy->UnlockVertexBuffer();
    }
    UnlockVertexBuffer();
  }
  if (LockIndexBuffer(Windows::D3DLOCK_READONLY, &from) == 0 && from) {
    if (copy->LockIndexBuffer(0, &to) == 0 && to) {
      // Copied one by one because the two index widths may differ.
      for (uint64_t i = 0; i < corners; ++i) {
        const uint32_t index = wideFrom ? static_cast<const uint32_t*>(from)[i] : static_cast<const uint16_t*>(from)[i];
        if (wide)
          static_cast<uint32_t*>(to)[i] = index;
        else
          static_cast<uint16_t*>(to)[i] = uint16_t(index);
      }
      copy->UnlockIndexBuffer();
    }
    UnlockIndexBuffer();
  }
  // The copy has the same face count, so ranges accepted here pass its check too.
  copy->SetAttributeTable(mAttributes.data(), DWORD(mAttributes.size()));
  *out = copy;
  return 0;
}

DWORD ID3DXMeshImp::GetNumVertices() {
  Windows::D3DVERTEXBUFFER_DESC desc{};
  if (!mVertexBuffer) return 0;
  mVertexBuffer->GetDesc(&desc);
  DWORD size = GetNumBytesPerVertex();
  // A buffer of 3200 bytes with 32-byte vertices holds 100; an unknown vertex size gives 0 instead
  // of a division by zero.
  return size ? desc.Size / size : 0;
}

DWORD ID3DXMeshImp::GetFVF() {
  Windows::D3DVERTEXBUFFER_DESC desc{};
  if (mVertexBuffer) mVertexBuffer->GetDesc(&desc);
  // Without a vertex buffer this is 0, which CloneMeshFVF refuses.
  return desc.FVF;
}

HRESULT ID3DXMeshImp::GetDeclaration(Windows::D3DVERTEXELEMENT9 declaration[Windows::MAX_FVF_DECL_SIZE]) {
  if (mDeclaration.empty()) return Windows::D3DERR_INVALIDCALL;
  std::memcpy(declaration, mDeclaration.data(), mDeclaration.size() * sizeof mDeclaration[0]);
  return 0;
}

DWORD ID3DXMeshImp::GetNumBytesPerVertex() {
  // The size is worked out from the declaration once and then kept. Without a declaration the
  // answer is 0, and the next call tries again.
  if (mVertexSize != 0) return mVertexSize;
  Windows::D3DVERTEXELEMENT9 elements[Windows::MAX_FVF_DECL_SIZE];
  if (GetDeclaration(elements) != 0) return 0;
  mVertexSize = dxPrimitives::BytesPerVertex(elements);
  return mVertexSize;
}

// Lends the pointer without adding a reference: the caller must not release it or keep it longer
// than the mesh.
HRESULT ID3DXMeshImp::GetVertexBuffer(Windows::IDirect3DVertexBuffer9** out) {
  if (out) *out = mVertexBuffer;
  return 0;
}

HRESULT ID3DXMeshImp::GetIndexBuffer(Windows::IDirect3DIndexBuffer9** out) {
  if (out) *out = mIndexBuffer;
  return 0;
}

HRESULT ID3DXMeshImp::LockVertexBuffer(DWORD flags, void** out) {
  if (!mVertexBuffer) return Windows::D3DERR_INVALIDCALL;
  Windows::D3DVERTEXBUFFER_DESC desc{};
  mVertexBuffer->GetDesc(&desc);
  // Always locks the whole buffer, so offsets count from the first vertex.
  return mVertexBuffer->Lock(0, desc.Size, out, flags);
}

HRESULT ID3DXMeshImp::UnlockVertexBuffer() { return mVertexBuffer ? mVertexBuffer->Unlock() : Windows::D3DERR_INVALIDCALL; }

HRESULT ID3DXMeshImp::LockIndexBuffer(DWORD flags, void** out) {
  if (!mIndexBuffer) return Windows::D3DERR_INVALIDCALL;
  Windows::D3DINDEXBUFFER_DESC desc{};
  mIndexBuffer->GetDesc(&desc);
  return mIndexBuffer->Lock(0, desc.Size, out, flags);
}

HRESULT ID3DXMeshImp::UnlockIndexBuffer() { return mIndexBuffer ? mIndexBuffer->Unlock() : Windows::D3DERR_INVALIDCALL; }

// Built on the first call and kept; the mesh holds the reference, so the caller gets a borrowed
// pointer.
ID3DXBufferImp* ID3DXMeshImp::MaterialsBuffer() {
  if (!mMaterials) {
    mMaterials = new ID3DXBufferImp();
    // The records, then one empty name they all point at.
    const size_t bytes = sizeof(Windows::D3DXMATERIAL) * mMaterialCount + 1;
    // Zeroed memory supplies both the end of the empty name and the material fields not set below.
    auto* block = static_cast<uint8_t*>(std::calloc(1, bytes));
    if (!block) THROW_OS_EXCEPT("out of memory");
    auto* records = reinterpret_cast<Windows::D3DXMATERIAL*>(block);
    char* empty = reinterpret_cast<char*>(block + sizeof(Windows::D3DXMATERIAL) * mMaterialCount);
    for (uint32_t i = 0; i < mMaterialCount; ++i) {
      records[i].MatD3D.Diffuse = {1, 1, 1, 1};
      records[i].MatD3D.Ambient = {1, 1, 1, 1};
      records[i].pTextureFilename = empty;
    }
    mMaterials->SetContent(block, uint32_t(bytes));
  }
  return mMaterials;
}

// The buffer starts with no content; this method only makes sure that it exists.
ID3DXBufferImp* ID3DXMeshImp::AdjacencyBuffer() {
  if (!mAdjacency) mAdjacency = new ID3DXBufferImp();
  return mAdjacency;
}

}  // namespace Halvik

Windows::HRESULT Windows::D3DXCreateMeshFVF(DWORD faces, DWORD vertices, DWORD options, DWORD fvf,
                                            IDirect3DDevice9* device, ID3DXMesh** out) {
  if (!out) return -2020;
  auto* mesh = new Halvik::ID3DXMeshImp();
  try {
    mesh->CreateFVF(faces, vertices, options, fvf, device);
  } catch (const Halvik::osExcept&) {
    // Release destroys the mesh along with whatever CreateFVF had obtained.
    mesh->Release();
    *out = nullptr;
    // The cause of the exception is dropped; callers see only a negative result and a null mesh.
    return -2020;
  }
  *out = mesh;
  return 0;
}

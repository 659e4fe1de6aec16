/*
 * Creates, fills and draws geometry held in device buffers. Callers create the buffers, lock them
 * to write, unlock them, then draw. The counts, stride and format recorded at creation drive the
 * later draw calls. A container can also lend its index buffer to another one, so many vertex sets
 * can share a single set of indices.
 */
#include "engine/graphics/primitivescontainer.h"

#include "platform/d3d9/d3d9.h"

using namespace Windows;

CPrimitivesContainer::CPrimitivesContainer(bool managed, PRIMITIVE_TYPE type)
    : m_bManaged(managed), m_nPrimitiveType(type)
{
}

CPrimitivesContainer::~CPrimitivesContainer()
{
  Release();
}

// Direct3D 9 refuses a dynamic buffer in the managed pool, so a dynamic one needs a container set
// to the default pool.
int CPrimitivesContainer::CreateVertices(IDirect3DDevice9* device, int count, int vertexSize, unsigned int format,
                                         bool dynamic, bool keepContents)
{
  m_nVertices = count;
  m_nVertexSize = vertexSize;
  m_nFormat = format;
  m_bDynamic = dynamic;
  m_bKeepContents = keepContents;
  DWORD usage = dynamic ? D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY : D3DUSAGE_WRITEONLY;
  return device->CreateVertexBuffer(static_cast<UINT>(count * vertexSize), usage, format,
                                    m_bManaged ? D3DPOOL_MANAGED : D3DPOOL_DEFAULT, &m_pVertices, nullptr);
}

int CPrimitivesContainer::CreateIndices(IDirect3DDevice9* device, int count, bool sixteenBit)
{
  m_bSixteenBit = sixteenBit;
  // 36 indices give 12 triangles; a remainder of one or two indices is dropped.
  m_nPrimitives = count / 3;
  return device->CreateIndexBuffer(static_cast<UINT>(count * (sixteenBit ? 2 : 4)), D3DUSAGE_WRITEONLY,
                                   sixteenBit ? D3DFMT_INDEX16 : D3DFMT_INDEX32,
                                   m_bManaged ? D3DPOOL_MANAGED : D3DPOOL_DEFAULT, &m_pIndices, nullptr);
}

void CPrimitivesContainer::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration)
{
  // The new declaration gains its reference before the old one loses its own. Setting the same
  // declaration again would otherwise let its count reach zero while it is still wanted.
  if (declaration != nullptr)
    declaration->AddRef();
  if (m_pDeclaration != nullptr)
    m_pDeclaration->Release();
  m_pDeclaration = declaration;
}

void* CPrimitivesContainer::LockVertices()
{
  void* data = nullptr;
  // Discarding hands back fresh memory without waiting for the device to finish with the old, so
  // the caller must write everything it will draw. The pointer stays null when there is no buffer.
  if (m_pVertices != nullptr)
    m_pVertices->Lock(0, 0, &data, m_bDynamic && !m_bKeepContents ? D3DLOCK_DISCARD : 0);
  return data;
}

void CPrimitivesContainer::UnlockVertices()
{
  if (m_pVertices != nullptr)
    m_pVertices->Unlock();
}

void* CPrimitivesContainer::LockIndices()
{
  void* data = nullptr;
  if (m_pIndices != nullptr)
    m_pIndices->Lock(0, 0, &data, 0);
  return data;
}

void CPrimitivesContainer::UnlockIndices()
{
  if (m_pIndices != nullptr)
    m_pIndices->Unlock();
}

void CPrimitivesContainer::SetStream(IDirect3DDevice9* device)
{
  if (m_nFormat != 0)
    device->SetFVF(m_nFormat);
  device->SetStreamSource(0, m_pVertices, 0, static_cast<UINT>(m_nVertexSize));
}

void CPrimitivesContainer::Render(IDirect3DDevice9* device)
{
  if (m_nVertices == 0)
    return;
  if (m_nFormat != 0)
    device->SetFVF(m_nFormat);
  // Comes after SetFVF because the two calls replace each other on the device: with both set, the
  // declaration wins.
  if (m_pDeclaration != nullptr)
    device->SetVertexDeclaration(m_pDeclaration);
  device->SetStreamSource(0, m_pVertices, 0, static_cast<UINT>(m_nVertexSize));
  device->SetIndices(m_pIndices);
  bool list = m_nPrimitiveType == TRIANGLE_LIST;
  D3DPRIMITIVETYPE type = list ? D3DPT_TRIANGLELIST : D3DPT_TRIANGLESTRIP;
  if (m_pIndices != nullptr)
  {
    device->DrawIndexedPrimitive(type, 0, 0, static_cast<UINT>(m_nVertices), 0, static_cast<UINT>(m_nPrimitives));
    return;
  }
  // A strip of fewer than three vertices has no triangle, not a wrapped-round count.
  int triangles = list ? m_nVertices / 3 : m_nVertices - 2;
  // 12 vertices give 4 triangles as a list and 10 as a strip. A strip of one vertex gives -1,
  // which would turn into a huge unsigned count.
  if (triangles > 0)
    device->DrawPrimitive(type, 0, static_cast<UINT>(triangles));
}

void CPrimitivesContainer::Render(IDirect3DDevice9* device, CPrimitivesContainer& indices)
{
  SetStream(device);
  device->SetIndices(indices.m_pIndices);
  device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, static_cast<UINT>(m_nVertices), 0,
                               static_cast<UINT>(indices.m_nPrimitives));
}

void CPrimitivesContainer::Render(IDirect3DDevice9* device, int first, int count, CPrimitivesContainer& indices,
                                  int triangles)
{
  SetStream(device);
  device->SetIndices(indices.m_pIndices);
  // The device adds first to each index, so the shared indices can count from 0 for any batch.
  // With no triangle count, 8 vertices are two quads and give 4 triangles.
  device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, first, 0, static_cast<UINT>(count), 0,
                               static_cast<UINT>(triangles >= 0 ? triangles : count / 2));
}

void CPrimitivesContainer::Release()
{
  if (m_pVertices != nullptr)
    m_pVertices->Release();
  if (m_pIndices != nullptr)
    m_pIndices->Release();
  if (m_pDeclaration != nullptr)
    m_pDeclaration->Release();
  // Clearing the pointers lets Release run twice, as it does when the destructor follows an
  // explicit call.
  m_pVertices = nullptr;
  m_pIndices = nullptr;
  m_pDeclaration = nullptr;
  m_nVertices = 0;
  m_nPrimitives = 0;
  m_nFormat = 0;
}

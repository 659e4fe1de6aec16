// The device's draw calls: every draw ends in DrawIndexedPrimitive.
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "platform/d3d9/buffers.h"
#include "platform/d3d9/device.h"
#include "platform/d3d9/primitives.h"
#include "platform/d3d9/vertexblend.h"
#include "platform/d3d9/vertexdeclaration.h"
#include "platform/d3dximage/osexcept.h"
#include "platform/win32/debug.h"

namespace Halvik {

using namespace Windows;

namespace {

// Puts a value back when the scope ends, however it ends.
template <class T>
class Restore {
 public:
  // The value is copied here and the caller assigns the temporary one afterwards. The place must
  // outlive this object, which writes to it at the end of the scope.
  explicit Restore(T& place) : mPlace(place), mSaved(place) {}
  ~Restore() { mPlace = mSaved; }

 private:
  T& mPlace;
  T mSaved;
};

void DisableClientArrays() {
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_EDGE_FLAG_ARRAY);
  glDisableClientState(GL_INDEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  // Counting down leaves unit 0 as the active client unit, which is OpenGL's default.
  for (int unit = 7; unit >= 0; --unit) {
    glClientActiveTexture(GL_TEXTURE0 + unit);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  for (GLuint attribute : {6u, 7u, 14u, 15u}) glDisableVertexAttribArray(attribute);
}

}  // namespace

// Picks the handler in a fixed order: a vertex declaration wins, then the buffer's own FVF if it
// is not zero, then the device's FVF. A null buffer stands for the one on stream 0.
const dxVertexHandler* IDirect3DDeviceImp::GetCurrentVertexHandler(IDirect3DVertexBufferImp* buffer) {
  if (mDeclaration) return mDeclaration->Handler();
  if (!buffer) buffer = static_cast<IDirect3DVertexBufferImp*>(mStreams[0].buffer);
  const DWORD fvf = buffer && buffer->FVF() ? buffer->FVF() : mFVF;
  const dxVertexHandler* handler = dxVertexHandler::getEntryForFVF(fvf);
  if (!handler) QLDX_Log(5, "no renderer for given vertex fvf type.");
  return handler;
}

// Keeps an index buffer holding 0, 1, 2 and so on, so that unindexed draws can use the indexed
// path. Lengths are in bytes at two per index: 100 vertices need 200 bytes, and a buffer made for
// 300 is reused. After a failure the member stays null and the next draw tries again.
HRESULT IDirect3DDeviceImp::PrepareUnityBuffer(UINT count) {
  if (mUnityIndexBuffer && mUnityIndexBuffer->Length() < 2 * count) {
    mUnityIndexBuffer->Release();
    mUnityIndexBuffer = nullptr;
  }
  if (mUnityIndexBuffer) return 0;
  auto* buffer = new IDirect3DIndexBufferImp(this, 2 * count, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                             D3DFMT_INDEX16, 0);
  buffer->SetNeverUseBufferObject();
  void* memory = nullptr;
  if (buffer->Lock(0, 2 * count, &memory, 0) != 0) {
    buffer->Release();
    return kD3DFail;
  }
  auto* indices = static_cast<uint16_t*>(memory);
  for (UINT i = 0; i < count; ++i) indices[i] = uint16_t(i);
  buffer->Unlock();
  mUnityIndexBuffer = buffer;
  return 0;
}

// Finds the range of vertices the indices use, copies it to the device's own memory and blends it
// there. Each vertex keeps its number, so the indices need no change. The returned pointer holds
// until the next blended draw, which may move the memory.
const uint8_t* IDirect3DDeviceImp::BlendForDraw(uint32_t weights, DWORD fvf, const uint8_t* vertices, uint32_t stride,
                                                size_t bytesLeft, const uint8_t* indices, bool wide, uint32_t count,
                                                size_t& reachable) {
  // A stream without a stride is drawn at the layout's own.
  if (stride == 0) stride = dxPrimitives::BytesPerVertex(fvf);
  // With a shorter stride neighbouring vertices would overlap, and blending one would write into
  // the next.
  if (stride < dxPrimitives::BytesPerVertex(fvf)) THROW_OS_EXCEPT("stride shorter than the blended vertex");
  uint32_t lowest = UINT32_MAX, highest = 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t index;
    if (wide) {
      std::memcpy(&index, indices + 4 * size_t(i), 4);
    } else {
      uint16_t narrow;
      std::memcpy(&narrow, indices + 2 * size_t(i), 2);
      index = narrow;
    }
    lowest = std::min(lowest, index);
    highest = std::max(highest, index);
  }
  // Indices 5, 9 and 7 with a stride of 24 give 240 bytes. Bytes 120 to 239 are copied, five
  // vertices from number 5 on are blended, and reachable becomes 10.
  const size_t bytes = (size_t(highest) + 1) * stride;
  if (count == 0 || bytes > bytesLeft) THROW_OS_EXCEPT("index beyond the blended vertices");
  if (mBlendedVertices.size() < bytes) mBlendedVertices.resize(bytes);
  // The whole vertices are copied first so that colours and texture coordinates come along with
  // what blending rewrites.
  std::memcpy(mBlendedVertices.data() + size_t(lowest) * stride, vertices + size_t(lowest) * stride,
              bytes - size_t(lowest) * stride);
  D3DXMATRIX worlds[4];
  // One more matrix than there are weights is loaded, so weights may be at most 3.
  for (uint32_t m = 0; m <= weights; ++m) worlds[m] = mTransforms.World(int(m));
  BlendVertices(fvf, stride, weights, worlds, vertices, lowest, highest - lowest + 1, mBlendedVertices.data());
  reachable = size_t(highest) + 1;
  return mBlendedVertices.data();
}

HRESULT IDirect3DDeviceImp::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT, UINT vertexCount,
                                                 UINT startIndex, UINT count) {
  if (count == 0 || vertexCount == 0) return 0;
  try {
    Update(false, false);
    QuickErrorCheck("pre-DrawIndexedPrimitive");
    auto* indices = static_cast<IDirect3DIndexBufferImp*>(mIndexBuffer);
    auto* vertices = static_cast<IDirect3DVertexBufferImp*>(mStreams[0].buffer);
    if (!indices) THROW_OS_EXCEPT("NULL Index buffer!");
    if (!vertices) THROW_OS_EXCEPT("NULL Vertex buffer!");
    if (indices->Format() != D3DFMT_INDEX16 && indices->Format() != D3DFMT_INDEX32)
      THROW_OS_EXCEPT("unsupported index buffer format!");
    if (!vertices->contentValid()) return kD3DFail;
    vertices->IRenderLock();
    const dxVertexHandler* handler = GetCurrentVertexHandler(vertices);
    if (!handler) {
      vertices->IRenderUnlock();
      QLDX_Log(5, "no renderer for given vertex declaration.");
      return kD3DFail;
    }
    // OpenGL keeps the last colour set, so white is restored for vertices that carry none.
    glColor3f(1, 1, 1);
    mLighting.PrepareDraw(mDeclaration ? mDeclaration->HasDiffuse() : (handler->fvf & D3DFVF_DIFFUSE) != 0);
    uint32_t mode = 0;
    const uint32_t indexCount = dxPrimitives::DXPrim2GLPrim(type, &mode, count);
    const uint32_t stride = mStreams[0].stride;
    // The sum is signed, so a negative base vertex can step back from the stream offset: offset
    // 320, base -4 and stride 32 give 192. A result below zero wraps to a huge number, and
    // reachable then becomes 0.
    const size_t first = mStreams[0].offset + int64_t(baseVertex) * stride;
    const uint8_t* vertexPointer = vertices->IGetRenderBuf() + first;
    const bool wide = indices->Format() == D3DFMT_INDEX32;
    const size_t indexSize = wide ? 4 : 2;
    // Indices and vertices both must lie inside their buffers.
    if ((size_t(startIndex) + indexCount) * indexSize > indices->Length() || !indices->Memory())
      THROW_OS_EXCEPT("index range beyond the index buffer");
    // The vertices the indices may reach start at the stream offset and base vertex.
    const size_t vertexStride = stride ? stride : 1;
    // The division counts whole vertices: 1000 bytes with first at 200 and a stride of 32 give 25.
    size_t reachable = vertices->Length() > first ? (vertices->Length() - first) / vertexStride : 0;
    DWORD vertexBlend = 0;
    GetRenderState(D3DRS_VERTEXBLEND, &vertexBlend);
    if (const uint32_t weights = mDeclaration ? 0 : BlendWeightsUsed(handler->fvf, vertexBlend);
        weights > 0 && vertices->IGetRenderBuf()) {
      vertexPointer = BlendForDraw(weights, handler->fvf, vertexPointer, stride,
                                   vertices->Length() > first ? vertices->Length() - first : 0,
                                   indices->Memory() + size_t(startIndex) * indexSize, wide, indexCount, reachable);
      // The blended positions already include the world matrices, so leaving these in the GL
      // matrix would apply them twice.
      mTransforms.LoadViewOnly();
    }
    // Arrays are preferred. The immediate routine serves layouts without an arrays routine and
    // draws that have the arrays path switched off.
    if (handler->prepareLists && !gDontUseDrawRangeElements) {
      handler->prepareLists(vertexPointer, stride, this);
      indices->IRenderLock();
      const uint8_t* indexPointer = indices->IGetIndexBuf() + size_t(startIndex) * indexSize;
      // With no whole vertex in reach nothing is drawn, since the last index would be -1 and wrap
      // around.
      if (reachable > 0)
        glDrawRangeElements(mode, 0, GLuint(reachable - 1), GLsizei(indexCount),
                            wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, indexPointer);
      // OpenGL reads the arrays and matrices during the draw, so they are undone only after it.
      if (handler->cleanup) handler->cleanup(this);
      indices->IRenderUnlock();
      DisableClientArrays();
      vertices->IRenderUnlock();
      return 0;
    }
    if (handler->immediate && vertices->IGetRenderBuf()) {
      handler->immediate(mode, indexCount, indices->Memory() + size_t(startIndex) * indexSize, wide,
                         vertexPointer, stride, this);
      vertices->IRenderUnlock();
      return 0;
    }
    vertices->IRenderUnlock();
    // The handler below catches this too, so callers see a logged failure and no exception leaves
    // the method.
    THROW_OS_EXCEPT("no renderer for given vertex type");
  } catch (const std::exception&) {
    QLDX_Log(15, "Exception caught in IDirect3DDeviceImp::DrawIndexedPrimitive()");
    return kD3DFail;
  }
}

HRESULT IDirect3DDeviceImp::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT count) {
  uint32_t mode = 0, n = 0;
  try {
    n = dxPrimitives::DXPrim2GLPrim(type, &mode, count);
  } catch (const std::exception&) {
    return kD3DFail;
  }
  // Entry i of the unity buffer is i, so the start vertex can serve as the start index. Two listed
  // triangles from vertex 4 need 10 entries and draw entries 4 to 9.
  if (const HRESULT prepared = PrepareUnityBuffer(startVertex + n); prepared != 0) return prepared;
  Restore<IDirect3DIndexBuffer9*> keepIndices(mIndexBuffer);
  mIndexBuffer = mUnityIndexBuffer;
  return DrawIndexedPrimitive(type, 0, 0, n, startVertex, count);
}

HRESULT IDirect3DDeviceImp::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* data, UINT stride) {
  uint32_t mode = 0, n = 0;
  try {
    n = dxPrimitives::DXPrim2GLPrim(type, &mode, count);
  } catch (const std::exception&) {
    return kD3DFail;
  }
  if (const HRESULT prepared = PrepareUnityBuffer(n); prepared != 0) return prepared;
  mScratchVertexBuffer->setBuffer(const_cast<void*>(data));
  // This length is what the range check in DrawIndexedPrimitive goes by: 6 vertices of 24 bytes
  // give 144.
  mScratchVertexBuffer->setLength(stride * n);
  Restore<Stream> keepStream(mStreams[0]);
  Restore<IDirect3DIndexBuffer9*> keepIndices(mIndexBuffer);
  Restore<bool> keepPath(gDontUseDrawRangeElements);
  mStreams[0] = {mScratchVertexBuffer, stride, 0};
  mIndexBuffer = mUnityIndexBuffer;
  // This forces the immediate path, so a layout that has just an arrays routine, such as 0x352,
  // fails here. The flag is global and is put back when the scope ends.
  gDontUseDrawRangeElements = true;
  const HRESULT result = DrawIndexedPrimitive(type, 0, 0, n, 0, count);
  // The caller's memory is promised just for this call, so the scratch buffer must not keep the
  // pointer.
  mScratchVertexBuffer->setBuffer(nullptr);
  return result;
}

}  // namespace Halvik

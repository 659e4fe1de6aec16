/*
 * Gives vertex and index buffers their lockable bytes, either in plain memory or in an OpenGL
 * buffer object. A vertex buffer chooses one of the two at its first lock and maps the object
 * directly. An index buffer is always written in memory, collects the locked byte range and
 * uploads it at the last unlock. The render lock and unlock bind the object around a draw and do
 * nothing for buffers in memory. Object work runs inside a SharedContextScope, except the binding
 * for a draw.
 */
#include "platform/d3d9/buffers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/d3d9/cardsettings.h"
#include "platform/d3d9/device.h"
#include "platform/d3d9/primitives.h"
#include "platform/win32/debug.h"

namespace Halvik {

using namespace Windows;

// The extension is asked about once per buffer class, at the first lock of any buffer of that
// class, and the answer then holds for all of them.
bool IDirect3DVertexBufferImp::mVBOSupported = false;
bool IDirect3DVertexBufferImp::mTestsDone = false;
bool IDirect3DIndexBufferImp::mVBOSupported = false;
bool IDirect3DIndexBufferImp::mTestsDone = false;

namespace {

GLenum UsageHint(DWORD usage) { return usage & D3DUSAGE_DYNAMIC ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW; }

}  // namespace

IDirect3DResourceImp::~IDirect3DResourceImp() {
  if (mOwnsMemory) std::free(mMemory);
}

// The memory is made once, with the length known at the first lock, so setLength has to come
// before it. At least one byte is requested because calloc may return null for zero. The size and
// the flags play no part here, and offset is added unchecked.
HRESULT IDirect3DResourceImp::Lock(uint32_t offset, uint32_t, void** out, DWORD) {
  if (!mMemory) {
    mMemory = static_cast<uint8_t*>(std::calloc(std::max<uint32_t>(mLength, 1), 1));
    if (!mMemory) {
      QLDX_Log(15, "new() failed in IDirect3DResourceImp::Lock. The game may crash");
      return E_FAIL;
    }
    mOwnsMemory = true;
  }
  ++mLockCount;
  *out = mMemory + offset;
  return 0;
}

HRESULT IDirect3DResourceImp::Unlock() {
  --mLockCount;
  return 0;
}

// Frees memory the buffer made itself, which ends any pointer a lock gave out. The new memory
// stays the caller's and must outlive its use here.
void IDirect3DResourceImp::setBuffer(void* memory) {
  if (mOwnsMemory) std::free(mMemory);
  mMemory = static_cast<uint8_t*>(memory);
  mOwnsMemory = false;
}

IDirect3DVertexBufferImp::IDirect3DVertexBufferImp(IDirect3DDevice9* device, uint32_t length, DWORD usage,
                                                   DWORD fvf, D3DPOOL pool)
    : TBufferResource(device, length) {
  mDesc.Usage = usage;
  mDesc.Pool = pool;
  mDesc.Size = length;
  mDesc.FVF = fvf;
}

IDirect3DVertexBufferImp::~IDirect3DVertexBufferImp() {
  IDirect3DDeviceImp::warnVertexBufferDelete(this);
  // The object can only be deleted in a context that shares it; without a shared context the call
  // is left out.
  if (mObjectExists && GetSharedContext()) {
    SharedContextScope shared;
    glDeleteBuffers(1, &mObject);
  }
}

// The length is held twice, in the description and in the base class; this keeps both equal.
void IDirect3DVertexBufferImp::setLength(uint32_t length) {
  mDesc.Size = length;
  IDirect3DResourceImp::setLength(length);
}

HRESULT IDirect3DVertexBufferImp::Lock(UINT offset, UINT size, void** data, DWORD flags) {
  if (!mTestsDone) {
    mVBOSupported = CardSettings::me()->get("GL_ARB_vertex_buffer_object");
    mTestsDone = true;
  }
  // The choice is final for this buffer, so SetNeverUseBufferObject only has an effect before the
  // first lock.
  if (!mDecided) {
    const dxVertexHandler* handler = dxVertexHandler::getEntryForFVF(mDesc.FVF);
    // Blended vertices are read on the CPU at every draw (vertexblend.h): they stay in memory.
    mUsesObject = mVBOSupported && !mNever && GetSharedContext() && handler && handler->prepareLists &&
                  BlendWeightsOf(mDesc.FVF) == 0;
    mDecided = true;
  }
  if (!mUsesObject) return IDirect3DResourceImp::Lock(offset, size, data, flags);
  SharedContextScope shared;
  const bool fresh = !mObjectExists;
  if (fresh) {
    glGenBuffers(1, &mObject);
    mObjectExists = true;
  }
  glBindBuffer(GL_ARRAY_BUFFER, mObject);
  // New storage on a discard lets the driver keep the old bytes for draws still under way instead
  // of waiting for them. Without a discard the earlier contents stay.
  const bool discard = fresh || (flags & D3DLOCK_DISCARD);
  if (discard) glBufferData(GL_ARRAY_BUFFER, mLength, nullptr, UsageHint(mDesc.Usage));
  const GLenum access = flags & D3DLOCK_READONLY       ? GL_READ_ONLY
                        : mDesc.Usage & D3DUSAGE_WRITEONLY ? GL_WRITE_ONLY
                                                           : GL_READ_WRITE;
  uint8_t* mapping = static_cast<uint8_t*>(glMapBuffer(GL_ARRAY_BUFFER, access));
  // A failed mapping does not raise the lock count, so it is not to be paired with an Unlock.
  if (!mapping) {
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return kD3DFail;
  }
  if (discard) std::memset(mapping, 0, mLength);
  ++mLockCount;
  *data = mapping + offset;
  return 0;
}

// The object must be unmapped before a draw may read from it.
HRESULT IDirect3DVertexBufferImp::Unlock() {
  if (!mUsesObject) return IDirect3DResourceImp::Unlock();
  SharedContextScope shared;
  glBindBuffer(GL_ARRAY_BUFFER, mObject);
  glUnmapBuffer(GL_ARRAY_BUFFER);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  --mLockCount;
  return 0;
}

HRESULT IDirect3DVertexBufferImp::GetDesc(D3DVERTEXBUFFER_DESC* out) {
  *out = mDesc;
  return 0;
}

void IDirect3DVertexBufferImp::IRenderLock() {
  if (mUsesObject) glBindBuffer(GL_ARRAY_BUFFER, mObject);
}

void IDirect3DVertexBufferImp::IRenderUnlock() {
  if (mUsesObject) glBindBuffer(GL_ARRAY_BUFFER, 0);
}

IDirect3DIndexBufferImp::IDirect3DIndexBufferImp(IDirect3DDevice9* device, uint32_t length, DWORD usage,
                                                 D3DFORMAT format, D3DPOOL pool)
    : TBufferResource(device, length) {
  mDesc.Format = format;
  mDesc.Usage = usage;
  mDesc.Pool = pool;
  mDesc.Size = length;
}

IDirect3DIndexBufferImp::~IDirect3DIndexBufferImp() {
  IDirect3DDeviceImp::warnIndexBufferDelete(this);
  if (mObjectExists && GetSharedContext()) {
    SharedContextScope shared;
    glDeleteBuffers(1, &mObject);
  }
}

// Widens the range to upload by this lock. In a buffer of 600 bytes, a lock at 100 for 50 bytes
// marks 100 to 150; another at 300 with size 0 before the upload makes it 100 to 600, the
// untouched gap included. Read-only locks mark nothing.
HRESULT IDirect3DIndexBufferImp::Lock(UINT offset, UINT size, void** data, DWORD flags) {
  if (!mTestsDone) {
    mVBOSupported = CardSettings::me()->get("GL_ARB_vertex_buffer_object") && GetSharedContext();
    mTestsDone = true;
  }
  if (UsesBufferObject() && !(flags & D3DLOCK_READONLY)) {
    // A size of 0 locks the rest of the buffer.
    const uint32_t begin = std::min(offset, mLength);
    const uint32_t end = size == 0 ? mLength : std::min(mLength, begin + size);
    if (!mUploadPending) {
      mDirtyBegin = begin;
      mDirtyEnd = end;
    } else {
      mDirtyBegin = std::min(mDirtyBegin, begin);
      mDirtyEnd = std::max(mDirtyEnd, end);
    }
    mUploadPending = true;
  }
  return IDirect3DResourceImp::Lock(offset, size, data, flags);
}

HRESULT IDirect3DIndexBufferImp::Unlock() {
  IDirect3DResourceImp::Unlock();
  // With nested locks only the last unlock uploads, when no writer holds the memory any more.
  if (UsesBufferObject() && mUploadPending && mLockCount <= 0 && mMemory) {
    SharedContextScope shared;
    if (!mObjectExists) {
      glGenBuffers(1, &mObject);
      mObjectExists = true;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mObject);
    // The stored length starts at 0, so the first upload allocates the storage and sends
    // everything; later ones replace only the marked range.
    if (mObjectLength != mLength) {
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, mLength, mMemory, UsageHint(mDesc.Usage));
      mObjectLength = mLength;
      mBytesUploaded += mLength;
    } else if (mDirtyEnd > mDirtyBegin) {
      glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, mDirtyBegin, mDirtyEnd - mDirtyBegin, mMemory + mDirtyBegin);
      mBytesUploaded += mDirtyEnd - mDirtyBegin;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    mUploadPending = false;
  }
  return 0;
}

HRESULT IDirect3DIndexBufferImp::GetDesc(D3DINDEXBUFFER_DESC* out) {
  *out = mDesc;
  return 0;
}

void IDirect3DIndexBufferImp::IRenderLock() {
  // Before the first upload there is no object, and draws take the indices from memory.
  if (DrawsFromObject()) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mObject);
}

void IDirect3DIndexBufferImp::IRenderUnlock() {
  if (DrawsFromObject()) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

}  // namespace Halvik

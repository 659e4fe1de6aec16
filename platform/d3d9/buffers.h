#pragma once
// Vertex and index buffers. A buffer keeps its data in memory allocated (zero-filled) at its
// first lock; a vertex buffer whose layout can be drawn through client arrays may instead
// live in an OpenGL buffer object, decided once at its first lock. An index buffer always
// keeps its indices in memory and, with buffer objects, a copy in an element buffer: after
// a writable lock the unlock sends the bytes that were locked (the whole buffer only when
// its storage is new). Buffer objects are made in the shared context so every context can
// draw them.
#include <epoxy/gl.h>

#include <cstdint>

#include "platform/d3d9/iunknownimp.h"

namespace Halvik {

// The lockable memory of a buffer.
class IDirect3DResourceImp {
 public:
  IDirect3DResourceImp(Windows::IDirect3DDevice9* device, uint32_t length)
      : mLength(length), mDevice(device) {}
  virtual ~IDirect3DResourceImp();
  Windows::HRESULT Lock(uint32_t offset, uint32_t size, void** out, Windows::DWORD flags);
  Windows::HRESULT Unlock();
  // Uses the caller's memory without owning it.
  void setBuffer(void* memory);
  void setLength(uint32_t length) { mLength = length; }
  uint32_t Length() const { return mLength; }
  uint8_t* Memory() const { return mMemory; }
  int32_t LockCount() const { return mLockCount; }

 protected:
  uint8_t* mMemory = nullptr;
  bool mOwnsMemory = false;
  int32_t mLockCount = 0;
  uint32_t mLength;
  Windows::IDirect3DDevice9* mDevice;
};

// The resource calls every buffer answers the same way.
template <class Interface>
class TBufferResource : public TResourceCalls<TUnknown<Interface>>, public IDirect3DResourceImp {
 public:
  TBufferResource(Windows::IDirect3DDevice9* device, uint32_t length)
      : IDirect3DResourceImp(device, length) {}
  // The device, lent without a reference.
  Windows::HRESULT GetDevice(Windows::IDirect3DDevice9** out) override {
    *out = mDevice;
    return 0;
  }
};

class IDirect3DVertexBufferImp : public TBufferResource<Windows::IDirect3DVertexBuffer9> {
 public:
  IDirect3DVertexBufferImp(Windows::IDirect3DDevice9* device, uint32_t length, Windows::DWORD usage,
                           Windows::DWORD fvf, Windows::D3DPOOL pool);
  ~IDirect3DVertexBufferImp() override;

  Windows::HRESULT Lock(Windows::UINT offset, Windows::UINT size, void** data, Windows::DWORD flags) override;
  Windows::HRESULT Unlock() override;
  Windows::HRESULT GetDesc(Windows::D3DVERTEXBUFFER_DESC* out) override;

  void setLength(uint32_t length);
  void SetNeverUseBufferObject() { mNever = true; }
  // Null when the vertices live in a buffer object (draws then pass offsets into it).
  uint8_t* IGetRenderBuf() const { return mUsesObject ? nullptr : mMemory; }
  void IRenderLock();
  void IRenderUnlock();
  bool contentValid() const { return mUsesObject ? mObjectExists : mMemory != nullptr; }
  bool UsesBufferObject() const { return mUsesObject; }
  Windows::DWORD FVF() const { return mDesc.FVF; }

  static bool mVBOSupported;
  static bool mTestsDone;

 private:
  Windows::D3DVERTEXBUFFER_DESC mDesc = {};
  bool mNever = false, mDecided = false, mUsesObject = false, mObjectExists = false;
  GLuint mObject = 0;
};

class IDirect3DIndexBufferImp : public TBufferResource<Windows::IDirect3DIndexBuffer9> {
 public:
  IDirect3DIndexBufferImp(Windows::IDirect3DDevice9* device, uint32_t length, Windows::DWORD usage,
                          Windows::D3DFORMAT format, Windows::D3DPOOL pool);
  ~IDirect3DIndexBufferImp() override;

  Windows::HRESULT Lock(Windows::UINT offset, Windows::UINT size, void** data, Windows::DWORD flags) override;
  Windows::HRESULT Unlock() override;
  Windows::HRESULT GetDesc(Windows::D3DINDEXBUFFER_DESC* out) override;

  void SetNeverUseBufferObject() { mNever = true; }
  bool UsesBufferObject() const { return mVBOSupported && !mNever; }
  // Null when the indices are drawn from the element buffer (once it holds them).
  bool DrawsFromObject() const { return UsesBufferObject() && mObjectExists; }
  uint8_t* IGetIndexBuf() const { return DrawsFromObject() ? nullptr : mMemory; }
  void IRenderLock();
  void IRenderUnlock();
  Windows::D3DFORMAT Format() const { return mDesc.Format; }
  // Bytes sent to the element buffer so far (the index-buffer benchmark reads it).
  uint64_t BytesUploaded() const { return mBytesUploaded; }

  static bool mVBOSupported;
  static bool mTestsDone;

 private:
  Windows::D3DINDEXBUFFER_DESC mDesc = {};
  bool mObjectExists = false;
  GLuint mObject = 0;
  bool mNever = false;
  bool mUploadPending = false;
  uint32_t mDirtyBegin = 0, mDirtyEnd = 0;  // byte range written since the last upload
  uint32_t mObjectLength = 0;               // storage size of the element buffer
  uint64_t mBytesUploaded = 0;
};

}  // namespace Halvik

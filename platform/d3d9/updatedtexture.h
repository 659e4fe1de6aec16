#pragma once
// The texture the device makes for every usage but render targets: one the engine fills
// itself by locking it, often every frame. It holds two buffers of the same size and
// format. One is displayed (its OpenGL texture is the one drawn with); the first lock after a
// use moves all writing to the other, filled with the displayed pixels unless the lock
// discards; the next use after an unlock displays the written buffer and sends its pixels.
// Only what changed is sent: each buffer keeps the box of pixels its OpenGL texture lacks,
// and the texture keeps the box in which the two buffers differ, which is what a copy from
// the displayed buffer changes.
#include "platform/d3d9/standardtexture.h"

namespace Halvik {

class ID3DXUpdatedTextureImp : public ID3DXTextureImp {
 public:
  ID3DXUpdatedTextureImp();
  ~ID3DXUpdatedTextureImp() override;

  // Both buffers zero-filled and, unless deferred, uploaded into the device's context.
  void SetupNewEmpty(IDirect3DDeviceImp* device, SetupData& data, bool defer);

  Windows::HRESULT GetSurfaceLevel(Windows::UINT level, Windows::IDirect3DSurface9** out) override;
  Windows::HRESULT LockRect(Windows::UINT level, Windows::D3DLOCKED_RECT* out, const Windows::RECT* rect,
                            Windows::DWORD flags) override;
  Windows::HRESULT UnlockRect(Windows::UINT level) override;
  Windows::HRESULT GetSourceImageInfo(Windows::D3DXIMAGE_INFO* info) override;
  bool GetTextureDataARGB(void* out, bool* flag) override;
  bool GetTextureDataARGB(void* out, uint32_t width, uint32_t height, bool* flag) override;
  bool GetTextureDataDXT(void* out, bool* flag) override;
  void Update(const DXGLTextureState& state, int stage, bool full) override;
  void Upload(void* context) override;
  void PrepareForUse(void* context) override;
  void SurfaceWillBeWritten(bool discard, const Windows::RECT* rect) override;
  void SurfaceUnlocked() override;
  uint8_t* Pixels(int* pitch) override;

  // Before a write lock: the first one after a use moves the writing to the other buffer.
  void flagWillModify(bool discard);
  void ShiftToNext(bool copy);
  void SetupRender(void* context);
  // Pixels written into the current buffer by someone else (render-to-surface): noted as
  // changed there, and the buffer marked modified.
  void NoteWritten(const Windows::RECT* rect);

  ID3DXStandardTextureImp* Current() const { return mBuffers[mCurrent]; }
  ID3DXStandardTextureImp* Displayed() const { return mBuffers[mDisplayed]; }
  ID3DXStandardTextureImp* Buffer(int slot) const { return mBuffers[slot & 1]; }
  int CurrentSlot() const { return mCurrent; }
  int DisplayedSlot() const { return mDisplayed; }
  bool Locked() const { return mLocked; }

 private:
  void NoteChange(const Windows::RECT* rect);

  ID3DXStandardTextureImp* mBuffers[2] = {nullptr, nullptr};  // one reference each
  int mCurrent = 0;
  int mDisplayed = 0;
  bool mLocked = false;
  DirtyBox mBuffersDiffer;  // where the two buffers' level-0 pixels may differ
};

}  // namespace Halvik

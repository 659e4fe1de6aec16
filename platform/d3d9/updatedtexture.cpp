/*
 * Puts two standard textures behind one Direct3D texture, so that writing and drawing can use
 * different buffers. Writes arrive through LockRect or SurfaceWillBeWritten; the first one after a
 * use flips mCurrent in ShiftToNext, and PrepareForUse or Upload later makes that buffer the
 * displayed one. mLocked stays set from that first write until the next use, so several locks
 * between two draws share one flip. Read-backs go to the current buffer, while Update and the
 * OpenGL name come from the displayed one.
 */
#include "platform/d3d9/updatedtexture.h"

#include <cstring>

#include "platform/d3d9/surface.h"

namespace Halvik {

using namespace Windows;

ID3DXUpdatedTextureImp::ID3DXUpdatedTextureImp() { mDoubleBuffered = true; }

ID3DXUpdatedTextureImp::~ID3DXUpdatedTextureImp() {
  for (ID3DXStandardTextureImp*& buffer : mBuffers) {
    if (buffer) buffer->Release();
    buffer = nullptr;
  }
  // The buffers' OpenGL textures went with them; the copied name is not this texture's.
  mName = 0;
}

void ID3DXUpdatedTextureImp::SetupNewEmpty(IDirect3DDeviceImp* device, SetupData& data, bool defer) {
  Setup(device, data);
  for (ID3DXStandardTextureImp*& buffer : mBuffers) {
    buffer = new ID3DXStandardTextureImp();
    buffer->SetupNewEmpty(device, data, defer);
  }
  // The outer texture reports buffer 0's description, name and target, which fits mDisplayed
  // starting at 0.
  mDesc = mBuffers[0]->Desc();
  mName = mBuffers[0]->Name();
  mTarget = mBuffers[0]->Target();
}

HRESULT ID3DXUpdatedTextureImp::GetSurfaceLevel(UINT level, IDirect3DSurface9** out) {
  const HRESULT result = ID3DXTextureImp::GetSurfaceLevel(level, out);
  if (result == 0) mSurface->Desc().Format = mDesc.Format;
  return result;
}

HRESULT ID3DXUpdatedTextureImp::LockRect(UINT level, D3DLOCKED_RECT* out, const RECT* rect, DWORD flags) {
  // The level is refused before the flip, so a failed call leaves the buffers and mLocked as they
  // were.
  if (level != 0) return kD3DFail;
  if (!mLocked) {
    mLocked = true;
    ShiftToNext((flags & D3DLOCK_DISCARD) == 0);
  }
  return ID3DXTextureImp::LockRect(level, out, rect, flags);
}

HRESULT ID3DXUpdatedTextureImp::UnlockRect(UINT level) {
  if (level == 0) Current()->flagModified();
  return ID3DXTextureImp::UnlockRect(level);
}

void ID3DXUpdatedTextureImp::flagWillModify(bool discard) {
  if (mLocked) return;
  mLocked = true;
  ShiftToNext(!discard);
}

void ID3DXUpdatedTextureImp::SurfaceWillBeWritten(bool discard, const RECT* rect) {
  flagWillModify(discard);
  NoteChange(rect);
}

void ID3DXUpdatedTextureImp::SurfaceUnlocked() { Current()->flagModified(); }

// A written box is recorded twice: for the current buffer's own upload, and in mBuffersDiffer,
// which only a copy in ShiftToNext clears.
void ID3DXUpdatedTextureImp::NoteChange(const RECT* rect) {
  Current()->noteChanged(rect);
  mBuffersDiffer.Add(rect, mDesc.Width, mDesc.Height);
}

void ID3DXUpdatedTextureImp::NoteWritten(const RECT* rect) {
  NoteChange(rect);
  Current()->flagModified();
}

void ID3DXUpdatedTextureImp::ShiftToNext(bool copy) {
  mCurrent = 1 - mCurrent;
  // The flip can land on the displayed buffer: lock (current 1, displayed 0), use with nothing
  // marked modified (displayed stays 0), lock again (current 0). A copy would then run from a
  // buffer onto itself.
  if (!copy || mCurrent == mDisplayed) return;
  int pitch = 0;
  uint8_t* to = Current()->Pixels(&pitch);
  const uint8_t* from = Displayed()->Pixels(nullptr);
  if (!to || !from) return;
  // One pitch serves both buffers, since SetupNewEmpty made them from the same data.
  std::memcpy(to, from, size_t(pitch) * Current()->Desc().Height);
  // The copy changed the new buffer only where the two differed; now they do not.
  Current()->noteChanged(mBuffersDiffer);
  mBuffersDiffer.Clear();
}

void ID3DXUpdatedTextureImp::PrepareForUse(void* context) {
  // Cleared even when nothing was modified, so the next write flips again.
  mLocked = false;
  if (!Current()->Modified()) return;
  mDisplayed = mCurrent;
  SetupRender(context);
}

void ID3DXUpdatedTextureImp::Upload(void* context) {
  // Both buffers are checked, as a later flip can display either; unlike PrepareForUse, the
  // current one is then shown without asking whether it was modified.
  mBuffers[0]->CheckContext(context, true);
  mBuffers[1]->CheckContext(context, true);
  mLocked = false;
  mDisplayed = mCurrent;
  SetupRender(context);
}

void ID3DXUpdatedTextureImp::SetupRender(void* context) {
  Displayed()->PrepareForUse(context);
  mName = Displayed()->Name();
  mTarget = Displayed()->Target();
}

void ID3DXUpdatedTextureImp::Update(const DXGLTextureState& state, int stage, bool full) {
  Displayed()->Update(state, stage, full);
}

HRESULT ID3DXUpdatedTextureImp::GetSourceImageInfo(D3DXIMAGE_INFO* info) { return Current()->GetSourceImageInfo(info); }

bool ID3DXUpdatedTextureImp::GetTextureDataARGB(void* out, bool* flag) { return Current()->GetTextureDataARGB(out, flag); }

bool ID3DXUpdatedTextureImp::GetTextureDataARGB(void* out, uint32_t width, uint32_t height, bool* flag) {
  return Current()->GetTextureDataARGB(out, width, height, flag);
}

bool ID3DXUpdatedTextureImp::GetTextureDataDXT(void* out, bool* flag) { return Current()->GetTextureDataDXT(out, flag); }

uint8_t* ID3DXUpdatedTextureImp::Pixels(int* pitch) { return Current()->Pixels(pitch); }

}  // namespace Halvik

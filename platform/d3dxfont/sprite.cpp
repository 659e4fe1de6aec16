/*
 * Draws textured quads, each sent to OpenGL at once rather than batched. Begin and SetTransform
 * only record flags and a matrix, which Draw reads, so both affect later draws only. Draw puts its
 * matrix in place of the device's world transform and restores that afterwards, but leaves the
 * texture and the blending set.
 */
#include "platform/d3dxfont/sprite.h"

#include <epoxy/gl.h>

#include <utility>

#include "platform/d3d9/device.h"
#include "platform/d3dxmath/d3dxmath.h"

namespace Halvik {

using namespace Windows;

// Splits 0xAARRGGBB into floats from 0 to 1: 0x80FF0000 gives red 1, green 0, blue 0 and alpha
// 128/255, about 0.5.
void SetGLColor(D3DCOLOR colour) {
  glColor4f(float((colour >> 16) & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f, float(colour & 0xFF) / 255.0f,
            float(colour >> 24) / 255.0f);
}

// The identity lets sprites drawn before any SetTransform appear exactly at their position.
ID3DXSpriteImp9::ID3DXSpriteImp9(IDirect3DDeviceImp* device) : mDevice(device) { D3DXMatrixIdentity(&mTransform); }

HRESULT ID3DXSpriteImp9::GetDevice(IDirect3DDevice9** out) {
  if (out) *out = mDevice;
  return 0;
}

HRESULT ID3DXSpriteImp9::GetTransform(D3DXMATRIX* out) {
  if (out) *out = mTransform;
  return 0;
}

HRESULT ID3DXSpriteImp9::SetTransform(const D3DXMATRIX* matrix) {
  if (matrix) mTransform = *matrix;
  return 0;
}

HRESULT ID3DXSpriteImp9::Begin(DWORD flags) {
  mFlags = flags;
  return 0;
}

// The unnamed vector is ignored, as is the z of the position; a null position means the origin.
HRESULT ID3DXSpriteImp9::Draw(IDirect3DTexture9* texture, const RECT* source, const D3DXVECTOR3*,
                              const D3DXVECTOR3* position, D3DCOLOR colour) {
  if (!mDevice || !texture) return 0;
  EnsureCurrentContext(mDevice->Context());
  mDevice->StartTemporaryNoVertexPrograms();
  // Left set after the draw, as callers that draw many sprites expect.
  if (mFlags & D3DXSPRITE_ALPHABLEND)
    mDevice->Stages().SetBasicAlphaBlending();
  else
    mDevice->Stages().SetNoBlending();
  mDevice->SetTexture(0, texture);
  D3DXMATRIX world;
  mDevice->GetTransform(D3DTS_WORLD, &world);
  mDevice->SetTransform(D3DTS_WORLD, &mTransform);
  mDevice->Update(false, false);

  // Zeroed first, so a description that is not filled in gives a quad without area.
  D3DSURFACE_DESC desc{};
  texture->GetLevelDesc(0, &desc);
  const float width = float(desc.Width), height = float(desc.Height);
  const float x = position ? position->x : 0.0f, y = position ? position->y : 0.0f;
  float left = 0, top = 0, right = 1, bottom = 1, w = width, h = height;
  // The source is in texels and also sets the quad's size: 16 to 48 on a texture 64 wide gives
  // 0.25 to 0.75 and a width of 32. The size test prevents a division by zero; without a source
  // the whole texture is drawn.
  if (source && width > 0 && height > 0) {
    left = float(source->left) / width;
    top = float(source->top) / height;
    right = float(source->right) / width;
    bottom = float(source->bottom) / height;
    w = float(source->right - source->left);
    h = float(source->bottom - source->top);
  }
  // Only the texture coordinates are swapped, so the quad stays in place and its image is turned
  // upside down.
  if (mFlags & D3DXSPRITE_OBJECTSPACE) std::swap(top, bottom);
  SetGLColor(colour);
  glBegin(GL_QUADS);
  glTexCoord2f(left, bottom);
  glVertex3f(x, y + h, -1.0f);
  glTexCoord2f(left, top);
  glVertex3f(x, y, -1.0f);
  glTexCoord2f(right, top);
  glVertex3f(x + w, y, -1.0f);
  glTexCoord2f(right, bottom);
  glVertex3f(x + w, y + h, -1.0f);
  glEnd();

  mDevice->SetTransform(D3DTS_WORLD, &world);
  mDevice->CleanTemporaryNoVertexPrograms();
  return 0;
}

}  // namespace Halvik

namespace Windows {

HRESULT D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** out) {
  // A null device is accepted here; Draw then returns without drawing.
  if (!out) return kD3DFail;
  *out = new Halvik::ID3DXSpriteImp9(static_cast<Halvik::IDirect3DDeviceImp*>(device));
  return 0;
}

}  // namespace Windows

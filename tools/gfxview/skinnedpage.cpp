/*
 * Draws one skinned model three times in a row and measures on the first frame whether device
 * blending and software skinning cover the same pixels. Two copies of the model are loaded through
 * allocators that differ only in their blend matrix limit, so that limit has to be set before
 * loading. The first two columns share one copy, which is why each pose is rendered before the
 * next is set. The frame is read back after it is presented.
 */
#include "tools/gfxview/skinnedpage.h"

#include <cstdio>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/graphics/allocatehierarchy.h"
#include "engine/graphics/animatedmeshtype.h"
#include "engine/graphics/graphics.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dxfile/framehierarchy.h"
#include "platform/d3dxmath/d3dxmath.h"
#include "tools/gfxview/frameloop.h"

using namespace Windows;

namespace
{
constexpr DWORD kBackground = 0xFF283040u;
constexpr float kPixelsPerUnit = 10.0f;
// The columns' model offsets along x; the view is centred on (kCentreX, kCentreY).
constexpr float kRest = -44.0f, kBlended = -12.0f, kSoftware = 20.0f, kCentreX = -4.0f, kCentreY = 4.0f;

// The frame as 0xRRGGBB values, row by row (empty when it cannot be read).
std::vector<unsigned int> ReadFrame(IDirect3DDevice9* device, CPoint<int> size)
{
  std::vector<unsigned int> pixels;
  IDirect3DSurface9* copy = nullptr;
  if (FAILED(device->CreateOffscreenPlainSurface(static_cast<UINT>(size.x), static_cast<UINT>(size.y), D3DFMT_A8R8G8B8,
                                                 D3DPOOL_SYSTEMMEM, &copy, nullptr)) ||
      copy == nullptr)
    return pixels;
  D3DLOCKED_RECT locked{};
  // Unlocking needs a lock that succeeded, so it stays in this branch; the release is due whenever
  // the surface was created. On failure pixels stays empty.
  if (SUCCEEDED(device->GetFrontBufferData(0, copy)) && SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
  {
    pixels.resize(static_cast<size_t>(size.x) * static_cast<size_t>(size.y));
    for (int y = 0; y < size.y; ++y)
    {
      auto const* row = reinterpret_cast<unsigned int const*>(static_cast<unsigned char const*>(locked.pBits) +
                                                              static_cast<size_t>(y) * locked.Pitch);
      // The top byte is masked off so that a pixel can be compared with the background's 0x283040.
      for (int x = 0; x < size.x; ++x)
        pixels[static_cast<size_t>(y) * size.x + x] = row[x] & 0xFFFFFFu;
    }
    copy->UnlockRect();
  }
  copy->Release();
  return pixels;
}

// Screen x where a column's window starts, two units left of the model's origin. At 800 pixels
// wide the blended column starts at 400 + (-12 - 2 + 4) * 10 = 300 and the software one at 620.
int ColumnLeft(float offset, CPoint<int> size)
{
  return static_cast<int>(static_cast<float>(size.x) / 2 + (offset - 2.0f - kCentreX) * kPixelsPerUnit);
}

// A type of its own over the model's file, loaded through the given allocator.
bool LoadCopy(CAnimatedMeshType& copy, CString const& file, CGraphics& graphics, CAllocateHierarchy& allocator)
{
  // The text closes a block it never opens, since Read is handed only the body. blob is declared
  // before reader, so it outlives the file pointing to it.
  std::string const text = "xFile = \"" + file.GetStdString() + "\"\n}\n";
  CBlob blob;
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  copy.Read(reader);
  return copy.LoadHierarchy(graphics.GetDevice(), allocator);
}

void Pose(CAnimatedMeshType& type, bool bent, float offset)
{
  auto* bone = static_cast<D3DXFRAME_DERIVED*>(D3DXFrameFind(type.GetRoot(), "Bone2"));
  if (bone == nullptr)
    return;
  D3DXMATRIX turn, at;
  D3DXMatrixRotationZ(&turn, bent ? 3.14159265f / 2 : 0.0f);
  D3DXMatrixTranslation(&at, 12, 0, 0);
  // Row vectors apply the left matrix first: the bone turns about its own joint, then moves 12
  // along x. A point at (5, 0, 0) goes to (0, 5, 0) and on to (12, 5, 0); swapped, it would end at
  // (0, 17, 0).
  D3DXMatrixMultiply(&bone->TransformationMatrix, &turn, &at);
  CMatrix4<float> world;
  world.SetTranslation(CVector3<float>(offset, 0, 0));
  type.UpdateFrameMatrices(world);
}

// Walks only the root frame's own chain of containers, so meshes on child frames are not counted.
int BlendedContainers(CAnimatedMeshType& type)
{
  int count = 0;
  for (D3DXMESHCONTAINER* c = type.GetRoot() != nullptr ? type.GetRoot()->pMeshContainer : nullptr; c != nullptr;
       c = c->pNextMeshContainer)
    count += c->pSkinInfo != nullptr && !static_cast<D3DXMESHCONTAINER_DERIVED*>(c)->UseSoftwareVP;
  return count;
}
} // namespace

int RunSkinnedPage(CGraphics& graphics, int frames)
{
  auto* arm = dynamic_cast<CAnimatedMeshType*>(graphics.GetType("SkinnedArm"));
  if (arm == nullptr)
  {
    std::fprintf(stderr, "gfxview: no model SkinnedArm\n");
    return 0;
  }
  IDirect3DDevice9* device = graphics.GetDevice();
  CAllocateHierarchy blendedAllocator(graphics.GetSettings(), nullptr, &graphics.GetTextureHandler());
  CAllocateHierarchy softwareAllocator(graphics.GetSettings(), nullptr, &graphics.GetTextureHandler());
  // LoadCopy prepares the mesh through this allocator, so a limit set later would come too late.
  // Both allocators are declared ahead of the models and are destroyed after them.
  softwareAllocator.SetBlendMatrixLimit(0);
  CAnimatedMeshType blended(&graphics, nullptr, &graphics.GetTextureHandler(), &graphics.GetAnimationHandler());
  CAnimatedMeshType software(&graphics, nullptr, &graphics.GetTextureHandler(), &graphics.GetAnimationHandler());
  if (!LoadCopy(blended, arm->GetXFile(), graphics, blendedAllocator) ||
      !LoadCopy(software, arm->GetXFile(), graphics, softwareAllocator))
  {
    std::fprintf(stderr, "gfxview: SkinnedArm did not load\n");
    return 0;
  }
  CPoint<int> const size = graphics.GetResolution();
  auto draw = [&](int before) {
    graphics.BeginScene(false);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
    D3DXMATRIX view, projection;
    D3DXMatrixTranslation(&view, -kCentreX, -kCentreY, 10.0f);
    D3DXMatrixOrthoLH(&projection, static_cast<float>(size.x) / kPixelsPerUnit,
                      static_cast<float>(size.y) / kPixelsPerUnit, 1.0f, 100.0f);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ZENABLE, 0);
    Pose(blended, false, kRest);
    blended.Render(&graphics, device, CMatrix4<float>(), 1.0f, 0, nullptr);
    Pose(blended, true, kBlended);
    blended.Render(&graphics, device, CMatrix4<float>(), 1.0f, 0, nullptr);
    Pose(software, true, kSoftware);
    software.Render(&graphics, device, CMatrix4<float>(), 1.0f, 0, nullptr);
    graphics.EndScene();
    graphics.PresentScene();
    if (before == 0)
    {
      std::vector<unsigned int> const pixels = ReadFrame(device, size);
      int const left = ColumnLeft(kBlended, size), shift = ColumnLeft(kSoftware, size) - left;
      int const width = static_cast<int>(28 * kPixelsPerUnit);
      int hardware = 0, soft = 0, differ = 0;
      // The inner loop also stops where the software column would leave the screen: at 800 wide
      // the shift is 320, so x runs from 300 to 479 instead of 579. An unreadable frame leaves all
      // three counts at 0.
      for (int y = 0; y < size.y && !pixels.empty(); ++y)
        for (int x = std::max(left, 0); x < left + width && x + shift < size.x; ++x)
        {
          bool const a = pixels[static_cast<size_t>(y) * size.x + x] != (kBackground & 0xFFFFFFu);
          bool const b = pixels[static_cast<size_t>(y) * size.x + x + shift] != (kBackground & 0xFFFFFFu);
          hardware += a;
          soft += b;
          // Equal totals can hide different shapes, so this counts the positions where just one
          // column is covered.
          differ += a != b;
        }
      std::printf("skinned page ready: hardware %d software %d differ %d blended %d\n", hardware, soft, differ,
                  BlendedContainers(blended));
    }
    std::fflush(stdout);
  };
  return RunFrames(graphics, frames, {.draw = draw, .animations = false});
}

/*
 * Stands three avatars of one model side by side in different poses, hangs gun smoke on the firing
 * one and measures the result by counting pixels. Setup first makes sure the model type is
 * registered, reading the animation folder if it is not. The loop then queues and renders one
 * shared set, and after the first drawn frame CountPixels sorts the picture into figures and smoke
 * by colour. That sorting relies on the draw step clearing to kBackground. The page deletes its
 * avatars itself at the end.
 */
#include "tools/gfxview/modelspage.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphicsset.h"
#include "engine/graphics/light.h"
#include "engine/graphics/smallavatar.h"
#include "engine/graphics/smallavatarrepository.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/primitives.h"
#include "tools/gfxview/frameloop.h"

using namespace Windows;

namespace
{
constexpr DWORD kBackground = 0xFF283040u;
// The pixels of the frame: figures are anything but the background and grey, smoke is grey.
int CountPixels(IDirect3DDevice9* device, CPoint<int> size, bool figures)
{
  IDirect3DSurface9* copy = nullptr;
  if (FAILED(device->CreateOffscreenPlainSurface(static_cast<UINT>(size.x), static_cast<UINT>(size.y), D3DFMT_A8R8G8B8,
                                                 D3DPOOL_SYSTEMMEM, &copy, nullptr)) ||
      copy == nullptr)
    return 0;
  int count = 0;
  D3DLOCKED_RECT locked{};
  if (SUCCEEDED(device->GetFrontBufferData(0, copy)) && SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
  {
    for (int y = 0; y < size.y; ++y)
    {
      // Each row is found through Pitch, since rows may be padded beyond the width times 4 bytes.
      auto const* row = reinterpret_cast<unsigned int const*>(static_cast<unsigned char const*>(locked.pBits) +
                                                              static_cast<size_t>(y) * locked.Pitch);
      for (int x = 0; x < size.x; ++x)
      {
        unsigned int const c = row[x] & 0xFFFFFFu;
        int const r = c >> 16 & 255, g = c >> 8 & 255, b = c & 255;
        // Bright, with channels less than 8 apart: 0x909090 has 144 in all three and counts as
        // smoke, while the background's red of 0x28 is 40 and fails the first test.
        bool const grey = r > 120 && std::abs(r - g) < 8 && std::abs(g - b) < 8;
        // The conditional covers the whole sum, adding 1 or 0 a pixel. The background's alpha byte
        // is masked off because c has lost its own.
        count += figures ? c != (kBackground & 0xFFFFFFu) && !grey : grey;
      }
    }
    copy->UnlockRect();
  }
  copy->Release();
  return count;
}
} // namespace

int RunModelsPage(CGraphics& graphics, int frames)
{
  // Skips the reading when the type is already registered; the same question after this block
  // tells whether the reading brought it in.
  if (graphics.GetType("latingfx_1_walk") == nullptr)
  {
    CSmallAvatarRepository::SetInstance(new CSmallAvatarRepository());
    CSmallAvatarRepository::AccessInstance()->ReadFromFolder(CString("gfx\\anims\\"), &graphics);
    CSmallAvatarRepository::AccessInstance()->ReadTexturesFromFolder(CString("gfx\\anims\\"), &graphics);
    // main has already run InitGraphics when a page starts, so the types read just now are
    // initialised here.
    graphics.InitLoadType(CObjectType::LOAD_TYPE_ALWAYS);
  }
  if (graphics.GetType("latingfx_1_walk") == nullptr)
  {
    std::fprintf(stderr, "gfxview: no model latingfx_1_walk in gfx/anims\n");
    return 0;
  }
  CPoint<int> size = graphics.GetResolution();
  CDisplayWindow* window = OpenPageWindow(graphics, CVector3<float>(0, 2.5f, -7), CVector3<float>(0, 1.0f, 0), false);

  CGraphicsSet set, second;
  struct
  {
    char const* pose;
    float x;
    char const* country;
  } const figures[] = {{"walk", -3.0f, nullptr}, {"idle", 0.0f, "FRA"}, {"fire", 3.0f, nullptr}};
  std::vector<CSmallAvatar*> avatars;
  for (auto const& f : figures)
  {
    CSmallAvatar* avatar = graphics.CreateSmallAvatar("latingfx_1", set, second);
    set.Add3dObject(avatar);
    avatar->SetWorldMatrix(0, 0, 0, CVector3<float>(f.x, 0, 0));
    avatar->SetAnimation(f.pose, false);
    // A null country leaves the avatar with the texture it was created with.
    if (f.country != nullptr)
      avatar->SetTexture(f.country);
    avatar->Activate();
    avatars.push_back(avatar);
  }
  // Gun smoke in the set like any particle object; the fire pose's locator takes it over and
  // starts its particles, restarted at the pose's effect frame.
  set.MaintainConstraints();
  // Index 2 is the avatar in the fire pose by its place in the figures table; reordering the table
  // would hang the smoke on another pose.
  avatars[2]->GetCurrent()->ConfigureType();
  if (auto* smoke = dynamic_cast<C3dVisibleObject*>(graphics.CreateParticle("gun_smoke", set)))
    avatars[2]->AddExtraObjectToLocator("mvl_cannon_locator_1", smoke, "fire", EXTRA_EFFECT_GUN_SMOKE);
  avatars[2]->Activate();
  if (CLight* light = graphics.CreateLight("MapSetLight", set))
    light->Activate();

  auto update = [&](int) {
    set.MaintainConstraints();
    set.AddAllToVisibleList();
    window->UpdateFrustum();
  };
  auto draw = [&](int before) {
    graphics.BeginScene(false);
    // Clears the device directly instead of through ClearScene, so the colour behind the figures
    // is exactly the one CountPixels compares with.
    graphics.GetDevice()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
    graphics.Render(window, set, false);
    graphics.EndScene();
    graphics.PresentScene();
    // Done for the first drawn frame alone: each of the two counts copies the whole frame and
    // visits every pixel, 786432 of them at 1024x768.
    if (before == 0)
      std::printf("models page ready: figures %d smoke %d\n", CountPixels(graphics.GetDevice(), size, true),
                  CountPixels(graphics.GetDevice(), size, false));
    std::fflush(stdout);
  };
  int const drawn = RunFrames(graphics, frames, {.update = update, .draw = draw});
  for (CSmallAvatar* avatar : avatars)
  {
    // Taken out of the set before the delete, so the set keeps no pointer to a destroyed avatar.
    set.DeleteObject(avatar);
    delete avatar;
  }
  set.RemoveLights();
  graphics.DeleteDisplayWindow(window);
  return drawn;
}

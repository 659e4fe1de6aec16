#include "tools/gfxview/modelspage.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <vector>

#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphicsset.h"
#include "engine/graphics/light.h"
#include "engine/graphics/smallavatar.h"
#include "engine/graphics/smallavatarrepository.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/primitives.h"

using namespace Windows;

namespace
{
constexpr DWORD kBackground = 0xFF283040u;
constexpr DWORD kPuff = 0xFFD8D8D8u;

// A square of smoke on a locator that grows and fades over 40 frames after each restart.
class CPuff : public C3dVisibleObject
{
public:
  CPuff() : C3dVisibleObject(nullptr) {}
  void RestartEffect() override { m_nAge = 0; }
  void Render(CGraphics*, IDirect3DDevice9* device, CMatrix4<float> const&, float, unsigned short,
              IDirect3DTexture9*) override
  {
    if (m_nAge > 40)
      return;
    struct SVertex
    {
      float x, y, z;
      DWORD colour;
    };
    float const s = 0.1f + 0.01f * float(m_nAge);
    DWORD const colour = (static_cast<DWORD>(255 - 6 * m_nAge) << 24) | (kPuff & 0xFFFFFFu);
    SVertex quad[4] = {{-s, s, 0, colour}, {s, s, 0, colour}, {-s, -s, 0, colour}, {s, -s, 0, colour}};
    ++m_nAge;
    device->SetTransform(D3DTS_WORLD, reinterpret_cast<D3DMATRIX const*>(&m_AbsoluteMatrix));
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetTexture(0, nullptr);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SVertex));
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  }

private:
  int m_nAge = 41;
};

// The pixels of the frame near the colour (figures: anything but the background).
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
      auto const* row = reinterpret_cast<unsigned int const*>(static_cast<unsigned char const*>(locked.pBits) +
                                                              static_cast<size_t>(y) * locked.Pitch);
      for (int x = 0; x < size.x; ++x)
      {
        unsigned int const c = row[x] & 0xFFFFFFu;
        int const r = c >> 16 & 255, g = c >> 8 & 255, b = c & 255;
        bool const grey = r > 150 && r == g && g == b;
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
  if (graphics.GetType("latingfx_1_walk") == nullptr)
  {
    CSmallAvatarRepository::SetInstance(new CSmallAvatarRepository());
    CSmallAvatarRepository::AccessInstance()->ReadFromFolder(CString("gfx\\anims\\"), &graphics);
    CSmallAvatarRepository::AccessInstance()->ReadTexturesFromFolder(CString("gfx\\anims\\"), &graphics);
    graphics.InitLoadType(CObjectType::LOAD_TYPE_ALWAYS);
  }
  if (graphics.GetType("latingfx_1_walk") == nullptr)
  {
    std::fprintf(stderr, "gfxview: no model latingfx_1_walk in gfx/anims\n");
    return 0;
  }
  CPoint<int> size = graphics.GetResolution();
  CDisplayWindow* window = graphics.CreateDisplayWindow(
    CRect<unsigned short>(0, 0, static_cast<unsigned short>(size.x), static_cast<unsigned short>(size.y)),
    CVector3<float>(0, 2.5f, -7), CVector3<float>(0, 1.0f, 0), CVector3<float>(0, 1, 0), false, 0.8f,
    float(size.x) / float(size.y), 0.1f, 100.0f, false);
  window->GetCamera().Activate();
  window->GetCamera().CalculateViewMatrix();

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
    if (f.country != nullptr)
      avatar->SetTexture(f.country);
    avatar->Activate();
    avatars.push_back(avatar);
  }
  // In the set like any particle object; the locator then takes it over.
  auto* puff = new CPuff();
  set.Add3dObject(puff);
  set.MaintainConstraints();
  avatars[2]->GetCurrent()->ConfigureType();
  avatars[2]->AddExtraObjectToLocator("mvl_cannon_locator_1", puff, "fire", EXTRA_EFFECT_GUN_SMOKE);
  avatars[2]->Activate();
  if (CLight* light = graphics.CreateLight("MapSetLight", set))
    light->Activate();

  int drawn = 0;
  for (int frame = 0; frames <= 0 || frame < frames; ++frame)
  {
    SDL_Event event;
    bool quit = false;
    while (SDL_PollEvent(&event))
      quit = quit || event.type == SDL_QUIT;
    if (quit)
      break;
    set.MaintainConstraints();
    set.AddAllToVisibleList();
    window->UpdateFrustum();
    if (graphics.CheckDevice())
    {
      graphics.BeginScene(false);
      graphics.GetDevice()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
      graphics.Render(window, set, false);
      graphics.EndScene();
      graphics.PresentScene();
      ++drawn;
      if (drawn == 1)
        std::printf("models page ready: figures %d puffs %d\n", CountPixels(graphics.GetDevice(), size, true),
                    CountPixels(graphics.GetDevice(), size, false));
      std::fflush(stdout);
    }
    graphics.AdvanceRunOnceAnimations();
  }
  for (CSmallAvatar* avatar : avatars)
  {
    set.DeleteObject(avatar);
    delete avatar;
  }
  set.RemoveLights();
  graphics.DeleteDisplayWindow(window);
  return drawn;
}

#pragma once
// CViewsTextureManager keeps the three small textures the terrain pass looks provinces up in:
// the map mode's fill colours, the colours drawn in stripes over them, and the winter level of
// every province. Each is 256 x 16 texels, one texel per province id (column id mod 256, row
// id div 256, row 0 at the top); texels of no province stay 0. They are render targets, so a
// device reset empties them: they are drawn again on the fifth frame after it, from the
// interfaces last handed in.
//
// Every texel of a texture goes to the device in one triangle list, one draw per texture.

#include <vector>

#include "engine/graphics/lostdeviceinterface.h"

class CGraphics;
class CProvinceInterface;
class CProvinceManager;
namespace Windows {
struct IDirect3DTexture9;
}

class CViewsTextureManager : public CLostDeviceInterface
{
public:
  static constexpr int RESET_FRAMES = 5;

  CViewsTextureManager(CGraphics& graphics, CProvinceManager* manager);
  ~CViewsTextureManager() override;
  CViewsTextureManager(CViewsTextureManager const&) = delete;
  CViewsTextureManager& operator=(CViewsTextureManager const&) = delete;

  Windows::IDirect3DTexture9* GetTexture() const { return _pColorTexture; }
  Windows::IDirect3DTexture9* GetTexture2() const { return _pColorTexture2; }
  Windows::IDirect3DTexture9* GetWinterTexture() const { return _pWinterTexture; }

  // Keeps a copy of the list and draws both colour textures from it (entry i is province i;
  // entry 0 and null entries are left out).
  void Update(std::vector<CProvinceInterface*> const& provinces);
  // Draws the winter texture from the manager's provinces; all zero before the game starts.
  void UpdateWinter();
  // The frame's call: the pending redraw after a device reset.
  void Update();

  void OnLostDevice() override;
  void OnResetDevice() override;

  // Draw calls of the last redraw (one a texture).
  int GetLastDrawCalls() const { return _nLastDrawCalls; }
  bool IsRefreshPending() const { return _bRefreshPending; }

  // The winter texel of a province: 0 out of winter, else the level times 0x55 in every byte.
  static unsigned int WinterTexel(bool winter, int level);

private:
  void CreateTextures();
  void ReleaseTextures();
  void UpdateTextures();
  // Clears the texture and draws one texel per listed colour; colours[i] is id i's.
  void DrawTexels(Windows::IDirect3DTexture9* texture, std::vector<unsigned int> const& colours,
                  std::vector<bool> const& written);

  CGraphics& _Graphics;
  CProvinceManager* _pProvinceManager;
  Windows::IDirect3DTexture9* _pColorTexture = nullptr;
  Windows::IDirect3DTexture9* _pColorTexture2 = nullptr;
  Windows::IDirect3DTexture9* _pWinterTexture = nullptr;
  std::vector<CProvinceInterface*> _Provinces;  // not owned
  bool _bRefreshPending = false;
  int _nRefreshCountdown = 0;
  int _nLastDrawCalls = 0;
};

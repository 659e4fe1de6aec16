#pragma once
// CMapWidget shows a rectangle of the world map on the screen, each province filled with a
// colour its owner gives (the peace negotiation colours the provinces at stake by side). The
// region is drawn once into a 256 x 256 render target, one small quad per map pixel, and the
// frame draws that texture as one screen quad through "/FX/mapwidget.fx", which magnifies it by
// the zoom around its centre. The texture is drawn again when the region or the colours change
// and after a device reset.
//
// Equal neighbours in a row are drawn as one quad, so a redraw costs a few draw calls, not one
// per pixel; the texels are the same as one quad per pixel.

#include <vector>

#include "engine/foundation/array.h"
#include "engine/graphics/lostdeviceinterface.h"
#include "engine/graphics/primitivescontainer.h"

class CGraphics;
class CMap;
namespace Windows {
struct IDirect3DTexture9;
struct ID3DXEffect;
}

class CMapWidget : public CLostDeviceInterface
{
public:
  static constexpr int TEXTURE_SIZE = 256;
  // Opaque blue: pixels with no province, rows off the map and ids past the colour list.
  static constexpr unsigned int NO_PROVINCE_COLOUR = 0xFF0000FFu;

  // The origin and zoom that centre an area of the map in a widget of width x height pixels.
  struct SRegion
  {
    int originX, originY;
    float zoom;
  };
  static SRegion ChooseRegion(int x, int y, int areaWidth, int areaHeight, int width, int height);
  // The colour a map pixel shows: its province's entry with alpha forced opaque, or blue. x past
  // the map's right edge continues at its left edge.
  static unsigned int PixelColour(CMap const& map, std::vector<unsigned int> const& colours, int x, int y);

  // Screen y counts from the top of the screen; the region's top-left map pixel is the origin and
  // rows go down the screen toward smaller map y.
  CMapWidget(CGraphics& graphics, int screenX, int screenY, int width, int height, int originX, int originY,
             CArray<unsigned int> const& colours);
  ~CMapWidget() override;
  CMapWidget(CMapWidget const&) = delete;
  CMapWidget& operator=(CMapWidget const&) = delete;

  void SetZoom(float zoom) { m_fZoom = zoom; }
  float GetZoom() const { return m_fZoom; }
  int GetHeight() const { return m_nHeight; }
  int GetOriginX() const { return m_nOriginX; }
  int GetOriginY() const { return m_nOriginY; }
  // A new origin redraws the texture; the same origin does nothing.
  void SetCoord(int x, int y);
  // Centres the region on the area and picks the zoom that shows it whole; redraws.
  void SetCoord(int x, int y, int areaWidth, int areaHeight);
  void SetColors(CArray<unsigned int> const& colours);
  // The frame's draw: the texture over the widget's rectangle.
  void Render();

  void OnLostDevice() override;
  void OnResetDevice() override;

  // Redraws of the texture so far, and the draw calls of the last one.
  int GetRedraws() const { return m_nRedraws; }
  int GetLastDrawCalls() const { return m_nLastDrawCalls; }
  Windows::IDirect3DTexture9* GetTexture() const { return m_pTexture; }

private:
  void CreateTexture();
  void ReleaseTexture();
  void UpdateTexture();
  void BuildQuad();

  CGraphics& m_Graphics;
  int m_nWidth, m_nHeight;          // map pixels of the region, and screen pixels of the quad
  int m_nScreenX, m_nScreenY;       // top-left corner; y counted from the bottom of the screen
  int m_nOriginX, m_nOriginY;       // map pixel at the top-left corner
  float m_fZoom = 2.0f;             // the effect's "Zoom"
  Windows::IDirect3DTexture9* m_pTexture = nullptr;
  CPrimitivesContainer m_Quad{true, CPrimitivesContainer::TRIANGLE_LIST};
  std::vector<unsigned int> m_Colours;  // A8R8G8B8 by province id
  CMap const* m_pMap = nullptr;
  Windows::ID3DXEffect* m_pEffect = nullptr;
  int m_nRedraws = 0;
  int m_nLastDrawCalls = 0;
};

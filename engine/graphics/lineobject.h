#pragma once
// A polyline in screen pixels over the interface (ledger graphs, minimap lines), drawn with a
// D3DX line. Its points are not transformed: moving or sizing the object leaves them where
// they are. At most MAX_POINTS points are kept; further ones are ignored.

#include "engine/foundation/color.h"
#include "engine/graphics/lostdeviceinterface.h"
#include "engine/graphics/object2d.h"
#include "platform/d3dxmath/d3dxmath.h"

namespace Windows {
struct ID3DXLine;
}

class C2dLineObject : public C2dVisibleObject, public CLostDeviceInterface
{
public:
  static constexpr int MAX_POINTS = 500;

  C2dLineObject(CVector2<unsigned short> size, CGraphics* graphics);
  ~C2dLineObject() override;

  void AddPoint(int x, int y);
  void RemovePoints() { m_nPoints = 0; }
  void SetColor(CColor const& colour) { m_Colour = colour; }
  void SetWidth(float width);

  void Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& matrix, float time,
              unsigned short state, Windows::IDirect3DTexture9* texture) override;
  void SetState(unsigned short) override {}
  unsigned short GetState() const override { return 0; }
  void SetSize(CVector2<short>) override {}
  CVector2<short> GetSize() override { return m_Size; }
  void ConfigureType() override {}
  void MoveTo(CPoint<int> const&) override {}
  void SetLowerRightCorner(unsigned short, unsigned short) override {}
  void SetUpperLeftCorner(unsigned short, unsigned short) override {}
  C2dObjectType* GetType() override { return nullptr; }
  void OnLostDevice() override;
  void OnResetDevice() override;

  int GetPointCount() const { return m_nPoints; }
  float GetWidth() const { return m_fWidth; }

private:
  CVector2<short> m_Size;  // nothing sets it
  Windows::ID3DXLine* m_pLine = nullptr;
  CGraphics* m_pGraphics;
  Windows::D3DXVECTOR2 m_Points[MAX_POINTS];
  int m_nPoints = 0;
  CColor m_Colour;
  float m_fWidth = 3.0f;
};

#pragma once
// A pie chart over the interface: a filled ellipse divided into slices given in percent, each
// in its colour, drawn in order from the +x axis towards +y. The circle is cut into 100 steps;
// each slice is one triangle fan over the steps from its start percent to its end percent, in
// the chart's own units around the origin and with the transforms current on the device. It
// has no texture, no type record and no text: legends are the caller's.

#include "engine/foundation/array.h"
#include "engine/foundation/color.h"
#include "engine/graphics/lostdeviceinterface.h"
#include "engine/graphics/object2d.h"

class C2dPieChart : public C2dVisibleObject, public CLostDeviceInterface
{
public:
  struct SSlice
  {
    int nPercent;
    CColor Colour;
  };
  // Position plus diffuse colour (vertex format 66), 16 bytes.
  struct SVertex
  {
    float x, y, z;
    uint32_t colour;  // CColor::GetD3dColor
  };
  // The longest fan: the centre, 100 steps, a repeated first step and the closing point.
  static constexpr int MAX_FAN_VERTICES = 103;

  C2dPieChart(CVector2<unsigned short> size, CGraphics* graphics);
  ~C2dPieChart() override;

  // The slices become a copy of these, drawn in this order.
  void SetSliceSize(CArray<SSlice> const& slices) { m_Slices = slices; }
  CArray<SSlice> const& GetSlices() const { return m_Slices; }
  // The horizontal and vertical radius.
  void SetSize(CVector2<short> size) override { m_Size = size; }
  CVector2<short> GetSize() override { return m_Size; }
  // Draws the slices' fans; a chart without slices draws nothing.
  void Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& matrix, float time,
              unsigned short state, Windows::IDirect3DTexture9* texture) override;
  void SetState(unsigned short) override {}
  unsigned short GetState() const override { return 0; }
  void ConfigureType() override {}
  void SetLowerRightCorner(unsigned short, unsigned short) override {}
  void SetUpperLeftCorner(unsigned short, unsigned short) override {}
  C2dObjectType* GetType() override { return nullptr; }
  void OnLostDevice() override {}
  void OnResetDevice() override {}

private:
  CVector2<short> m_Size;  // radii in the chart's units
  CArray<SSlice> m_Slices;
  CGraphics* m_pGraphics;  // the graphics object that made the chart
};

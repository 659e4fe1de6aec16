#pragma once
// A pie chart over the interface: slices of a share and a colour each. It follows the device
// through the loss notices; the ledgers that show it draw its slices.

#include "engine/foundation/color.h"
#include "engine/foundation/list.h"
#include "engine/graphics/lostdeviceinterface.h"
#include "engine/graphics/object2d.h"

class C2dPieChart : public C2dVisibleObject, public CLostDeviceInterface
{
public:
  struct SSlice
  {
    float fShare;
    CColor Colour;
  };

  C2dPieChart(CVector2<unsigned short> size, CGraphics* graphics);
  ~C2dPieChart() override;

  C2dObjectType* GetType() override { return nullptr; }
  CList<SSlice>& GetSlices() { return m_Slices; }

private:
  CGraphics* m_pGraphics;
  CList<SSlice> m_Slices;
};

#include "engine/graphics/piechart.h"

#include "engine/graphics/graphics.h"

C2dPieChart::C2dPieChart(CVector2<unsigned short> size, CGraphics* graphics)
    : C2dVisibleObject(size), m_pGraphics(graphics)
{
  graphics->AddLostDeviceInterface(this);
}

C2dPieChart::~C2dPieChart()
{
  m_pGraphics->RemoveLostDeviceInterface(this);
}

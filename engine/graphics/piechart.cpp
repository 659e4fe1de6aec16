/*
 * Draws percentage slices as coloured triangle fans, built one after another in a single local
 * array. Render walks the steps of the circle once, sends off the current fan when its slice's
 * percentage is used up and starts the next at the same step, so neighbours share an edge.
 * Texturing is switched off for the fans and set to modulate afterwards.
 */
#include "engine/graphics/piechart.h"

#include <cmath>

#include "engine/graphics/graphics.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/primitives.h"

using namespace Windows;

namespace
{
// One step of the circle: 2 pi over 100, with pi taken as 3.14.
constexpr float kStep = 2.0f * 3.14f / 100.0f;
// Room for the fan being built.
constexpr int kFanRoom = 150;
}  // namespace

C2dPieChart::C2dPieChart(CVector2<unsigned short> size, CGraphics* graphics)
    : C2dVisibleObject(size), m_pGraphics(graphics)
{
  graphics->AddLostDeviceInterface(this);
}

C2dPieChart::~C2dPieChart()
{
  m_pGraphics->RemoveLostDeviceInterface(this);
}

void C2dPieChart::Render(CGraphics*, IDirect3DDevice9* device, CMatrix4<float> const&, float, unsigned short,
                         IDirect3DTexture9*)
{
  if (m_Slices.IsEmpty())
    return;
  // At stage 0 D3DTA_CURRENT means the vertex's diffuse colour, so selecting argument 2 ignores
  // any bound texture.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);

  float const rx = m_Size.x, ry = m_Size.y;
  SVertex fan[kFanRoom];
  int count = 0;
  uint32_t colour = 0;
  // The lambda reads colour at the time of the call, so colour must be set before a fan's first
  // point.
  auto point = [&](float x, float y) { fan[count++] = SVertex{x, y, 1.0f, colour}; };
  auto step = [&](int t) {
    float const angle = static_cast<float>(t) * kStep;
    point(rx * std::cos(angle), ry * std::sin(angle));
  };
  // A fan of n vertices makes n - 2 triangles. The vertices are consumed during the call, so the
  // array can be refilled at once.
  auto draw = [&] { device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, static_cast<UINT>(count - 2), fan, sizeof(SVertex)); };

  int current = 0, left = m_Slices.GetSize();
  // The wide type keeps the sum of int percentages from overflowing.
  long long finished = 0;  // percent of the slices drawn so far
  colour = m_Slices[0].Colour.GetD3dColor();
  point(0.0f, 0.0f);
  step(0);
  step(1);
  for (int t = 1; t <= 99; ++t)
  {
    // With slices of 25 and 75, t = 26 is the first step past 25: the first fan is drawn up to
    // step 25 and the second begins there. Only one slice can end per step, so a 0 % slice still
    // covers one step.
    if (finished + m_Slices[current].nPercent < t)
    {
      draw();
      finished += m_Slices[current].nPercent;
      // Testing the remaining count first keeps the index below from passing the last slice.
      if (--left == 0)
        break;
      colour = m_Slices[++current].Colour.GetD3dColor();
      count = 0;
      point(0.0f, 0.0f);
      step(t - 1);
    }
    step(t);
  }
  // The slice that ran out last closes the circle, drawn once more when it was drawn already.
  point(rx, 0.0f);
  draw();

  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
}

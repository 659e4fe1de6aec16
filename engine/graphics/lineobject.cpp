/*
 * Collects points and draws them as one connected line through a D3DX line object. The object
 * listens for device loss from construction to destruction, so the graphics owner must outlive it.
 * If the line cannot be created, points and width are still stored but nothing is drawn.
 */
#include "engine/graphics/lineobject.h"

#include "engine/graphics/graphics.h"
#include "platform/d3dxfont/line.h"

using namespace Windows;

C2dLineObject::C2dLineObject(CVector2<unsigned short> size, CGraphics* graphics)
    : C2dVisibleObject(size), m_pGraphics(graphics)
{
  graphics->AddLostDeviceInterface(this);
  if (FAILED(D3DXCreateLine(graphics->GetDevice(), &m_pLine)))
    m_pLine = nullptr;
  if (m_pLine != nullptr)
    m_pLine->SetWidth(m_fWidth);
}

C2dLineObject::~C2dLineObject()
{
  // Unregistering comes first, so no device callback arrives once the line is released.
  m_pGraphics->RemoveLostDeviceInterface(this);
  if (m_pLine != nullptr)
    m_pLine->Release();
}

void C2dLineObject::AddPoint(int x, int y)
{
  if (m_nPoints >= MAX_POINTS)
    return;
  m_Points[m_nPoints++] = D3DXVECTOR2(static_cast<float>(x), static_cast<float>(y));
}

void C2dLineObject::SetWidth(float width)
{
  m_fWidth = width;
  // Without a line the width is only remembered.
  if (m_pLine != nullptr)
    m_pLine->SetWidth(width);
}

void C2dLineObject::Render(CGraphics*, IDirect3DDevice9*, CMatrix4<float> const&, float, unsigned short,
                           IDirect3DTexture9*)
{
  if (m_nPoints < 1 || m_pLine == nullptr)
    return;
  m_pLine->Begin();
  m_pLine->Draw(m_Points, static_cast<DWORD>(m_nPoints), m_Colour.GetD3dColor());
  m_pLine->End();
}

void C2dLineObject::OnLostDevice()
{
  if (m_pLine != nullptr)
    m_pLine->OnLostDevice();
}

void C2dLineObject::OnResetDevice()
{
  if (m_pLine != nullptr)
    m_pLine->OnResetDevice();
}

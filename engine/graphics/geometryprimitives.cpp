/*
 * Draws prebuilt vertex buffers as triangle lists or strips. Each Render works out its primitive
 * count from the vertex count and goes through the shared Draw, which binds the buffer and format;
 * only the triangle list also sets texture and blend states.
 */
#include "engine/graphics/geometryprimitives.h"

#include "engine/graphics/texturehandler.h"
#include "platform/d3d9/d3d9.h"

using namespace Windows;

CPrimitiveBuffer::~CPrimitiveBuffer()
{
  // Only the buffer is released; the device is borrowed and must outlive the drawing.
  if (m_pBuffer != nullptr)
    m_pBuffer->Release();
}

void CPrimitiveBuffer::Draw(unsigned int type, unsigned int primitives)
{
  m_pDevice->SetStreamSource(0, m_pBuffer, 0, m_nStride);
  m_pDevice->SetFVF(static_cast<DWORD>(m_nFormat));
  m_pDevice->DrawPrimitive(static_cast<D3DPRIMITIVETYPE>(type), 0, primitives);
}

CTriangleListPrimitive::CTriangleListPrimitive(IDirect3DDevice9* device, CTextureHandler& textures,
                                               IDirect3DVertexBuffer9* buffer, unsigned short stride,
                                               unsigned short count, int format, CMatrix4<float> matrix,
                                               CString first, CString second)
    : CPrimitiveBuffer(device, buffer, stride, count, format), m_Matrix(matrix),
      m_nTexture(first.IsEmpty() ? -1 : textures.GetTextureNumber(first)),
      m_nSecondTexture(second.IsEmpty() ? -1 : textures.GetTextureNumber(second))
{
}

void CTriangleListPrimitive::Render(CTextureHandler* textures)
{
  IDirect3DDevice9* d = m_pDevice;
  if (m_nTexture >= 0 && textures != nullptr)
  {
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    d->SetTexture(0, textures->GetTexture(m_nTexture));
    // Colour comes from the texture alone, while alpha is the texture's times the current one,
    // which in stage 0 is the vertex's.
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  }
  else
    d->SetTexture(0, nullptr);
  // Three vertices make a triangle and the division drops a remainder: 10 vertices draw 3.
  Draw(D3DPT_TRIANGLELIST, m_nCount / 3u);
  d->SetTexture(0, nullptr);
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  // Blending ends up off even if the caller had it on.
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
}

void CTriangleStripPrimitive::Render()
{
  // A strip of 6 vertices has 4 triangles. Below 2 the unsigned subtraction would wrap to a huge
  // count, hence the test.
  if (m_nCount >= 3)
    Draw(D3DPT_TRIANGLESTRIP, m_nCount - 2u);
}

void CLinePrimitive::Render()
{
  // The line is a ribbon of triangles, so the strip's count applies here too.
  if (m_nCount >= 3)
    Draw(D3DPT_TRIANGLESTRIP, m_nCount - 2u);
}

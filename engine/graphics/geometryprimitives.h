#pragma once
// Static geometry the graphics owner builds for other parts (arrow heads and ribbons, panel
// frames, primitive objects): a managed vertex buffer in one of a few fixed layouts and the
// record that draws it. The record owns its buffer; the caller owns the record.

#include "engine/foundation/matrix.h"
#include "engine/foundation/string.h"

namespace Windows {
struct IDirect3DDevice9;
struct IDirect3DVertexBuffer9;
}  // namespace Windows

class CTextureHandler;

// Vertex layouts by FVF code and stride.
struct SPrimitiveLayout
{
  static constexpr unsigned int COLOURED_TEXTURED = 0x152;  // position, normal, colour, uv: 36 bytes
  static constexpr unsigned int COLOURED = 0x52;            // position, normal, colour: 28 bytes
  static constexpr unsigned int TEXTURED = 0x112;           // position, normal, uv: 32 bytes (40 with a second uv)
  static constexpr unsigned int PLAIN_STRIP = 0x12;         // position, normal and an undeclared uv: 32 bytes
};

class CPrimitiveBuffer
{
public:
  CPrimitiveBuffer(Windows::IDirect3DDevice9* device, Windows::IDirect3DVertexBuffer9* buffer, unsigned short stride,
                   unsigned short count, int format)
      : m_pDevice(device), m_pBuffer(buffer), m_nStride(stride), m_nCount(count), m_nFormat(format)
  {
  }
  CPrimitiveBuffer(CPrimitiveBuffer const&) = delete;
  CPrimitiveBuffer& operator=(CPrimitiveBuffer const&) = delete;
  virtual ~CPrimitiveBuffer();

  unsigned short GetStride() const { return m_nStride; }
  unsigned short GetVertexCount() const { return m_nCount; }
  int GetFormat() const { return m_nFormat; }
  Windows::IDirect3DVertexBuffer9* GetVertexBuffer() const { return m_pBuffer; }

protected:
  // Stream 0 and the format set, then the primitives drawn.
  void Draw(unsigned int type, unsigned int primitives);

  Windows::IDirect3DDevice9* m_pDevice;
  Windows::IDirect3DVertexBuffer9* m_pBuffer;  // owned
  unsigned short m_nStride;
  unsigned short m_nCount;
  int m_nFormat;
};

class CTriangleListPrimitive : public CPrimitiveBuffer
{
public:
  // Each non-empty name is looked up in the texture handler; an empty one gives -1.
  CTriangleListPrimitive(Windows::IDirect3DDevice9* device, CTextureHandler& textures,
                         Windows::IDirect3DVertexBuffer9* buffer, unsigned short stride, unsigned short count, int format,
                         CMatrix4<float> matrix, CString first, CString second);
  // With the first texture when it has one; the stages are set back afterwards.
  void Render(CTextureHandler* textures);

  CMatrix4<float> const& GetMatrix() const { return m_Matrix; }
  int GetTextureNumber() const { return m_nTexture; }
  int GetSecondTextureNumber() const { return m_nSecondTexture; }

private:
  CMatrix4<float> m_Matrix;
  int m_nTexture;
  int m_nSecondTexture;
};

class CTriangleStripPrimitive : public CPrimitiveBuffer
{
public:
  CTriangleStripPrimitive(Windows::IDirect3DDevice9* device, Windows::IDirect3DVertexBuffer9* buffer,
                          unsigned short stride, unsigned short count, int format, CMatrix4<float> matrix)
      : CPrimitiveBuffer(device, buffer, stride, count, format), m_Matrix(matrix)
  {
  }
  // No state is changed: the caller's pass is in force.
  void Render();
  CMatrix4<float> const& GetMatrix() const { return m_Matrix; }

private:
  CMatrix4<float> m_Matrix;
};

// A strip drawn by the graphics owner after the 2D list each frame.
class CLinePrimitive : public CPrimitiveBuffer
{
public:
  using CPrimitiveBuffer::CPrimitiveBuffer;
  void Render();
};

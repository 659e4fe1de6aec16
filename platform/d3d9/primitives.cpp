/*
 * Works out the sizes a draw needs: the OpenGL mode and vertex count for a number of Direct3D
 * primitives, and the bytes of one vertex from either a format code or an element list.
 */
#include "platform/d3d9/primitives.h"

#include <epoxy/gl.h>

#include "platform/d3dximage/osexcept.h"

namespace Halvik {

using namespace Windows;

// n counts primitives, the result counts vertices. Strips and fans share vertices, so 10 triangles
// take 30 as a list but 12 as a strip. An unknown type throws and leaves *mode unset.
uint32_t dxPrimitives::DXPrim2GLPrim(D3DPRIMITIVETYPE type, uint32_t* mode, uint32_t n) {
  switch (type) {
    case D3DPT_POINTLIST: *mode = GL_POINTS; return n;
    case D3DPT_LINELIST: *mode = GL_LINES; return 2 * n;
    case D3DPT_LINESTRIP: *mode = GL_LINE_STRIP; return n + 1;
    case D3DPT_TRIANGLELIST: *mode = GL_TRIANGLES; return 3 * n;
    case D3DPT_TRIANGLESTRIP: *mode = GL_TRIANGLE_STRIP; return n + 2;
    case D3DPT_TRIANGLEFAN: *mode = GL_TRIANGLE_FAN; return n + 2;
    case kD3DPT_QUADLIST: *mode = GL_QUADS; return 4 * n;
    default: throw osExcept("unknown primitive type", HRESULT(type), __FILE__, __LINE__);
  }
}

uint32_t dxPrimitives::BytesPerVertex(DWORD fvf) {
  const DWORD position = fvf & D3DFVF_POSITION_MASK;
  uint32_t size = position == D3DFVF_XYZRHW ? 16 : position ? 12 + 4 * BlendWeightsOf(fvf) : 0;
  if (fvf & D3DFVF_NORMAL) size += 12;
  if (fvf & D3DFVF_DIFFUSE) size += 4;
  if (fvf & D3DFVF_SPECULAR) size += 4;
  // Indexed by the two-bit size code of each texture set, where code 0 stands for two floats.
  // D3DFVF_XYZRHW with a diffuse colour and one such set gives 16 + 4 + 8 = 28 bytes.
  static constexpr uint32_t floatsOf[4] = {2, 3, 4, 1};
  const uint32_t sets = (fvf & 0xF00) >> 8;
  for (uint32_t k = 0; k < sets; ++k) size += 4 * floatsOf[(fvf >> (16 + 2 * k)) & 3];
  return size;
}

uint32_t dxPrimitives::BytesPerVertexElement(uint32_t type) {
  switch (type) {
    case 1: case 7: case 10: case 12: case 16: return 8;
    case 2: return 12;
    case 3: return 16;
    default: return type > 16 ? 0 : 4;
  }
}

uint32_t dxPrimitives::BytesPerVertex(const D3DVERTEXELEMENT9* elements) {
  uint32_t size = 0;
  // The list must end with an element whose Stream is 0xFF, as nothing else stops the loop. Sizes
  // are added across all streams, without looking at offsets.
  for (const D3DVERTEXELEMENT9* e = elements; e->Stream != 0xFF; ++e) size += BytesPerVertexElement(e->Type);
  return size;
}

}  // namespace Halvik

namespace Windows {
UINT D3DXGetFVFVertexSize(DWORD fvf) { return Halvik::dxPrimitives::BytesPerVertex(fvf); }
}  // namespace Windows

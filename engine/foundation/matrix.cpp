#include "engine/foundation/matrix.h"

#include <cstring>

#include "platform/d3dxmath/d3dxmath.h"

template <>
void CMatrix4<float>::Invert()
{
  Windows::D3DXMATRIX source;
  std::memcpy(source.m, m, sizeof m);
  Windows::D3DXMATRIX inverse;
  // A singular matrix leaves the identity in the result.
  Windows::D3DXMatrixInverse(&inverse, nullptr, &source);
  std::memcpy(m, inverse.m, sizeof m);
}

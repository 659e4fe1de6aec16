/*
 * Defines the shared null object and its two matrix getters, whose static locals keep the returned
 * references valid.
 */
#include "engine/graphics/nullgraphicalobject.h"

CNullGraphicalObject s_NullGraphicalObject;

CMatrix4<float> const& CNullGraphicalObject::GetWorldMatrix() const
{
  static CMatrix4<float> const identity;
  return identity;
}

CMatrix4<float> const& CNullGraphicalObject::GetAbsoluteWorldMatrix() const
{
  static CMatrix4<float> const identity;
  return identity;
}

#pragma once
// The parameter record the renderer hands every render block for its effect: the object's
// world matrix, the camera's view and projection, the set's first light and the fog range.

#include "engine/foundation/matrix.h"

struct CGraphicsMatrixes
{
  CMatrix4<float> world;
  CMatrix4<float> view;
  CMatrix4<float> projection;
  // The first light's direction (normalised) and its diffuse and ambient red, green, blue; all
  // zero when the set has no light, since the shaders read them.
  float lightDirection[3] = {0.0f, 0.0f, 0.0f};
  float lightDiffuse[3] = {0.0f, 0.0f, 0.0f};
  float lightAmbient[3] = {0.0f, 0.0f, 0.0f};
  float fogStart = 0.0f;
  float fogEnd = 0.0f;
};

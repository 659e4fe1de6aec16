#pragma once
// A tooltip as the objects under the cursor give it to the screen: a text shown at once and a
// text shown once the cursor has rested. The screen reads the two small values and the flag.

#include <cstdint>

#include "engine/foundation/string.h"

class CToolTip
{
public:
  CString m_Instant;
  CString m_Delayed;
  int16_t m_nX = 0;
  int16_t m_nY = 0;
  int32_t m_nFlags = 1;
};

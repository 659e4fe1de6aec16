/*
 * Keeps the graphics owner's texture handler for the instances to use.
 */
#include "engine/graphics/maptexttype.h"

#include "engine/graphics/graphics.h"

void CMapTextType::InitForDevice(CGraphics& graphics)
{
  m_pTextureHandler = &graphics.GetTextureHandler();
}

/*
 * Derives text width from the character count alone: 5 characters measure 80 pixels.
 */
#include "engine/gui/format.h"

CString CFormat::GetName() const
{
  return CString("Mock GUI Fixed 16x16 Default Format");
}

uint16_t CFormat::GetWidthOf(CString const& text) const
{
  return static_cast<uint16_t>(static_cast<unsigned int>(text.GetSize()) * CHARACTER_SIZE);
}

/*
 * Stores text in a member and mirrors it to the SDL clipboard whenever SDL video is running; the
 * member answers when the desktop cannot.
 */
#include "engine/gui/clipboard.h"

#include <SDL2/SDL.h>

#include <string>

#include "platform/shell/textconversion.h"

namespace
{
bool HasDesktop()
{
  return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}
}  // namespace

CString CClipboard::FromDesktop(char const* utf8)
{
  std::string const bytes = Halvik::Utf8ToCp1252(utf8);
  std::string kept;
  kept.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i)
  {
    // Unsigned, because accented code page characters are above 127 and as negative chars would be
    // dropped as control characters.
    unsigned char const c = static_cast<unsigned char>(bytes[i]);
    // "a\r\nb" becomes "a\nb"; a lone "\r" falls to the next test and is dropped too.
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
      continue;  // the "\n" that follows stays
    if ((c < 32 && c != '\n') || c == 127)
      continue;
    kept.push_back(static_cast<char>(c));
  }
  return CString(kept.data(), static_cast<int>(kept.size()));
}

CString CClipboard::GetText() const
{
  if (!HasDesktop())
    return m_Text;
  char* desktop = SDL_GetClipboardText();
  if (desktop == nullptr)
    return m_Text;
  CString const text = FromDesktop(desktop);
  SDL_free(desktop);
  return text;
}

void CClipboard::SetText(CString const& text)
{
  m_Text = text;
  if (HasDesktop())
    SDL_SetClipboardText(Halvik::Cp1252ToUtf8(text.GetStdString().c_str()).c_str());
}

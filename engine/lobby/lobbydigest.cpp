/*
 * Digests the GetSize() bytes of the text with the library's MD5Data.
 */
#include "engine/lobby/lobbydigest.h"

#include <md5.h>

CString LobbyDigest(CString const& text)
{
  char hex[MD5_DIGEST_STRING_LENGTH];
  MD5Data(reinterpret_cast<uint8_t const*>(text.GetCharPtr()), static_cast<size_t>(text.GetSize()), hex);
  return CString(hex);
}

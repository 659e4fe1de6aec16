// Text from data files reaches the string searches, splits and the fixed-point reader; none may
// read out of bounds, and what they answer must hang together.
#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/string.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
  if (size == 0)
    return 0;
  char separator = static_cast<char>(data[0]);
  CString text(reinterpret_cast<char const*>(data + 1), static_cast<int>(size - 1));

  CArray<CString> pieces = text.Split(separator);
  CString joined = pieces[0];
  for (int i = 1; i < pieces.GetSize(); ++i)
    joined += CString(separator) + pieces[i];
  if (joined != text)
    std::abort();

  CArray<CString> top = text.SplitTopLevel(separator, "($@", ")$@");
  if (top.GetSize() > pieces.GetSize())
    std::abort();
  int at = text.FindTopLevel(separator, 0, "(", ")");
  if (at >= text.GetSize() || (at >= 0 && text[static_cast<unsigned>(at)] != separator))
    std::abort();

  (void)text.Trim();
  (void)text.GetInt();
  (void)text.GetDouble();
  (void)text.FindLast(separator, separator);

  CString token(text.GetCharPtr());
  CFixedPoint value;
  if (CFixedPoint::FromText(token, value))
  {
    CString written = value.ToText();
    CFixedPoint back;
    if (!CFixedPoint::FromText(written, back) || back != value)
      std::abort();
  }
  return 0;
}

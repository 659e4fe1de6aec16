// The input engine and the number parsers on arbitrary wide input and formats: nothing may
// read or write outside its buffers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/widechar/widechar.h"

namespace {

struct SSource {
  std::wstring text;
  size_t at = 0;
  static int Read(void* self, int c, int action) {
    auto* s = static_cast<SSource*>(self);
    if (action == Halvik::kWideSourceRead) return s->at < s->text.size() ? int(s->text[s->at++]) : -1;
    if (action == Halvik::kWideSourceUnget) {
      if (s->at > 0) --s->at;
      return c;
    }
    return s->at >= s->text.size();
  }
};

int Scan(SSource& source, const wchar_t* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int n = Halvik::__wsformatter(&SSource::Read, &source, format, arguments);
  va_end(arguments);
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Units of 3 bytes, so characters beyond 16 bits occur.
  std::wstring input;
  for (size_t i = 0; i + 2 < size; i += 3) input += wchar_t((data[i] << 16 | data[i + 1] << 8 | data[i + 2]) & 0x1FFFFF);
  SSource a{input};
  int used = 0, negative = 0, overflow = 0;
  Halvik::__wcstoul(size ? data[0] % 40 - 2 : 10, 64, &SSource::Read, &a, &used, &negative, &overflow);
  SSource b{input};
  Halvik::__wcstold(64, &SSource::Read, &b, &used, &overflow);
  // Every conversion with room enough for whatever it stores.
  wchar_t w1[512], w2[512];
  char c1[2048];
  int i1 = 0, n = 0;
  long l1 = 0;
  double d1 = 0;
  SSource c{input};
  Scan(c, L"%d%ld%lf%n%511ls%511l[^x-z]%511[a-\U0010FFFF]", &i1, &l1, &d1, &n, w1, w2, c1);
  return 0;
}

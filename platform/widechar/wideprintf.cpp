// The formatted-output engine over wide characters.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/widechar/widechar.h"

namespace Halvik {

namespace {

constexpr int kMaxField = 509;

struct SSpec {
  bool left = false, plus = false, space = false, alternate = false, zero = false;
  int width = 0;
  int precision = -1;  // none
  char length = 0;     // 0, 'H' (hh), 'h', 'l', 'L'
  wchar_t conversion = 0;
};

class CWriter {
 public:
  CWriter(WideSink sink, void* context) : mSink(sink), mContext(context) {}
  bool Put(const wchar_t* text, size_t count) {
    if (count == 0) return true;
    if (!mSink(mContext, text, count)) return mFailed = true, false;
    mCount += int(count);
    return true;
  }
  bool Fill(wchar_t c, int count) {
    wchar_t run[32];
    for (wchar_t& r : run) r = c;
    while (count > 0) {
      const int n = count < 32 ? count : 32;
      if (!Put(run, size_t(n))) return false;
      count -= n;
    }
    return true;
  }
  // A field: prefix (sign or 0x), zeros, body, padded to the width.
  bool Field(const SSpec& spec, const std::wstring& prefix, int zeros, const std::wstring& body) {
    const int length = int(prefix.size()) + zeros + int(body.size());
    int pad = spec.width > length ? spec.width - length : 0;
    if (spec.zero && !spec.left) {
      zeros += pad;  // zeros after the sign
      pad = 0;
    }
    return (spec.left || Fill(L' ', pad)) && Put(prefix.data(), prefix.size()) && Fill(L'0', zeros) &&
           Put(body.data(), body.size()) && (!spec.left || Fill(L' ', pad));
  }
  int Count() const { return mCount; }
  bool Failed() const { return mFailed; }

 private:
  WideSink mSink;
  void* mContext;
  int mCount = 0;
  bool mFailed = false;
};

std::wstring Widen(const char* text) {
  std::wstring out;
  for (; *text; ++text) out += wchar_t(static_cast<unsigned char>(*text));
  return out;
}

std::wstring Digits(unsigned long value, unsigned base, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::wstring out;
  do {
    out.insert(out.begin(), wchar_t(digits[value % base]));
    value /= base;
  } while (value);
  return out;
}

// Integers d i o u x X p; false when the number does not fit the limit.
bool Integer(CWriter& out, SSpec spec, va_list& arguments) {
  const wchar_t c = spec.conversion;
  const bool isSigned = c == 'd' || c == 'i';
  unsigned long magnitude = 0;
  bool negative = false;
  if (c == 'p') {
    magnitude = reinterpret_cast<unsigned long>(va_arg(arguments, void*));
    spec.alternate = true;
    spec.precision = 16;
  } else if (isSigned) {
    long value = spec.length == 'l' ? va_arg(arguments, long) : long(va_arg(arguments, int));
    if (spec.length == 'h') value = short(value);
    negative = value < 0;
    magnitude = negative ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  } else {
    magnitude = spec.length == 'l' ? va_arg(arguments, unsigned long) : va_arg(arguments, unsigned);
    if (spec.length == 'h') magnitude = static_cast<unsigned short>(magnitude);
  }
  if (spec.precision >= 0) spec.zero = false;
  const int precision = spec.precision < 0 ? 1 : spec.precision;
  const unsigned base = c == 'o' ? 8 : (c == 'x' || c == 'X' || c == 'p') ? 16 : 10;
  std::wstring body = magnitude == 0 && precision == 0 ? L"" : Digits(magnitude, base, c == 'X');
  int zeros = precision > int(body.size()) ? precision - int(body.size()) : 0;
  std::wstring prefix;
  if (isSigned) prefix = negative ? L"-" : spec.plus ? L"+" : spec.space ? L" " : L"";
  if (spec.alternate) {
    if (c == 'o' && zeros == 0 && (body.empty() || body[0] != '0')) zeros = 1;
    if ((c == 'x' || c == 'X') && magnitude != 0) prefix = c == 'x' ? L"0x" : L"0X";
    if (c == 'p') prefix = L"0x";
  }
  if (int(prefix.size()) + zeros + int(body.size()) > kMaxField) return false;
  return out.Field(spec, prefix, zeros, body) || true;
}

bool Floating(CWriter& out, SSpec spec, va_list& arguments) {
  const long double value = spec.length == 'L' ? va_arg(arguments, long double) : va_arg(arguments, double);
  const wchar_t c = spec.conversion;
  const bool upper = c == 'E' || c == 'F' || c == 'G';
  if (std::isnan(value)) {
    spec.zero = false;
    return out.Field(spec, L"", 0, L"NaN") || true;
  }
  const bool negative = std::signbit(value);
  const std::wstring sign = negative ? L"-" : spec.plus ? L"+" : spec.space ? L" " : L"";
  if (std::isinf(value)) {
    spec.zero = false;
    return out.Field(spec, sign, 0, upper ? L"INF" : L"inf") || true;
  }
  int precision = spec.precision < 0 ? 6 : spec.precision;
  if ((c == 'g' || c == 'G') && precision == 0) precision = 1;
  char format[16];
  std::snprintf(format, sizeof format, "%%%s.*L%c", spec.alternate ? "#" : "", char(c));
  const long double magnitude = negative ? -value : value;
  const int length = std::snprintf(nullptr, 0, format, precision, magnitude);
  if (length < 0 || length + int(sign.size()) > kMaxField) return false;
  char text[kMaxField + 2];
  std::snprintf(text, sizeof text, format, precision, magnitude);
  return out.Field(spec, sign, 0, Widen(text)) || true;
}

}  // namespace

int __wpformatter(WideSink sink, void* context, const wchar_t* format, va_list argumentList) {
  CWriter out(sink, context);
  va_list arguments;
  va_copy(arguments, argumentList);
  const wchar_t* at = format;
  while (*at && !out.Failed()) {
    const wchar_t* run = at;
    while (*at && *at != '%') ++at;
    if (!out.Put(run, size_t(at - run)) || !*at) break;
    const wchar_t* start = at++;
    SSpec spec;
    bool valid = true;
    for (;; ++at) {
      if (*at == '-') spec.left = true;
      else if (*at == '+') spec.plus = true;
      else if (*at == ' ') spec.space = true;
      else if (*at == '#') spec.alternate = true;
      else if (*at == '0') spec.zero = true;
      else break;
    }
    auto number = [&](int& target) {
      long n = 0;
      while (*at >= '0' && *at <= '9') {
        if (n <= kMaxField) n = n * 10 + (*at - '0');
        ++at;
      }
      if (n > kMaxField) valid = false;
      target = int(n);
    };
    if (*at == '*') {
      ++at;
      int w = va_arg(arguments, int);
      if (w < 0) {
        spec.left = true;
        w = w == -2147483647 - 1 ? kMaxField + 1 : -w;
      }
      if (w > kMaxField) valid = false;
      spec.width = w;
    } else {
      number(spec.width);
    }
    if (*at == '.') {
      ++at;
      if (*at == '*') {
        ++at;
        const int p = va_arg(arguments, int);
        if (p > kMaxField) valid = false;
        spec.precision = p < 0 ? -1 : p;
      } else {
        number(spec.precision);
      }
    }
    if (*at == 'h') {
      ++at;
      spec.length = 'h';
      if (*at == 'h') {
        ++at;
        spec.length = 'H';
      }
    } else if (*at == 'l' || *at == 'L') {
      spec.length = char(*at++);
    }
    spec.conversion = *at ? *at++ : 0;
    const wchar_t c = spec.conversion;
    if (spec.left) spec.zero = false;
    if (spec.plus) spec.space = false;
    const bool floating = c == 'e' || c == 'E' || c == 'f' || c == 'F' || c == 'g' || c == 'G';
    if (spec.length == 'L' && !floating) valid = false;
    if (floating && (spec.length == 'h' || (spec.length == 'H' && c != 'f' && c != 'F'))) valid = false;

    if (valid) {
      switch (c) {
        case 'd': case 'i': case 'o': case 'u': case 'x': case 'X': case 'p':
          if (c == 'p' && spec.length) valid = false;
          else valid = Integer(out, spec, arguments);
          break;
        case 'e': case 'E': case 'f': case 'F': case 'g': case 'G':
          valid = Floating(out, spec, arguments);
          break;
        case 'c': {
          if (spec.precision >= 0 || (spec.length && spec.length != 'l')) {
            valid = false;
            break;
          }
          const wchar_t ch = wchar_t(va_arg(arguments, wint_t));
          spec.zero = false;
          out.Field(spec, L"", 0, std::wstring(1, ch));
          break;
        }
        case 's': {
          if (spec.length && spec.length != 'l') {
            valid = false;
            break;
          }
          const wchar_t* text = va_arg(arguments, const wchar_t*);
          std::wstring body;
          if (text) {
            size_t count = 0;
            if (spec.alternate) {  // a counted string: its first unit holds its length
              count = size_t(text[0]);
              ++text;
            } else {
              while (text[count] && (spec.precision < 0 || count < size_t(spec.precision))) ++count;
            }
            if (spec.precision >= 0 && count > size_t(spec.precision)) count = size_t(spec.precision);
            body.assign(text, count);
          }
          spec.zero = false;
          out.Field(spec, L"", 0, body);
          break;
        }
        case 'n':
          if (spec.length == 'h') *va_arg(arguments, short*) = short(out.Count());
          else if (spec.length == 'l') *va_arg(arguments, long*) = out.Count();
          else if (spec.length == 'H') (void)va_arg(arguments, void*);
          else *va_arg(arguments, int*) = out.Count();
          break;
        case '%':
          out.Put(L"%", 1);
          break;
        default:
          valid = false;
      }
    }
    if (!valid) {  // the rest as it stands
      const size_t rest = tcslen(start);
      out.Put(start, rest);
      break;
    }
  }
  va_end(arguments);
  return out.Failed() ? -1 : out.Count();
}

}  // namespace Halvik

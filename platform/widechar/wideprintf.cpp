// The formatted-output engine over wide characters.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/widechar/widechar.h"

namespace Halvik {

namespace {

// The largest width, precision and number length; it also sizes the text buffer in Floating.
constexpr int kMaxField = 509;

// One parsed "%" conversion. The helpers take it by value, so they can adjust flags and precision
// without touching the caller's copy.
struct SDirective {
  bool left = false, plus = false, space = false, alternate = false, zero = false;
  int width = 0;
  int precision = -1;  // none
  char length = 0;     // 0, 'H' (hh), 'h', 'l', 'L'
  wchar_t conversion = 0;
};

// Passes text to the sink while keeping the running count that %n and the final answer use. A sink
// failure is remembered in mFailed, which is how the main loop learns of it.
class CWriter {
 public:
  CWriter(WideSink sink, void* context) : mSink(sink), mContext(context) {}
  bool Put(const wchar_t* text, size_t count) {
    // Empty pieces, such as a missing prefix, never reach the sink.
    if (count == 0) return true;
    if (!mSink(mContext, text, count)) return mFailed = true, false;
    mCount += int(count);
    return true;
  }
  bool Fill(wchar_t c, int count) {
    // Padding goes out in blocks of at most 32: a count of 70 becomes 32, 32 and 6.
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
  bool Field(const SDirective& directive, const std::wstring& prefix, int zeros, const std::wstring& body) {
    const int length = int(prefix.size()) + zeros + int(body.size());
    int pad = directive.width > length ? directive.width - length : 0;
    // Width 6 with prefix "-" and body "42" leaves a pad of 3; with the zero flag this gives
    // "-00042", without it "   -42".
    if (directive.zero && !directive.left) {
      zeros += pad;  // zeros after the sign
      pad = 0;
    }
    return (directive.left || Fill(L' ', pad)) && Put(prefix.data(), prefix.size()) && Fill(L'0', zeros) &&
           Put(body.data(), body.size()) && (!directive.left || Fill(L' ', pad));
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
  // Going through unsigned char keeps bytes above 127 from turning into negative wide characters.
  for (; *text; ++text) out += wchar_t(static_cast<unsigned char>(*text));
  return out;
}

std::wstring Digits(unsigned long value, unsigned base, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::wstring out;
  // The body runs at least once, so 0 yields "0" rather than an empty text.
  do {
    out.insert(out.begin(), wchar_t(digits[value % base]));
    value /= base;
  } while (value);
  return out;
}

// Integers d i o u x X p; false when the number does not fit the limit.
bool Integer(CWriter& out, SDirective directive, va_list& arguments) {
  const wchar_t c = directive.conversion;
  const bool isSigned = c == 'd' || c == 'i';
  unsigned long magnitude = 0;
  bool negative = false;
  // A pointer is printed as hexadecimal with a forced precision of 16, so a null pointer becomes
  // "0x" and sixteen zeros.
  if (c == 'p') {
    magnitude = reinterpret_cast<unsigned long>(va_arg(arguments, void*));
    directive.alternate = true;
    directive.precision = 16;
  } else if (isSigned) {
    // Types shorter than int are promoted when passed as variable arguments, so an int is read
    // here and cut to 16 bits afterwards.
    long value = directive.length == 'l' ? va_arg(arguments, long) : long(va_arg(arguments, int));
    if (directive.length == 'h') value = short(value);
    negative = value < 0;
    // Negating in unsigned arithmetic also works for LONG_MIN, whose positive value does not fit a
    // long.
    magnitude = negative ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  } else {
    magnitude = directive.length == 'l' ? va_arg(arguments, unsigned long) : va_arg(arguments, unsigned);
    if (directive.length == 'h') magnitude = static_cast<unsigned short>(magnitude);
  }
  // An explicit precision switches off zero padding: "%08.3d" with 5 gives five spaces and "005".
  if (directive.precision >= 0) directive.zero = false;
  const int precision = directive.precision < 0 ? 1 : directive.precision;
  const unsigned base = c == 'o' ? 8 : (c == 'x' || c == 'X' || c == 'p') ? 16 : 10;
  // Zero with an explicit precision of 0 prints no digits at all.
  std::wstring body = magnitude == 0 && precision == 0 ? L"" : Digits(magnitude, base, c == 'X');
  int zeros = precision > int(body.size()) ? precision - int(body.size()) : 0;
  std::wstring prefix;
  if (isSigned) prefix = negative ? L"-" : directive.plus ? L"+" : directive.space ? L" " : L"";
  if (directive.alternate) {
    // Adds a leading zero only where none is there yet: 8 becomes "010", 0 stays "0", and "%#.0o"
    // with 0 still prints "0".
    if (c == 'o' && zeros == 0 && (body.empty() || body[0] != '0')) zeros = 1;
    if ((c == 'x' || c == 'X') && magnitude != 0) prefix = c == 'x' ? L"0x" : L"0X";
    if (c == 'p') prefix = L"0x";
  }
  // Refused before anything is written, so the caller can put out the directive's own text
  // instead.
  if (int(prefix.size()) + zeros + int(body.size()) > kMaxField) return false;
  // Always true, because a sink failure is not an invalid conversion; it is recorded in the
  // writer.
  return out.Field(directive, prefix, zeros, body) || true;
}

bool Floating(CWriter& out, SDirective directive, va_list& arguments) {
  const long double value = directive.length == 'L' ? va_arg(arguments, long double) : va_arg(arguments, double);
  const wchar_t c = directive.conversion;
  const bool upper = c == 'E' || c == 'F' || c == 'G';
  if (std::isnan(value)) {
    // Zero padding would make no sense in front of a word, so NaN and infinity are padded with
    // spaces.
    directive.zero = false;
    return out.Field(directive, L"", 0, L"NaN") || true;
  }
  // signbit also sees the sign of negative zero, which a comparison with 0 would miss.
  const bool negative = std::signbit(value);
  const std::wstring sign = negative ? L"-" : directive.plus ? L"+" : directive.space ? L" " : L"";
  if (std::isinf(value)) {
    directive.zero = false;
    return out.Field(directive, sign, 0, upper ? L"INF" : L"inf") || true;
  }
  int precision = directive.precision < 0 ? 6 : directive.precision;
  if ((c == 'g' || c == 'G') && precision == 0) precision = 1;
  char format[16];
  // Builds a narrow format such as "%#.*Lf". The sign and width are left out, because Field must
  // place padding zeros between sign and digits.
  std::snprintf(format, sizeof format, "%%%s.*L%c", directive.alternate ? "#" : "", char(c));
  const long double magnitude = negative ? -value : value;
  // A first call with no buffer only measures. "%.300f" of 1e308 needs 610 characters and is
  // refused here, so the second call always fits its buffer.
  const int length = std::snprintf(nullptr, 0, format, precision, magnitude);
  if (length < 0 || length + int(sign.size()) > kMaxField) return false;
  char text[kMaxField + 2];
  std::snprintf(text, sizeof text, format, precision, magnitude);
  return out.Field(directive, sign, 0, Widen(text)) || true;
}

}  // namespace

int __wpformatter(WideSink sink, void* context, const wchar_t* format, va_list argumentList) {
  CWriter out(sink, context);
  va_list arguments;
  // The helpers take the list by reference to advance it, which needs a real va_list object; a
  // parameter may have decayed to a pointer. The copy must be closed with va_end.
  va_copy(arguments, argumentList);
  const wchar_t* at = format;
  while (*at && !out.Failed()) {
    const wchar_t* run = at;
    while (*at && *at != '%') ++at;
    if (!out.Put(run, size_t(at - run)) || !*at) break;
    // Remembers the "%" so that an invalid directive can be written out from its beginning.
    const wchar_t* start = at++;
    SDirective directive;
    bool valid = true;
    for (;; ++at) {
      if (*at == '-') directive.left = true;
      else if (*at == '+') directive.plus = true;
      else if (*at == ' ') directive.space = true;
      else if (*at == '#') directive.alternate = true;
      else if (*at == '0') directive.zero = true;
      else break;
    }
    // Reads digits into target, 0 when there are none, so "%.f" means precision 0. Accumulation
    // stops above the limit: 51000 halts at 510 and marks the directive invalid.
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
        directive.left = true;
        // A negative width means left alignment. The smallest int cannot be negated, so it is
        // mapped to a value the next check refuses.
        w = w == -2147483647 - 1 ? kMaxField + 1 : -w;
      }
      if (w > kMaxField) valid = false;
      directive.width = w;
    } else {
      number(directive.width);
    }
    if (*at == '.') {
      ++at;
      if (*at == '*') {
        ++at;
        const int p = va_arg(arguments, int);
        if (p > kMaxField) valid = false;
        // A negative precision argument counts as none given.
        directive.precision = p < 0 ? -1 : p;
      } else {
        number(directive.precision);
      }
    }
    if (*at == 'h') {
      ++at;
      directive.length = 'h';
      if (*at == 'h') {
        ++at;
        directive.length = 'H';
      }
    } else if (*at == 'l' || *at == 'L') {
      directive.length = char(*at++);
    }
    // At the end of the format the position stays on the terminator and the conversion is 0, which
    // the switch treats as invalid.
    directive.conversion = *at ? *at++ : 0;
    const wchar_t c = directive.conversion;
    if (directive.left) directive.zero = false;
    if (directive.plus) directive.space = false;
    const bool floating = c == 'e' || c == 'E' || c == 'f' || c == 'F' || c == 'g' || c == 'G';
    if (directive.length == 'L' && !floating) valid = false;
    if (floating && (directive.length == 'h' || (directive.length == 'H' && c != 'f' && c != 'F'))) valid = false;

    if (valid) {
      switch (c) {
        case 'd': case 'i': case 'o': case 'u': case 'x': case 'X': case 'p':
          if (c == 'p' && directive.length) valid = false;
          else valid = Integer(out, directive, arguments);
          break;
        case 'e': case 'E': case 'f': case 'F': case 'g': case 'G':
          valid = Floating(out, directive, arguments);
          break;
        case 'c': {
          if (directive.precision >= 0 || (directive.length && directive.length != 'l')) {
            valid = false;
            break;
          }
          const wchar_t ch = wchar_t(va_arg(arguments, wint_t));
          directive.zero = false;
          // The length is given explicitly, so a character of value 0 is written and counted too.
          out.Field(directive, L"", 0, std::wstring(1, ch));
          break;
        }
        case 's': {
          if (directive.length && directive.length != 'l') {
            valid = false;
            break;
          }
          const wchar_t* text = va_arg(arguments, const wchar_t*);
          std::wstring body;
          if (text) {
            size_t count = 0;
            if (directive.alternate) {  // a counted string: its first unit holds its length
              count = size_t(text[0]);
              ++text;
            } else {
              while (text[count] && (directive.precision < 0 || count < size_t(directive.precision))) ++count;
            }
            if (directive.precision >= 0 && count > size_t(directive.precision)) count = size_t(directive.precision);
            body.assign(text, count);
          }
          // A null text leaves the body empty and still gets its padding, made of spaces.
          directive.zero = false;
          out.Field(directive, L"", 0, body);
          break;
        }
        case 'n':
          if (directive.length == 'h') *va_arg(arguments, short*) = short(out.Count());
          else if (directive.length == 'l') *va_arg(arguments, long*) = out.Count();
          else if (directive.length == 'H') (void)va_arg(arguments, void*);
          else *va_arg(arguments, int*) = out.Count();
          break;
        case '%':
          out.Put(L"%", 1);
          break;
        default:
          valid = false;
      }
    }
    // Later conversions are not processed either: "a%y %d" comes out unchanged.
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

// The formatted-input engine over wide characters.
#include <climits>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <cwctype>

#include "platform/widechar/widechar.h"

namespace Halvik {

namespace {

// One bit for each character from 0 to 65535, which makes 8192 bytes per set.
constexpr int kScansetSize = 65536;

// The 65,536-bit set of a "[" conversion; characters beyond it are never members.
class CScanset {
 public:
  // Reads the set after "[" up to its "]"; null when the format ends first.
  const wchar_t* Parse(const wchar_t* at) {
    std::memset(mBits, 0, sizeof mBits);
    mNegated = *at == '^';
    if (mNegated) ++at;
    const wchar_t* first = at;
    // A "]" right after the "[" or "^" is a member, not the end, so "[]a]" holds "]" and "a".
    for (; *at && (*at != ']' || at == first); ++at) {
      // A "-" forms a range only between two characters; in first or last place it is an ordinary
      // member. The lower bound was already added in the previous round. A reversed range adds
      // nothing more, so "[z-a]" holds only "z".
      if (*at == '-' && at != first && at[1] && at[1] != ']') {
        const wchar_t from = at[-1], to = at[1];
        for (long c = long(from); c <= long(to) && c < kScansetSize; ++c) Add(wchar_t(c));
        ++at;
      } else {
        Add(*at);
      }
    }
    return *at == ']' ? at + 1 : nullptr;
  }
  bool Contains(int c) const {
    // Comes before the negation, so the end marker -1 fails even for "[^...]" and ends the reading
    // loop.
    if (c < 0 || c >= kScansetSize) return false;
    // The byte is c / 8 and the bit c % 8: "A" (65) is bit 1 of byte 8.
    const bool in = (mBits[c >> 3] >> (c & 7)) & 1;
    return in != mNegated;
  }

 private:
  void Add(wchar_t c) {
    if (c >= 0 && long(c) < kScansetSize) mBits[c >> 3] |= uint8_t(1u << (c & 7));
  }
  uint8_t mBits[kScansetSize / 8];
  bool mNegated = false;
};

// Wraps the source and counts the characters consumed, net of those pushed back, for %n. Code that
// reads from the source directly must report its characters through Advance.
class CReader {
 public:
  CReader(WideSource source, void* context) : mSource(source), mContext(context) {}
  int Get() {
    const int c = mSource(mContext, 0, kWideSourceRead);
    if (c >= 0) ++mCount;
    return c;
  }
  void Unget(int c) {
    // The end marker was never counted by Get, so it is neither pushed back nor subtracted.
    if (c < 0) return;
    mSource(mContext, c, kWideSourceUnget);
    --mCount;
  }
  bool AtEnd() { return mSource(mContext, 0, kWideSourceAtEnd) != 0; }
  void SkipSpace() {
    int c = Get();
    while (c >= 0 && std::iswspace(wint_t(c))) c = Get();
    Unget(c);
  }
  int Count() const { return mCount; }
  WideSource Source() const { return mSource; }
  void* Context() const { return mContext; }
  void Advance(int used) { mCount += used; }

 private:
  WideSource mSource;
  void* mContext;
  int mCount = 0;
};

// The six characters that end a %s. This is a fixed set, unlike iswspace in SkipSpace, which may
// depend on the locale.
bool IsStringSpace(int c) { return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' '; }

// Takes the next argument as a pointer of the type that length names. The list is passed by
// reference so the caller continues after it.
void StoreInteger(char length, long value, va_list& arguments) {
  switch (length) {
    case 'H': *va_arg(arguments, signed char*) = static_cast<signed char>(value); break;
    case 'h': *va_arg(arguments, short*) = static_cast<short>(value); break;
    case 'l': *va_arg(arguments, long*) = value; break;
    default: *va_arg(arguments, int*) = static_cast<int>(value); break;
  }
}

}  // namespace

int __wsformatter(WideSource source, void* context, const wchar_t* format, va_list argumentList) {
  CReader in(source, context);
  va_list arguments;
  va_copy(arguments, argumentList);
  int assigned = 0;
  // Decides between 0 and -1 at the end: once it is set, running out of input no longer gives -1.
  bool converted = false;  // a conversion was processed
  bool endedEarly = false;
  for (const wchar_t* at = format; *at;) {
    // White space in the format matches any amount in the input, including none.
    if (std::iswspace(wint_t(*at))) {
      while (std::iswspace(wint_t(*at))) ++at;
      in.SkipSpace();
      continue;
    }
    if (*at != '%') {
      const int c = in.Get();
      if (c != int(*at)) {
        // The character that did not match stays available to whoever reads the source next.
        in.Unget(c);
        if (c < 0 && !converted) endedEarly = true;
        break;
      }
      ++at;
      continue;
    }
    ++at;
    bool suppress = false;
    if (*at == '*') {
      suppress = true;
      ++at;
    }
    int width = -1;
    if (*at >= '0' && *at <= '9') {
      long w = 0;
      while (*at >= '0' && *at <= '9') {
        // Stops growing past 509, so a long run of digits cannot overflow; such a width ends the
        // scan below.
        if (w <= 509) w = w * 10 + (*at - '0');
        ++at;
      }
      if (w == 0 || w > 509) break;  // a width of 0 fails at once
      width = int(w);
    }
    char length = 0;  // 0, 'H' hh, 'h', 'l', 'q' ll, 'L'
    if (*at == 'h') {
      length = at[1] == 'h' ? 'H' : 'h';
      at += length == 'H' ? 2 : 1;
    } else if (*at == 'l') {
      length = at[1] == 'l' ? 'q' : 'l';
      at += length == 'q' ? 2 : 1;
    } else if (*at == 'L') {
      length = 'L';
      ++at;
    }
    const wchar_t conversion = *at ? *at++ : 0;
    if (conversion == 0) break;
    // %n consumes no input, so it must still work when the source is at its end.
    if (conversion != 'n') {
      if (in.AtEnd()) {
        if (!converted) endedEarly = true;
        break;
      }
    }
    bool ok = true;
    switch (conversion) {
      case 'd': case 'i': case 'o': case 'u': case 'x': case 'X': case 'p': {
        // Refused before any input or argument is taken.
        if (length == 'L' || (conversion == 'p' && length)) {
          ok = false;
          break;
        }
        // Pointers are stored through the long case.
        if (conversion == 'p') length = 'l';
        const int base = conversion == 'd' || conversion == 'u' ? 10 : conversion == 'i' ? 0 : conversion == 'o' ? 8 : 16;
        // Skipping here counts the white space in the reader, so used then covers just the sign,
        // prefix and digits.
        in.SkipSpace();
        int used = 0, negative = 0, overflow = 0;
        unsigned long value =
            __wcstoul(base, width < 0 ? INT_MAX : width, in.Source(), in.Context(), &used, &negative, &overflow);
        converted = true;
        if (used == 0) {
          ok = false;
          break;
        }
        // The parser read from the source directly, so the reader's count has to catch up.
        in.Advance(used);
        // Unsigned negation wraps, and the conversion to long restores the sign: "-5" is stored as
        // -5.
        if (negative) value = 0ul - value;
        if (!suppress) {
          if (length != 'q') StoreInteger(length, static_cast<long>(value), arguments);
          else (void)va_arg(arguments, void*);
          ++assigned;
        }
        break;
      }
      case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A': {
        if (length == 'h') {
          ok = false;
          break;
        }
        in.SkipSpace();
        int used = 0, overflow = 0;
        const long double value = __wcstold(width < 0 ? INT_MAX : width, in.Source(), in.Context(), &used, &overflow);
        converted = true;
        if (used == 0) {
          ok = false;
          break;
        }
        in.Advance(used);
        if (suppress) break;
        switch (length) {
          // With hh the argument is passed over and, unlike the integer case with ll, not counted.
          case 'H': (void)va_arg(arguments, void*); break;
          case 'l': *va_arg(arguments, double*) = double(value); ++assigned; break;
          case 'q': case 'L': *va_arg(arguments, long double*) = value; ++assigned; break;
          default: *va_arg(arguments, float*) = float(value); ++assigned; break;
        }
        break;
      }
      case 'c': case 's': {
        if (length && length != 'l') {
          ok = false;
          break;
        }
        if (conversion == 's') in.SkipSpace();
        // Without a width %c takes exactly one character, while %s runs to white space or the end.
        const int limit = width < 0 ? (conversion == 'c' ? 1 : INT_MAX) : width;
        wchar_t* out = suppress ? nullptr : va_arg(arguments, wchar_t*);
        int count = 0;
        converted = true;
        while (count < limit) {
          const int c = in.Get();
          if (c < 0 || (conversion == 's' && IsStringSpace(c))) {
            in.Unget(c);
            break;
          }
          if (out) out[count] = wchar_t(c);
          ++count;
        }
        if (count == 0) {
          ok = false;
          break;
        }
        if (out) {
          // Only %s is terminated, so its destination needs room for one character more than the
          // width; %c fills a bare array.
          if (conversion == 's') out[count] = 0;
          ++assigned;
        }
        break;
      }
      case '[': {
        if (length && length != 'l') {
          ok = false;
          break;
        }
        CScanset set;
        const wchar_t* after = set.Parse(at);
        if (!after) {
          ok = false;
          break;
        }
        // Continues after the closing "]", since the set was part of the conversion.
        at = after;
        const int limit = width < 0 ? INT_MAX : width;
        void* out = suppress ? nullptr : va_arg(arguments, void*);
        // With l the members are stored as wide characters, otherwise as multibyte text in the
        // current locale.
        wchar_t* wide = length == 'l' ? static_cast<wchar_t*>(out) : nullptr;
        char* bytes = length == 'l' ? nullptr : static_cast<char*>(out);
        std::mbstate_t state{};
        int count = 0;
        converted = true;
        while (count < limit) {
          const int c = in.Get();
          if (!set.Contains(c)) {
            in.Unget(c);
            break;
          }
          if (wide) {
            *wide++ = wchar_t(c);
          } else if (bytes) {
            char encoded[MB_LEN_MAX];
            const size_t n = std::wcrtomb(encoded, wchar_t(c), &state);
            // A character without an encoding is consumed and counted but leaves nothing in the
            // output. The count is of characters, not bytes, so a byte destination can need
            // several bytes for each.
            if (n != size_t(-1)) {
              std::memcpy(bytes, encoded, n);
              bytes += n;
            }
          }
          ++count;
        }
        if (count == 0) {
          ok = false;
          break;
        }
        if (wide) *wide = 0;
        if (bytes) *bytes = 0;
        // out still holds the original pointer, so it tells whether the assignment was suppressed.
        if (out) ++assigned;
        break;
      }
      case 'n':
        // Stores the characters consumed so far and does not add to the number of assignments.
        if (!suppress && length != 'q' && length != 'L') StoreInteger(length, in.Count(), arguments);
        else if (!suppress) (void)va_arg(arguments, void*);
        break;
      case '%': {
        // White space before a literal "%" in the input is accepted.
        in.SkipSpace();
        const int c = in.Get();
        if (c != '%') {
          in.Unget(c);
          ok = false;
        }
        break;
      }
      default:
        ok = false;
    }
    // The first failure ends the scan, and values already stored remain: "%d %d" on "5 x" returns
    // 1.
    if (!ok) break;
  }
  va_end(arguments);
  return endedEarly && assigned == 0 ? -1 : assigned;
}

}  // namespace Halvik

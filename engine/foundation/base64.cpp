/*
 * Turns bytes into Base64 or Base32 text, and Base64 text back into bytes, by packing each group
 * into one integer and cutting it into pieces of 6, 5 or 8 bits. The caller must size the output
 * with the matching length function first, since the coders are not told how much room it has. The
 * decoder goes over its input twice, once to reject bad text and once to store bytes. No state is
 * kept between calls.
 */
#include "engine/foundation/base64.h"

#include <stdexcept>

namespace {

const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const char kBase32Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

// The value of a Base64 character; -1 for padding, -2 for anything else.
int Base64Value(unsigned char c)
{
  // The three ranges follow the order of the alphabet table: 'a' gives 26, '0' gives 52 and '9'
  // gives 61.
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  if (c == '=') return -1;
  return -2;
}

}  // namespace

unsigned long CyoEncode::Base64EncodeGetLength(unsigned long n)
{
  // Adding 2 rounds the division up: 4 bytes give 6 / 3 * 4 = 8 characters, and 0 bytes give 0.
  return (n + 2) / 3 * 4;
}

unsigned long CyoEncode::Base64Encode(void* out, void const* in, unsigned long n)
{
  if (!out || !in) throw std::runtime_error("Invalid parameter");
  unsigned char const* source = static_cast<unsigned char const*>(in);
  char* dest = static_cast<char*>(out);
  unsigned long written = 0;
  for (unsigned long i = 0; i < n; i += 3)
  {
    unsigned long left = n - i;
    // Bytes missing from the last group stay zero and are never read from the source.
    unsigned int group = source[i] << 16;
    if (left > 1) group |= source[i + 1] << 8;
    if (left > 2) group |= source[i + 2];
    dest[written++] = kBase64Alphabet[(group >> 18) & 63];
    dest[written++] = kBase64Alphabet[(group >> 12) & 63];
    // A single byte 0x4D makes the group 0x4D0000, whose first two pieces are 19 and 16, so the
    // text is "TQ==".
    dest[written++] = left > 1 ? kBase64Alphabet[(group >> 6) & 63] : '=';
    dest[written++] = left > 2 ? kBase64Alphabet[group & 63] : '=';
  }
  return written;
}

unsigned long CyoEncode::Base32EncodeGetLength(unsigned long n)
{
  return (n + 4) / 5 * 8;
}

unsigned long CyoEncode::Base32Encode(void* out, void const* in, unsigned long n)
{
  if (!out || !in) throw std::runtime_error("Invalid parameter");
  unsigned char const* source = static_cast<unsigned char const*>(in);
  char* dest = static_cast<char*>(out);
  unsigned long written = 0;
  // Characters that carry data for 1 to 5 bytes of the last group.
  static const int kUsed[6] = {0, 2, 4, 5, 7, 8};
  for (unsigned long i = 0; i < n; i += 5)
  {
    unsigned long left = n - i < 5 ? n - i : 5;
    // Five bytes are 40 bits, more than a 32-bit integer holds.
    unsigned long long group = 0;
    for (unsigned long k = 0; k < 5; ++k) group = (group << 8) | (k < left ? source[i + k] : 0);
    // The shift runs from 35 down to 0. A single byte 0x66 gives the pieces 12 and 24, then six
    // padding characters: "MY======".
    for (int k = 0; k < 8; ++k)
      dest[written++] = k < kUsed[left] ? kBase32Alphabet[(group >> (35 - 5 * k)) & 31] : '=';
  }
  return written;
}

unsigned long CyoDecode::Base64DecodeGetLength(unsigned long n)
{
  return n / 4 * 3;
}

unsigned long CyoDecode::Base64Decode(void* out, void const* in, unsigned long n)
{
  if (!out || !in) throw std::runtime_error("Invalid parameter");
  // An empty text passes this test and decodes to 0 bytes.
  if (n % 4 != 0) throw std::runtime_error("Invalid source, size is not a multiple of 4");
  unsigned char const* source = static_cast<unsigned char const*>(in);
  // Check everything first so that bad text writes nothing. Padding may end a group: "x=" at
  // its end or "==" in its last two places; a data character never follows it in the group.
  for (unsigned long i = 0; i < n; i += 4)
  {
    int values[4];
    for (int k = 0; k < 4; ++k)
    {
      values[k] = Base64Value(source[i + k]);
      if (values[k] == -2) throw std::runtime_error("Invalid source, bad character");
    }
    if (values[0] < 0 || values[1] < 0 || (values[2] < 0 && values[3] >= 0))
      throw std::runtime_error("Invalid source, bad character");
  }
  unsigned char* dest = static_cast<unsigned char*>(out);
  unsigned long produced = 0;
  for (unsigned long i = 0; i < n; i += 4)
  {
    int values[4];
    // The first pass has ruled out -2, so a negative value here can only be padding, which enters
    // the group as zero bits.
    for (int k = 0; k < 4; ++k) values[k] = Base64Value(source[i + k]);
    unsigned int group = 0;
    for (int k = 0; k < 4; ++k) group = (group << 6) | static_cast<unsigned int>(values[k] < 0 ? 0 : values[k]);
    // A padded group still stores 3 bytes; the count says how many are data.
    dest[produced] = static_cast<unsigned char>(group >> 16);
    dest[produced + 1] = static_cast<unsigned char>(group >> 8);
    dest[produced + 2] = static_cast<unsigned char>(group);
    produced += 3;
    // Stepping back lets a following group overwrite the filler bytes. "TQ==" stores three bytes
    // but advances the count by one.
    if (values[3] < 0) --produced;
    if (values[2] < 0) --produced;
  }
  return produced;
}

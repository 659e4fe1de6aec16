#pragma once
// The Base64 and Base32 coders of RFC 4648 on raw buffers: the standard alphabets, "="
// padding, no line breaks, no terminating zero. Errors are thrown as std::runtime_error:
// "Invalid parameter" for a missing buffer, "Invalid source, size is not a multiple of 4"
// for Base64 text of a wrong length, and "Invalid source, bad character" for a character
// outside the alphabet or padding where none may stand. CBlob::AppendBase64 turns these
// into a false result.

class CyoEncode
{
public:
  // The text length for n bytes: 4 x ceil(n / 3).
  static unsigned long Base64EncodeGetLength(unsigned long n);
  // Returns the number of characters written.
  static unsigned long Base64Encode(void* out, void const* in, unsigned long n);
  // The text length for n bytes: 8 x ceil(n / 5).
  static unsigned long Base32EncodeGetLength(unsigned long n);
  static unsigned long Base32Encode(void* out, void const* in, unsigned long n);
};

class CyoDecode
{
public:
  // The room the decoder needs for n characters: n / 4 x 3 (padded groups still store 3).
  static unsigned long Base64DecodeGetLength(unsigned long n);
  // Returns the number of bytes produced: 3 per group of 4 characters, less one for each
  // "=" at its end (at most two). The whole input is checked before anything is written.
  static unsigned long Base64Decode(void* out, void const* in, unsigned long n);
};

#pragma once
// The binary encoding: a plain sequence of tokens, each a 16-bit little-endian kind followed by
// a payload that depends on the kind: kind 12 a signed and kind 20 an unsigned 32-bit integer
// (both delivered as kind 12), kind 13 a 32-bit float, kind 14 one byte 1 or 0, kind 15 a
// 16-bit length and that many bytes. Every other kind (punctuation, keyword ids) has no payload
// and comes back with its text from the id-to-text lookup.
//
// The input comes from peers and is untrusted: an id not in use, a boolean byte other than 0
// and 1, a string longer than a token holds and a payload cut off by the end of the input each
// end the stream with a logged error, which the reader reports.

#include "engine/foundation/lexer.h"

class CBinLexer : public CLexer
{
public:
  // Reads an open file (in practice a memory file over a blob) and takes ownership of it.
  explicit CBinLexer(CFile* input);

  int GetTok() override;
  bool IsBinary() const override { return true; }
  // Starts over as a new lexer on the input would: nothing read ahead, no token, no error or
  // warning. For lexers kept to read one short input after another; the input must have been
  // started over on its new bytes first.
  void Restart();
  // The common statement in one call, for a reader that has nothing peeked at: a payload-free
  // key other than "{", "}" and the end, then "=", both lying in the ready bytes. The key goes
  // into key as the current token would have held it, the value into the current token as
  // GetTok takes it, and GetTok's result for the value is answered; a value that is not there
  // leaves the "=" as the current token, as GetTok would. -1, with nothing taken, for any
  // other input.
  int TakeStatement(CToken& key);
  // The "=" token as GetTok hands it out, written into the token: for a reader that keeps the
  // operator of a statement TakeStatement took. Only after TakeStatement answered 0 or more.
  static void ShareEquals(CToken& token);
  // The rest of an id block as the writer writes it, "id" = integer, "type" (or "idtype") =
  // integer and "}", when it lies whole in the ready bytes and nothing is peeked at: the block
  // is taken at once, and the key and the current token are left as reading it statement by
  // statement leaves them (the last key, the "}"). The id converts as an int, the type as an
  // unsigned short. False, with nothing taken, for any other input.
  bool TakeIdBlock(CToken& key, uint32_t& number, uint32_t& type);

private:
  bool ReadBytes(void* out, int count);
  // Reports input no writer produces and ends the stream.
  void Refuse(CString const& what);
  // Every token GetTok does not take straight from the ready bytes.
  int GetTokGeneral();
  // A dynamic keyword at the start of the ready bytes, which GetTok leaves to a call: its
  // text is copied, as it lives only as long as the keyword table. Anything else goes to
  // GetTokGeneral.
  int GetKeyword();
  // TakeStatement once the key and "=" are taken, for a value the quick path left (the
  // answer of ScanReady): the key is written, the value taken as GetTok would.
  [[gnu::noinline]] int TakeValueApart(CToken& key, unsigned int kind, int scanned);
  // A token from the input's ready bytes: 1, or -1 when it is left to the reading path. The
  // quick form takes just the common tokens, which need no call, and leaves the ids above
  // the fixed keywords to GetKeyword.
  template <bool QUICK>
  int ScanReady();
};

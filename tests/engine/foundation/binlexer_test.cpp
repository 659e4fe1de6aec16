// The binary lexer takes most tokens straight from the bytes its stream holds ready and leaves
// the rest (tokens cut by the end of the ready bytes, long strings and long dynamic keywords, input no
// writer produces) to the reading path. The same bytes read with nothing ever ready are the
// reference: every token, its text, the integer a reader takes from it and every error must
// come out alike wherever the token falls against the end of the ready bytes.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/binlexer.h"
#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/keywords.h"

namespace
{
// A memory file with bulk reading turned off: every token goes the reading path.
class CByteMemoryFile : public CMemoryFile
{
public:
  using CMemoryFile::CMemoryFile;

protected:
  bool MakeReady() override { return false; }
};

std::string Word(int value)
{
  return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

std::string Integer(int kind, uint32_t bits)
{
  std::string out = Word(kind);
  for (int i = 0; i < 4; ++i)
    out += static_cast<char>((bits >> (8 * i)) & 0xFF);
  return out;
}

std::string String(std::string const& text)
{
  return Word(TOKEN_STRING) + Word(static_cast<int>(text.size())) + text;
}

// Every token as a reader sees it (a copy, its text up to the terminating zero, the integer
// conversions), peeking now and then, and how the stream ended.
std::string Trace(CLexer* lexer)
{
  std::unique_ptr<CLexer> owner(lexer);
  std::string out;
  out.reserve(65536);
  for (int i = 0;; ++i)
  {
    if (i % 5 == 3)
      out += "peek " + std::to_string(lexer->Peek()->GetKind()) + "\n";
    int result = lexer->GetTok();
    CToken const token = *lexer->Tok();
    int value = 7;
    unsigned int unsignedValue = 7;
    bool isInt = token.ReadValue(value);
    bool isUnsigned = token.ReadValue(unsignedValue);
    out += std::to_string(result) + " " + std::to_string(token.GetKind()) + " [" +
           std::string(token.GetString(), static_cast<size_t>(token.GetLength())) + "] " +
           std::to_string(std::strlen(token.GetString())) + " " + std::to_string(isInt) + ":" +
           std::to_string(value) + " " + std::to_string(isUnsigned) + ":" + std::to_string(unsignedValue) + "\n";
    if (result == 0)
      break;
  }
  if (lexer->HasInputError())
    out += std::string("error ") + lexer->GetInputError().GetCharPtr() + "\n";
  return out;
}

void ExpectAsReading(std::string const& bytes, std::string const& what)
{
  CBlob blob;
  blob.Append(bytes.data(), static_cast<unsigned long>(bytes.size()));
  std::string reference = Trace(new CBinLexer(new CByteMemoryFile(&blob, false, FILE_TYPE_BINARY)));
  std::string bulk = Trace(new CBinLexer(new CMemoryFile(&blob, false, FILE_TYPE_BINARY)));
  // The first difference, not two whole traces of some hundred lines.
  size_t at = 0;
  while (at < reference.size() && at < bulk.size() && reference[at] == bulk[at])
    ++at;
  size_t line = reference.rfind('\n', at);
  line = line == std::string::npos ? 0 : line + 1;
  EXPECT_EQ(bulk.substr(line, 200), reference.substr(line, 200)) << what;
}

// Exactly count bytes (at least 36) of tokens: strings too long for the quick move, and
// punctuation to make up the rest.
std::string Filler(int count)
{
  std::string out;
  auto string = [&](int bytes) {
    out += String(std::string(static_cast<size_t>(bytes - 4), static_cast<char>('a' + out.size() % 26)));
    count -= bytes;
  };
  while (count >= 300)
    string(204);
  if (count > 259)
    string(count / 2);
  if (count >= 36)
    string(count);
  if (count % 2 == 1)
  {
    out += Word(TOKEN_BOOL) + '\1';
    count -= 3;
  }
  for (; count > 0; count -= 2)
    out += Word(TOKEN_EQUALS);
  return out;
}
} // namespace

TEST(BinaryLexer, TokensAcrossTheEndOfTheReadyBytesReadAsByteByByte)
{
  int const dynamic = CLexer::AddDynamicToken("binlexer_test_word");
  int const dynamic31 = CLexer::AddDynamicToken(std::string(31, 'k').c_str());
  int const dynamic33 = CLexer::AddDynamicToken(std::string(32, 'K').insert(0, "m").c_str());
  std::string const withBytes = std::string("a\0b\xff", 4);
  struct
  {
    char const* what;
    std::string bytes;
  } const pieces[] = {
      {"equals", Word(TOKEN_EQUALS)},
      {"close brace", Word(TOKEN_CLOSE_BRACE)},
      {"id", Word(KW_id)},
      {"keyword", Word(KW_owner)},
      {"last fixed keyword", Word(KEYWORD_LAST_FIXED)},
      {"layout kind", Word(TOKEN_NEWLINE)},
      {"end kind", Word(TOKEN_END)},
      {"dynamic keyword", Word(dynamic)},
      {"dynamic keyword of 31 characters", Word(dynamic31)},
      {"dynamic keyword of 33 characters", Word(dynamic33)},
      {"negative", Integer(TOKEN_NUMBER, 0xFFFFFFFE)},
      {"lowest", Integer(TOKEN_NUMBER, 0x80000000)},
      {"unsigned", Integer(TOKEN_UNSIGNED, 0xFFFFFFFF)},
      {"yes", Word(TOKEN_BOOL) + '\1'},
      {"no", Word(TOKEN_BOOL) + '\0'},
      {"float", Integer(TOKEN_FLOAT, 0x3FC00000)},
      {"empty string", String("")},
      {"string with a zero and 0xFF", String(withBytes)},
      {"31 characters", String(std::string(31, 'x'))},
      {"32 characters", String(std::string(32, 'y'))},
      {"33 characters", String(std::string(33, 'z'))},
      {"255 characters", String(std::string(255, '\xff'))},
      // Input no writer produces.
      {"bad boolean", Word(TOKEN_BOOL) + '\2'},
      {"256 characters", String(std::string(256, 's'))},
      {"unused kind", Word(7)},
      {"kind zero", Word(0)},
      {"id past the dynamic keywords", Word(dynamic33 + 1)},
      {"highest id", Word(0xFFFF)},
  };
  // A token after the piece, of each path, shows the stream went on from the right place.
  std::string const after = Word(TOKEN_EQUALS) + Integer(TOKEN_NUMBER, 1444) + String("after") + Word(KW_owner);
  int const stretch = static_cast<int>(CMemoryFile::READY_STRETCH);
  // From the piece ending well before the end of the first ready stretch to its starting
  // right at it.
  for (int left = 0; left <= 40; ++left)
  {
    std::string const filler = Filler(stretch - left);
    for (auto const& piece : pieces)
    {
      std::string const what = std::string(piece.what) + ", " + std::to_string(left) + " bytes left";
      ExpectAsReading(filler + piece.bytes + after, what);
      // The input ending inside the piece (the end of the input then ends the ready bytes).
      if (left % 20 != 0)
        continue;
      int const size = static_cast<int>(piece.bytes.size());
      for (int cut = 0; cut < size; cut += (cut < 6 || cut >= size - 2 ? 1 : 29))
        ExpectAsReading(filler + piece.bytes.substr(0, static_cast<size_t>(cut)), what + ", cut at " + std::to_string(cut));
    }
  }
  CLexer::DestroyTokens();
}

TEST(BinaryLexer, ShortStringKeepsItsTextWhenALongerOneWasInTheToken)
{
  // A quick move copies bytes past the string; the text must still end at its own length,
  // in the lexer's token and in copies of it.
  std::string const input = Filler(100) + String(std::string(200, 'L')) + String("ab") + String("") +
                            String(std::string(31, 'q')) + Filler(100);
  CBlob blob;
  blob.Append(input.data(), static_cast<unsigned long>(input.size()));
  CBinLexer lexer(new CMemoryFile(&blob, false, FILE_TYPE_BINARY));
  std::vector<std::string> strings;
  while (lexer.GetTok() == 1)
  {
    CToken copy = *lexer.Tok();
    if (copy.GetKind() == TOKEN_STRING && copy.GetLength() < 32)
      strings.emplace_back(copy.GetString());
  }
  ASSERT_GE(strings.size(), 3u);
  EXPECT_EQ(strings[0], "ab");
  EXPECT_EQ(strings[1], "");
  EXPECT_EQ(strings[2], std::string(31, 'q'));
  EXPECT_FALSE(lexer.HasInputError());
}

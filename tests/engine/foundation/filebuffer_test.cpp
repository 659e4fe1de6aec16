// The lexers scan the bytes a stream holds ready in bulk. The same stream with nothing ever
// ready is read byte by byte and serves as the reference: over a memory file and over the
// buffered file (whose 2,048-byte buffer cuts tokens) every token, every line number and
// every error must come out the same.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/foundation/binlexer.h"
#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/textlexer.h"

namespace
{
class CTempFolder
{
public:
  CTempFolder()
  {
    char pattern[] = "/tmp/filebuffer_testXXXXXX";
    char* made = mkdtemp(pattern);
    m_Path = made != nullptr ? made : "/tmp";
  }
  ~CTempFolder()
  {
    std::remove((m_Path + "/input").c_str());
    rmdir(m_Path.c_str());
  }
  std::string Write(std::string const& bytes)
  {
    std::string path = m_Path + "/input";
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
  }

private:
  std::string m_Path;
};

// The streams with bulk reading turned off.
class CByteMemoryFile : public CMemoryFile
{
public:
  using CMemoryFile::CMemoryFile;

protected:
  bool MakeReady() override { return false; }
};

class CByteBufferedFile : public CBufferedInputDiscFile
{
public:
  using CBufferedInputDiscFile::CBufferedInputDiscFile;

protected:
  bool MakeReady() override { return false; }
};

// Every token with its line, peeking now and then, and how the stream ended.
std::string Trace(CLexer* lexer)
{
  std::unique_ptr<CLexer> owner(lexer);
  std::string out;
  for (int i = 0;; ++i)
  {
    if (i % 3 == 1)
      out += "peek " + std::to_string(lexer->Peek()->GetKind()) + "\n";
    int result = lexer->GetTok();
    out += std::to_string(result) + " " + std::to_string(lexer->Tok()->GetKind()) + " [" +
           std::string(lexer->Tok()->GetString(), static_cast<size_t>(lexer->Tok()->GetLength())) + "] line " +
           std::to_string(lexer->LineNumber()) + "\n";
    if (result == 0)
      break;
  }
  if (lexer->HasInputError())
    out += std::string("error ") + lexer->GetInputError().GetCharPtr() + "\n";
  return out;
}

struct SForms
{
  std::string memoryReference, memory, bufferedReference, buffered;
};

SForms LexTextForms(std::string const& text)
{
  CTempFolder folder;
  CString path(folder.Write(text).c_str());
  CBlob blob;
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  SForms forms;
  forms.memoryReference = Trace(new CTextLexer(new CByteMemoryFile(&blob, false, FILE_TYPE_TEXT)));
  forms.memory = Trace(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)));
  forms.bufferedReference = Trace(new CTextLexer(new CByteBufferedFile(path, false)));
  forms.buffered = Trace(new CTextLexer(path));
  return forms;
}

// Places the piece so that it straddles the buffered file's first buffer boundary.
std::string AcrossBoundary(std::string const& piece, int before)
{
  std::string text(static_cast<size_t>(CBufferedInputDiscFile::BUFFER_SIZE - before), ' ');
  for (size_t i = 40; i < text.size(); i += 41)
    text[i] = '\n';
  return text + piece;
}
} // namespace

TEST(BulkReading, TextLexerGivesTheSameTokensAndLinesOverEveryStream)
{
  std::string const longWord(300, 'w');
  std::string const cases[] = {
      "",
      "a",
      "key = value\nother={ 1 2.5 -3 }\n",
      "owner=SWE\r\nOWNER = \"Swedish\nname\" # note\n; more\n! end",
      "word\"string\"{}(),=#comment at the end",
      "unterminated \"string\nover lines",
      longWord + " " + longWord + "\"" + longWord + "\"",
      "\xff\xfe x\xff=\xff\n\xff",
      std::string("nul\0byte = 1\n", 13),
      "a=b\n\n\n",
      AcrossBoundary("straddling_word = 1\n", 5),
      AcrossBoundary("\"a string\nacross the buffer\" x", 3),
      AcrossBoundary("# a comment across the buffer\nafter", 4),
      AcrossBoundary("word{", 4),
      AcrossBoundary("\n\n\nx", 2),
      AcrossBoundary("\xff", 1),
      AcrossBoundary("ends_at_boundary", 16),
  };
  for (std::string const& text : cases)
  {
    SForms forms = LexTextForms(text);
    EXPECT_EQ(forms.memory, forms.memoryReference) << text;
    EXPECT_EQ(forms.buffered, forms.bufferedReference) << text;
    // A disc file and a blob of the same bytes read alike, to the last byte.
    EXPECT_EQ(forms.bufferedReference, forms.memoryReference) << text;
  }
}

TEST(BulkReading, SavedGameLinesAgreeAtEveryPlaceOfTheBufferEnd)
{
  // The shapes a saved game is made of (indented statements, keywords, decimals, quoted tags,
  // short words ending at a line feed), moved byte by byte across the end of the buffered
  // file's first buffer, so that each token is cut by it at every place once.
  std::string const lines = "\n            owner=\"SWE\"\n            base_tax=3.452\n"
                            "            hre=yes\n        }\n        date={\n"
                            "1444.11.11 -0.5 12721.948 a_rather_long_word_of_33_letters\tX}\n";
  for (int before = 0; before <= static_cast<int>(lines.size()); ++before)
  {
    std::string const text = AcrossBoundary(lines + lines, before);
    SForms forms = LexTextForms(text);
    ASSERT_EQ(forms.buffered, forms.bufferedReference) << before;
    ASSERT_EQ(forms.memory, forms.memoryReference) << before;
    ASSERT_EQ(forms.bufferedReference, forms.memoryReference) << before;
  }
}

TEST(BulkReading, TextLexerWithoutInputReadsAsEmpty)
{
  for (int round = 0; round < 2; ++round)
  {
    CTextLexer lexer(static_cast<CFile*>(nullptr));
    EXPECT_EQ(lexer.GetTok(), 0);
    EXPECT_EQ(lexer.Peek()->GetKind(), TOKEN_END);
    EXPECT_EQ(lexer.GetTok(), 0);
    EXPECT_EQ(lexer.GetTok(), 0);
    EXPECT_EQ(lexer.LineNumber(), 0);
  }
}

TEST(BulkReading, BinaryLexerGivesTheSameTokensAndErrorsAsReading)
{
  auto word = [](int value) { return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; };
  std::string const number = word(TOKEN_NUMBER) + std::string("\xfe\xff\xff\xff", 4);
  std::string const unsignedNumber = word(TOKEN_UNSIGNED) + std::string("\xff\xff\xff\xff", 4);
  std::string const text = word(TOKEN_STRING) + word(5) + "hello";
  std::string const good = word(KW_owner) + word(TOKEN_EQUALS) + text + number + unsignedNumber + word(TOKEN_BOOL) +
                           std::string(1, '\1') + word(TOKEN_FLOAT) + std::string("\0\0\xc0\x3f", 4) +
                           word(TOKEN_OPEN_BRACE) + word(TOKEN_CLOSE_BRACE);
  std::string const cases[] = {
      good,
      good + "\x0c",                                  // half a kind
      good + number.substr(0, 4),                     // integer cut off
      good + text.substr(0, 6),                       // string cut off
      good + word(TOKEN_STRING) + word(300) + std::string(300, 's'),
      good + word(TOKEN_BOOL) + "\2",                 // bad boolean
      good + word(60000) + good,                      // unknown id
  };
  for (std::string const& bytes : cases)
  {
    CBlob blob;
    blob.Append(bytes.data(), static_cast<unsigned long>(bytes.size()));
    std::string reference = Trace(new CBinLexer(new CByteMemoryFile(&blob, false, FILE_TYPE_BINARY)));
    EXPECT_EQ(Trace(new CBinLexer(new CMemoryFile(&blob, false, FILE_TYPE_BINARY))), reference);
  }
  CBlob blob;
  blob.Append(good.data(), static_cast<unsigned long>(good.size()));
  std::string trace = Trace(new CBinLexer(new CMemoryFile(&blob, false, FILE_TYPE_BINARY)));
  EXPECT_NE(trace.find("[-2]"), std::string::npos);
  EXPECT_NE(trace.find("[4294967295]"), std::string::npos);
  EXPECT_NE(trace.find("[1.5]"), std::string::npos);
}

TEST(BulkReading, ConsumingReadyBytesActsAsGettingThem)
{
  std::string const text = "ab\n\ncd\nef";
  CBlob one, other;
  one.Append(text.data(), static_cast<unsigned long>(text.size()));
  other = one;
  CMemoryFile bulk(&one, false, FILE_TYPE_TEXT), single(&other, false, FILE_TYPE_TEXT);
  ASSERT_TRUE(bulk.FillReady());
  ASSERT_EQ(bulk.GetReadyCount(), static_cast<int>(text.size()));
  // "ab\n\n" in bulk, then byte by byte on both.
  bulk.ConsumeText(4);
  for (int i = 0; i < 4; ++i)
    single.Get();
  EXPECT_EQ(bulk.GetLineNo(), single.GetLineNo());
  EXPECT_EQ(bulk.GetPosition(), single.GetPosition());
  EXPECT_EQ(bulk.Get(), single.Get());
  EXPECT_EQ(bulk.GetLineNo(), single.GetLineNo());
  // A pushed-back character comes through Get before anything is ready again.
  bulk.UnGet('c');
  EXPECT_FALSE(bulk.FillReady());
  EXPECT_EQ(bulk.Get(), 'c');
  ASSERT_TRUE(bulk.FillReady());
  EXPECT_EQ(*bulk.GetReady(), 'd');
  bulk.ConsumeText(2);
  char rest[2] = {};
  EXPECT_TRUE(bulk.Read(rest, 2));
  EXPECT_EQ(std::string(rest, 2), "ef");
  EXPECT_FALSE(bulk.FillReady());
  // Writing takes in what was consumed and appends at the end.
  EXPECT_EQ(bulk.GetPosition(), static_cast<int>(text.size()));
}

TEST(BulkReading, WordKindsFollowNewDynamicKeywords)
{
  CBlob blob;
  std::string const text = "zqbulkword zqbulkword";
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  CTextLexer lexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT));
  ASSERT_EQ(lexer.GetTok(), 1);
  EXPECT_EQ(lexer.Tok()->GetKind(), TOKEN_STRING);
  int id = CLexer::AddDynamicToken("ZQBULKWORD");
  ASSERT_EQ(lexer.GetTok(), 1);
  EXPECT_EQ(lexer.Tok()->GetKind(), id);
  CLexer::DestroyTokens();
}

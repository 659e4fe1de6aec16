/*
 * Checks how a CColor is packed into 32 bits, written as a list and read back from text or binary
 * data. ReadColor and WriteColor move a single colour through a blob, and the last test joins both
 * directions. A list may use the scale 0 to 1 or 0 to 255, and a bad list must be counted as an
 * error without losing the reader's place.
 */
#include "engine/foundation/color.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/binlexer.h"
#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/writer.h"

namespace
{
// Reads "color = <text>" and returns the reader's errors through `errors`.
CColor ReadColor(char const* text, int* errors = nullptr)
{
  CBlob blob;
  blob.Append(text, static_cast<unsigned long>(std::char_traits<char>::length(text)));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  // Takes in the key and the equals sign, so that Read starts at the value.
  reader.ReadSimpleStatement();
  // Starts with alpha 0, so an alpha of 1 in the results must have been set by Read.
  CColor color(0, 0, 0, 0);
  reader.Read(color);
  if (errors)
    *errors = reader.GetErrorList().GetSize();
  return color;
}

std::string WriteColor(CColor color, bool binary)
{
  CBlob blob;
  {
    // The inner scope destroys the writer before the blob's bytes are copied out.
    CWriter writer(new CMemoryFile(&blob, true, binary ? FILE_TYPE_BINARY : FILE_TYPE_TEXT));
    color.Write(writer);
  }
  return std::string(blob.GetData(), blob.GetData() + blob.GetSize());
}
} // namespace

TEST(Color, WhiteFlagAndPackedValue)
{
  EXPECT_TRUE(CColor().IsWhite());
  CColor white(1, 1, 1, 1);
  EXPECT_TRUE(white.IsWhite());
  white.SetAlpha(0.5f);
  EXPECT_FALSE(white.IsWhite());
  EXPECT_FALSE(CColor(1, 1, 0.999f, 1).IsWhite());

  // The bytes are alpha, red, green and blue from the top. 0.5 * 255 is 127.5, cut to 127 or 0x7F.
  EXPECT_EQ(CColor(1, 0.5f, 0, 1).GetD3dColor(), 0xFFFF7F00u);
  EXPECT_EQ(CColor(-0.5f, 0, 0, 0).GetD3dColor(), 0u) << "negative components give 0";
  // 2 * 255 = 510 is 0x1FE, of which 0xFE remains in the blue byte.
  EXPECT_EQ(CColor(0, 0, 2.0f, 0).GetD3dColor(), 510u & 0xFFu) << "components above 1 wrap";
  // The result for blue itself is left open; what matters is that it does not spill into the other
  // components.
  EXPECT_EQ(CColor(0, 0, 1e30f, 0).GetD3dColor() >> 8, 0u);
}

TEST(Color, TextFormLeavesOutAnOpaqueAlpha)
{
  EXPECT_EQ(WriteColor(CColor(1, 0.5f, 0, 1), false), " { 255 127 0  }\n");
  EXPECT_EQ(WriteColor(CColor(0, 0, 0, 0.5f), false), " { 0 0 0 127  }\n");
}

TEST(Color, ReadsEitherScale)
{
  struct Case { char const* text; float red, green, blue, alpha; int errors; };
  // A component above 1 puts the whole list on the 255 scale: 128 alone gives alpha 128 / 255.
  // With none above 1 the numbers stand as they are, so 1 1 1 1 is white and not 1 / 255. In the
  // short list blue stays 0 and alpha becomes 1.
  Case const cases[] = {
    {"c = { 255 0 0 }", 1, 0, 0, 1, 0},
    {"c = { 1 0.5 0 }", 1, 0.5f, 0, 1, 1}, // 0.5 is no integer token
    {"c = { 0 0 0 128 }", 0, 0, 0, 128.0f / 255.0f, 0},
    {"c = { 1 1 1 1 }", 1, 1, 1, 1, 0},
    {"c = { 10 20 }", 10.0f / 255.0f, 20.0f / 255.0f, 0, 1, 1}, // too short
  };
  for (Case const& c : cases)
  {
    int errors = -1;
    CColor color = ReadColor(c.text, &errors);
    EXPECT_FLOAT_EQ(color.GetRed(), c.red) << c.text;
    EXPECT_FLOAT_EQ(color.GetGreen(), c.green) << c.text;
    EXPECT_FLOAT_EQ(color.GetBlue(), c.blue) << c.text;
    EXPECT_FLOAT_EQ(color.GetAlpha(), c.alpha) << c.text;
    EXPECT_EQ(errors, c.errors) << c.text;
  }
  EXPECT_TRUE(ReadColor("c = { 255 255 255 }").IsWhite());
}

TEST(Color, BadListsAreReportedAndReadingKeepsItsPlace)
{
  int errors = 0;
  ReadColor("c = 5", &errors);
  EXPECT_EQ(errors, 1);

  // Extra numbers before the brace are reported and passed over; the statement after is read.
  CBlob blob;
  char const text[] = "c = { 1 2 3 4 5 6 } next = 7";
  // Leaves out the literal's terminating zero, which is not part of the script.
  blob.Append(text, sizeof text - 1);
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  reader.ReadSimpleStatement();
  CColor color;
  reader.Read(color);
  EXPECT_EQ(reader.GetErrorList().GetSize(), 1);
  reader.ReadSimpleStatement();
  EXPECT_STREQ(reader.GetKey().GetString(), "next");
}

TEST(Color, RoundTripsWithinOneStepIn255)
{
  // 1.5 / 255 would be written as 1 and read back as full intensity.
  float const values[] = {0.0f, 0.5f, 0.2f, 0.75f, 1.0f, 1.5f / 255.0f};
  for (bool binary : {false, true})
    for (float value : values)
    {
      // Alpha is 1 for just one of the values, so both the list without an alpha and the list with
      // one are read back.
      CColor source(value, 1.0f - value, value / 2, value == 1.0f ? 1.0f : 0.25f);
      CBlob blob;
      {
        CWriter writer(new CMemoryFile(&blob, true, binary ? FILE_TYPE_BINARY : FILE_TYPE_TEXT));
        // Writes a key, because ReadSimpleStatement needs one to take in before the colour.
        writer.WriteLabel(26);
        source.Write(writer);
      }
      CMemoryFile* file = new CMemoryFile(&blob, false, binary ? FILE_TYPE_BINARY : FILE_TYPE_TEXT);
      // The cast gives both branches a common type; the two lexer pointers would not convert to
      // each other.
      CLexer* lexer = binary ? static_cast<CLexer*>(new CBinLexer(file)) : new CTextLexer(file);
      CReader reader(lexer, "UNNAMED_SESSION");
      reader.ReadSimpleStatement();
      CColor copy(0, 0, 0, 0);
      reader.Read(copy);
      EXPECT_TRUE(reader.IsOk()) << reader.GetErrors().GetStdString();
      // Writing cuts the fraction off, so up to one step is lost: 0.75 * 255 = 191.25 returns as
      // 191 / 255.
      EXPECT_NEAR(copy.GetRed(), source.GetRed(), 1.0f / 255.0f) << value << binary;
      EXPECT_NEAR(copy.GetGreen(), source.GetGreen(), 1.0f / 255.0f) << value << binary;
      EXPECT_NEAR(copy.GetBlue(), source.GetBlue(), 1.0f / 255.0f) << value << binary;
      EXPECT_NEAR(copy.GetAlpha(), source.GetAlpha(), 1.0f / 255.0f) << value << binary;
    }
}

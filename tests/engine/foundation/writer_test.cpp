#include <gtest/gtest.h>

#include <string>

#include "scriptobjects.h"

namespace
{
struct SGraphics : CPersistent
{
  void WriteMembers(CWriter& w) override
  {
    w.Write(KW_size, 12);
    w.Write(KW_fullScreen, true);
  }
};
struct SSettings : CPersistent
{
  SGraphics graphics;
  void WriteMembers(CWriter& w) override
  {
    w.Write(KW_version, 3u);
    w.Write(KW_graphics, graphics);
  }
};
} // namespace

TEST(Writer, StatementLinesAndIndentation)
{
  EXPECT_EQ(WriteWith(false, [](CWriter& w) { w.Write(KW_name, 12); }, 1), "name=12\n");
  EXPECT_EQ(WriteWith(false, [](CWriter& w) { w.Write(KW_name, 12); }, 3), "        name=12\n");
  EXPECT_EQ(WriteWith(false, [](CWriter& w) { w.Write(KW_name, CString("a b")); }, 0), "name=\"a b\"\n");
  EXPECT_EQ(WriteWith(false, [](CWriter& w) { w.Write(KW_value, CFixedPoint::FromRaw(1500)); }), "value=1.500\n");
  EXPECT_EQ(WriteWith(false, [](CWriter& w) { w.Write(KW_value, 0.1f); }), "value=0.100000\n");
  EXPECT_EQ(WriteWith(false, [](CWriter& w) { w.Write(KW_value, true); }), "value=yes\n");
  EXPECT_EQ(WriteWith(false, [](CWriter& w) { w.WriteTokenValue(KW_religion, KW_none); }), "religion=none\n");
  EXPECT_EQ(WriteWith(false, [](CWriter& w) { w.Write(CString("SWE"), KW_yes); }), "SWE=yes\n");
}

TEST(Writer, NestedObjectsAndTheTopLevelList)
{
  SSettings settings;
  EXPECT_EQ(WriteWith(false, [&](CWriter& w) { w.Write(KW_graphics, settings.graphics); }, 1),
            "graphics={\n    size=12\n    fullScreen=yes\n}\n");
  EXPECT_EQ(WriteWith(false, [&](CWriter& w) { w.WriteTopLevelList(settings); }),
            "version=3\ngraphics={\n    size=12\n    fullScreen=yes\n}\n");
  EXPECT_EQ(WriteWith(false, [&](CWriter& w) { w.Write(KW_settings, settings); }, 0),
            "settings={\nversion=3\ngraphics={\n    size=12\n    fullScreen=yes\n}\n}\n");
}

TEST(Writer, BinaryStatementBytes)
{
  EXPECT_EQ(WriteWith(true, [](CWriter& w) { w.Write(KW_id, 5); }), Bytes({0x0B, 0, 0x01, 0, 0x0C, 0, 5, 0, 0, 0}));
  EXPECT_EQ(WriteWith(true, [](CWriter& w) { w.Write(KW_id, CID(4713, 5)); }),
            Bytes({0x0B, 0, 0x01, 0, 0x03, 0, 0x0B, 0, 0x01, 0, 0x14, 0, 0x05, 0, 0, 0,
                   0x15, 0, 0x01, 0, 0x14, 0, 0x69, 0x12, 0, 0, 0x04, 0}));
  EXPECT_EQ(WriteWith(true, [](CWriter& w) { w.Write(KW_value, CFixedPoint::FromRaw(1500)); }),
            Bytes({0x6E, 0x02, 0x01, 0, 0x0C, 0, 0xDC, 0x05, 0, 0}));
  EXPECT_EQ(WriteWith(true, [](CWriter& w) { w.Write(KW_name, CString("ab\"")); }),
            Bytes({0x1A, 0, 0x01, 0, 0x0F, 0, 3, 0, 'a', 'b', '"'}));
  EXPECT_EQ(WriteWith(true, [](CWriter& w) { w.Write(KW_hre, false); }), Bytes({0xB4, 0x01, 0x01, 0, 0x0E, 0, 0}));
  EXPECT_EQ(WriteWith(true, [](CWriter& w) { w.Write(KW_value, 1.5f); }),
            Bytes({0x6E, 0x02, 0x01, 0, 0x0D, 0, 0, 0, 0xC0, 0x3F}));
  EXPECT_EQ(WriteWith(true, [](CWriter& w) { w.WriteTokenValue(KW_religion, KW_yes); }),
            Bytes({0xA3, 0x01, 0x01, 0, 0xB0, 0x01}));
  // A float too small for six decimals arrives as zero.
  EXPECT_EQ(WriteWith(true, [](CWriter& w) { w.Write(KW_value, 1e-7f); }),
            Bytes({0x6E, 0x02, 0x01, 0, 0x0D, 0, 0, 0, 0, 0}));
  SSettings settings;
  EXPECT_EQ(WriteWith(true, [&](CWriter& w) { w.WriteTopLevelList(settings); }),
            Bytes({0x16, 0x01, 0x01, 0, 0x14, 0, 3, 0, 0, 0, 0xBE, 0, 0x01, 0, 0x03, 0,
                   0x2E, 0, 0x01, 0, 0x0C, 0, 12, 0, 0, 0, 0x2F, 0, 0x01, 0, 0x0E, 0, 1, 0x04, 0}));
}

TEST(Writer, StringsCannotBreakTheFile)
{
  std::string longText(300, 'x');
  std::string written = WriteWith(false, [&](CWriter& w) {
    w.Write(KW_name, CString("quote \" inside"));
    w.Write(KW_text, CString(longText.c_str()));
  });
  EXPECT_EQ(written, "name=\"quote ' inside\"\ntext=\"" + std::string(254, 'x') + "\"\n");
}

TEST(Writer, ListForms)
{
  CArray<int> empty;
  CArray<int> numbers;
  numbers.Add(1);
  numbers.Add(-2);
  CList<int> listed;
  listed.Append(3);
  listed.Append(4);
  EXPECT_EQ(WriteWith(false, [&](CWriter& w) { w.WriteUniformWithSpace(KW_core, empty); }), "");
  EXPECT_EQ(WriteWith(false, [&](CWriter& w) { w.WriteUniform(KW_core, empty); }), "");
  EXPECT_EQ(WriteWith(false, [&](CWriter& w) { w.WriteUniformWithSpace(KW_core, numbers); }, 1),
            "core={\n1 -2 \n}\n");
  EXPECT_EQ(WriteWith(false, [&](CWriter& w) { w.WriteUniformWithSpace(KW_core, listed); }, 1),
            "core={\n    3 4 \n}\n");
  EXPECT_EQ(WriteWith(false, [&](CWriter& w) { w.WriteUniformWithSpace(KW_core, listed); }, 2),
            "    core={\n        3 4 \n    }\n");
  EXPECT_EQ(WriteWith(false, [&](CWriter& w) { w.WriteUniform(KW_core, numbers); }, 1), "core={1 -2 }\n");
  EXPECT_EQ(WriteWith(true, [&](CWriter& w) { w.WriteUniform(KW_core, numbers); }),
            Bytes({0xBC, 0x01, 0x01, 0, 0x03, 0, 0x0C, 0, 1, 0, 0, 0, 0x0C, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0}));
}

TEST(Writer, BlobPieces)
{
  CBlob blob;
  for (int i = 0; i < 190; ++i)
    blob.Append(static_cast<unsigned char>(i));
  std::string bytes = WriteWith(true, [&](CWriter& w) { w.Write(KW_data, &blob); });
  // label (4), "{" (2), a piece of 254 and a piece of 2 (4 + length each), "}" (2)
  ASSERT_EQ(bytes.size(), 4u + 2u + (4u + 254u) + (4u + 2u) + 2u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[8]), 254);
  EXPECT_EQ(static_cast<unsigned char>(bytes[6 + 4 + 254 + 2]), 2);
}

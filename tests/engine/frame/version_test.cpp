/*
 * Tests the version value: the data checksum summed from file bytes, the letters it is displayed
 * as, its equality and its written form. The file tests create small files in the working
 * directory, compare the sums with ones worked out by hand and remove the files again, so the
 * tests share no state and can run in any order.
 */
#include "engine/frame/version.h"

#include <filesystem>

#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/writer.h"
#include "settings_fixture.h"

TEST(DataChecksum, SumsEveryByteAsUnsigned)
{
    WriteWholeFile("checksum/three.bin", std::string("\xFF\x01\x80", 3));
    // 255 + 1 + 128 = 384. Bytes taken as signed would give -1 + 1 - 128 = -128.
    EXPECT_EQ(CVersion::GetFileChecksum("checksum\\three.bin"), 384);
    // More than one read block.
    WriteWholeFile("checksum/big.bin", std::string(3000, '\x02'));
    EXPECT_EQ(CVersion::GetFileChecksum("checksum/big.bin"), 6000);
    EXPECT_EQ(CVersion::GetFileChecksum("checksum/missing.bin"), 0);
    std::filesystem::remove_all("checksum");
}

TEST(DataChecksum, SumWrapsAroundAt32Bits)
{
    CVersion version("v");
    version.SetDataValue(INT32_MAX);
    WriteWholeFile("wrap.bin", std::string("\x01", 1));
    // AddFile returns the sum of this file alone, while the total moves on from INT32_MAX to
    // INT32_MIN.
    EXPECT_EQ(version.AddFile("wrap.bin"), 1);
    EXPECT_EQ(version.GetData(), INT32_MIN);
    std::filesystem::remove("wrap.bin");
}

TEST(DataChecksum, DirectoryPatternFilterIsASubstringTest)
{
    WriteWholeFile("sums/a.txt", std::string("\x0A", 1));
    WriteWholeFile("sums/b.txt.bak", std::string("\x14", 1));
    WriteWholeFile("sums/c.csv", std::string("\x1E", 1));
    std::filesystem::create_directories("sums/sub.txt");

    CVersion filtered("v");
    filtered.SetDataValue(1000);
    // ".txt" is looked for anywhere in the name, so b.txt.bak adds its 20 and c.csv is left out.
    // The sum is added to the 1000 already there.
    filtered.AddDirectory("sums\\*.txt");
    EXPECT_EQ(filtered.GetData(), 1000 + 10 + 20);  // the folder entry adds nothing

    CVersion all("v");
    // Without a pattern the three files count: 10 + 20 + 30 = 60.
    all.AddDirectory("sums/");
    EXPECT_EQ(all.GetData(), 60);

    CVersion missing("v");
    missing.AddDirectory("no_such_folder\\*.txt");
    EXPECT_EQ(missing.GetData(), 0);
    std::filesystem::remove_all("sums");
}

TEST(Version, DisplayLetters)
{
    // The two values are added to v, and the letters are |v % 26| for v, v >> 4, v >> 8 and v >>
    // 12, with 0 shown as A. For INT32_MIN the remainders are 24, 8, 20 and 24, which gives YIUY.
    struct {
        int32_t executable;
        int32_t data;
        char const* letters;
    } const cases[] = {
        {0, 0, "AAAA"},
        {-1, 0, "BBBB"},  // every shift of -1 is -1; |-1 % 26| = 1
        {0, -1, "BBBB"},
        {27, 0, "BBAA"},  // 27 % 26 = 1; 27 >> 4 = 1; then 0
        {INT32_MAX, 1, "YIUY"},  // wraps to INT32_MIN
    };
    for (auto const& c : cases) {
        CVersion version("Game");
        version.SetExecutableValue(c.executable);
        version.SetDataValue(c.data);
        EXPECT_EQ(version.GetDisplay(), CString("Game Linux v1.05 (") + c.letters + ")")
            << c.executable << " " << c.data;
    }
}

TEST(Version, EqualityNeedsAllThreeExactly)
{
    CVersion base("Game 1.0");
    base.SetExecutableValue(5);
    base.SetDataValue(7);
    CVersion same(base);
    EXPECT_TRUE(same == base);
    // Differs from the base in the case of one letter, which is enough to make the versions
    // unequal.
    CVersion otherCase("game 1.0");
    otherCase.SetExecutableValue(5);
    otherCase.SetDataValue(7);
    EXPECT_FALSE(otherCase == base);
    CVersion otherData = base;
    otherData.SetDataValue(8);
    EXPECT_FALSE(otherData == base);
    CVersion otherExecutable = base;
    otherExecutable.SetExecutableValue(6);
    EXPECT_TRUE(otherExecutable != base);
}

TEST(Version, WrittenAndReadBack)
{
    CVersion written("Game 1.0");
    written.SetExecutableValue(-12);
    written.SetDataValue(123456);
    {
        // The writer is destroyed at the end of this block, before the file is read back.
        CWriter writer("version.txt", false, false, 0);
        written.WriteMembers(writer);
    }
    EXPECT_EQ(ReadWholeFile("version.txt"), "executable=-12\ndata=123456\nname=\"Game 1.0\"\n");
    CVersion read;
    CReader reader(new CTextLexer(new CBufferedInputDiscFile("version.txt", false)), "UNNAMED_SESSION");
    read.Read(reader);
    EXPECT_TRUE(reader.IsOk());
    EXPECT_TRUE(read == written);
    std::filesystem::remove("version.txt");
}

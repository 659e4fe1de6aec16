/*
 * Loads small tables written as strings into a CTextDatabase and checks both the texts that come
 * out and the lines logged on the way. Logger, database and s_LastFile are global, so the fixture
 * installs or clears them around each of its tests. Load replaces the database, and Text then asks
 * for a key through CCreateText, the path on which missing keys are added and reported. The last
 * tests read the .csv files under data/localisation and check their bytes and their calendar keys.
 */
#include "engine/foundation/textdatabase.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/localisationtable.h"
#include "textlogcapture.h"

namespace
{
// Selects the text warnings when passed to Count; the progress lines of InitFromBlob are counted
// under 3 instead.
constexpr int nTextWarnings = 61453;

// Fixes everything but the language, which is cast without a range check.
STextFormatCondition Condition(int language)
{
    return STextFormatCondition(STextFormatCondition::SINGULAR, STextFormatCondition::SUBJECT,
                                STextFormatCondition::MASCULINE, static_cast<STextFormatCondition::ELanguage>(language));
}

class TextDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must be in place before Load, because duplicates and empty cells are reported while the
        // database is being built. The fixture reads through m_pLog but never deletes it.
        m_pLog = new CTextLogCapture;
        CLogger::SetInstance(m_pLog);
        // Whether a missing key is logged depends on this name, so one left over from elsewhere
        // would change the counts.
        s_LastFile = CString();
    }
    void TearDown() override
    {
        CTextDatabase::SetInstance(nullptr);
        CLogger::SetInstance(nullptr);
        s_LastFile = CString();
    }
    // The language picks the column of the table as well as the language of the database: column 0
    // holds the keys and column 1 the first text. The reference belongs to the installed instance,
    // so do not use it after another Load.
    CTextDatabase& Load(std::string const& table, int language = 1)
    {
        CTextDatabase::SetInstance(new CTextDatabase(CTable(table, language), language));
        return *CTextDatabase::AccessInstance();
    }
    // The file name and the number 1 reappear in the log as "sourcefile: test.cpp(1)".
    std::string Text(char const* key, int language = 1)
    {
        return CCreateText("test.cpp", 1)(key).GetString(Condition(language)).GetString();
    }

    CTextLogCapture* m_pLog = nullptr;
};

TEST_F(TextDatabaseTest, DuplicateKeepsFirstText)
{
    Load("K;Hello;Bonjour;\nK;Hi;Salut;\n");
    EXPECT_EQ(Text("K"), "Hello");
    EXPECT_EQ(m_pLog->Count(nTextWarnings, "Duplicate text-key \"K\".\n"), 1);
}

TEST_F(TextDatabaseTest, EmptyTextShowsKey)
{
    // An empty cell is reported at load and its key then serves as the text.
    Load("K;;\n");
    EXPECT_EQ(m_pLog->Count(nTextWarnings, "Empty key \"K\" found.\n"), 1);
    EXPECT_EQ(Text("K"), "K");
}

TEST_F(TextDatabaseTest, CellConversions)
{
    // The doubled backslashes are single ones in the table, so the first cell holds a backslash
    // and an n, which loading turns into a line break.
    Load("BREAK;one\\ntwo\nESCAPE;one\\$two\nSTAR;*\n#comment;ignored\n");
    EXPECT_EQ(Text("BREAK"), "one\ntwo");
    // Any other backslash stays for the format, which makes the next character literal.
    EXPECT_EQ(Text("ESCAPE"), "one$two");
    // A star stands for a text that is meant to be empty, so the key does not take its place as it
    // does for an empty cell.
    EXPECT_EQ(Text("STAR"), "");
    CTextDatabase& database = *CTextDatabase::AccessInstance();
    // A row whose key begins with # is kept among the comments and gets no format.
    EXPECT_FALSE(database.GetFormat("#comment"));
    ASSERT_EQ(database.GetComments().GetSize(), 1);
    EXPECT_EQ(database.GetComments()[0][1], CString("ignored"));
}

TEST_F(TextDatabaseTest, LoadReportFramesTheLog)
{
    Load("A;a\n", 2);
    ASSERT_FALSE(m_pLog->m_Lines.empty());
    // Checking the first and the last line means that whatever loading reports has to lie between
    // them.
    EXPECT_EQ(m_pLog->m_Lines.front().second, "Text-log for language: FRENCH\n\n");
    EXPECT_EQ(m_pLog->m_Lines.back().second, "\n\n" + std::string(59, '*') + "\n\n\n");
}

TEST_F(TextDatabaseTest, EmptyKey)
{
    CTextDatabase& database = Load("");
    // GetFormat only looks, while AccessFormat hands out a format in any case. For the empty key
    // that is one shared object, which GetFormat goes on treating as absent.
    EXPECT_FALSE(database.GetFormat(""));
    CConditionalTextFormat& empty = database.AccessFormat("");
    EXPECT_EQ(&empty, &database.AccessFormat(""));
    EXPECT_FALSE(database.GetFormat(""));
    // Asking for it through the creator adds nothing to the shared empty format.
    s_LastFile = "events/test.txt";
    EXPECT_EQ(Text(""), "");
    EXPECT_EQ(Text(""), "");
    EXPECT_EQ(empty.GetNoOfAlternatives(), 0);
    // s_LastFile names a .txt file, under which an unknown key would be logged, so the count of
    // zero shows that the empty key is exempt.
    EXPECT_EQ(m_pLog->Count(nTextWarnings, "Missing text-key"), 0);
}

TEST_F(TextDatabaseTest, MissingKeyIsAddedAndLoggedOnce)
{
    Load("A;a\n");
    s_LastFile = "interface\\topbar.gui";
    // The first request stores the key as its own text. The second finds it there, which is why
    // only one line is logged.
    EXPECT_EQ(Text("NO_SUCH_KEY"), "NO_SUCH_KEY");
    EXPECT_EQ(Text("NO_SUCH_KEY"), "NO_SUCH_KEY");
    ASSERT_EQ(m_pLog->Count(nTextWarnings, "Missing text-key"), 1);
    EXPECT_EQ(m_pLog->Count(nTextWarnings, "Missing text-key \"NO_SUCH_KEY\" added to database [last file: "
                                           "interface\\topbar.gui, sourcefile: test.cpp(1)].\n"),
              1);
}

TEST_F(TextDatabaseTest, MissingKeyLoggedOnlyAfterKnownFiles)
{
    Load("");
    // Each step uses a new key, because a key that has been asked for is in the database and would
    // not be reported again. Only the third request is logged.
    EXPECT_EQ(Text("A"), "A"); // nothing opened yet
    s_LastFile = "map/positions.bmp";
    EXPECT_EQ(Text("B"), "B");
    s_LastFile = ".txt"; // four characters are enough
    EXPECT_EQ(Text("C"), "C");
    EXPECT_EQ(m_pLog->Count(nTextWarnings, "Missing text-key"), 1);
}

TEST_F(TextDatabaseTest, ValuesCopyAndAssign)
{
    CTextDatabase& database = Load("T;$COUNT$ $NAME$\n");
    CText text = database.CreateText("T");
    text.Set("COUNT", 1);
    // The later value for a name hides the earlier one, so COUNT reads 5.
    text.Set("COUNT", 5);
    text.Set("NAME", CString("x"));
    EXPECT_EQ(text.GetString(Condition(1)), CString("5 x"));
    CText const copy(text); // the newest value of each name is still in front
    EXPECT_EQ(copy.GetString(Condition(1)), CString("5 x"));
    CText assigned = database.CreateText("T");
    // Gives the target a value of its own, which the assignment must drop for "x" to appear.
    assigned.Set("NAME", CString("old"));
    assigned = copy;
    EXPECT_EQ(assigned.GetString(Condition(1)), CString("5 x"));
}

TEST_F(TextDatabaseTest, InitFromBlobStopsAtZeroByte)
{
    CBlob blob;
    std::string const tables = "A;a;aa\nB;b;bb\n";
    blob.Append(tables.data(), static_cast<unsigned long>(tables.size()));
    // The zero byte ends the table: rows A and B before it are read, row C after it is not.
    blob.Append(static_cast<unsigned char>(0));
    std::string const after = "C;c;cc\n";
    blob.Append(after.data(), static_cast<unsigned long>(after.size()));
    CTextDatabase::InitFromBlob(blob, 2);
    EXPECT_EQ(Text("B", 2), "bb");
    EXPECT_FALSE(CTextDatabase::AccessInstance()->GetFormat("C"));
    EXPECT_EQ(m_pLog->Count(3, "Create table"), 1);
    EXPECT_EQ(m_pLog->Count(3, "Create text database"), 1);
}

TEST_F(TextDatabaseTest, LanguageZeroShowsKeys)
{
    // Language 0 reads the key column itself, so both rows have the text K. The repeated key gives
    // no warning here, as it would in another language.
    Load("K;Hello\nK;Again\n", 0);
    EXPECT_EQ(Text("K", 1), "K");
    EXPECT_EQ(m_pLog->Count(nTextWarnings, "Duplicate text-key"), 0);
}

// The sample tables: code page 1252 bytes, no byte-order mark, every calendar key in
// every language, no duplicate and no empty cell.
std::vector<std::string> SampleTables()
{
    // A folder that cannot be opened gives an empty list, not an error, so callers have to check
    // for that. The names come in directory order, unsorted.
    std::vector<std::string> files;
    std::string const folder = std::string(PROJECT_SOURCE_DIR) + "/data/localisation";
    if (DIR* dir = opendir(folder.c_str()))
    {
        while (dirent* entry = readdir(dir))
        {
            std::string const name = entry->d_name;
            if (name.size() > 4 && name.substr(name.size() - 4) == ".csv")
                files.push_back(folder + "/" + name);
        }
        closedir(dir);
    }
    return files;
}

std::string ReadAll(std::string const& path)
{
    // Binary mode keeps line ends and all other bytes as they are on disk, which the byte checks
    // rely on.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST_F(TextDatabaseTest, SampleTablesAreCodePage1252)
{
    std::vector<std::string> const files = SampleTables();
    ASSERT_FALSE(files.empty());
    for (std::string const& path : files)
    {
        std::string const bytes = ReadAll(path);
        EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF") << path;
        for (std::size_t i = 0; i < bytes.size(); ++i)
        {
            unsigned char const c = static_cast<unsigned char>(bytes[i]);
            // Bytes code page 1252 leaves undefined, and the lead bytes of two-byte UTF-8.
            EXPECT_TRUE(c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D) << path << " @" << i;
            // In UTF-8 an accented e is C3 A9, while code page 1252 has the single byte E9. A C3
            // followed by a byte from 80 to BF therefore points to the wrong encoding.
            EXPECT_FALSE(c == 0xC3 && i + 1 < bytes.size() && (static_cast<unsigned char>(bytes[i + 1]) & 0xC0) == 0x80)
                << path << " looks like UTF-8 @" << i;
        }
    }
}

TEST_F(TextDatabaseTest, SampleTablesHoldTheCalendarInEveryLanguage)
{
    // Joining the files lets a key that occurs in two of them show up as a duplicate. Each file
    // needs a closing line break, or its last row runs into the first row of the next.
    std::string joined;
    for (std::string const& path : SampleTables())
        joined += ReadAll(path);
    // May is listed once because its short form is the same word.
    char const* const keys[] = {"January", "February", "March", "April", "May", "June", "July", "August",
                                "September", "October", "November", "December", "Jan", "Feb", "Mar", "Apr",
                                "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec", "Monday", "Tuesday",
                                "Wednesday", "Thursday", "Friday", "Saturday", "Sunday", "Mon", "Tue",
                                "Wed", "Thu", "Fri", "Sat", "Sun"};
    for (int language = 1; language <= 13; ++language)
    {
        // Count looks at everything captured so far, so without clearing, a warning for one
        // language would be blamed on the later ones as well.
        m_pLog->m_Lines.clear();
        Load(joined, language);
        EXPECT_EQ(m_pLog->Count(nTextWarnings, "Duplicate"), 0) << language;
        EXPECT_EQ(m_pLog->Count(nTextWarnings, "Empty key"), 0) << language;
        for (char const* key : keys)
            EXPECT_TRUE(CTextDatabase::AccessInstance()->GetFormat(key)) << key << " " << language;
    }
    Load(joined, 2);
    EXPECT_EQ(Text("February", 2), "f\xE9vrier");
    Load(joined, 3);
    EXPECT_EQ(Text("March", 3), "M\xE4rz");
}
} // namespace

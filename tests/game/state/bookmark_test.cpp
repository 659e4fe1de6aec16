// The bookmarks file and a bookmark's journey inside the selection command.

#include "game/state/bookmark.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/logcategories.h"
#include "engine/foundation/writer.h"
#include "stateworld.h"
#include "tests/engine/foundation/scriptfixture.h"

namespace
{
// The database is one shared instance, so the destructor uninitialises it; otherwise bookmarks
// read by one test would still be there in the next.
class CBookmarkWorld : public CStateWorld
{
public:
  ~CBookmarkWorld() { CBookmarkDatabase::UninitialiseInstance(); }

  static void ReadFile(std::string const& text)
  {
    SScriptInput input(text);
    auto reader = input.TextReader();
    CBookmarkDatabase::AccessInstance()->InitFromFile(reader.get());
  }
  static std::vector<CBookmark> Bookmarks()
  {
    std::vector<CBookmark> list;
    // Pushed by value, so a test can index the list and keep an entry without holding on to the
    // database's own storage.
    for (CBookmark const& bookmark : CBookmarkDatabase::AccessInstance()->GetBookmarks())
      list.push_back(bookmark);
    return list;
  }
  static std::string Countries(CBookmark const& bookmark)
  {
    std::string text;
    // A space follows each tag, the last one too, so expected texts end in a blank: "AAA BBB ".
    for (CCountryTag const& tag : bookmark.GetCountries())
      text += std::string(tag.GetTag()) + " ";
    return text;
  }
};

// The second entry carries the awkward cases: an empty name, a description key, two tags the world
// doesn't know and AAA twice. The third has only a date, so its name and countries stay at their
// defaults.
std::string const FILE_TEXT = "a = { name = \"BM_ONE\" date = \"1500.1.1\" country = AAA country = BBB }\n"
                              "b = { name = \"\" desc = \"BM_TWO_DESC\" date = \"1520.6.2\" country = AAA "
                              "country = XXX country = ZZZ country = AAA }\n"
                              "anything = { date = \"1600.1.1\" }\n";

TEST(Bookmarks, FileGivesBookmarksInOrderWithOnlyKnownCountries)
{
  CBookmarkWorld world;
  CBookmarkWorld::ReadFile(FILE_TEXT);
  CBookmarkWorld::ReadFile(FILE_TEXT); // a second reading replaces the first
  std::vector<CBookmark> const bookmarks = CBookmarkWorld::Bookmarks();
  ASSERT_EQ(bookmarks.size(), 3u);
  EXPECT_EQ(bookmarks[0].GetNameKey(), CString("BM_ONE"));
  EXPECT_FALSE(bookmarks[0].GetName().IsEmpty());
  EXPECT_EQ(CBookmarkWorld::Countries(bookmarks[0]), "AAA BBB ");
  EXPECT_EQ(bookmarks[1].GetDate().GetQrvString(), CString("1520.6.2"));
  EXPECT_TRUE(bookmarks[1].GetName().IsEmpty());
  EXPECT_TRUE(bookmarks[1].GetNameKey().IsEmpty());
  EXPECT_EQ(bookmarks[1].GetDescriptionKey(), CString("BM_TWO_DESC"));
  // XXX and ZZZ are dropped one by one, with a log line each, while the rest of the bookmark
  // survives. The repeated AAA stays, as the list isn't reduced to distinct tags.
  EXPECT_EQ(CBookmarkWorld::Countries(bookmarks[1]), "AAA AAA ");
  EXPECT_TRUE(world.m_pLogger->Contains("Bad tag XXX in bookmark ", LogCategory::GAME_ERROR));
  EXPECT_TRUE(world.m_pLogger->Contains("Bad tag ZZZ in bookmark ", LogCategory::GAME_ERROR));
  EXPECT_EQ(bookmarks[2].GetDate().GetQrvString(), CString("1600.1.1"));
}

TEST(Bookmarks, ReadErrorKeepsTheBookmarksBeforeIt)
{
  CBookmarkWorld world;
  // The key colour isn't one a bookmark reads. The error loses the bookmark it stands in and ends
  // the reading, so c is missing although its own text is sound: one entry remains of three.
  CBookmarkWorld::ReadFile("a = { date = \"1500.1.1\" }\nb = { date = \"1501.1.1\" colour = 3 }\n"
                           "c = { date = \"1502.1.1\" }\n");
  ASSERT_EQ(CBookmarkWorld::Bookmarks().size(), 1u);
  EXPECT_TRUE(world.m_pLogger->Contains("Failed to read bookmarkfile.", LogCategory::GAME_ERROR));
}

TEST(Bookmarks, WrittenAndReadBackKeepsKeysDateAndCountries)
{
  CBookmarkWorld world;
  CBookmarkWorld::ReadFile(FILE_TEXT);
  // The second bookmark is used because it has an empty name, a description and a repeated
  // country, which a round trip could easily lose.
  CBookmark original = CBookmarkWorld::Bookmarks()[1];
  CBlob blob;
  {
    // The inner block ends the writer's life before the blob is read, so the text is complete by
    // the time it is parsed again.
    CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
    writer.Write(original);
  }
  SScriptInput input(std::string(blob.GetData(), blob.GetSize()));
  auto reader = input.TextReader();
  reader->ReadToken(); // the opening brace
  CBookmark back;
  back.Read(*reader);
  EXPECT_TRUE(reader->IsOk()) << reader->GetErrors().GetStdString();
  EXPECT_EQ(back.GetNameKey(), original.GetNameKey());
  EXPECT_EQ(back.GetDescriptionKey(), original.GetDescriptionKey());
  EXPECT_EQ(back.GetText(), original.GetText());
  EXPECT_EQ(back.GetDate(), original.GetDate());
  EXPECT_EQ(CBookmarkWorld::Countries(back), "AAA AAA ");
}
} // namespace

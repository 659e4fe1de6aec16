/*
 * Feeds short script texts through a memory file, the text lexer and a reader into a file list,
 * then checks the names and the walk through them. A name is the folder text followed directly by
 * the file text, with no separator put in between. Names that would lead out of the folder must be
 * missing or empty.
 */
#include "engine/foundation/filelist.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"

namespace
{
void ReadList(char const* text, Cfilelist& list, int* errors = nullptr)
{
  CBlob blob;
  blob.Append(text, static_cast<unsigned long>(std::char_traits<char>::length(text)));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  list.Read(reader);
  if (errors)
    *errors = reader.GetErrorList().GetSize();
}
} // namespace

TEST(FileList, FolderAndNamesAreJoinedAsTheyStand)
{
  Cfilelist list;
  int errors = -1;
  ReadList("dir = \"music\\\" file = \"a.ogg\" volume = { x = 1 } file = \"b.ogg\" file = \"c.ogg\"", list, &errors);
  EXPECT_EQ(errors, 0) << "other keys are passed over";
  ASSERT_EQ(list.GetSize(), 3);
  EXPECT_EQ(list.GetFileName(0).GetStdString(), "music\\a.ogg");
  EXPECT_EQ(list.GetFileName(2).GetStdString(), "music\\c.ogg");
  EXPECT_EQ(list.GetFileName(3).GetStdString(), "");
  EXPECT_EQ(list.GetFileName(-1).GetStdString(), "");
}

TEST(FileList, NextNumberWalksRound)
{
  Cfilelist list;
  ReadList("dir = \"m/\" file = \"1\" file = \"2\" file = \"3\"", list);
  // Three files, starting at number 0: the step comes before the answer, so 1 and 2 follow, then 0
  // again.
  int const expected[] = {1, 2, 0, 1};
  for (int number : expected)
    EXPECT_EQ(list.GetNextNumber(), number);

  Cfilelist copy(list);
  // Copy construction starts again at 0, while assignment takes over the current number, here 1.
  EXPECT_EQ(copy.GetCurrent(), 0);
  EXPECT_EQ(copy.GetFileName(1).GetStdString(), "m/2");
  Cfilelist assigned;
  assigned = list;
  EXPECT_EQ(assigned.GetCurrent(), 1);

  Cfilelist empty;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.GetNextNumber(), 0);
}

TEST(FileList, NamesThatLeaveTheFolderAreLeftOut)
{
  Cfilelist list;
  // Parent steps, a rooted path and a drive letter are refused, also in the middle of a name. Two
  // dots inside a longer name, as in ok..ogg, are harmless and stay.
  ReadList("dir = \"music/\" file = \"../../secret\" file = \"/etc/passwd\" file = \"C:\\x\" file = \"sub\\..\\y\" "
           "file = \"ok..ogg\"",
           list);
  ASSERT_EQ(list.GetSize(), 1);
  EXPECT_EQ(list.GetFileName(0).GetStdString(), "music/ok..ogg");

  Cfilelist joined;
  ReadList("dir = \".\" file = \"./x\"", joined);
  EXPECT_EQ(joined.GetFileName(0).GetStdString(), "") << "the join would read ../x";
}

/*
 * Loads the graphical culture database from text held in memory and checks its numbering and
 * lookups. Load fills the blob and passes the database a reader over it, and TearDown then drops
 * the database and the lexer's tokens, so names learned by one test do not reach the next.
 */
#include "game/map/graphicalculture.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"

namespace
{
class GraphicalCultureTest : public ::testing::Test
{
protected:
  void TearDown() override
  {
    CGraphicalCultureTypeDataBase::UninitialiseInstance();
    CLexer::DestroyTokens();
  }

  CGraphicalCultureTypeDataBase* Load(std::string const& text)
  {
    m_Blob.Append(text.data(), static_cast<unsigned long>(text.size()));
    CGraphicalCultureTypeDataBase* database = CGraphicalCultureTypeDataBase::AccessInstance();
    database->InitFromFile(new CReader(new CTextLexer(new CMemoryFile(&m_Blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION"));
    return database;
  }

  // The memory file is given this blob's address, so the blob belongs to the fixture and not to
  // Load.
  CBlob m_Blob;
};
} // namespace

TEST_F(GraphicalCultureTest, AnEmptyFileHoldsOnlyTheNullEntry)
{
  CGraphicalCultureTypeDataBase* database = Load("");
  // Index 0 is the null entry, so a file without names still gives size 1, and index 1 is already
  // past the end.
  ASSERT_EQ(database->GetSize(), 1);
  EXPECT_FALSE(database->GetCultureType(0)->IsValid());
  EXPECT_EQ(database->GetCultureType(0)->GetKey(), CString("noCultureType"));
  EXPECT_EQ(database->GetCultureType(1), nullptr);
}

TEST_F(GraphicalCultureTest, NamesAreNumberedFromOneAndFoundWithTheirCase)
{
  CGraphicalCultureTypeDataBase* database = Load("a b c\n");
  ASSERT_EQ(database->GetSize(), 4);
  EXPECT_EQ(database->GetCultureType("b")->GetIndex(), 2);
  EXPECT_EQ(database->GetCultureType("B"), nullptr);
  EXPECT_EQ(database->GetCultureType(3)->GetKey(), CString("c"));
  EXPECT_EQ(database->GetCultureType(-1), nullptr);
}

TEST_F(GraphicalCultureTest, ATwiceListedNameFindsTheLaterEntryAndAKeywordKeepsItsId)
{
  CGraphicalCultureTypeDataBase* database = Load("latingfx color latingfx\n");
  // The three words take indices 1, 2 and 3; the lookup by name gives 3, while index 1 still
  // reaches the first latingfx.
  EXPECT_EQ(database->GetCultureType("latingfx")->GetIndex(), 3);
  EXPECT_EQ(database->GetCultureType(1)->GetIndex(), 1) << "both keep their own index";
  EXPECT_EQ(database->GetCultureType("color")->GetToken(), static_cast<int>(KW_color));
  EXPECT_GT(database->GetCultureType("latingfx")->GetToken(), KEYWORD_LAST_FIXED) << "a new word becomes a dynamic keyword";
}

// Record blocks nest at most CReader::MAX_RECORD_DEPTH deep, in the text form of data files
// and in the binary form peers send: a deeper block is refused and skipped without recursion,
// the list drops the record that held it, and the statements after it are read.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/foundation/keywords.h"
#include "engine/foundation/writer.h"
#include "scriptfixture.h"

namespace
{
// A record holding at most one of its kind.
struct SNest : CPersistent
{
  ~SNest() override { delete inner; }
  void ReadMember(CReader& reader, int token) override
  {
    if (token == KW_id)
      reader.Read(value);
    else if (token == KW_province && inner == nullptr)
    {
      inner = new SNest;
      reader.Read(*inner);
    }
    else
      CPersistent::ReadMember(reader, token);
  }
  void WriteMembers(CWriter& writer) override
  {
    writer.Write(KW_id, value);
    if (inner != nullptr)
      writer.Write(KW_province, *inner);
  }
  int Depth() const { return inner == nullptr ? 1 : 1 + inner->Depth(); }
  SNest* inner = nullptr;
  int value = 0;
};

// The top level: a list of records under "provinces".
struct STop : CPersistent, CFactory
{
  ~STop() override
  {
    for (SNest* record : records)
      delete record;
  }
  CPersistent* Create(CReader& reader, int token) override
  {
    return token == KW_province ? new SNest : CFactory::Create(reader, token);
  }
  using CFactory::Create;
  void ReadMember(CReader& reader, int token) override
  {
    if (token == KW_provinces)
      reader.Read(records, *this);
    else
      CPersistent::ReadMember(reader, token);
  }
  CList<SNest*> records;
};

// A record nested depth deep, then one of value 7, as the writer writes them.
std::string Nested(int depth, bool binary)
{
  auto deep = std::make_unique<SNest>();
  SNest* at = deep.get();
  for (int level = 1; level < depth; ++level)
    at = at->inner = new SNest;
  SNest after;
  after.value = 7;
  return WriteWith(binary, [&](CWriter& writer) {
    writer.WriteLabel(KW_provinces);
    writer.WriteStartList();
    writer.Write(KW_province, *deep);
    writer.Write(KW_province, after);
    writer.WriteEndList();
  });
}
} // namespace

TEST(ReaderDepth, RecordsDeeperThanTheLimitAreDroppedAndTheRestIsReadInTextAndBinary)
{
  // The top level is the first level and the list's record the second.
  int const deepest = CReader::MAX_RECORD_DEPTH - 1;
  struct SCase
  {
    int depth;
    bool kept;
  } const cases[] = {{deepest, true}, {deepest + 1, false}, {5000, false}};
  for (bool const binary : {false, true})
    for (SCase const& c : cases)
    {
      SCOPED_TRACE(std::string(binary ? "binary " : "text ") + std::to_string(c.depth));
      SScriptInput input(Nested(c.depth, binary));
      std::unique_ptr<CReader> reader = binary ? input.BinaryReader() : input.TextReader();
      STop top;
      reader->Read(top);
      EXPECT_EQ(reader->GetRecordDepth(), 0);
      ASSERT_EQ(top.records.GetSize(), c.kept ? 2 : 1);
      EXPECT_EQ(top.records.GetTailData()->value, 7) << "the record after it is read";
      if (c.kept)
      {
        EXPECT_TRUE(reader->IsOk()) << reader->GetErrors();
        EXPECT_EQ(top.records.GetHeadData()->Depth(), c.depth);
        continue;
      }
      EXPECT_EQ(reader->GetRefusedBlockCount(), 1) << "refused once, its inner blocks skipped with it";
      EXPECT_NE(reader->GetErrors().GetStdString().find("a block nested deeper than 64 levels"), std::string::npos)
          << reader->GetErrors();
    }
}

#include "engine/foundation/idtable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/referenceobject.h"

namespace
{
// The plain rule the table must follow: per id, its objects in the order they were filed, the
// last one found; a removal takes out the newest entry of that object.
class CPlainRegistry
{
public:
  void Add(CID const& id, CReferenceObject* object) { m_Filed[Key(id)].push_back(object); }
  bool Remove(CID const& id, CReferenceObject* object)
  {
    auto found = m_Filed.find(Key(id));
    if (found == m_Filed.end())
      return false;
    std::vector<CReferenceObject*>& objects = found->second;
    auto newest = std::find(objects.rbegin(), objects.rend(), object);
    if (newest == objects.rend())
      return false;
    objects.erase(std::next(newest).base());
    if (objects.empty())
      m_Filed.erase(found);
    return true;
  }
  CReferenceObject* Find(CID const& id) const
  {
    auto found = m_Filed.find(Key(id));
    return found == m_Filed.end() ? nullptr : found->second.back();
  }
  void RemoveAll() { m_Filed.clear(); }
  std::vector<CReferenceObject*> All() const
  {
    std::vector<CReferenceObject*> all;
    for (auto const& [key, objects] : m_Filed)
      all.insert(all.end(), objects.begin(), objects.end());
    std::sort(all.begin(), all.end());
    return all;
  }

private:
  static std::pair<uint32_t, uint32_t> Key(CID const& id) { return {id.GetType(), id.GetNumber()}; }
  std::map<std::pair<uint32_t, uint32_t>, std::vector<CReferenceObject*> > m_Filed;
};

std::vector<CReferenceObject*> AllOf(CIdTable const& table)
{
  std::vector<CReferenceObject*> all;
  table.ForEach([&all](CReferenceObject* object) { all.push_back(object); });
  std::sort(all.begin(), all.end());
  return all;
}

class IdTableTest : public ::testing::Test
{
protected:
  IdTableTest()
  {
    for (auto& object : m_Objects)
      object = std::make_unique<CReferenceObject>();
  }
  CReferenceObject* Object(int index) { return m_Objects[static_cast<std::size_t>(index)].get(); }

  // Both answer alike for every id asked about, and hold the same objects.
  void ExpectSame(std::vector<CID> const& ids, char const* step)
  {
    for (CID const& id : ids)
      ASSERT_EQ(m_Table.Find(id), m_Plain.Find(id)) << step << ": id " << id.GetNumber() << " " << id.GetType();
    std::vector<CReferenceObject*> const all = m_Plain.All();
    ASSERT_EQ(m_Table.GetCount(), static_cast<int>(all.size())) << step;
    ASSERT_EQ(AllOf(m_Table), all) << step;
  }

  CIdTable m_Table;
  CPlainRegistry m_Plain;
  std::unique_ptr<CReferenceObject> m_Objects[64];
};

enum EStep
{
  ADD,
  REMOVE,
  CLEAR
};

struct SStep
{
  EStep m_nStep;
  CID m_ID;
  int m_nObject;
  bool m_bRemoved; // what REMOVE answers
};
} // namespace

// The registry's own cases, each checked against the plain rule after every step.
TEST_F(IdTableTest, FollowsThePlainRuleThroughHidingRemovalReuseAndClearing)
{
  CID const a(4712, 1), b(4712, 2), c(37, 1), d(4713, 1), far(4712, 424168), nothing(0, 0);
  SStep const steps[] = {
      {ADD, a, 0, false},      {ADD, b, 1, false},       {ADD, c, 2, false},       {ADD, d, 3, false},
      {ADD, far, 4, false},    {ADD, nothing, 5, false},
      // An id taken twice, then thrice: the newest hides the others.
      {ADD, a, 6, false},      {ADD, a, 7, false},
      // A hidden one leaves: the newest stays; then the newest leaves and the next comes forward.
      {REMOVE, a, 6, true},    {REMOVE, a, 7, true},
      // An object under an id it is not filed under, and one removed twice.
      {REMOVE, b, 0, false},   {REMOVE, a, 0, true},     {REMOVE, a, 0, false},
      // The same object under two ids, and an id given to another object after its first left.
      {ADD, b, 2, false},      {REMOVE, c, 2, true},     {ADD, c, 8, false},
      // One object filed twice under one id leaves its newest entry first.
      {ADD, d, 9, false},      {ADD, d, 3, false},       {REMOVE, d, 3, true},     {REMOVE, d, 9, true},
      // A second game in the same process.
      {CLEAR, a, 0, false},    {ADD, a, 10, false},      {ADD, b, 11, false},      {ADD, a, 12, false},
      {REMOVE, a, 10, true},   {REMOVE, a, 12, true},    {REMOVE, b, 11, true},    {REMOVE, nothing, 5, false},
  };
  std::vector<CID> const asked = {a, b, c, d, far, nothing, CID(4712, 3), CID(38, 1), CID(1, 4712)};
  int index = 0;
  for (SStep const& step : steps)
  {
    CReferenceObject* object = Object(step.m_nObject);
    switch (step.m_nStep)
    {
    case ADD:
      m_Table.Add(step.m_ID, object);
      m_Plain.Add(step.m_ID, object);
      break;
    case REMOVE:
      EXPECT_EQ(m_Plain.Remove(step.m_ID, object), step.m_bRemoved) << "step " << index;
      EXPECT_EQ(m_Table.Remove(step.m_ID, object), step.m_bRemoved) << "step " << index;
      break;
    case CLEAR:
      m_Table.RemoveAll();
      m_Plain.RemoveAll();
      break;
    }
    ExpectSame(asked, ("step " + std::to_string(index)).c_str());
    ++index;
  }
}

// Many ids, so that the table grows, entries crowd each other and removals move the crowd up:
// dense and increasing numbers under a few types, a spread of large ones, and ids taken twice.
TEST_F(IdTableTest, AgreesWithThePlainRuleOverALongMixOfChanges)
{
  std::mt19937 draw(20261229u);
  std::vector<CID> ids;
  for (uint32_t number = 1; number <= 3000; ++number)
    ids.emplace_back(4712, number);
  for (uint32_t number = 1; number <= 600; ++number)
    ids.emplace_back(37 + number % 7, number);
  for (uint32_t i = 0; i < 400; ++i)
    ids.emplace_back(4712, 1000000u + i * 1021u);
  ids.emplace_back(0xFFFFFFFFu, 0xFFFFFFFFu);

  std::vector<std::pair<CID, CReferenceObject*> > filed;
  for (int round = 0; round < 3; ++round)
  {
    for (int change = 0; change < 20000; ++change)
    {
      bool const add = filed.empty() || draw() % 100 < (change < 12000 ? 75u : 30u);
      if (add)
      {
        CID const id = ids[draw() % ids.size()];
        CReferenceObject* object = Object(static_cast<int>(draw() % 64));
        m_Table.Add(id, object);
        m_Plain.Add(id, object);
        filed.emplace_back(id, object);
      }
      else
      {
        std::size_t const which = draw() % filed.size();
        auto [id, object] = filed[which];
        filed.erase(filed.begin() + static_cast<std::ptrdiff_t>(which));
        ASSERT_EQ(m_Table.Remove(id, object), m_Plain.Remove(id, object));
      }
      if (change % 2500 == 0)
        ExpectSame(ids, "during the mix");
    }
    ExpectSame(ids, "after the mix");
    m_Table.RemoveAll();
    m_Plain.RemoveAll();
    filed.clear();
    ExpectSame(ids, "cleared");
  }
}

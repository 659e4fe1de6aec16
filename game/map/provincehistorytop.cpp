// The top of a province's history with its city-size points standing among the children.

#include <algorithm>
#include <vector>

#include "engine/foundation/keywords.h"
#include "engine/foundation/writer.h"
#include "game/map/province.h"
#include "game/map/provincehistory.h"

namespace
{
// A point written as the dated block of its one change would be.
class CCitySizeBlock : public CPersistent
{
public:
  explicit CCitySizeBlock(CFixedPoint size) : m_Size(size) {}
  void WriteMembers(CWriter& writer) override { writer.Write(KW_citysize, m_Size); }

private:
  CFixedPoint m_Size;
};
} // namespace

// Counts the children dated exactly `day` and sets `filedAt` to the index just past the last child
// dated on or before it. The walk starts at the end and relies on the children being in date
// order. With children on days 10, 20, 20, 30, day 20 gives filedAt 3 and a run of 2; day 25 gives
// filedAt 3 and a run of 0.
int CProvinceHistory::SameDayRun(int64_t day, int* filedAt) const
{
  int at = m_Entries.GetSize();
  while (at > 0 && DateCountOf(*m_Entries[at - 1]) > day)
    --at;
  *filedAt = at;
  int run = 0;
  while (at - run > 0 && DateCountOf(*m_Entries[at - run - 1]) == day)
    ++run;
  return run;
}

// The index of the child the point stands in front of, up to the number of children when it stands
// behind them all. The rank counts the children of its own day that precede it, so in a run at
// indices 1 and 2 a rank of 1 gives place 2. The rank is capped at the run, so a point never slips
// past its own day.
int CProvinceHistory::PlaceOf(CCitySizeSeries::SPoint const& point) const
{
  int at = 0;
  int const run = SameDayRun(point.GetCount(), &at);
  return at - run + std::min(point.GetRank(), run);
}

// Points are only ever appended, so a size dated before the last point is refused, as is a day and
// rank the series cannot hold. On false nothing has been stored. An equal date is accepted.
bool CProvinceHistory::AddCitySize(CFixedPoint size, CQRVDate const& date)
{
  int64_t const day = date.GetCount();
  if (!m_CitySizes.IsEmpty() && m_CitySizes.Back().GetCount() > day)
    return false;
  int at = 0;
  int const run = SameDayRun(day, &at);
  if (!CCitySizeSeries::Fits(day, run))
    return false;
  // The run serves as the rank: the new point follows the children its day has so far.
  m_CitySizes.Append(day, run, size);
  return true;
}

// Only a city-size change can be answered by a point; other kinds go straight to the children.
// Children before the last point are not searched, because the point is newer than they are.
CHistoryEntry::EKeyMatch CProvinceHistory::MatchNewestWithCitySizes(CHistoryEntry const& change) const
{
  CProvinceValueChange const* value = dynamic_cast<CProvinceValueChange const*>(&change);
  if (m_CitySizes.IsEmpty() || value == nullptr || change.GetToken() != KW_citysize)
    return MatchNewest(change);
  // The children after the last point are newer than it.
  int const place = PlaceOf(m_CitySizes.Back());
  for (int index = m_Entries.GetSize() - 1; index >= place; --index)
  {
    CHistoryEntry const* entry = m_Entries[index];
    EKeyMatch const match = entry->HasEntries() ? entry->MatchNewest(change) : change.MatchKey(*entry);
    if (match != EKeyMatch::OTHER_KEY)
      return match;
  }
  return m_CitySizes.Back().size == value->GetNewValue() ? EKeyMatch::SAME_VALUE : EKeyMatch::OTHER_VALUE;
}

// The places hold only while the children stay as they are, so each caller computes them afresh.
// The merging loops below need them in non-descending order.
std::vector<int> CProvinceHistory::Places() const
{
  std::vector<int> places;
  places.reserve(static_cast<size_t>(m_CitySizes.GetSize()));
  for (int index = 0; index < m_CitySizes.GetSize(); ++index)
    places.push_back(PlaceOf(m_CitySizes[index]));
  return places;
}

void CProvinceHistory::WriteMembers(CWriter& writer)
{
  if (m_CitySizes.IsEmpty())
  {
    WriteTopLevel(writer);
    return;
  }
  std::vector<int> const places = Places();
  int next = 0;
  auto const writePointsUpTo = [&](int child) {
    // A place equal to the child's index means in front of that child, hence `<=`.
    for (; next < m_CitySizes.GetSize() && places[static_cast<size_t>(next)] <= child; ++next)
    {
      CCitySizeBlock block(m_CitySizes[next].size);
      writer.Write(CQRVDate(m_CitySizes[next].GetCount()).GetQrvString(), &block);
    }
  };
  for (int index = 0; index < m_Entries.GetSize(); ++index)
  {
    writePointsUpTo(index);
    WriteTopLevelChild(writer, *m_Entries[index]);
  }
  writePointsUpTo(m_Entries.GetSize());
}

// Going forward keeps the size it replaces, and going back restores it: a province at 1000 passing
// a point of 1200 stores 1000. Undoing therefore needs an earlier forward run, and must go in
// exactly the reverse order.
void CProvinceHistory::ExecutePoint(CCitySizeSeries::SPoint& point, bool forward)
{
  CProvince& province = GetProvince();
  if (forward)
  {
    point.previous = province.GetCitySize();
    province.SetCitySize(point.size, false, false);
  }
  else
    province.SetCitySize(point.previous, false, false);
}

void CProvinceHistory::Execute(bool forward)
{
  if (m_CitySizes.IsEmpty())
  {
    CHistoryEntry::Execute(forward);
    return;
  }
  std::vector<int> const places = Places();
  int const points = m_CitySizes.GetSize();
  if (forward)
  {
    int next = 0;
    for (int index = 0; index < m_Entries.GetSize(); ++index)
    {
      for (; next < points && places[static_cast<size_t>(next)] <= index; ++next)
        ExecutePoint(m_CitySizes[next], true);
      m_Entries[index]->Execute(true);
    }
    for (; next < points; ++next)
      ExecutePoint(m_CitySizes[next], true);
    return;
  }
  int next = points - 1;
  for (int index = m_Entries.GetSize() - 1; index >= 0; --index)
  {
    // The mirror of the forward test. With three children and a point at place 2, forward runs
    // child 0, child 1, the point, child 2; backward undoes child 2, the point, child 1, child 0.
    for (; next >= 0 && places[static_cast<size_t>(next)] > index; --next)
      ExecutePoint(m_CitySizes[next], false);
    m_Entries[index]->Execute(false);
  }
  for (; next >= 0; --next)
    ExecutePoint(m_CitySizes[next], false);
}

// Forward applies what is dated after `from` up to and including `to`; backward undoes what is
// dated after `to` up to and including `from`. Going from day 10 to 20 applies days 11 to 20, and
// going from 20 to 10 undoes the same days. Equal dates change nothing.
void CProvinceHistory::Execute(CQRVDate const& from, CQRVDate const& to)
{
  if (m_CitySizes.IsEmpty())
  {
    CHistoryEntry::Execute(from, to);
    return;
  }
  int64_t const start = from.GetCount();
  int64_t const end = to.GetCount();
  std::vector<int> const places = Places();
  int const points = m_CitySizes.GetSize();
  int const children = m_Entries.GetSize();
  if (end > start)
  {
    // Children and points in their one order up to the first dated after the span.
    int next = 0;
    // The extra round at `children` takes the points standing behind the last child.
    for (int index = 0; index <= children; ++index)
    {
      for (; next < points && (index == children || places[static_cast<size_t>(next)] <= index); ++next)
      {
        CCitySizeSeries::SPoint& point = m_CitySizes[next];
        if (point.GetCount() > end)
          return;
        if (point.GetCount() > start)
          ExecutePoint(point, true);
      }
      if (index == children)
        return;
      int64_t const date = DateCountOf(*m_Entries[index]);
      if (date > end)
        return;
      if (date > start)
        m_Entries[index]->Execute(true);
    }
    return;
  }
  int next = points - 1;
  // The round at -1 takes the points in front of the first child.
  for (int index = children - 1; index >= -1; --index)
  {
    for (; next >= 0 && (index < 0 || places[static_cast<size_t>(next)] > index); --next)
    {
      CCitySizeSeries::SPoint& point = m_CitySizes[next];
      if (!(point.GetCount() > end))
        return;
      if (!(point.GetCount() > start))
        ExecutePoint(point, false);
    }
    if (index < 0)
      return;
    int64_t const date = DateCountOf(*m_Entries[index]);
    if (!(date > end))
      return;
    if (!(date > start))
      m_Entries[index]->Execute(false);
  }
}

// The points are kept apart from the children, so the base class's Clear does not reach them.
void CProvinceHistory::Clear()
{
  CHistoryEntry::Clear();
  m_CitySizes.Clear();
}

void CProvinceHistory::ForgetBorrowed()
{
  if (m_CitySizes.IsEmpty())
  {
    CHistoryEntry::ForgetBorrowed();
    return;
  }
  // Each point keeps its place among the children that stay.
  std::vector<int> const places = Places();
  // Element i counts the children not owned among the first i. It has one element more than there
  // are children because a place may equal their number. It must be filled before the base call
  // below changes the list.
  std::vector<int> forgottenBefore(static_cast<size_t>(m_Entries.GetSize()) + 1, 0);
  for (int index = 0; index < m_Entries.GetSize(); ++index)
    forgottenBefore[static_cast<size_t>(index) + 1] =
        forgottenBefore[static_cast<size_t>(index)] + (Owns(*m_Entries[index]) ? 0 : 1);
  CHistoryEntry::ForgetBorrowed();
  for (int index = 0; index < m_CitySizes.GetSize(); ++index)
  {
    CCitySizeSeries::SPoint& point = m_CitySizes[index];
    int const place = places[static_cast<size_t>(index)];
    // Of three children on one day the middle one goes, and a point had rank 2, in front of the
    // third: its place 2 becomes 1, and so does its rank. Left at 2, it would move behind the
    // third child.
    int const kept = place - forgottenBefore[static_cast<size_t>(place)];
    int at = 0;
    int const run = SameDayRun(point.GetCount(), &at);
    point.SetRank(std::clamp(kept - (at - run), 0, run));
  }
}

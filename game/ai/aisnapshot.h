#pragma once
// A list copied whole before a loop that may change it: the elements in list order, in one
// array (a list copy makes a node for each element).

#include <type_traits>
#include <vector>

template <class List>
auto Snapshot(List const& list)
{
  std::vector<std::remove_cvref_t<decltype(*list.begin())>> copy;
  copy.reserve(static_cast<std::size_t>(list.GetSize()));
  for (auto const& element : list)
    copy.push_back(element);
  return copy;
}

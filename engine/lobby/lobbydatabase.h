#pragma once
// What the lobby host needs of its database: one statement at a time, its values bound beside
// it. A statement carries the places $1 ... $n and never a value in its text; the values go in
// the array, in that order. A failing statement throws CDatabaseException, whose text names the
// statement with its places, never its values.

#include "engine/foundation/array.h"
#include "engine/foundation/exception.h"
#include "engine/foundation/string.h"
#include "engine/lobby/queryresponce.h"

class CLobbyDatabase
{
public:
  virtual ~CLobbyDatabase() = default;
  virtual CQueryResponce Query(CString const& statement, CArray<CString> const& values = CArray<CString>()) = 0;
};

// The values of a statement, in the order of their places (also a row of cells).
inline CArray<CString> LobbyValues(std::initializer_list<CString> values)
{
  CArray<CString> array;
  for (CString const& value : values)
    array.Add(value);
  return array;
}

inline CArray<CString> LobbyRow(std::initializer_list<char const*> cells)
{
  CArray<CString> array;
  for (char const* cell : cells)
    array.Add(CString(cell));
  return array;
}

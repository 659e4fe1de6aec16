#pragma once
// The lobby database in a SQLite file (WAL journal, synchronous NORMAL: a login's two updates
// cost no disk flush each) or in memory. Values are bound by their place numbers, as text.

#include "engine/lobby/lobbydatabase.h"

struct sqlite3;

class CSqliteDatabase : public CLobbyDatabase
{
public:
  static constexpr char MEMORY[] = ":memory:";
  // Throws CDatabaseException when the file cannot be opened.
  explicit CSqliteDatabase(CString const& path);
  ~CSqliteDatabase() override;
  CSqliteDatabase(CSqliteDatabase const&) = delete;
  CSqliteDatabase& operator=(CSqliteDatabase const&) = delete;

  CQueryResponce Query(CString const& statement, CArray<CString> const& values) override;

private:
  sqlite3* m_pDatabase = nullptr;
};

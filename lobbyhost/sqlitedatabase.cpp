/*
 * Runs the host's statements on one SQLite handle. Query prepares the text, refuses a second
 * statement in it, binds the values by place number and steps until no row is left. Any failure on
 * the way throws a CDatabaseException that names the statement but not its values.
 */
#include "lobbyhost/sqlitedatabase.h"

#include <string>

#include <sqlite3.h>

namespace
{
// The handle keeps only its latest error, so this is called right after the failing call, before
// the statement is finalized.
[[noreturn]] void Fail(sqlite3* database, CString const& statement)
{
  // The text with its places, never its values.
  std::string const reason = database != nullptr ? sqlite3_errmsg(database) : "out of memory";
  KELDANE_THROW(CDatabaseException, "SQLite: " + reason + " in statement: " + statement.GetStdString());
}

// Finalizes its statement on every way out of Query, exceptions included; an unfinalized one would
// keep sqlite3_close from closing the handle.
class CStatement
{
public:
  explicit CStatement(sqlite3_stmt* statement) : m_pStatement(statement) {}
  ~CStatement() { sqlite3_finalize(m_pStatement); }
  CStatement(CStatement const&) = delete;
  CStatement& operator=(CStatement const&) = delete;
  sqlite3_stmt* Get() const { return m_pStatement; }

private:
  sqlite3_stmt* m_pStatement;
};
}

CSqliteDatabase::CSqliteDatabase(CString const& path)
{
  if (sqlite3_open_v2(path.GetCharPtr(), &m_pDatabase, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
  {
    // SQLite usually gives a handle even when opening fails: it holds the reason and still has to
    // be closed.
    std::string const reason = m_pDatabase != nullptr ? sqlite3_errmsg(m_pDatabase) : "out of memory";
    sqlite3_close(m_pDatabase);
    m_pDatabase = nullptr;
    KELDANE_THROW(CDatabaseException, "SQLite: cannot open " + path.GetStdString() + ": " + reason);
  }
  // A statement that meets another connection's lock retries for up to 5000 ms before it fails.
  sqlite3_busy_timeout(m_pDatabase, 5000);
  // A database in memory has no file to journal, so both settings are for files.
  if (path != CString(MEMORY))
  {
    Query("PRAGMA journal_mode = WAL", CArray<CString>());
    Query("PRAGMA synchronous = NORMAL", CArray<CString>());
  }
}

CSqliteDatabase::~CSqliteDatabase()
{
  sqlite3_close(m_pDatabase);
}

CQueryResponce CSqliteDatabase::Query(CString const& statement, CArray<CString> const& values)
{
  sqlite3_stmt* prepared = nullptr;
  char const* tail = nullptr;
  if (sqlite3_prepare_v2(m_pDatabase, statement.GetCharPtr(), statement.GetSize() + 1, &prepared, &tail) != SQLITE_OK)
    Fail(m_pDatabase, statement);
  CStatement const owned(prepared);
  // Empty text or a lone comment prepares to no statement; the answer then has no rows.
  if (prepared == nullptr)
    return CQueryResponce();
  // One statement per call: a second one in the text would run unbound and unseen.
  for (char const* rest = tail; rest != nullptr && *rest != '\0'; ++rest)
    if (*rest != ' ' && *rest != '\n' && *rest != '\t' && *rest != ';')
      KELDANE_THROW(CDatabaseException, "SQLite: more than one statement in: " + statement.GetStdString());
  // Places are looked up by name, as SQLite numbers them by first appearance. With two values and
  // a text that uses only "$2", "$1" gives index 0 and is skipped, and values[1] is bound at index
  // 1.
  for (int i = 0; i < values.GetSize(); ++i)
  {
    std::string const place = "$" + std::to_string(i + 1);
    int const index = sqlite3_bind_parameter_index(prepared, place.c_str());
    if (index == 0)
      continue;
    if (sqlite3_bind_text(prepared, index, values[i].GetCharPtr(), values[i].GetSize(), SQLITE_TRANSIENT) != SQLITE_OK)
      Fail(m_pDatabase, statement);
  }
  CQueryResponce answer;
  for (;;)
  {
    int const result = sqlite3_step(prepared);
    if (result == SQLITE_DONE)
      break;
    if (result != SQLITE_ROW)
      Fail(m_pDatabase, statement);
    int const columns = sqlite3_column_count(prepared);
    CArray<CString> row;
    for (int c = 0; c < columns; ++c)
    {
      // The text is fetched before its byte count, since the fetch may convert the value and
      // change its size.
      char const* text = reinterpret_cast<char const*>(sqlite3_column_text(prepared, c));
      row.Add(text != nullptr ? CString(text, sqlite3_column_bytes(prepared, c)) : CString());
    }
    answer.AddRow(row);
  }
  return answer;
}

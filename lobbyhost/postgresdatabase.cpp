/*
 * Runs the host's statements over one libpq connection, opened by the constructor and finished by
 * the destructor. The constructor sets the encoding before a statement can run. Query sends the
 * text and its values side by side, copies the result row by row into a CQueryResponce and then
 * frees it. Each failure leaves as a CDatabaseException with a shortened message.
 */
#include "lobbyhost/postgresdatabase.h"

#include <string>
#include <vector>

#include <libpq-fe.h>

namespace
{
// Without a processor of its own, libpq prints the server's notices to stderr.
void IgnoreNotice(void*, char const*)
{
}

// The first line of libpq's message: the later lines may quote a row's values.
std::string FirstLine(char const* message)
{
  std::string text = message != nullptr ? message : "";
  size_t const end = text.find('\n');
  return end == std::string::npos ? text : text.substr(0, end);
}
}

CPostgresDatabase::CPostgresDatabase(CString const& connection)
{
  m_pConnection = PQconnectdb(connection.GetCharPtr());
  if (m_pConnection == nullptr || PQstatus(m_pConnection) != CONNECTION_OK)
  {
    // The message belongs to the connection, so it is copied before PQfinish. The destructor does
    // not run for a constructor that throws, so the connection is finished here.
    std::string const reason = m_pConnection != nullptr ? FirstLine(PQerrorMessage(m_pConnection)) : "out of memory";
    PQfinish(m_pConnection);
    m_pConnection = nullptr;
    KELDANE_THROW(CDatabaseException, "PostgreSQL: cannot connect: " + reason);
  }
  PQsetNoticeProcessor(m_pConnection, IgnoreNotice, nullptr);
  if (PQsetClientEncoding(m_pConnection, "WIN1252") != 0)
  {
    std::string const reason = FirstLine(PQerrorMessage(m_pConnection));
    PQfinish(m_pConnection);
    m_pConnection = nullptr;
    KELDANE_THROW(CDatabaseException, "PostgreSQL: cannot set the client encoding: " + reason);
  }
}

CPostgresDatabase::~CPostgresDatabase()
{
  PQfinish(m_pConnection);
}

CQueryResponce CPostgresDatabase::Query(CString const& statement, CArray<CString> const& values)
{
  std::vector<char const*> pointers;
  std::vector<int> lengths;
  std::vector<int> formats;
  for (CString const& value : values)
  {
    // The pointers are borrowed from values, which outlives the call. Format 0 marks a parameter
    // as text, for which libpq reads up to the terminating zero and ignores the length.
    pointers.push_back(value.GetCharPtr());
    lengths.push_back(value.GetSize());
    formats.push_back(0);
  }
  PGresult* result = PQexecParams(m_pConnection, statement.GetCharPtr(), static_cast<int>(pointers.size()), nullptr,
                                  pointers.data(), lengths.data(), formats.data(), 0);
  // A null result, as when memory runs out, has no status to ask for and counts as a fatal error.
  ExecStatusType const status = result != nullptr ? PQresultStatus(result) : PGRES_FATAL_ERROR;
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
  {
    // The primary message alone: the detail lines quote the values of a failing row.
    char const* primary = result != nullptr ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    // The primary message points into the result, so it is copied before PQclear.
    std::string const reason = primary != nullptr ? primary : FirstLine(PQerrorMessage(m_pConnection));
    PQclear(result);
    KELDANE_THROW(CDatabaseException, "PostgreSQL: " + reason + " in statement: " + statement.GetStdString());
  }
  CQueryResponce answer;
  int const rows = PQntuples(result);
  int const columns = PQnfields(result);
  for (int r = 0; r < rows; ++r)
  {
    // A database NULL becomes an empty CString, so a caller cannot tell it from empty text.
    CArray<CString> row;
    for (int c = 0; c < columns; ++c)
      row.Add(PQgetisnull(result, r, c) ? CString() : CString(PQgetvalue(result, r, c), PQgetlength(result, r, c)));
    answer.AddRow(row);
  }
  PQclear(result);
  return answer;
}

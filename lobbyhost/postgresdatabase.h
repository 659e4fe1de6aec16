#pragma once
// The lobby database in PostgreSQL, reached with a libpq connection text. The connection's
// client encoding is WIN1252, the wire's code page, so a name's bytes come back as they went in;
// a text that cannot be converted fails its statement. Values go beside the statement in text
// form (PQexecParams).

#include "engine/lobby/lobbydatabase.h"

struct pg_conn;

class CPostgresDatabase : public CLobbyDatabase
{
public:
  // Throws CDatabaseException when the connection cannot be made.
  explicit CPostgresDatabase(CString const& connection);
  ~CPostgresDatabase() override;
  CPostgresDatabase(CPostgresDatabase const&) = delete;
  CPostgresDatabase& operator=(CPostgresDatabase const&) = delete;

  CQueryResponce Query(CString const& statement, CArray<CString> const& values) override;

private:
  pg_conn* m_pConnection = nullptr;
};

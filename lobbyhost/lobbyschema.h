#pragma once
// The lobby database's tables for a game identifier, made where missing, and the check that they
// are all there. The column positions are binding: the host reads rows by position.

#include <memory>
#include <string>

#include "engine/foundation/string.h"

class CLobbyDatabase;

enum class ELobbyDialect
{
  SQLITE,
  POSTGRESQL,
};

namespace LobbySchema
{
// Creates every table and index that is missing; a second run changes nothing.
void Create(CLobbyDatabase& database, ELobbyDialect dialect, CString const& game);
// The first table the host needs that the database lacks; empty when none is missing.
CString FindMissingTable(CLobbyDatabase& database, CString const& game);
}

// The database a configuration's `database` text names: a SQLite file path, or "postgresql:"
// followed by a libpq connection text. Throws CDatabaseException when it cannot be opened.
std::unique_ptr<CLobbyDatabase> OpenLobbyDatabase(CString const& text, ELobbyDialect* dialect = nullptr);
// The text as it may be logged: a password in it replaced by "***".
std::string MaskDatabaseText(std::string const& text);

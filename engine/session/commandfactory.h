#pragma once
// Commands arrive as a keyword followed by a block of members. CCommandFactory turns the
// keyword back into an object: every command class files one prototype, made with its default
// constructor, in the process-wide prototype table under its keyword id (InitOrders does this
// once at start-up, DeInitOrders deletes them at shut-down), and Create answers a Clone of the
// prototype, which the reader then fills from the block. The factory itself holds no state:
// any number of instances share the one table.

#include "engine/foundation/hashtable.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/session/command.h"

class CReader;

class CCommandFactory : public CFactory
{
public:
  // Prototypes by keyword id: 511 buckets, a new prototype goes to the head of its bucket, so
  // of two prototypes under one key the one filed last is found. Owns its prototypes.
  typedef CHashTable<CCommand::CKey, CCommand, ClassicHashKeyTraits<CCommand::CKey, CCommand> > COrderTable;
  static COrderTable _OrderTable;

  // A clone of the prototype filed under the token, carrying the reader's session name; no
  // object (and the statement's block skipped, with a log line) when none is filed.
  CPersistent* Create(CReader& reader, int token) override;

  // Files a prototype; the table owns it from now on.
  static void AddPrototype(CCommand* prototype);
  // The prototype filed under the key, or null.
  static CCommand* FindPrototype(CCommand::CKey key);

  // Reads one command statement (keyword and block) from the reader. Answers null, with a log
  // line, for a keyword without prototype or a command that did not read back cleanly, so that
  // nothing half-read is ever executed.
  static CCommand* ReadCommand(CReader& reader);
  // The same for a statement the reader has just read (its key the keyword, its value "{").
  static CCommand* ReadCommandOfStatement(CReader& reader);
};

// Deletes every prototype and empties the table (shut-down).
void DeInitOrders();

#pragma once
// The steps the condition reader and the effect reader share, for their sources only: the
// depth limit of nested blocks, a registered keyword's child, and a child that takes a plain
// value.

#include "engine/foundation/reader.h"
#include "game/script/scriptnumber.h"
#include "game/script/trigger.h"

// When the statement opens a block nested beyond CScriptBlockDepth::MAX_DEPTH: logs "<what>
// nested too deep at <key> in <file>; the block is skipped", skips the block and answers true.
bool SkipScriptBlockTooDeep(CReader& reader, char const* what);

// Appends the child, gives it the statement's value (numbers that cannot be held name this
// statement) and moves the reader past a block it was given instead.
template <class T, class Parent>
void AppendScriptLeaf(Parent& parent, T* child, CReader& reader)
{
  parent.Append(child);
  CScriptStatement statement(reader);
  child->Assign(reader.GetValue());
  reader.SkipToken();
}

// A child for a keyword the table knows: a block keyword reads the block after it (with a
// plain value it stays empty), any other takes the value. False when the table knows none.
template <class T, class Parent>
bool ReadScriptKeyword(CScriptKeywordTable<T> const& table, Parent& parent, CReader& reader, int token)
{
  T* child = table.Create(token);
  if (child == nullptr)
    return false;
  if (!table.IsBlock(token))
  {
    AppendScriptLeaf(parent, child, reader);
    return true;
  }
  parent.Append(child);
  if (IsScriptBlockValue(reader))
    child->Read(reader);
  return true;
}

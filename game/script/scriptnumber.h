#pragma once
// Numbers of the script files as fixed-point values. A script number is read in single
// precision and rounded to three decimals, halves upward: raw = floor((f + 0.0005) x 1000),
// every step in single precision, so 0.0005 gives 0.001 and 1.0005 (held just below the half)
// gives 1.000. A number beyond the 32-bit raw range, or no number at all (nan), cannot be
// held: it saturates at the nearest end of the range (nan gives 0) and a line in the "Error"
// category names the file and key of the statement being read.
//
// A whole number of the script files (an effect's count, a stability step) is held as a
// fixed-point value too: the integer times 1000. One beyond +-2,147,483 cannot be held and
// saturates the same way, with the same line.
//
// CScriptStatement marks the statement the condition or effect reader is handing to an
// object, so the value readers below it can name where a value came from.

#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/string.h"

class CReader;

class CScriptStatement
{
public:
  // The reader's current key and file, until the mark is destroyed; marks nest.
  explicit CScriptStatement(CReader const& reader);
  ~CScriptStatement();
  CScriptStatement(CScriptStatement const&) = delete;
  CScriptStatement& operator=(CScriptStatement const&) = delete;

  // "key '<key>' in file <file>" of the innermost mark, or "a value outside any file".
  static CString Describe();

private:
  CReader const& m_Reader;
  CScriptStatement* m_pOuter;
};

CFixedPoint ScriptNumberToFixed(float number);
CFixedPoint ScriptIntegerToFixed(int number);

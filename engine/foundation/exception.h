#pragma once
// Failures a caller cannot handle on the spot (a file that cannot be opened, read or written, a
// clock that cannot start, a list-box choice that breaks its rule) are thrown as members of the
// CException family; everywhere else the engine returns flags and logs. Every member carries
// the throw site's line and source file and a description, and GetInfo turns them into one line
// for logs and message boxes. Subclasses add nothing: the class names the kind of failure.
// Throw by value, catch the concrete subclass by reference.
//
// _AssertDebug is the hook that checking code calls after it has logged a broken expectation;
// it is inert and always answers 0.

#include <cstdint>

#include "engine/foundation/string.h"

class CException
{
public:
  CException(int line, CString const& sourceFile, CString description);
  CException(CException const& other) = default;
  CException& operator=(CException const& other) = default;
  virtual ~CException();

  // "Exception in: <file>, line: <line>. Description: <description>", no line end.
  virtual CString GetInfo() const;

  int GetLine() const { return m_nLine; }
  CString const& GetSourceFile() const { return m_SourceFile; }
  CString const& GetDescription() const { return m_Description; }

private:
  int32_t m_nLine;        // source line of the throw site
  CString m_SourceFile;   // source file of the throw site, as the build spells it
  CString m_Description;  // what went wrong, in English
};

// Each family member: same constructor, passed on unchanged.
#define KELDANE_DECLARE_EXCEPTION(name)                                         \
  class name : public CException                                               \
  {                                                                            \
  public:                                                                      \
    name(int line, CString const& sourceFile, CString description)             \
      : CException(line, sourceFile, static_cast<CString&&>(description)) {}   \
    name(name const& other) = default;                                         \
    name& operator=(name const& other) = default;                              \
  }

// Disc and memory files: open, read and write failures.
KELDANE_DECLARE_EXCEPTION(CFileException);
// The high-resolution clock: construction and start.
KELDANE_DECLARE_EXCEPTION(CClockException);
// A list-box set to single choice while several entries are chosen.
KELDANE_DECLARE_EXCEPTION(CChoiceException);
// Sound-player creation (handlers fall back to the null player).
KELDANE_DECLARE_EXCEPTION(CSoundException);
// The lobby host's database queries.
KELDANE_DECLARE_EXCEPTION(CDatabaseException);
// The Direct3D layer.
KELDANE_DECLARE_EXCEPTION(CD3DException);

// Throws the named exception class with the current source file and line.
#define KELDANE_THROW(type, description) throw type(__LINE__, CString(__FILE__), CString(description))

// The inert assertion hook: always 0, no effect.
int _AssertDebug(char const* message, char const* sourceFile, unsigned int line);

// Calls the hook when the condition is false; the caller logs the broken expectation first
// where it has something to say. The condition is always evaluated.
#define KELDANE_ASSERT(condition)                                               \
  do                                                                           \
  {                                                                            \
    if (!(condition))                                                          \
      (void)_AssertDebug(#condition, __FILE__, static_cast<unsigned int>(__LINE__)); \
  } while (false)

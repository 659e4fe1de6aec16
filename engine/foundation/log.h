#pragma once
// Diagnostic lines with one call: Log(__FILE__, __LINE__, category) returns a stream, the
// caller streams the line's text into it in the same statement (ending with std::endl), and
// when the temporary ends with the statement the text is handed, with category, source file
// and line, to the one installed logger. Categories are plain integers; each known category
// has a name registered during static initialisation. Start-up installs a filter logger
// (loggers.h) that sends some categories to their own files and the rest to the debug
// output; until then every line goes to a null logger and is lost.
//
// Logging never reports to its caller and never throws: a logger whose output fails drops
// the line.

#include <cstdint>
#include <map>
#include <ostream>
#include <sstream>

#include "engine/foundation/string.h"

class CLogger;

// A named category. Objects have static lifetime and register themselves when constructed.
class CLogCategory
{
public:
  CLogCategory(int key, CString const& name);

  int GetKey() const { return m_nKey; }
  CString const& GetName() const { return m_Name; }

private:
  int32_t m_nKey;   // the number every Log call of the category passes
  CString m_Name;   // the text that opens every line of the category
};

// The registry of categories by key. When two categories share a key, the one registered
// last is found. It owns nothing.
class CLogCategoryRegistry
{
public:
  void Add(CLogCategory& category) { m_Categories[category.GetKey()] = &category; }
  // The category of the key, or null when none is registered.
  CLogCategory* Find(int key) const;

private:
  std::map<int, CLogCategory*> m_Categories;
};

// The engine's categories (the game adds its own from 65536 up; the text database owns
// 61453, "Text warnings").
extern CLogCategory KernelDebug;               // 0 "Kernel Debug"
extern CLogCategory KernelCoarse;              // 1 "Kernel Coarse"
extern CLogCategory KernelFine;                // 2 "Kernel Fine"
extern CLogCategory KernelRelease;             // 3 "Kernel Release"
extern CLogCategory MetaserverRelease;         // 4 "Metaserver"
extern CLogCategory RandomDebug;               // 5 "Random"
extern CLogCategory SystemDebug;               // 257 "System Debug"
extern CLogCategory SystemCoarse;              // 258 "System Coarse"
extern CLogCategory ClockDebug;                // 260 "Clock Debug"
extern CLogCategory ClockCoarse;               // 261 "Clock Coarse"
extern CLogCategory ClockFine;                 // 262 "Clock Fine"
extern CLogCategory SystemInterface;           // 263 "System Interface"
extern CLogCategory InternationalizationTest;  // 513 "Internationalization Test"
extern CLogCategory MessagingDebug;            // 769 "Messaging debug"
extern CLogCategory ApplicationDebug;          // 770 "Application debug"
extern CLogCategory KeldaneError;              // 4096 "Keldane Error"

// One line being collected. Delivered to its logger exactly once, when it is destroyed,
// even when nothing was streamed. Neither copied nor moved: it lives as the temporary of
// one statement.
class CLogStream : public std::ostringstream
{
public:
  CLogStream(CLogger* logger, CString const& sourceFile, unsigned int line, int category);
  CLogStream(CLogStream const&) = delete;
  CLogStream& operator=(CLogStream const&) = delete;
  ~CLogStream() override;

  // Texts are appended up to their first zero byte.
  CLogStream& operator<<(CString& text) { return Write(text.GetCharPtr()); }
  CLogStream& operator<<(CString const& text) { return Write(text.GetCharPtr()); }
  CLogStream& operator<<(char* text) { return Write(text); }
  CLogStream& operator<<(char const* text) { return Write(text); }
  // Manipulators such as std::endl.
  CLogStream& operator<<(std::ostream& (*manipulator)(std::ostream&))
  {
    manipulator(*this);
    return *this;
  }
  // Everything else through the standard insertions.
  template <class T>
  CLogStream& operator<<(T const& value)
  {
    static_cast<std::ostream&>(*this) << value;
    return *this;
  }

private:
  CLogStream& Write(char const* text);

  CLogger* m_pLogger;     // where the line goes; not owned
  CString m_SourceFile;
  uint32_t m_nLine;
  int32_t m_nCategory;
};

// The base of all loggers, and the home of the installed logger and the registry.
class CLogger
{
public:
  virtual ~CLogger();
  // Writes one line. Must not throw.
  virtual void Log(int category, CString const& sourceFile, int line, CString const& text) = 0;
  // Whether a line of the category is kept at all; a caller whose line costs much to build
  // asks IsLogged first. True unless a logger knows it drops the category.
  virtual bool IsWanted(int /*category*/) const { return true; }

  // A new stream bound to this logger.
  CLogStream Log(CString const& sourceFile, unsigned int line, int category);

  // The installed logger; installs a null logger first when none is installed.
  static CLogger* AccessInstance();
  // Installs the logger (owned from now on; null uninstalls) and deletes the one installed
  // before, unless it is the same object.
  static void SetInstance(CLogger* logger);

  static CLogCategoryRegistry& AccessCategories();
  static void AddCategory(CLogCategory& category);

  // The part of a source file name the lines show: its path inside the project; else after its
  // last "\"; else the name alone for a path outside the project; else all of it.
  static CString FilePart(CString const& sourceFile);
  // The source file's path inside the project when it lies there, else the name unchanged.
  static CString ProjectPath(CString const& sourceFile);
  // "<name>[<file part>:<line>]: <text>", the form of a file line.
  static CString FormatLine(CString const& name, CString const& sourceFile, int line,
                            CString const& text);
};

// Starts one log line; see the top of this file.
CLogStream Log(char const* sourceFile, unsigned int line, int category);
// Whether a line of the category would be kept by the logger Log would hand it to.
bool IsLogged(int category);
// Hands a line made whole beforehand to the logger Log would hand it to, as the stream of
// Log(sourceFile, line, category) << text would, without building a stream: for lines
// written many times a day.
void LogLine(char const* sourceFile, unsigned int line, int category, CString const& text);

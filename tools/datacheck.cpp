// datacheck: brings up the engine's services over a data folder the way the game's start-up
// does and checks what it finds, with no window. It installs the platform system and the log
// files, loads "settings.txt", resolves the data folders (optionally with a mod), joins the
// localisation tables into the text database and looks up a few keys, sums the data files
// into the data version, and reads every script file (.txt, .gui, .gfx, .sfx) of the folder
// into a statement tree. Each tree is written back in the text and in the binary encoding,
// read again from both, and must give the same statements. The dialog layouts the game opens
// by name must each be a `qrvdialogtype` of an interface file (.gui). Every text key the folder's
// files name (datacheckkeys.h) and every key the game's sources ask for by a literal (the source
// tree this program was built from, or --sources) must have a text; each missing key is a
// failure naming where it is used.
//
//   datacheck [--mod <name>] [--key <key>]... [--sources <folder>] [data folder]
//
// The data folder defaults to the sample data folder of the source tree. The program prints a
// summary on the standard output, one line per error (and per warning: a string cut off by the
// end of its file, a number beyond the fixed-point range) on the standard error, and exits with 1
// when anything failed (2 for a bad command line); warnings fail nothing.

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/gregoriandate.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/loggers.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/text.h"
#include "engine/foundation/textdatabase.h"
#include "engine/foundation/writer.h"
#include "engine/frame/directorysettings.h"
#include "engine/frame/platformsystem.h"
#include "engine/frame/settings.h"
#include "engine/frame/startupservices.h"
#include "engine/frame/version.h"
#include "game/screens/dialoglayouts.h"
#include "platform/win32/path.h"
#include "engine/foundation/programusage.h"
#include "tools/datacheckkeys.h"

#ifndef DATACHECK_DEFAULT_FOLDER
#define DATACHECK_DEFAULT_FOLDER "data"
#endif
#ifndef DATACHECK_SOURCE_FOLDER
#define DATACHECK_SOURCE_FOLDER ""
#endif

namespace {

// The version text the game gives its data version.
char const* const VERSION_NAME = "QRV v2.2";

// The file extensions of the script format.
char const* const SCRIPT_SUFFIXES[] = {".txt", ".gui", ".gfx", ".sfx"};

// Every failure found, in the order found; each is printed as one line.
std::vector<std::string> g_Errors;

void Fail(std::string const& text)
{
  g_Errors.push_back(text);
  std::fprintf(stderr, "error: %s\n", text.c_str());
}

std::string Std(CString const& text) { return text.GetStdString(); }

std::string TokenText(CToken const& token) { return std::string(token.GetString(), token.GetLength()); }

bool IsKeyword(int kind) { return kind == KW_id || kind >= TOKEN_FIRST_KEYWORD; }

// The text lexer's test for a number: a word starting with a digit or "-", or made of digits,
// "-" and "." only.
bool LooksNumeric(CToken const& token)
{
  char const* text = token.GetString();
  if ((text[0] >= '0' && text[0] <= '9') || text[0] == '-')
    return true;
  for (char const* p = text; *p != 0; ++p)
    if (!((*p >= '0' && *p <= '9') || *p == '-' || *p == '.'))
      return false;
  return true;
}

// A string the text lexer reads back as the same string without quotation marks: one word
// that is neither a number nor a keyword.
bool IsBareWord(CToken const& token)
{
  if (token.GetLength() == 0 || LooksNumeric(token) || CLexer::_TokenTree.Get(token.GetString()) != nullptr)
    return false;
  for (char const* p = token.GetString(); *p != 0; ++p)
    if (std::strchr(" \t\n\v\f\r=\"{}(),#!;", *p) != nullptr)
      return false;
  return true;
}

// A number whose text is exactly what its 32-bit integer prints as; only such numbers can
// travel as integers in the binary encoding without changing their text.
bool IsPlainInteger(CToken const& token, int& value)
{
  if (!token.Match(TOKEN_NUMBER))
    return false;
  errno = 0;
  char* end = nullptr;
  long long const parsed = std::strtoll(token.GetString(), &end, 10);
  if (errno != 0 || end == token.GetString() || *end != 0 || parsed < INT32_MIN || parsed > INT32_MAX)
    return false;
  value = static_cast<int>(parsed);
  return TokenText(CToken(value)) == TokenText(token);
}

// One script file as the lexer gives it: statements (key = value) and bare values, a value
// being one token or a block of the same kind. The reader's statement loop cannot be used
// for content nobody declared: a block may hold bare values ({ 1 2 3 }), which tells itself
// from a block of statements only at its second token, so the block is read token by token
// through the reader, which reports what does not fit.
//
// A file may hold millions of entries, so an entry keeps a token as its kind and a place in
// the text pool that every block of one tree shares, not as a whole token.
class CStatementBlock : public CPersistent
{
public:
  // A token of the tree: its kind and its text in the pool.
  struct SWord
  {
    int32_t nKind = 0;
    uint32_t nOffset = 0;
    uint32_t nLength = 0;
  };
  struct SEntry
  {
    std::unique_ptr<CStatementBlock> pBlock;
    SWord Key;                // statements only
    SWord Value;              // "{" when pBlock holds the block
    int32_t nLine = 0;        // line of the entry's first token in its input
    bool bStatement = false;  // key = value; otherwise a bare value
  };

  CStatementBlock() : m_pText(std::make_shared<std::string>()) {}

  // Reads entries up to the "}" that closes the block (consumed) or the end of the input.
  // The top level of a file has no closing brace: a "}" there is reported and skipped.
  void ReadBlock(CReader& reader, bool topLevel) { ReadBlock(reader, topLevel, 0); }

  // Blocks nested deeper are reported and skipped, so that no file can exhaust the stack.
  static constexpr int MAX_DEPTH = 512;

  // One statement or bare value per line, blocks indented; keys that are keywords through
  // the writer's labels, strings quoted.
  void WriteMembers(CWriter& writer) override;

  // Entries, counted through every block.
  int CountEntries() const;

  // The names of the `qrvdialogtype` records of the block and of the blocks it holds.
  void CollectDialogLayouts(std::vector<std::string>& names) const;

  // Empty when both trees hold the same statements; otherwise where they first differ.
  static std::string Compare(CStatementBlock const& original, CStatementBlock const& copy);

  std::vector<SEntry> m_Entries;

private:
  explicit CStatementBlock(std::shared_ptr<std::string> text) : m_pText(std::move(text)) {}
  SWord Keep(CToken const& token);
  CToken Token(SWord const& word) const;

  std::shared_ptr<std::string> m_pText;  // the tree's text pool

  void ReadBlock(CReader& reader, bool topLevel, int depth);
  // A nested block read whole, or skipped when it lies too deep.
  std::unique_ptr<CStatementBlock> ReadNested(CReader& reader, int depth);
  static void WriteValueToken(CWriter& writer, CToken const& token);
  static bool SameToken(CToken const& original, CToken const& copy);
  static std::string Describe(CToken const& token);
};

CStatementBlock::SWord CStatementBlock::Keep(CToken const& token)
{
  SWord word;
  word.nKind = token.GetKind();
  word.nOffset = static_cast<uint32_t>(m_pText->size());
  word.nLength = static_cast<uint32_t>(token.GetLength());
  m_pText->append(token.GetString(), static_cast<size_t>(token.GetLength()));
  return word;
}

CToken CStatementBlock::Token(SWord const& word) const
{
  CToken token;
  token.SetText(m_pText->data() + word.nOffset, static_cast<int>(word.nLength));
  token.SetKind(word.nKind);
  return token;
}

std::unique_ptr<CStatementBlock> CStatementBlock::ReadNested(CReader& reader, int depth)
{
  std::unique_ptr<CStatementBlock> block(new CStatementBlock(m_pText));
  if (depth < MAX_DEPTH)
  {
    block->ReadBlock(reader, false, depth + 1);
    return block;
  }
  reader.ReportMalformed();
  for (int open = 1; open > 0 && reader.ReadToken() != 0;)
  {
    if (reader.GetLast()->Match(TOKEN_OPEN_BRACE))
      ++open;
    else if (reader.GetLast()->Match(TOKEN_CLOSE_BRACE))
      --open;
  }
  return block;
}

void CStatementBlock::ReadBlock(CReader& reader, bool topLevel, int depth)
{
  CLexer* lexer = reader.GetLexer();
  for (;;)
  {
    if (reader.IsAtListEnd())
    {
      if (reader.IsAtFileEnd())
      {
        // A block that runs to the end of the input lost its "}".
        if (!topLevel)
          reader.ReportMalformed();
        return;
      }
      reader.ReadToken();
      if (!topLevel)
        return;
      reader.ReportMalformed();
      continue;
    }
    reader.ReadToken();
    CToken const first = *reader.GetLast();
    SEntry entry;
    entry.nLine = reader.GetLineNumber();
    if (first.Match(TOKEN_EQUALS))
    {
      reader.ReportMalformed();
      continue;
    }
    if (!lexer->Peek()->Match(TOKEN_EQUALS))
    {
      entry.Value = Keep(first);
      if (first.Match(TOKEN_OPEN_BRACE))
        entry.pBlock = ReadNested(reader, depth);
      m_Entries.push_back(std::move(entry));
      continue;
    }
    if (first.Match(TOKEN_OPEN_BRACE))
    {
      // "{ = ...": a block cannot be a key.
      reader.ReportMalformed();
      continue;
    }
    reader.ReadToken();  // "="
    CToken const* next = lexer->Peek();
    if (next->Match(TOKEN_END) || next->Match(TOKEN_CLOSE_BRACE) || next->Match(TOKEN_EQUALS))
    {
      // The statement has no value; the "}" still closes the block around it.
      reader.ReportMalformed();
      if (next->Match(TOKEN_EQUALS))
        reader.ReadToken();
      continue;
    }
    reader.ReadToken();
    entry.bStatement = true;
    entry.Key = Keep(first);
    entry.Value = Keep(*reader.GetLast());
    if (reader.GetLast()->Match(TOKEN_OPEN_BRACE))
      entry.pBlock = ReadNested(reader, depth);
    m_Entries.push_back(std::move(entry));
  }
}

void CStatementBlock::CollectDialogLayouts(std::vector<std::string>& names) const
{
  auto lower = [](std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
  };
  for (SEntry const& entry : m_Entries)
  {
    if (!entry.pBlock)
      continue;
    if (entry.bStatement && lower(TokenText(Token(entry.Key))) == "qrvdialogtype")
    {
      for (SEntry const& member : entry.pBlock->m_Entries)
        if (member.bStatement && lower(TokenText(entry.pBlock->Token(member.Key))) == "name")
          names.push_back(TokenText(entry.pBlock->Token(member.Value)));
      continue;
    }
    entry.pBlock->CollectDialogLayouts(names);
  }
}

void CStatementBlock::WriteValueToken(CWriter& writer, CToken const& token)
{
  int integer = 0;
  switch (token.GetKind())
  {
  case TOKEN_STRING:
    writer.WriteElement(CString(token.GetString(), token.GetLength()));
    return;
  case TOKEN_NUMBER:
    if (IsPlainInteger(token, integer))
      writer.WriteElement(integer);
    else if (writer.IsBinary())
      // Dates (1444.11.11) and decimals have no binary number form that keeps their text.
      writer.WriteElement(CString(token.GetString(), token.GetLength()));
    else
      writer.Write(token);
    return;
  default:
    // Keywords, yes and no included, and punctuation standing as values.
    writer.Write(token);
    return;
  }
}

void CStatementBlock::WriteMembers(CWriter& writer)
{
  for (SEntry& entry : m_Entries)
  {
    if (entry.bStatement && IsKeyword(entry.Key.nKind))
      writer.WriteLabel(entry.Key.nKind);
    else
    {
      writer.WriteIndent();
      if (entry.bStatement)
      {
        CToken const key = Token(entry.Key);
        if (!writer.IsBinary() && key.Match(TOKEN_STRING) && IsBareWord(key))
          writer.Write(key);
        else
          WriteValueToken(writer, key);
        writer.WriteTokenType(TOKEN_EQUALS);
      }
    }
    if (entry.pBlock)
      entry.pBlock->Write(writer);
    else
    {
      WriteValueToken(writer, Token(entry.Value));
      writer.WriteTokenType(TOKEN_NEWLINE);
    }
  }
}

int CStatementBlock::CountEntries() const
{
  int count = 0;
  for (SEntry const& entry : m_Entries)
    count += 1 + (entry.pBlock ? entry.pBlock->CountEntries() : 0);
  return count;
}

bool CStatementBlock::SameToken(CToken const& original, CToken const& copy)
{
  if (IsKeyword(original.GetKind()) || IsKeyword(copy.GetKind()))
    return original.GetKind() == copy.GetKind();  // keywords match in any case
  if (TokenText(original) != TokenText(copy))
    return false;
  if (original.GetKind() == copy.GetKind())
    return true;
  // A number written as a string (binary form) reads back as a string of the same text.
  auto numberAndString = [](CToken const& a, CToken const& b) {
    return a.Match(TOKEN_NUMBER) && b.Match(TOKEN_STRING) && LooksNumeric(b);
  };
  return numberAndString(original, copy) || numberAndString(copy, original);
}

std::string CStatementBlock::Describe(CToken const& token)
{
  // Long texts are shortened; their length tells a cut text from another.
  constexpr int SHOWN = 40;
  std::string text = TokenText(token);
  if (token.GetLength() > SHOWN)
    text = text.substr(0, SHOWN) + "...\" of " + std::to_string(token.GetLength()) + " characters";
  else
    text += "\"";
  return "\"" + text + " (kind " + std::to_string(token.GetKind()) + ")";
}

std::string CStatementBlock::Compare(CStatementBlock const& original, CStatementBlock const& copy)
{
  std::size_t const common = std::min(original.m_Entries.size(), copy.m_Entries.size());
  for (std::size_t i = 0; i < common; ++i)
  {
    SEntry const& a = original.m_Entries[i];
    SEntry const& b = copy.m_Entries[i];
    std::string const where = "line " + std::to_string(a.nLine) + ": ";
    if (a.bStatement != b.bStatement)
      return where + (a.bStatement ? "a statement became a bare value" : "a bare value became a statement");
    if (a.bStatement && !SameToken(original.Token(a.Key), copy.Token(b.Key)))
      return where + "key " + Describe(original.Token(a.Key)) + " became " + Describe(copy.Token(b.Key));
    if (static_cast<bool>(a.pBlock) != static_cast<bool>(b.pBlock) ||
        (!a.pBlock && !SameToken(original.Token(a.Value), copy.Token(b.Value))))
      return where + "value " + Describe(original.Token(a.Value)) + " became " + Describe(copy.Token(b.Value));
    if (a.pBlock)
    {
      std::string const inner = Compare(*a.pBlock, *b.pBlock);
      if (!inner.empty())
        return inner;
    }
  }
  if (original.m_Entries.size() != copy.m_Entries.size())
  {
    int const line = common < original.m_Entries.size() ? original.m_Entries[common].nLine
                                                        : (common > 0 ? original.m_Entries[common - 1].nLine : 0);
    return "line " + std::to_string(line) + ": " + std::to_string(original.m_Entries.size()) +
           " entries became " + std::to_string(copy.m_Entries.size());
  }
  return std::string();
}

// The reader's errors as failures of the named input.
int ReportReaderErrors(CReader& reader, std::string const& name)
{
  int count = 0;
  for (auto it = reader.GetErrorList().GetHead(); it.IsValid(); ++it)
  {
    CReaderErrorEntry const& error = *it;
    Fail(name + ":" + std::to_string(error.GetLine()) + ": " + Std(error.GetKind()) + " token: \"" +
         Std(error.GetToken()) + "\"");
    ++count;
  }
  return count;
}

void InstallLoggers()
{
  InstallStartupLoggers([](char const* path) { Fail(std::string("cannot create the log file ") + path); });
}

void RemoveLoggers() { RemoveStartupLoggers(); }

// Reads "settings.txt" once more into an object of its own, only for the reader's errors:
// the settings load keeps them to its log.
void CheckSettingsFile()
{
  if (!CSystem::AccessInstance()->FileExists(CSystemSettings::SETTINGS_FILE))
    return;
  try
  {
    CSettings settings;
    CReader reader(new CTextLexer(new CBufferedInputDiscFile(CSystemSettings::SETTINGS_FILE, false)),
                   "UNNAMED_SESSION");
    settings.Read(reader);
    ReportReaderErrors(reader, CSystemSettings::SETTINGS_FILE);
  }
  catch (CFileException const&)
  {
    Fail(std::string("cannot read ") + CSystemSettings::SETTINGS_FILE);
  }
}

// The localisation tables in reading order, joined into the text database of the language.
// Returns the number of tables read.
int LoadTextDatabase(int language)
{
  CBlob joined;
  int const count = JoinLocalisationTables(
      joined, [](CString const& path) { Fail("cannot read the localisation table " + Std(path)); });
  if (joined.GetSize() == 0)
  {
    Fail("no localisation table was read");
    return count;
  }
  CTextDatabase::InitFromBlob(joined, language);
  return count;
}

// The key's text in the settings' language; a missing key is a failure.
bool LookUp(CString const& key, STextFormatCondition const& condition)
{
  CTextDatabase* database = CTextDatabase::AccessInstance();
  if (!database->GetFormat(key))
  {
    Fail("localisation key \"" + Std(key) + "\" not found");
    return false;
  }
  std::printf("text: %s = \"%s\"\n", key.GetCharPtr(),
              database->CreateText(key).GetString(condition).GetCharPtr());
  return true;
}

// The game adds a constant of its own build on top; the sum here is the data's part alone.
CVersion ComputeVersion()
{
  CVersion version{CString(VERSION_NAME)};
  AddDataChecksum(version);
  return version;
}

// Every script file below the folder ("." for the data folder itself), through the installed
// system's listings; the log folder holds none and is left out.
void CollectScriptFiles(CString const& folder, std::vector<CString>& files)
{
  CSystem* system = CSystem::AccessInstance();
  bool const root = folder == CString(".");
  CString const prefix = root ? CString() : folder + "\\";
  std::vector<CString> names;
  for (char const* suffix : SCRIPT_SUFFIXES)
  {
    CList<CString> const found = system->GetFileNames(folder, suffix);
    for (auto it = found.GetHead(); it.IsValid(); ++it)
      names.push_back(prefix + *it);
  }
  std::sort(names.begin(), names.end(),
            [](CString const& a, CString const& b) { return a.GetStdString() < b.GetStdString(); });
  files.insert(files.end(), names.begin(), names.end());
  CList<CString> const folders = system->GetSubFolderNames(folder);
  for (auto it = folders.GetHead(); it.IsValid(); ++it)
  {
    if (root && Halvik::NamesEqualFolded((*it).GetCharPtr(), "logs"))
      continue;
    CollectScriptFiles(prefix + *it, files);
  }
}

// Writes the tree in one encoding, reads it back and compares. Returns false on a difference.
bool RoundTrip(CStatementBlock& tree, std::string const& name, bool binary)
{
  char const* const form = binary ? "binary" : "text";
  EFileType const type = binary ? FILE_TYPE_BINARY : FILE_TYPE_TEXT;
  CBlob written;
  {
    CWriter writer(new CMemoryFile(&written, true, type));
    writer.WriteTopLevelList(tree);
  }
  CLexer* lexer = binary ? static_cast<CLexer*>(new CBinLexer(new CMemoryFile(&written, false, type)))
                         : static_cast<CLexer*>(new CTextLexer(new CMemoryFile(&written, false, type)));
  CReader reader(lexer, CString(name));
  CStatementBlock copy;
  copy.ReadBlock(reader, true);
  std::string const copyName = name + " (written in " + form + ")";
  if (ReportReaderErrors(reader, copyName) > 0)
    return false;
  std::string const difference = CStatementBlock::Compare(tree, copy);
  if (!difference.empty())
  {
    Fail(name + ": the " + form + " form read back differs at " + difference);
    return false;
  }
  return true;
}

struct SScriptTotals
{
  int nFiles = 0;
  int nStatements = 0;
  int nErrors = 0;
  int nWarnings = 0;
  std::vector<std::string> dialogLayouts;  // the names of every file's dialog layouts
};

// The lexer's warnings (input read as it stands but hardly meant so), one line each on the
// standard error; they fail nothing.
int ReportWarnings(CLexer const* lexer)
{
  if (lexer == nullptr || lexer->GetWarningCount() == 0)
    return 0;
  std::string const text = lexer->GetWarnings().GetStdString();
  std::size_t from = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos; from = end + 1, end = text.find('\n', from))
    std::fprintf(stderr, "warning: %s\n", text.substr(from, end - from).c_str());
  return lexer->GetWarningCount();
}

SScriptTotals CheckScriptFiles()
{
  SScriptTotals totals;
  std::vector<CString> files;
  CollectScriptFiles(CString("."), files);
  for (CString const& file : files)
  {
    std::string const name = Std(file);
    int const before = static_cast<int>(g_Errors.size());
    try
    {
      CReader reader(new CTextLexer(file), file);
      CStatementBlock tree;
      tree.ReadBlock(reader, true);
      totals.nWarnings += ReportWarnings(reader.GetLexer());
      ++totals.nFiles;
      totals.nStatements += tree.CountEntries();
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".gui") == 0)
        tree.CollectDialogLayouts(totals.dialogLayouts);
      // A tree read with errors is not what the file says; only sound files are written back.
      if (ReportReaderErrors(reader, name) == 0)
      {
        RoundTrip(tree, name, false);
        RoundTrip(tree, name, true);
      }
    }
    catch (CFileException const&)
    {
      Fail("cannot read " + name);
    }
    totals.nErrors += static_cast<int>(g_Errors.size()) - before;
  }
  return totals;
}

SProgramUsage const kUsage{
    "datacheck",
    {"datacheck [--mod <name>] [--key <key>]... [--sources <folder>] [data folder]"},
    {{"--mod", "NAME", "resolve the data folders with the mod"},
     {"--key", "KEY", "look the localisation key up and print its text (repeatable)"},
     {"--sources", "FOLDER", "the game's source tree whose literal keys are checked (default: the one built from)"},
     {"--help", "", "print this and exit"}}};

int Usage()
{
  return ProgramUsageError(kUsage, "a bad command line");
}

// Every key the folder's files and the sources name must have a text; each missing one is a
// failure that names where it is used. Returns the number of keys checked.
int CheckTextKeys(std::filesystem::path const& data, std::string const& sources)
{
  TKeyUses uses;
  CollectDataKeys(data, uses);
  std::size_t const dataKeys = uses.size();
  bool const code = !sources.empty() && std::filesystem::is_directory(std::filesystem::path(sources) / "game");
  TKeyUses modifiers;
  CollectModifierKeys(data, code ? std::filesystem::path(sources) : std::filesystem::path(), modifiers);
  for (auto const& [key, places] : modifiers)
    uses[key].insert(uses[key].end(), places.begin(), places.end());
  if (code)
    CollectCodeKeys(sources, uses);
  else
    std::printf("text keys: no source folder, the code's keys are not checked\n");
  CTextDatabase* database = CTextDatabase::AccessInstance();
  int missing = 0;
  for (auto const& [key, places] : uses)
  {
    if (database->GetFormat(CString(key.c_str())))
      continue;
    ++missing;
    std::string where;
    constexpr std::size_t SHOWN = 3;
    for (std::size_t i = 0; i < places.size() && i < SHOWN; ++i)
      where += (i > 0 ? ", " : "") + places[i];
    if (places.size() > SHOWN)
      where += " and " + std::to_string(places.size() - SHOWN) + " more";
    Fail("localisation key \"" + key + "\" has no text; used at " + where);
  }
  int const modifiersMissing = static_cast<int>(std::count_if(
      modifiers.begin(), modifiers.end(), [database](auto const& entry) { return !database->GetFormat(CString(entry.first.c_str())); }));
  std::printf("modifier names: %d of %d missing\n", modifiersMissing, static_cast<int>(modifiers.size()));
  std::printf("text keys: %d of %d missing (%d named by the data)\n", missing, static_cast<int>(uses.size()),
              static_cast<int>(dataKeys));
  return static_cast<int>(uses.size());
}

}  // namespace

int main(int argc, char** argv)
{
  if (int const status = CheckProgramOptions(argc, argv, kUsage); status >= 0)
    return status;
  std::string folder = DATACHECK_DEFAULT_FOLDER;
  std::string mod;
  std::vector<std::string> keys;
  std::string sources = DATACHECK_SOURCE_FOLDER;
  bool folderGiven = false;
  for (int i = 1; i < argc; ++i)
  {
    std::string const argument = argv[i];
    if (argument == "--mod" && i + 1 < argc)
      mod = argv[++i];
    else if (argument == "--key" && i + 1 < argc)
      keys.push_back(argv[++i]);
    else if (argument == "--sources" && i + 1 < argc)
      sources = argv[++i];
    else if (argument.empty() || argument[0] == '-' || folderGiven)
      return Usage();
    else
    {
      folder = argument;
      folderGiven = true;
    }
  }

  std::error_code error;
  std::filesystem::path const absolute = std::filesystem::absolute(folder, error);
  if (error || !std::filesystem::is_directory(absolute, error))
  {
    std::fprintf(stderr, "error: %s is no folder\n", folder.c_str());
    return 1;
  }
  std::printf("data folder: %s\n", absolute.string().c_str());

  // Start-up's order: the data folder before the first file access, the system, the loggers.
  Halvik::setDataFolderPath(absolute.string().c_str());
  CSystem::SetInstance(new CMSWIN_DX_System());
  InstallLoggers();

  CSettings* settings = CSettings::AccessInstance();
  settings->LoadSettings(false);
  CheckSettingsFile();
  int const language = settings->GetGUISettings().GetLanguage();
  STextFormatCondition const& condition = settings->GetTextFormatCondition();
  std::printf("settings: language %d (%s)\n", language, STextFormatCondition::GetLanguageString(language).GetCharPtr());

  CDirectorySettings::Init();
  CDirectorySettings* folders = CDirectorySettings::AccessInstance();
  if (!mod.empty())
  {
    if (folders->LoadMod(CString(mod)))
    {
      settings->SetActiveModName(CString(mod));
      std::printf("mod: %s (%s)\n", mod.c_str(), folders->GetName().GetCharPtr());
    }
    else
      Fail("the mod \"" + mod + "\" did not load");
  }
  else
    std::printf("mod: none\n");

  int const tables = LoadTextDatabase(language);
  std::printf("localisation: %d tables, %d keys\n", tables, CTextDatabase::AccessInstance()->GetNoOfKeys());
  int keysFound = 0;
  int keysAsked = 0;
  std::vector<CString> lookUps = {CString("January"), CString("November")};
  if (!folders->GetName().IsEmpty())
    lookUps.push_back(folders->GetName());
  for (std::string const& key : keys)
    lookUps.push_back(CString(key));
  for (CString const& key : lookUps)
  {
    ++keysAsked;
    keysFound += LookUp(key, condition) ? 1 : 0;
  }
  CheckTextKeys(absolute, sources);
  CGregorianDate date;
  date.SetYear(1444);
  date.SetMonth(10);
  date.SetDay(10);
  std::printf("date: %s\n", date.GetString(CString("d w mw w y"), condition).GetCharPtr());

  CVersion const version = ComputeVersion();
  std::printf("version: %s, data checksum %d\n", version.GetDisplay().GetCharPtr(), static_cast<int>(version.GetData()));

  SScriptTotals const scripts = CheckScriptFiles();
  std::printf("scripts: %d files, %d statements, %d errors\n", scripts.nFiles, scripts.nStatements, scripts.nErrors);
  std::printf("warnings: %d\n", scripts.nWarnings);
  int layoutsFound = 0;
  for (char const* layout : kDialogLayoutsInUse)
  {
    bool const found = std::find(scripts.dialogLayouts.begin(), scripts.dialogLayouts.end(), layout) !=
                       scripts.dialogLayouts.end();
    if (found)
      ++layoutsFound;
    else
      Fail(std::string("dialog layout \"") + layout + "\" is opened by the game but no interface file has it");
  }
  std::printf("dialog layouts: %d of %d found\n", layoutsFound, kNumDialogLayoutsInUse);
  std::printf("keys: %d of %d found\n", keysFound, keysAsked);

  Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "datacheck: " << static_cast<int>(g_Errors.size()) << " errors" << std::endl;

  // Shut-down's order.
  CSystem::Destroy();
  RemoveLoggers();
  CTextDatabase::SetInstance(nullptr);
  CLexer::DestroyTokens();
  CDirectorySettings::Deinit();
  CSettings::UninitialiseInstance();

  std::printf("result: %s (%d errors)\n", g_Errors.empty() ? "OK" : "FAILED", static_cast<int>(g_Errors.size()));
  return g_Errors.empty() ? 0 : 1;
}

/*
 * Gathers the text keys that a game's data files and C++ sources refer to, and records under each
 * key, in the caller's map, the places that use it as "file:line". Data files are tokenized and
 * parsed into trees of SNode, which CDataKeys walks, making keys from block names, values or file
 * names as each file's layout demands. Sources are not parsed as C++: a scan finds calls of listed
 * functions and keeps the upper-case literals among their key arguments. The three entry points at
 * the end only append to the map, so they can share one and run in any order.
 */
#include "datacheckkeys.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// One entry of a script file: "key = value", "key = { ... }" or a bare value.
struct SNode
{
  std::string key;  // empty for a bare value
  // Stays empty for a block, whose contents are in children instead.
  std::string value;
  int line = 0;
  bool block = false;
  std::vector<SNode> children;
};

// A file that can't be opened gives an empty text, so callers see no entries rather than an error.
std::string ReadAll(fs::path const& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Lower(std::string text)
{
  // The parameter is unsigned char because tolower is undefined for a negative char, which a
  // non-ASCII byte can be.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The script format's words, strings, "=", "{" and "}", with "#" comments left out. Good
// enough for the shipped files; the reader's own check reports what is malformed.
class CScriptParser
{
public:
  explicit CScriptParser(std::string text) : m_Text(std::move(text)) {}

  // Works once per parser: the cursor is not rewound, so a second call would find the text already
  // used up.
  std::vector<SNode> Parse()
  {
    std::vector<SNode> nodes;
    ParseInto(nodes, 0);
    return nodes;
  }

private:
  struct SToken
  {
    std::string text;
    int line = 0;
    bool quoted = false;
  };

  // Reads the next token at the cursor and moves past it, or returns false at the end of the text.
  // A quoted string may be empty, but a bare word has at least one character, so the cursor moves
  // on with every token.
  bool Next(SToken& token)
  {
    while (m_nAt < m_Text.size())
    {
      char const c = m_Text[m_nAt];
      if (c == '\n')
        ++m_nLine;
      if (c == '#')
      {
        // Stops on the newline without passing it, so the outer loop counts that line, and counts
        // it once.
        while (m_nAt < m_Text.size() && m_Text[m_nAt] != '\n')
          ++m_nAt;
        continue;
      }
      if (std::isspace(static_cast<unsigned char>(c)) == 0)
        break;
      ++m_nAt;
    }
    if (m_nAt >= m_Text.size())
      return false;
    // The text is built by appending and callers reuse one token, so the old content must go
    // first.
    token = SToken();
    // Taken before the token is read: a quoted string that spans lines is reported where it
    // starts.
    token.line = m_nLine;
    char const c = m_Text[m_nAt];
    if (c == '{' || c == '}' || c == '=')
    {
      token.text = std::string(1, c);
      ++m_nAt;
      return true;
    }
    if (c == '"')
    {
      token.quoted = true;
      ++m_nAt;
      while (m_nAt < m_Text.size() && m_Text[m_nAt] != '"')
      {
        if (m_Text[m_nAt] == '\n')
          ++m_nLine;
        token.text += m_Text[m_nAt++];
      }
      // Passes the closing quote. If the quote is missing, the cursor ends one past the size,
      // which the ">=" test of the next call still takes as the end.
      ++m_nAt;
      return true;
    }
    // A bare word ends at a space or at any of the special characters, so "a=b" gives the three
    // tokens a, = and b without spaces between them.
    while (m_nAt < m_Text.size() && std::isspace(static_cast<unsigned char>(m_Text[m_nAt])) == 0 &&
           std::string("{}=#\"").find(m_Text[m_nAt]) == std::string::npos)
      token.text += m_Text[m_nAt++];
    return true;
  }

  // Reads a token and then puts back both the position and the line; restoring the position alone
  // would count the skipped newlines twice.
  bool Peek(SToken& token)
  {
    std::size_t const at = m_nAt;
    int const line = m_nLine;
    bool const got = Next(token);
    m_nAt = at;
    m_nLine = line;
    return got;
  }

  // A quoted "{" or "=" is plain text, so only unquoted tokens count as punctuation.
  static bool Is(SToken const& token, char c) { return !token.quoted && token.text.size() == 1 && token.text[0] == c; }

  // Reads entries into nodes until the "}" that closes the current block or the end of the text.
  // The recursion shares the cursor, so the caller carries on right after the nested block.
  void ParseInto(std::vector<SNode>& nodes, int depth)
  {
    SToken token;
    while (Next(token))
    {
      if (Is(token, '}'))
        return;
      SNode node;
      node.line = token.line;
      SToken after;
      // One token of lookahead tells a key from a bare value. For "name = X" the token is name and
      // "=" follows, so name becomes the key and X is read as the value; in "{ a b }" no "="
      // follows a, so a and b become two bare values.
      if (!Is(token, '{') && Peek(after) && Is(after, '='))
      {
        Next(after);
        node.key = token.text;
        if (!Next(token))
          return;
      }
      if (Is(token, '{'))
      {
        node.block = true;
        // Limits the recursion, so deeply nested input can't exhaust the stack.
        if (depth < 64)
          ParseInto(node.children, depth + 1);
      }
      else
        node.value = token.text;
      nodes.push_back(std::move(node));
    }
  }

  std::string m_Text;
  std::size_t m_nAt = 0;
  // Moves together with m_nAt; lines count from 1.
  int m_nLine = 1;
};

// The uses of one data folder, each named by its file relative to the folder.
class CDataKeys
{
public:
  // Keeps a reference to the caller's map, which must outlive this object.
  CDataKeys(fs::path data, TKeyUses& uses) : m_Data(std::move(data)), m_Uses(uses) {}

  // Leaves out TableModifiers, which CollectModifierKeys runs on its own.
  void Collect()
  {
    MessageTypes();
    Provinces();
    Countries();
    Rules();
    Events();
    Layouts();
  }

private:
  // An absent file reads as an empty list, so the loops over it add nothing and callers need no
  // check of their own.
  std::vector<SNode> Read(std::string const& relative)
  {
    fs::path const path = m_Data / relative;
    if (!fs::is_regular_file(path))
      return {};
    return CScriptParser(ReadAll(path)).Parse();
  }

  // Appends one place, such as "common/ideas.txt:12", so a key used in several places keeps them
  // all. Empty keys are dropped here, which lets some callers pass a node's value without testing
  // it.
  void Use(std::string const& key, std::string const& file, int line)
  {
    if (!key.empty())
      m_Uses[key].push_back(file + ":" + std::to_string(line));
  }

  // The files of a folder of the data folder, sorted, as relative names.
  std::vector<std::string> FilesOf(std::string const& folder, std::string const& suffix)
  {
    // Looks only at the folder itself, not below it, and a folder that can't be opened gives an
    // empty list. Extensions are lowered before the comparison, so the suffix must be passed in
    // lower case.
    std::vector<std::string> files;
    std::error_code error;
    for (fs::directory_entry const& entry : fs::directory_iterator(m_Data / folder, error))
      if (entry.is_regular_file() && Lower(entry.path().extension().string()) == suffix)
        files.push_back(folder + "/" + entry.path().filename().string());
    // Directory order is unspecified; sorting keeps the order of the recorded places the same from
    // run to run.
    std::sort(files.begin(), files.end());
    return files;
  }

  // Each block's name, with each suffix ("" the name itself).
  void Named(std::string const& file, std::vector<std::string> const& suffixes, std::vector<std::string> const& prefixes = {""})
  {
    // Prefixes and suffixes are combined in full: for a block x, the suffix "" with the prefixes
    // "" and "desc_" gives x and desc_x, both placed at the line of the block's name.
    for (SNode const& node : Read(file))
      if (node.block && !node.key.empty())
        for (std::string const& prefix : prefixes)
          for (std::string const& suffix : suffixes)
            Use(prefix + node.key + suffix, file, node.line);
  }

  void MessageTypes()
  {
    std::string const file = "interface/messagetypes.txt";
    // The log line, the settings title, the rising map text and the pop-up's header, six
    // lines and three buttons: the player may switch any of them on for any type.
    static char const* const SUFFIXES[] = {"_LOG", "_SETUP", "_MAP", "_HEADER", "_1", "_2", "_3",
                                           "_4",   "_5",     "_6",   "_BTN1",   "_BTN2", "_BTN3"};
    for (SNode const& node : Read(file))
      if (node.block)
        for (char const* suffix : SUFFIXES)
          Use(node.key + suffix, file, node.line);
  }

  void Provinces()
  {
    std::string const file = "map/default.map";
    for (SNode const& node : Read(file))
      if (node.key == "max_provinces")
      {
        // The limit is exclusive: max_provinces = 4 gives PROV1, PROV2 and PROV3. A value that
        // isn't a number reads as 0 and adds nothing, and the second bound keeps a huge number
        // from flooding the map.
        int const count = std::atoi(node.value.c_str());
        for (int id = 1; id < count && id < 100000; ++id)
          Use("PROV" + std::to_string(id), file, node.line);
      }
  }

  void Countries()
  {
    std::string const file = "common/countries.txt";
    for (SNode const& node : Read(file))
      if (!node.key.empty() && !node.block)
      {
        Use(node.key, file, node.line);
        Use(node.key + "_ADJ", file, node.line);
      }
  }

  void Rules()
  {
    Named("common/governments.txt", {"", "_desc", "_ruler", "_ruler_female"});
    Named("common/ideas.txt", {""});
    // Named sees only the outer blocks, so the ideas one level down need a walk of their own.
    for (SNode const& group : Read("common/ideas.txt"))
      for (SNode const& idea : group.children)
        if (idea.block)
        {
          Use(idea.key, "common/ideas.txt", idea.line);
          Use(idea.key + "_desc", "common/ideas.txt", idea.line);
        }
    for (SNode const& group : Read("common/religion.txt"))
      if (group.block)
      {
        Use(group.key, "common/religion.txt", group.line);
        for (SNode const& religion : group.children)
          if (religion.block)
            Use(religion.key, "common/religion.txt", religion.line);
      }
    for (SNode const& group : Read("common/cultures.txt"))
      if (group.block)
      {
        Use(group.key, "common/cultures.txt", group.line);
        // Only bare words directly in the group are taken as cultures; "key = value" settings and
        // nested blocks are passed over.
        for (SNode const& culture : group.children)
          if (culture.key.empty() && !culture.block)
            Use(culture.value, "common/cultures.txt", culture.line);
      }
    Named("common/policies.txt", {"", "_left", "_right"});
    Named("common/buildings.txt", {"", "_short"});
    Named("common/tradegoods.txt", {"", "DESC"});
    Named("common/advisortypes.txt", {"", "_desc"});
    Named("common/spies.txt", {"", "_desc"});
    Named("common/static_modifiers.txt", {""}, {"", "desc_"});
    Named("common/event_modifiers.txt", {""});
    Named("common/triggered_modifiers.txt", {""});
    for (std::string const& file : FilesOf("common/units", ".txt"))
    {
      std::string const name = fs::path(file).stem().string();
      Use(name, file, 1);
      Use(name + "DESCR", file, 1);
    }
    for (SNode const& node : Read("common/technology.txt"))
      for (SNode const& entry : node.children)
        if (node.key == "tables")
        {
          Use(entry.key, "common/technology.txt", entry.line);
          Use(entry.key + "_short", "common/technology.txt", entry.line);
        }
        else if (node.key == "groups")
          Use(entry.key, "common/technology.txt", entry.line);
    // The entries are bare words, so the key is the value; for a block it is empty and Use drops
    // it.
    for (SNode const& node : Read("common/graphicalculturetype.txt"))
      Use(node.value, "common/graphicalculturetype.txt", node.line);
    Named("map/continent.txt", {""});
    Named("map/terrain.txt", {""});
    for (SNode const& node : Read("common/bookmarks.txt"))
      for (SNode const& entry : node.children)
        if (entry.key == "name" || entry.key == "desc")
          Use(entry.value, "common/bookmarks.txt", entry.line);
  }

  // An event's title, description and each option's name.
  void EventKeys(std::string const& file, std::vector<SNode> const& nodes, bool inOption)
  {
    // Enters only event and option blocks. A "name" or "desc" inside another block, such as a
    // condition, would otherwise be taken for a text key. inOption tells which fields count: title
    // and desc outside an option, name within one.
    for (SNode const& node : nodes)
    {
      if (node.block)
      {
        if (node.key == "option" || (!inOption && (node.key == "country_event" || node.key == "province_event" || node.key == "event")))
          EventKeys(file, node.children, node.key == "option");
        continue;
      }
      if ((!inOption && (node.key == "title" || node.key == "desc")) || (inOption && node.key == "name"))
        Use(node.value, file, node.line);
    }
  }

  void Events()
  {
    for (std::string const& file : FilesOf("events", ".txt"))
      EventKeys(file, Read(file), false);
  }

  // The texts a layout record names: captions, labels and tooltips.
  void LayoutKeys(std::string const& file, std::vector<SNode> const& nodes)
  {
    static char const* const TEXTS[] = {"buttontext", "text", "tooltip", "tooltiptext", "delayedtooltiptext"};
    for (SNode const& node : nodes)
    {
      // Records nest freely, so every block is entered whatever its name.
      if (node.block)
      {
        LayoutKeys(file, node.children);
        continue;
      }
      // Lowered because TEXTS is in lower case: a field written buttonText still matches.
      std::string const key = Lower(node.key);
      // A value with a space is a text of its own, shown as it stands.
      for (char const* text : TEXTS)
        if (key == text && !node.value.empty() && node.value.find(' ') == std::string::npos)
          Use(node.value, file, node.line);
    }
  }

  void Layouts()
  {
    for (std::string const& file : FilesOf("interface", ".gui"))
      LayoutKeys(file, Read(file));
  }

public:
  // The two modifier kinds each technology table adds, named in every list of effects.
  void TableModifiers()
  {
    for (SNode const& node : Read("common/technology.txt"))
      if (node.key == "tables")
        for (SNode const& entry : node.children)
        {
          Use(entry.key + "_investment", "common/technology.txt", entry.line);
          Use(entry.key + "_cost_modifier", "common/technology.txt", entry.line);
        }
  }

private:
  fs::path m_Data;
  // Owned by the caller.
  TKeyUses& m_Uses;
};

// The functions that look a key up, by the names the sources call them, and which of their
// arguments hold keys: the first unless told.
struct SKeyFunction
{
  char const* name;
  int first = 0;  // the first argument holding a key, from 0
  int count = 1;  // the arguments holding keys from there
};
// Compared with the whole called name, so "Text" doesn't match a call of SetButtonText. {"Keys",
// 0, 2} takes the first two arguments, {"SetButtonText", 1} only the second and {"AddText", 2}
// only the third.
SKeyFunction const KEY_FUNCTIONS[] = {
    {"GetLocalisedText"}, {"GetRuleText"}, {"Localised"}, {"LocalisedText"}, {"Text"}, {"Say"},
    {"OutlinerText"}, {"TriggerText"}, {"CEffectText"}, {"ShowSaveMessage"}, {"ShowLoadText"},
    {"SetupString"}, {"SetupText"}, {"TextOf"}, {"TooltipLine"}, {"TextWith"}, {"FormatText"}, {"Line"},
    {"GetLocalizedTitle"}, {"CNumberedText"}, {"NamedEntry"}, {"CreateText"}, {"PanelText"},
    {"MerchantText"}, {"FilledText"}, {"Filled"}, {"Keys", 0, 2}, {"SetButtonText", 1}, {"AddText", 2}};

// Accepts two or more capitals, digits and underscores, starting with a capital: "PROV12" passes,
// while "Yes", "A" and "_ADJ" do not. This keeps ordinary text and suffixes out of the results.
bool IsKeyText(std::string const& text)
{
  if (text.size() < 2 || !(text[0] >= 'A' && text[0] <= 'Z'))
    return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; });
}

// The literal keys of the arguments first to first + count - 1 of one argument list, read from
// its opening parenthesis to the parenthesis that closes it.
void ArgumentKeys(std::string const& text, std::size_t open, SKeyFunction const& function,
                  std::vector<std::pair<std::size_t, std::string>>& found)
{
  // Only commas at depth 0 separate arguments. In AddText(x, f(a, b), "KEY") the comma inside f is
  // at depth 1, so "KEY" is argument 2, as the table says. A literal within brackets still belongs
  // to the argument around it and is accepted at any depth.
  int depth = 0;
  int argument = 0;
  for (std::size_t at = open + 1; at < text.size(); ++at)
  {
    char const c = text[at];
    if (c == '"')
    {
      std::size_t const end = text.find('"', at + 1);
      if (end == std::string::npos)
        return;
      std::string const literal = text.substr(at + 1, end - at - 1);
      // A literal joined to another text by "+" is a part of a key made at run time.
      std::size_t before = at, after = end + 1;
      while (before > 0 && text[before - 1] == ' ')
        --before;
      while (after < text.size() && text[after] == ' ')
        ++after;
      bool const joined = (before > 0 && text[before - 1] == '+') || (after < text.size() && text[after] == '+');
      if (argument >= function.first && IsKeyText(literal) && !joined)
        found.emplace_back(at, literal);
      // Jumps to the closing quote, so commas and brackets inside the literal are not counted.
      at = end;
    }
    else if (c == '(' || c == '{' || c == '[')
      ++depth;
    else if (c == ')' || c == '}' || c == ']')
    {
      // At depth 0 this bracket closes the call itself.
      if (depth == 0)
        return;
      --depth;
    }
    else if (c == ',' && depth == 0 && ++argument >= function.first + function.count)
      return;
    else if (c == ';')
      return;
  }
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Scans in two passes: the first collects keys with their offsets, the second turns the offsets
// into line numbers.
void SourceKeys(fs::path const& path, std::string const& name, TKeyUses& uses)
{
  std::string const text = ReadAll(path);
  std::vector<std::pair<std::size_t, std::string>> found;
  for (std::size_t at = 0; at < text.size(); ++at)
  {
    if (text[at] != '(')
      continue;
    // The called name before the parenthesis; "CCreateText(...)(" calls through a functor.
    std::size_t end = at;
    while (end > 0 && text[end - 1] == ' ')
      --end;
    if (end > 0 && text[end - 1] == ')')
    {
      // For CCreateText(a)("KEY") the scan is at the second parenthesis. The first ")" after the
      // nearest CCreateText must be the one just before it, otherwise that bracket closes
      // something else.
      std::size_t const functor = text.rfind("CCreateText(", end);
      if (functor != std::string::npos && text.find(')', functor) == end - 1)
        ArgumentKeys(text, at, SKeyFunction{"CCreateText"}, found);
      continue;
    }
    // Walks back over the word only, so both obj.Text( and Name::Text( give Text. Without a word
    // the name is empty and matches nothing.
    std::size_t begin = end;
    while (begin > 0 && IsWordChar(text[begin - 1]))
      --begin;
    std::string const called = text.substr(begin, end - begin);
    for (SKeyFunction const& function : KEY_FUNCTIONS)
      if (called == function.name)
      {
        ArgumentKeys(text, at, function, found);
        break;
      }
  }
  for (auto const& [offset, key] : found)
  {
    int const line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    uses[key].push_back(name + ":" + std::to_string(line));
  }
}

// The display-name keys of the built-in modifier kinds: the second field of each
// "X(keyword, "KEY", ...)" row of the kinds' table.
void ModifierKindKeys(fs::path const& path, std::string const& name, TKeyUses& uses)
{
  std::string const text = ReadAll(path);
  std::size_t at = 0;
  while ((at = text.find("X(", at)) != std::string::npos)
  {
    std::size_t const open = at + 1;
    // Moves past this "X(" before any test, so each "continue" below resumes at the next one
    // instead of finding the same one again.
    at += 2;
    // The character before the X must not belong to a word, or MAX( would pass for a row. The
    // bound covers an X at the very start of the text.
    if (open >= 2 && IsWordChar(text[open - 2]))
      continue;
    std::size_t const comma = text.find(',', open);
    std::size_t const quote = text.find('"', open);
    if (comma == std::string::npos || quote == std::string::npos || quote < comma)
      continue;
    std::size_t const end = text.find('"', quote + 1);
    std::size_t const close = text.find(')', open);
    // The literal must begin right after the first comma and end before the first ")". For a
    // definition such as X(a, b) the next quote lies beyond the parenthesis, so it is skipped.
    if (end == std::string::npos || close < end || text.find_first_not_of(' ', comma + 1) != quote)
      continue;
    std::string const key = text.substr(quote + 1, end - quote - 1);
    if (!IsKeyText(key))
      continue;
    int const line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(quote), '\n'));
    uses[key].push_back(name + ":" + std::to_string(line));
  }
}

}  // namespace

void CollectModifierKeys(fs::path const& data, fs::path const& sources, TKeyUses& uses)
{
  // Needs only the data folder, so it runs even when no sources are given.
  CDataKeys(data, uses).TableModifiers();
  if (sources.empty())
    return;
  fs::path const table = sources / "game" / "rules" / "modifiertypes.h";
  std::error_code error;
  // With an error code, an absent table is simply skipped instead of throwing.
  if (fs::is_regular_file(table, error))
    ModifierKindKeys(table, fs::relative(table, sources).string(), uses);
}

void CollectDataKeys(fs::path const& data, TKeyUses& uses)
{
  CDataKeys(data, uses).Collect();
}

void CollectCodeKeys(fs::path const& sources, TKeyUses& uses)
{
  for (char const* top : {"engine", "game"})
  {
    std::error_code error;
    std::vector<fs::path> files;
    // The error code keeps a missing folder from throwing: the loop doesn't start, and the other
    // folder is still scanned. If the walk fails midway, the files found so far are still read.
    for (fs::recursive_directory_iterator it(sources / top, error), end; !error && it != end; it.increment(error))
    {
      std::string const suffix = it->path().extension().string();
      if (it->is_regular_file() && (suffix == ".cpp" || suffix == ".h"))
        files.push_back(it->path());
    }
    // Sorted within each top folder, so the places under a key don't depend on the order of the
    // directory walk.
    std::sort(files.begin(), files.end());
    for (fs::path const& file : files)
      SourceKeys(file, fs::relative(file, sources).string(), uses);
  }
}

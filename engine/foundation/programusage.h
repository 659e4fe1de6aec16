// The command line every program shares: `--help` prints the usage and ends with status 0; an
// unknown option is named, the usage printed and the program ends with status 2. Header only,
// so that the small generators that link nothing of the engine use it too.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

struct SProgramOption
{
  char const* name;       // "--days"
  char const* arguments;  // "N", "Y.M.D TAG", "[TAG]" (bracketed words are optional), "" for a flag
  char const* text;       // one line
};

struct SProgramUsage
{
  char const* program;
  std::vector<char const*> synopsis;  // the lines after "usage: "
  std::vector<SProgramOption> options;
};

inline void PrintProgramUsage(std::FILE* to, SProgramUsage const& usage)
{
  for (size_t i = 0; i < usage.synopsis.size(); ++i)
    std::fprintf(to, "%s%s\n", i == 0 ? "usage: " : "       ", usage.synopsis[i]);
  if (!usage.options.empty())
    std::fprintf(to, "options:\n");
  for (SProgramOption const& option : usage.options)
  {
    std::string const head = std::string(option.name) + (*option.arguments ? " " : "") + option.arguments;
    std::fprintf(to, "  %-28s %s\n", head.c_str(), option.text);
  }
}

// "PROGRAM: MESSAGE" and the usage on the error stream; the status a bad command line ends with.
inline int ProgramUsageError(SProgramUsage const& usage, std::string const& message)
{
  std::fprintf(stderr, "%s: %s\n", usage.program, message.c_str());
  PrintProgramUsage(stderr, usage);
  return 2;
}

// An option's whole number from MINIMUM to MAXIMUM; false for anything else ("12x", "", too large).
inline bool ParseProgramNumber(char const* text, long minimum, long maximum, int& value)
{
  char* end = nullptr;
  errno = 0;
  long const number = std::strtol(text, &end, 10);
  if (end == text || *end != 0 || errno != 0 || number < minimum || number > maximum)
    return false;
  value = static_cast<int>(number);
  return true;
}

inline bool IsProgramHelp(char const* argument)
{
  return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0;
}

// Looks over the command line before the program's own parser: -1 when it carries on, 0 after
// --help (the usage on the output stream), 2 after an option the table does not hold. Words
// after an option are its arguments, however they look; "--" ends the options; "-5" is a
// number, not an option.
inline int CheckProgramOptions(int argc, char** argv, SProgramUsage const& usage, int first = 1)
{
  for (int i = first; i < argc; ++i)
  {
    char const* argument = argv[i];
    if (std::strcmp(argument, "--") == 0)
      break;
    if (IsProgramHelp(argument))
    {
      PrintProgramUsage(stdout, usage);
      return 0;
    }
    if (argument[0] != '-' || argument[1] == 0 || (argument[1] >= '0' && argument[1] <= '9') || argument[1] == '.')
      continue;
    SProgramOption const* found = nullptr;
    for (SProgramOption const& option : usage.options)
      if (std::strcmp(option.name, argument) == 0)
        found = &option;
    if (found == nullptr)
      return ProgramUsageError(usage, std::string("unknown option ") + argument);
    // Skip the option's own words: each required one, and an optional one that is no option.
    char const* word = found->arguments;
    while (*word != 0)
    {
      while (*word == ' ')
        ++word;
      if (*word == 0)
        break;
      bool const optional = *word == '[';
      if (std::strncmp(word, "...", 3) != 0 && i + 1 < argc && (!optional || argv[i + 1][0] != '-'))
        ++i;
      while (*word != 0 && *word != ' ')
        ++word;
    }
  }
  return -1;
}

/*
 * Reads the configuration through the engine's reader, then checks its values one after another
 * and stops at the first fault. The keywords are registered before reading, because the reader has
 * to know them. The caller's object is filled directly, so after a failure it may hold part of the
 * file. Releasing comes last, when neither the channels nor the lexer's tokens are needed any
 * more.
 */
#include "lobbyhost/hostconfiguration.h"

#include "engine/foundation/exception.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/lobby/channel.h"
#include "engine/lobby/lobbytables.h"
#include "engine/lobby/metaserverconfiguration.h"

bool LoadHostConfiguration(std::string const& path, CMetaserverConfiguration& configuration, std::string& error)
{
  CMetaserverConfiguration::RegisterKeywords();
  try
  {
    CReader reader(new CTextLexer(CString(path)), CString(path));
    configuration.Read(reader);
    if (!reader.IsOk())
    {
      std::string text = reader.GetErrors().GetStdString();
      // Trailing line breaks are dropped and the text is cut at the first one left, so "a\nb\n" is
      // reported as "a" and the error stays one line.
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
      size_t const end = text.find('\n');
      error = "invalid configuration " + path + ": " + (end == std::string::npos ? text : text.substr(0, end));
      return false;
    }
  }
  catch (CFileException const&)
  {
    error = "cannot read the configuration " + path;
    return false;
  }
  if (!LobbyTables::IsValidGame(configuration.GetGame()))
  {
    error = "invalid key game: \"" + configuration.GetGame().GetStdString() +
            "\" is not one lower-case word of letters, digits and _ (at most 32)";
    return false;
  }
  if (configuration.GetPort() < 1 || configuration.GetPort() > 65535)
  {
    error = "invalid key port: " + std::to_string(configuration.GetPort());
    return false;
  }
  if (configuration.GetName().IsEmpty())
  {
    error = "invalid key name: empty";
    return false;
  }
  if (configuration.GetDatabase().IsEmpty())
  {
    error = "missing key database";
    return false;
  }
  if (configuration.GetIdleSeconds() < 1)
  {
    error = "invalid key idle: " + std::to_string(configuration.GetIdleSeconds());
    return false;
  }
  return true;
}

void ReleaseHostConfiguration(CMetaserverConfiguration& configuration)
{
  // Taking the channels hands them over to this loop, which deletes them.
  for (CChannel* channel : configuration.TakeChannels())
    delete channel;
  // The tokens belong to the lexer class, not to this configuration, so other readers must be
  // finished too.
  CLexer::DestroyTokens();
}

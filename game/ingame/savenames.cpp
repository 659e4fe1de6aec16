/*
 * Cuts a save's file name down to the caption of its row, and builds a proposed name from the
 * country, the date and the kind of game.
 */
#include "game/ingame/savenames.h"

#include <string>

#include "game/state/qrvdate.h"

CString SaveRowCaption(CString const& file)
{
  std::string const name = file.GetStdString();
  // The first match counts: "a.qrv.qrv" becomes "a".
  size_t const at = name.find(".qrv");
  return at == std::string::npos ? file : CString(name.substr(0, at).c_str());
}

CString ProposedSaveName(CString const& country, CQRVDate const& date, bool multiplayer)
{
  CString name = country;
  name.Replace(CString(" "), CString("_"));
  std::string text = (multiplayer ? std::string("mp_") : std::string()) + name.GetStdString() +
                     date.GetDashQrvString().GetStdString();
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32 || c == '/' || c == '\\' || c == ':')
      c = '_';
  return CString(text.c_str());
}

#pragma once
// A launched game's new status reported to the lobby host ("updategamestatus"): stored in the
// created-games row and the open record; a game's first report of finished counts it on every
// participant's ladder row and queues a ladder calculation. Only the game's creator, a staff
// member or an administrator may report.

#include <cstdint>

#include "engine/foundation/array.h"
#include "engine/foundation/string.h"
#include "engine/lobby/metaservercommand.h"

class CUpdateGameStatus : public CMetaserverCommand
{
public:
  static constexpr int TOKEN = 258;
  CUpdateGameStatus() : CMetaserverCommand(TOKEN, CString(), CString()) {}
  CUpdateGameStatus(int gameId, int status, CString const& winner, CArray<CString> const& drawers,
                    CString const& user, CString const& password)
    : CMetaserverCommand(TOKEN, user, password), m_nId(gameId), m_nStatus(status & 0xFF), m_Winner(winner),
      m_Drawers(drawers)
  {
  }
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  int GetSpecificTokenType() override { return TOKEN; }
  CCommand* Clone(CString) override { return new CUpdateGameStatus(*this); }

private:
  // The finished game counted on its participants' ladder rows; false after a failure.
  bool CountOnLadder();
  int32_t m_nId = 0;
  int m_nStatus = 0;
  CString m_Winner;
  CArray<CString> m_Drawers;
};

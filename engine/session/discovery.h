#pragma once
// Local-network discovery: a joining machine looks for hosted games by connecting to every
// address of its /24 network at the game port and asking each host that answers for its game
// information (control message 21; answers 14 the session type, 20 the game status and a bare
// packet with the game name). The client proxy (clientproxy.h) runs the scan, either step by
// step across frames or in one blocking sweep; this header holds the scan's own record and the
// setting that chooses the network it probes.

#include <cstdint>

#include "engine/foundation/string.h"

// One probed address of a scan.
struct SLocalGamesType
{
  // Probe status: not answered yet; connected and asked; the game is listed. Values from 1
  // are otherwise the game status the host reported.
  static constexpr int32_t NOT_ANSWERED = -1;
  static constexpr int32_t ASKED = 0;
  static constexpr int32_t LISTED = 3;

  CString m_Address;                // dotted address
  int32_t m_nStatus = NOT_ANSWERED;
};

// The network a scan probes, as the dotted text up to and including its last "." (for example
// "127.0.0."). Empty, the default, takes this machine's own address.
void SetLocalGamesNetwork(CString const& prefix);
CString const& GetLocalGamesNetwork();
// The prefix a scan probes: the setting, or this machine's own address up to its last ".".
CString GetLocalGamesPrefix();

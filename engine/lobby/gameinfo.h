#pragma once
// The online lobby's record of one game. A session that plays a lobby game keeps one and
// deletes it through the virtual destructor when another replaces it.

class CGameInfo
{
public:
  CGameInfo() = default;
  CGameInfo(CGameInfo const&) = default;
  CGameInfo& operator=(CGameInfo const&) = default;
  virtual ~CGameInfo() = default;
};

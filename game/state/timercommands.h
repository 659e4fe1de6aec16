#pragma once
// The calendar's orders. The daily tick carries the poster's generator state (seed and draw
// count as recorded at the start of its previous daily pass) so that every machine can check
// its own against it; only the host posts it. The speed orders move the game speed by one; only the host gives them.

#include "game/state/gamecommand.h"

class CDailyTickCommand : public CGameCommand
{
public:
  // Seed and count -1: a tick read without its keys is reported out of step.
  CDailyTickCommand();
  CDailyTickCommand(int seed, int randomCount);
  CDailyTickCommand(CDailyTickCommand const& other) = default;

  // The base keys, then value (the seed), then range (the draw count).
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void Execute() override;
  int GetSpecificTokenType() override;
  bool MustSynch() override { return false; }
  CCommand* Clone(CString sessionName) override;
  bool IsValid() override { return true; }
  // Not before this machine has marked the game started, once a start command has run: a
  // day run by the setup would skip what the month pass does only in a started game.
  bool IsDue() override;
  ESenderRule GetSenderRule() const override { return FROM_HOST; }

  int GetSeed() const { return m_nSeed; }
  int GetRandomCount() const { return m_nRandomCount; }

private:
  int m_nSeed;
  int m_nRandomCount;
};

// Moves the game speed by a step; the two speed orders differ only in their keyword and step.
class CGameSpeedCommand : public CGameCommand
{
public:
  CGameSpeedCommand(uint32_t token, int step) : CGameCommand(token), m_nStep(step) {}
  CGameSpeedCommand(CGameSpeedCommand const& other) = default;

  void Execute() override;
  int GetSpecificTokenType() override { return static_cast<int>(GetTokenType()); }
  bool MustSynch() override { return false; }
  bool IsValid() override { return true; }
  // Only the hosting machine sets the pace of the game.
  ESenderRule GetSenderRule() const override { return FROM_HOST; }

private:
  int m_nStep; // +1 or -1
};

class CIncreaseGameSpeedCommand : public CGameSpeedCommand
{
public:
  CIncreaseGameSpeedCommand();
  CCommand* Clone(CString sessionName) override;
};

class CDecreaseGameSpeedCommand : public CGameSpeedCommand
{
public:
  CDecreaseGameSpeedCommand();
  CCommand* Clone(CString sessionName) override;
};

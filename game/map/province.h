#pragma once
// A province of the world map, known everywhere by its id: ids run from 0 to the map's
// province count - 1, and id 0 is the map's placeholder, no province. The map owns the
// records; the game state holds them by id and runs their daily and monthly passes.
//
// This is the record's core only: its id, the passes and the clearing between games.

#include "engine/foundation/persistent.h"

class CProvince : public CPersistent
{
public:
  explicit CProvince(int id);
  ~CProvince() override;

  int GetID() const { return m_nID; }

  // Empties what a game put into the province.
  virtual void Clear();
  virtual void DailyUpdate();
  virtual void MonthlyUpdate();

private:
  int m_nID; // 0 = the placeholder
};

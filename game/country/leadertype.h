#pragma once
// The four kinds of leader: generals and conquistadors command armies, admirals and explorers
// navies. Saved as "general", "admiral", "conquistador", "explorer".

enum LeaderType
{
  LEADER_GENERAL = 0,
  LEADER_ADMIRAL = 1,
  LEADER_CONQUISTADOR = 2,
  LEADER_EXPLORER = 3,
  LEADER_TYPE_COUNT = 4
};

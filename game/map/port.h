#pragma once
// CPort is the harbour of a coastal land province: the one sea zone it opens on, and the
// ships lying in it (not owned) in the order in which selecting the port steps through
// them. The province's map owns its port; a province without a harbour has none.

#include <vector>

class CPort
{
public:
  // What the port needs of a ship in harbour: whose it is.
  class TShip
  {
  public:
    virtual ~TShip() = default;
    virtual int GetCountryIndex() const = 0;
  };

  explicit CPort(int seaZone) : m_nSeaZone(seaZone) {}

  int GetSeaZone() const { return m_nSeaZone; }
  char const* GetName() const { return "port"; }
  // The kind "port" among the selectable kinds (army 0, navy 1, province 2, port 3).
  int GetType() const { return 3; }

  void Enter(TShip* ship) { m_Ships.push_back(ship); }
  void Leave(TShip* ship);
  std::vector<TShip*> const& GetShips() const { return m_Ships; }

  // The ship to select when the player selects the port (null when the harbour is empty). With
  // more than one ship the first goes to the end, then every other country's ship after it,
  // so that selecting again and again steps through the player's own ships.
  TShip* Select(int playerCountryIndex);

private:
  int m_nSeaZone;
  std::vector<TShip*> m_Ships;
};

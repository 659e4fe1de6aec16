#include "game/map/port.h"

#include <algorithm>

void CPort::Leave(TShip* ship)
{
  auto it = std::find(m_Ships.begin(), m_Ships.end(), ship);
  if (it != m_Ships.end())
    m_Ships.erase(it);
}

CPort::TShip* CPort::Select(int playerCountryIndex)
{
  if (m_Ships.empty())
    return nullptr;
  if (m_Ships.size() == 1)
    return m_Ships.front();
  std::rotate(m_Ships.begin(), m_Ships.begin() + 1, m_Ships.end());
  std::vector<TShip*> foreign;
  for (TShip* ship : m_Ships)
    if (ship->GetCountryIndex() != playerCountryIndex)
      foreign.push_back(ship);
  for (TShip* ship : foreign)
  {
    m_Ships.erase(std::find(m_Ships.begin(), m_Ships.end(), ship));
    m_Ships.push_back(ship);
  }
  return m_Ships.front();
}

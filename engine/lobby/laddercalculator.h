#pragma once
// One finished ladder game waiting for its rating: the winner (all bits set when none), the
// losers and the drawers by user id. The host queues it and its periodic pass takes it out.

#include <cstdint>

#include "engine/foundation/array.h"
#include "engine/foundation/associativearray.h"

class CLadderCalculator
{
public:
  static constexpr uint32_t NO_WINNER = 0xFFFFFFFFu;

  CLadderCalculator(unsigned int winner, CArray<unsigned int> const& losers, CArray<unsigned int> const& drawers);

  unsigned int GetWinner() const { return m_nWinner; }
  CArray<unsigned int> const& GetLosers() const { return m_Losers; }
  CArray<unsigned int> const& GetDrawers() const { return m_Drawers; }
  double GetFirstCoefficient() const { return m_fFirst; }
  double GetSecondCoefficient() const { return m_fSecond; }

private:
  double m_fFirst = 0.0;
  double m_fSecond = 0.0;
  unsigned int m_nWinner;
  CArray<unsigned int> m_Losers;
  CArray<unsigned int> m_Drawers;
  CValueAssociativeArray<unsigned int, double> m_Ratings;
};

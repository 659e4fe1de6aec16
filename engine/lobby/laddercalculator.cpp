/*
 * Copies a finished game's result into the calculator, logs the winner's id and sets the two
 * coefficients.
 */
#include "engine/lobby/laddercalculator.h"

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"

CLadderCalculator::CLadderCalculator(unsigned int winner, CArray<unsigned int> const& losers,
                                     CArray<unsigned int> const& drawers)
  : m_nWinner(winner), m_Losers(losers), m_Drawers(drawers)
{
  Log(__FILE__, __LINE__, LogCategory::METASERVER) << "Calculator: Creating calculator. Winner is " << winner
                                                   << std::endl;
  m_fFirst = 1.0;
  // Widened from float, so the stored value is about 0.1000000015, not the double 0.1.
  m_fSecond = static_cast<double>(0.1f);
}

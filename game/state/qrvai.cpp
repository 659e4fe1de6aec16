#include "game/state/qrvai.h"

#include "game/ai/aiking.h"

CQRVAI::CQRVAI(CCountryTag const& country) : m_Country(country), m_pKing(std::make_unique<CAIKing>(country)) {}

CQRVAI::~CQRVAI()
{
  // The king's subtree is cancelled, every agent killed on the way deleted with the king.
  m_pKing->Cleanup();
}

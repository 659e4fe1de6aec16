/*
 * Fills a tree kind from its block; without a tree_density key the density stays 1.0.
 */
#include "game/map/maptree.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"

void CTree::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_texture: reader.Read(m_Texture); break;
  case KW_tree_density: reader.Read(m_fDensity); break;
  default: reader.SkipToken(); break;
  }
}

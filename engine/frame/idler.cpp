/*
 * Hands out the do-nothing idler behind the abstract interface type.
 */
#include "engine/frame/idler.h"

std::unique_ptr<CIdler> CIdler::CreateNull()
{
  return std::make_unique<CNullIdler>();
}

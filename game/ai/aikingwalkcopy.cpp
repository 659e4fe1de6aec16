/*
 * Defines the static buffers for the two element types and instantiates the template for them; a
 * further type needs both here.
 */
#include "game/ai/aikingwalkcopy.h"

// Initialised as constants: read without a guard.
template <>
CKingWalkCopy<CUnit*>::SBuffers CKingWalkCopy<CUnit*>::s_Buffers{};
template <>
CKingWalkCopy<CProvince*>::SBuffers CKingWalkCopy<CProvince*>::s_Buffers{};

template <typename T>
void CKingWalkCopy<T>::AddBuffer()
{
  s_Buffers.buffers.emplace_back();
}

template class CKingWalkCopy<CUnit*>;
template class CKingWalkCopy<CProvince*>;

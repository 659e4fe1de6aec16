#pragma once
// The factory of a list that holds records of one class: a new default record for any key.

#include "engine/foundation/persistent.h"

template <class T>
class CSimpleFactory : public CFactory
{
public:
  using CFactory::Create;
  CPersistent* Create(CReader&, int) override { return new T(); }
};

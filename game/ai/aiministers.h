#pragma once
// The king's ministers, the admiral and the transport minister. Each is built, listed and
// started by the king. The builder, the expansion, financial and religion ministers have their
// own files, as have the admiral, the transport minister and the garrison and recruit
// ministers; the others' work (diplomacy and spying) comes with the code that fills them, and
// until then each only keeps its place in the tree.

#include "game/ai/aiadmiral.h"
#include "game/ai/aibuilder.h"
#include "game/ai/aiexpansion.h"
#include "game/ai/aifinancial.h"
#include "game/ai/aigarrison.h"
#include "game/ai/aiplan.h"
#include "game/ai/airecruit.h"
#include "game/ai/aireligion.h"
#include "game/ai/aitransport.h"

class CAIForeignMinister : public CAIMinister
{
public:
  using CAIMinister::CAIMinister;
  CString GetName() const override { return CString("Foreign Minister"); }
};

class CAISpyMinister : public CAIMinister
{
public:
  using CAIMinister::CAIMinister;
  CString GetName() const override { return CString("Spy Minister"); }
};

// The game. See game/app/gamemain.h.
#include "game/app/gamemain.h"

int main(int argc, char** argv)
{
  return GameMain(argc, argv);
}

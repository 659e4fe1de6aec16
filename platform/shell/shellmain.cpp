#include "platform/shell/shellmain.h"

#include "platform/shell/application.h"
#include "platform/shell/gamehooks.h"
#include "platform/shell/simplesound.h"

int ShellMain(int argc, char** argv) {
  Halvik::SGameHooks hooks;
  hooks.systemInits = gameSystemInits;
  hooks.mainEntryPoint = gameMainEntryPoint;
  hooks.mainTick = gameMainTick;
  hooks.mainShutdown = gameMainShutdown;
  hooks.suspendedRender = gameSuspendedRender;
  // The desktop program plays through SDL_mixer; without this the system hands out null players.
  CSimpleSound::RegisterPlayerFactories();
  return Halvik::CShellApplication::Run(argc, argv, hooks);
}

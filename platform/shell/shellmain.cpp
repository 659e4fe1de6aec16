#include "platform/shell/shellmain.h"

#include "platform/shell/application.h"
#include "platform/shell/gamehooks.h"

int ShellMain(int argc, char** argv) {
  Halvik::SGameHooks hooks;
  hooks.systemInits = gameSystemInits;
  hooks.mainEntryPoint = gameMainEntryPoint;
  hooks.mainTick = gameMainTick;
  hooks.mainShutdown = gameMainShutdown;
  hooks.suspendedRender = gameSuspendedRender;
  return Halvik::CShellApplication::Run(argc, argv, hooks);
}

#pragma once
// An idler is what the main loop drives: one mode of the program (the front end, the running
// game, the end-of-game chronicle, a developer tool), doing one frame of update, input and
// rendering per Idle. There is always exactly one current idler, owned by the application;
// the application hands it the input devices, lets it make its device objects when it is
// installed and free them before it is replaced, and passes it every mouse and key event of
// the window procedure (QueueInput). CNullIdler does nothing and stands in until the first
// real idler is installed.

#include <memory>

class CInputEvent;
class CKeyBoard;
class CMouse;

class CIdler
{
public:
  virtual ~CIdler() = default;
  // One frame of work.
  virtual void Idle() = 0;
  // The application's devices; not owned.
  virtual void InitInput(CMouse* mouse, CKeyBoard* keyboard) = 0;
  // Creates what the idler draws with; called when the idler is installed.
  virtual void RestoreDeviceObjects() = 0;
  // Releases it; called before the idler is replaced and at shut-down.
  virtual void FreeDeviceObjects() = 0;
  // Called once after RestoreDeviceObjects when the idler is installed.
  virtual void PostGraphicsInit() {}
  virtual void ReturnFromBehaviour(bool) {}
  virtual void QueueKeyboardInput(unsigned int, int) {}
  // Receives every mouse and key event the window procedure produces.
  virtual void QueueInput(CInputEvent const&) {}

  // A new null idler, owned by the caller.
  static std::unique_ptr<CIdler> CreateNull();
};

class CNullIdler : public CIdler
{
public:
  void Idle() override {}
  void InitInput(CMouse*, CKeyBoard*) override {}
  void RestoreDeviceObjects() override {}
  void FreeDeviceObjects() override {}
};

#pragma once
// A device-loss listener: an object holding resources in the device's default pool registers
// with the graphics owner, which calls OnLostDevice before a reset (release them) and
// OnResetDevice after it (create them again). The owner does not own its listeners; each
// unregisters in its destructor.

class CLostDeviceInterface
{
public:
  virtual void OnLostDevice() {}
  virtual void OnResetDevice() {}
  virtual ~CLostDeviceInterface() = default;
};

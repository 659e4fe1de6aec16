#pragma once
// A short-lived interface object (a dialog, a blinking icon) that its owner updates once a
// frame until it answers false; the owner then deletes it through this base.

class CUpdateable
{
public:
  virtual ~CUpdateable() = default;
  // One frame; false once the object is finished.
  virtual bool Update() = 0;
};

#pragma once
// An object id names one registered object on every machine of a session. Ids whose type is
// at most CID::LAST_FIXED_TYPE are fixed (the well-known handler ids and the historical people
// of the data files); ids issued at run time carry LAST_FIXED_TYPE plus the issuing machine's id
// as their type and a number counted up on that machine, so ids from two machines never collide.

#include <cstdint>

class CID
{
public:
  // Highest type of the fixed range; run-time types are this plus the machine id (from 1).
  static constexpr uint32_t LAST_FIXED_TYPE = 4712;

  constexpr CID() : _nType(0), _nNumber(0) {}
  constexpr CID(uint32_t type, uint32_t number) : _nType(type), _nNumber(number) {}

  constexpr uint32_t GetType() const { return _nType; }
  constexpr uint32_t GetNumber() const { return _nNumber; }
  // The number under its script name ("id").
  constexpr uint32_t GetId() const { return _nNumber; }
  void SetType(uint32_t type) { _nType = type; }
  void SetNumber(uint32_t number) { _nNumber = number; }
  void SetId(uint32_t number) { _nNumber = number; }

  constexpr bool IsFixed() const { return _nType <= LAST_FIXED_TYPE; }
  constexpr bool IsNull() const { return _nType == 0 && _nNumber == 0; }

  // type * 65536 + number, wrapping in 32 bits: the registry's bucket key.
  constexpr uint32_t GetHashValue() const { return _nType * 65536u + _nNumber; }

  constexpr bool operator==(CID const& other) const = default;

private:
  uint32_t _nType;   // id type: fixed kind, or LAST_FIXED_TYPE + issuing machine
  uint32_t _nNumber; // number within the type
};

// VORTEN base: the program's exception classes.
//
// Every error that the program raises on purpose derives from EVortenError, so a command
// can catch all of them in one place and show the message as it stands:
//   EAssignError   an entry (typed number, cell text) that cannot be stored
//   EInOutError    a file that cannot be opened or read, or whose contents are damaged
//   EMathError     a floating-point or integer fault in a typed entry; an entry never
//                  stores an infinity or a not-a-number value
//   EDLLError      loading the analysis library or finding its entry point
#pragma once

#include <stdexcept>
#include <string>

namespace vorten {

/// Base of every exception that the program raises itself.
class EVortenError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// An entry could not be evaluated or does not fit its column or field.
class EAssignError : public EVortenError {
public:
  using EVortenError::EVortenError;
};

/// A file could not be opened or read, or its contents are not what the reader expects.
/// ErrorCode is the system's error number for open and read failures, 0 for contents.
class EInOutError : public EVortenError {
public:
  explicit EInOutError(const std::string& message, int errorCode = 0) : EVortenError(message), fErrorCode(errorCode) {}
  int ErrorCode() const noexcept { return fErrorCode; }

private:
  int fErrorCode;
};

/// Arithmetic fault in an entry.
class EMathError : public EVortenError {
public:
  using EVortenError::EVortenError;
};

/// Floating-point division of a non-zero value by zero, or a pole such as ln 0.
class EZeroDivide : public EMathError {
public:
  EZeroDivide() : EMathError("Floating point division by zero") {}
};

/// A floating-point result too large for the extended type.
class EOverflow : public EMathError {
public:
  EOverflow() : EMathError("Floating point overflow") {}
};

/// An operation without a real result (square root or logarithm of a negative number,
/// 0/0, arcsine beyond 1), or a value outside the integer range it must be converted to.
class EInvalidOp : public EMathError {
public:
  EInvalidOp() : EMathError("Invalid floating point operation") {}
};

/// Integer remainder by zero.
class EDivByZero : public EMathError {
public:
  EDivByZero() : EMathError("Integer division by zero") {}
};

/// Loading a shared library or finding an entry point failed.
class EDLLError : public EVortenError {
public:
  using EVortenError::EVortenError;
};

/// An entry point was asked of a library that is not loaded.
class EDLLNotOpenError : public EDLLError {
public:
  using EDLLError::EDLLError;
};

/// The library file could not be located.
class EFileNotFoundError : public EDLLError {
public:
  using EDLLError::EDLLError;
};

/// The library was found but its initialisation failed.
class EInitError : public EDLLError {
public:
  using EDLLError::EDLLError;
};

}  // namespace vorten

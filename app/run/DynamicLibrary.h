// VORTEN analysis run: a shared library loaded by path, and its entry points.
//
// TDynamicLibrary keeps the rules of the run's library loading: a missing file shows
// "Error Loading Library, error code = 2" with the loader's text on the next line and
// returns with nothing loaded; a file that is there but whose dependencies cannot be
// found raises EFileNotFoundError "Library could not be located"; any other failure of
// loading or of finding an entry shows the generic message with code 0. Messages go to
// the sink given at construction (a box in the desktop program, standard error in the
// runner). The library is unloaded when the object is destroyed.
#pragma once

#include <functional>
#include <string>

#include "base/Errors.h"

namespace vorten {

class TDynamicLibrary {
public:
  using TMessageSink = std::function<void(const std::string&)>;

  explicit TDynamicLibrary(TMessageSink sink = {});
  ~TDynamicLibrary();
  TDynamicLibrary(const TDynamicLibrary&) = delete;
  TDynamicLibrary& operator=(const TDynamicLibrary&) = delete;

  const std::string& FileName() const noexcept { return fFileName; }
  /// Unloads a loaded library first, then keeps the new path.
  void SetFileName(const std::string& fileName);
  bool IsOpen() const noexcept { return fHandle != nullptr; }

  /// Loads the library from FileName when it is not loaded (see the banner for failures).
  void Open();
  /// SetFileName, then Open.
  void OpenFile(const std::string& fileName);
  /// Address of the exported function; EDLLNotOpenError "Library is not open" when no
  /// library is loaded; null (after the message) when there is no such export.
  void* FindProcedure(const std::string& name);
  /// Unloads a loaded library.
  void Close();

private:
  void Show(const std::string& message) const;

  TMessageSink fSink;
  std::string fFileName;
  void* fHandle = nullptr;
};

}  // namespace vorten

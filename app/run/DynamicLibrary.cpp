// VORTEN analysis run: shared-library loading over dlopen.
#include "app/run/DynamicLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>

namespace vorten {

TDynamicLibrary::TDynamicLibrary(TMessageSink sink) : fSink(std::move(sink)) {}

TDynamicLibrary::~TDynamicLibrary() { Close(); }

void TDynamicLibrary::SetFileName(const std::string& fileName) {
  Close();
  fFileName = fileName;
}

void TDynamicLibrary::Show(const std::string& message) const {
  if (fSink) fSink(message);
}

void TDynamicLibrary::Open() {
  if (fHandle) return;
  // Clears any earlier loader error so the text read after a failed dlopen belongs to this call.
  dlerror();
  // RTLD_NOW resolves every symbol at load, so unresolved symbols fail here, not at the first
  // call; RTLD_LOCAL keeps the library's symbols out of later loads' lookups.
  fHandle = dlopen(fFileName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (fHandle) return;
  const char* why = dlerror();
  const std::string text = why ? why : "";
  // A file missing at its path is reported with ENOENT's code and nothing loaded, without raising.
  if (access(fFileName.c_str(), F_OK) != 0) {
    Show("Error Loading Library, error code = " + std::to_string(ENOENT) + "\n" + text);
    return;
  }
  // The file is there: a library it needs is missing, or it is no library at all.
  if (text.find("cannot open shared object file") != std::string::npos)
    throw EFileNotFoundError("Library could not be located");
  Show("Error Loading Library, error code = 0\n" + text);
}

void TDynamicLibrary::OpenFile(const std::string& fileName) {
  SetFileName(fileName);
  Open();
}

void* TDynamicLibrary::FindProcedure(const std::string& name) {
  if (!fHandle) throw EDLLNotOpenError("Library is not open");
  // Clears the error state so a null result reports only this lookup's text.
  dlerror();
  void* address = dlsym(fHandle, name.c_str());
  if (!address) {
    const char* why = dlerror();
    Show("Error Getting Function, error code = 0\n" + std::string(why ? why : ""));
  }
  return address;
}

void TDynamicLibrary::Close() {
  if (!fHandle) return;
  dlclose(fHandle);
  // Cleared so a second Close, or the destructor after Close, does nothing.
  fHandle = nullptr;
}

}  // namespace vorten

// VORTEN base: the names of a project's companion files.
#include "base/FileName.h"

namespace vorten {

std::string ChangeFileExt(const std::string& fileName, const std::string& extension) {
  const std::size_t slash = fileName.find_last_of('/');
  const std::size_t dot = fileName.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    return fileName.substr(0, dot) + extension;
  return fileName + extension;
}

}  // namespace vorten

// VORTEN base: the one rule for the names of a project's companion files.
//
// The report, plot data, run notes, graph settings and companion file of a project are
// named by changing the extension of the project file: the part after the last point of
// the file name (the point included), or nothing when the name has no point.
#pragma once

#include <string>

namespace vorten {

/// The file name with its extension changed to extension (".vt4o"), or with extension
/// appended when the name (the last path component) holds no point.
std::string ChangeFileExt(const std::string& fileName, const std::string& extension);

}  // namespace vorten

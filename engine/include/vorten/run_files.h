// VORTEN engine header: which paths may stand as the files a run writes (report, plot data, run notes).
//
// A run writes its report and plot data from their start and creates the run notes when
// they are missing. Each of the three may be missing, a regular file, or a symbolic link
// (the run removes the link and makes a new regular file in its place, leaving the link's
// target untouched). Anything else standing at the name, a FIFO, a device, a folder or a
// socket, refuses the whole run before any file is opened: writing to it could block for
// ever or reach something that is not a file.
//
// The engine checks this before it opens anything; the programs that start a run ask the
// same question to tell the user which file refused it.
#pragma once

#include <sys/stat.h>

#include <initializer_list>
#include <string>

namespace vorten {

/// True when nothing stands at path, or a regular file, or a symbolic link (not followed).
/// A path that cannot be examined for another reason (an unreadable folder, a path
/// through a file) counts as usable here: opening it then fails as it would for any file.
inline bool isUsableRunFile(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return true;
  return S_ISREG(st.st_mode) || S_ISLNK(st.st_mode);
}

/// The first of the three run files that is not usable, in the order report, plot data,
/// run notes; empty when all three are usable. Empty paths are skipped.
inline std::string firstUnusableRunFile(const std::string& reportPath, const std::string& plotPath,
                                        const std::string& notesPath) {
  for (const std::string* path : {&reportPath, &plotPath, &notesPath})
    if (!path->empty() && !isUsableRunFile(*path)) return *path;
  return {};
}

}  // namespace vorten

// VORTEN engine: opening the files of a run without following a link when writing and
// without ever blocking.
//
// Every file is opened non-blocking, so that a FIFO or a device standing at its name cannot
// hold the open; the descriptor is then examined, and anything that is not a regular file
// is closed again and refused. Files are written through std::FILE streams once the
// descriptor is known to be a regular file.
#pragma once

#include <cstdio>
#include <string>

namespace vorten::engine {

/// What opening a file came to.
enum class OpenOutcome {
  kOpened,      ///< a regular file, open
  kCannotOpen,  ///< the system refused to open it (missing folder, no permission, ...)
  kNotRegular,  ///< something other than a regular file stands at the name
};

/// Opens a run file for writing: truncated to nothing (`append` false) or appended to and
/// created when missing (`append` true). A symbolic link at the name is removed and a new
/// regular file made in its place; the link's target is never touched. Returns the stream
/// (nullptr unless `outcome` is kOpened).
std::FILE* openRunFileForWriting(const std::string& path, bool append, OpenOutcome& outcome);

/// Reads a whole regular file into `text` (links are followed). False when it cannot be
/// opened, is not a regular file, or a read fails; `text` is then unspecified.
bool readRegularFile(const std::string& path, std::string& text);

/// Opens a regular file for reading (links are followed); nullptr when it cannot be opened
/// or is not a regular file.
std::FILE* openRegularFileForReading(const std::string& path);

}  // namespace vorten::engine

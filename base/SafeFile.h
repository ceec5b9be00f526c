// VORTEN base: writing a file without ever destroying the previous good copy.
//
// What a write to a name does depends on what stands there:
//   - nothing, or a regular file: the new contents go to a temporary file in the same
//     folder, which is flushed to the disk and renamed over the old file only when it has
//     been written completely; on any failure the temporary file is removed and the old
//     file stays as it was. The new file keeps the old file's permissions (a new file
//     gets those the user's umask gives, read once when the program starts);
//   - a symbolic link: it is followed to its final target (also when that does not exist
//     yet), and that file is written as above; the link stays;
//   - a character device or a named pipe (FIFO): the contents are written straight into
//     it. The open never waits: a pipe that no program reads from is an error at once. A
//     device or a pipe is never renamed over or removed;
//   - a folder or anything else: refused.
// Every failure raises EInOutError "Cannot write file "<name>": <reason>".
#pragma once

#include <string>
#include <string_view>

namespace vorten {

/// A scratch file for the new contents of a target, put in place by Commit and removed
/// otherwise. For a regular target it lies beside the target's final file; for a device
/// or a pipe it lies in the temporary folder and Commit copies it into the target.
class TTempFileBeside {
public:
  /// Creates the empty scratch file. Raises EInOutError when the target cannot be written
  /// (a folder, a socket) or the folder cannot take the scratch file.
  explicit TTempFileBeside(std::string targetName);
  ~TTempFileBeside();
  TTempFileBeside(const TTempFileBeside&) = delete;
  TTempFileBeside& operator=(const TTempFileBeside&) = delete;

  /// The scratch file, for writers that need a path of their own.
  const std::string& Path() const noexcept { return fPath; }

  /// Replaces the scratch file's contents. Raises EInOutError.
  void Write(std::string_view content);

  /// Puts the scratch file's contents in place: flushed to the disk, given the target's
  /// permissions and renamed over the target's final file; or copied into the device or
  /// pipe. Raises EInOutError; the scratch file is removed then.
  void Commit();

private:
  std::string fName;    ///< the name as given, for messages and for opening a stream target
  std::string fTarget;  ///< the file that is replaced: the final target of a link, else the name
  std::string fPath;
  bool fStream = false;  ///< the target is a character device or a pipe
  bool fCommitted = false;
};

/// Writes content to fileName as the banner says. Raises EInOutError and leaves an
/// existing file unchanged on failure.
void WriteFileReplacing(const std::string& fileName, std::string_view content);

}  // namespace vorten

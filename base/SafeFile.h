// VORTEN project layer: writing a file without ever destroying the previous good copy.
//
// The new contents go to a temporary file in the same folder, which is renamed over the
// old file only when it has been written completely; on any failure the temporary file is
// removed and the old file stays as it was. A target that is a symbolic link is resolved
// first, so the link stays and the file it points to is replaced; the new file keeps the
// old file's permissions.
#pragma once

#include <string>
#include <string_view>

namespace vorten {

/// A temporary file beside a target file, renamed onto the target by Commit and removed
/// otherwise.
class TTempFileBeside {
public:
  /// Creates an empty temporary file in the target's folder. Raises EInOutError when the
  /// folder cannot take it.
  explicit TTempFileBeside(std::string targetName);
  ~TTempFileBeside();
  TTempFileBeside(const TTempFileBeside&) = delete;
  TTempFileBeside& operator=(const TTempFileBeside&) = delete;

  const std::string& Path() const noexcept { return fPath; }

  /// Replaces the temporary file's contents (flushed to the disk). Raises EInOutError.
  void Write(std::string_view content);

  /// Gives the file the permissions the target has (or a new file would get), and renames
  /// it over the target. Raises EInOutError; the temporary file is removed then.
  void Commit();

private:
  std::string fTarget;
  std::string fPath;
  bool fCommitted = false;
};

/// Writes content to fileName through a temporary file beside it. Raises EInOutError
/// "Cannot write file "<name>": <reason>" and leaves an existing file unchanged on failure.
void WriteFileReplacing(const std::string& fileName, std::string_view content);

}  // namespace vorten

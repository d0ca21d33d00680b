/*
 * File-system helpers for POSIX paths, with '/' as the separator: kinds of paths, making folders,
 * replacing a file's contents as one step, removing and renaming files, and building paths.
 * ReplaceFileContents writes into a fresh temporary file beside the target, copies the old
 * permission bits onto it, syncs it and renames it over the target. A reader therefore sees either
 * the old contents or the new ones. CheckReplaceable tells beforehand whether such a replacement
 * of a path would be refused.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/posix/system_error_posix.h"

namespace velmaran::platform {

PathKind KindOfPath(const std::string& utf8Path) {
  struct stat info {};
  // stat follows symbolic links, so a link to a file counts as File and a dangling link as
  // Missing.
  if (::stat(utf8Path.c_str(), &info) != 0) return PathKind::Missing;
  if (S_ISREG(info.st_mode)) return PathKind::File;
  if (S_ISDIR(info.st_mode)) return PathKind::Folder;
  return PathKind::Other;
}

bool IsWritableFolder(const std::string& utf8Folder) {
  // An empty folder means the current one; access checks with the real user and group ids.
  return ::access(utf8Folder.empty() ? "." : utf8Folder.c_str(), W_OK) == 0;
}

bool MakeFolders(const std::string& utf8Folder, SystemError& error) {
  std::error_code code;
  // create_directories also succeeds when the folder already exists.
  std::filesystem::create_directories(utf8Folder, code);
  if (!code) return true;
  error = ErrorFromErrno(code.value());
  return false;
}

bool ReplaceFileContents(const std::string& utf8Path, std::string_view bytes, SystemError& error) {
  std::string target = utf8Path;
  struct stat old {};
  // A link keeps pointing at the file it names: the file behind it is replaced.
  if (::lstat(target.c_str(), &old) == 0 && S_ISLNK(old.st_mode)) {
    std::error_code code;
    // canonical resolves every link in the path and fails on a dangling one, which refuses the
    // replacement.
    target = std::filesystem::canonical(target, code).string();
    if (code) {
      error = ErrorFromErrno(code.value());
      return false;
    }
  }
  // The mode saved here is copied onto the temporary file below.
  const bool existed = ::stat(target.c_str(), &old) == 0;

  File file;
  std::string temporary;
  for (int attempt = 0; !file.IsOpen(); ++attempt) {
    // For example, target "a.csv" and pid 4321 give "a.csv.tmp4321-0" first; a taken name gives
    // EEXIST and the next number, for up to 100 tries.
    temporary = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    if (file.CreateNew(temporary, error)) break;
    if (error.code != EEXIST || attempt == 99) return false;
  }
  bool ok = true;
  // The mask keeps the permission bits plus setuid, setgid and sticky, and drops the file type.
  if (existed && ::chmod(temporary.c_str(), old.st_mode & 07777) != 0) {
    error = LastError();
    ok = false;
  }
  for (size_t done = 0; ok && done < bytes.size();) {
    const int64_t wrote = file.Write(bytes.data() + done, bytes.size() - done, error);
    if (wrote <= 0) {
      // A write of zero bytes is taken as a full disk.
      if (wrote == 0) error = {ErrorKind::DiskFull, ENOSPC};
      ok = false;
    } else {
      done += static_cast<size_t>(wrote);
    }
  }
  // The contents reach the disk before the rename makes the name point at them.
  ok = ok && file.Sync(error);
  // Close runs even after a failure, so the descriptor is always let go of.
  ok = file.Close(error) && ok;
  if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
    error = LastError();
    ok = false;
  }
  // On any failure only the temporary file is removed; the target keeps its old contents.
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

bool RemoveFile(const std::string& utf8Path) { return ::unlink(utf8Path.c_str()) == 0; }

// POSIX names take any bytes except '/' and NUL, so every name is accepted here.
bool CheckFileName(const std::string&, SystemError&) { return true; }

bool CheckReplaceable(const std::string& utf8Path, SystemError& error) {
  struct stat info {};
  if (::lstat(utf8Path.c_str(), &info) != 0) {
    if (errno == ENOENT) return true;
    error = LastError();
    return false;
  }
  // A link is accepted because ReplaceFileContents replaces the file behind it.
  if (S_ISLNK(info.st_mode)) return true;
  if (S_ISDIR(info.st_mode)) {
    error = {ErrorKind::IsAFolder, EISDIR};
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = {ErrorKind::NotAFile, 0};
    return false;
  }
  // A file made read-only keeps being refused, as writing into it would be.
  if (::access(utf8Path.c_str(), W_OK) != 0) {
    error = LastError();
    return false;
  }
  return true;
}

bool RenameOver(const std::string& utf8From, const std::string& utf8To, SystemError& error) {
  if (::rename(utf8From.c_str(), utf8To.c_str()) == 0) return true;
  error = LastError();
  return false;
}

}  // namespace velmaran::platform

namespace velmaran::platform {

// For example, "/a/b.txt" gives "/a", "/b" gives "/", and "b" gives "".
std::string FolderOfPath(const std::string& utf8Path) {
  const size_t slash = utf8Path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : utf8Path.substr(0, slash);
}

// For example, ("out/", "x") and ("out", "x") both give "out/x", and ("", "x") gives "x".
std::string JoinPath(const std::string& utf8Folder, const std::string& utf8Name) {
  if (utf8Folder.empty()) return utf8Name;
  return utf8Folder.back() == '/' ? utf8Folder + utf8Name : utf8Folder + "/" + utf8Name;
}

// Compares device and inode after following links; it is false when either path cannot be looked
// up.
bool SameFile(const std::string& utf8First, const std::string& utf8Second) {
  struct stat first {};
  struct stat second {};
  return ::stat(utf8First.c_str(), &first) == 0 && ::stat(utf8Second.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace velmaran::platform

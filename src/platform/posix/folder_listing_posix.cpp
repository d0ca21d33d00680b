/*
 * Lists a folder with opendir and readdir, skipping "." and ".." and keeping the order readdir
 * gives.
 */
#include <dirent.h>

#include <cstring>

#include "platform/folder_listing.h"
#include "platform/posix/system_error_posix.h"

namespace velmaran::platform {

bool ListFolder(const std::string& utf8Folder, std::vector<std::string>& names, SystemError& error) {
  names.clear();
  DIR* folder = ::opendir(utf8Folder.empty() ? "." : utf8Folder.c_str());
  if (folder == nullptr) {
    error = LastError();
    return false;
  }
  for (;;) {
    // readdir tells its end from its failure only through errno.
    errno = 0;
    const dirent* entry = ::readdir(folder);
    if (entry == nullptr) break;
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    names.emplace_back(entry->d_name);
  }
  // errno is read right after the loop, before closedir can change it; 0 means the end was
  // reached.
  const int failure = errno;
  ::closedir(folder);
  if (failure != 0) {
    error = ErrorFromErrno(failure);
    // A partial list is dropped, so a failure leaves names empty.
    names.clear();
    return false;
  }
  return true;
}

}  // namespace velmaran::platform

/*
 * Creates a folder with a random name under the system temporary directory for one test, and
 * removes it with its contents when the object is destroyed.
 */
#include "test_support/temp_dir.h"

#include <random>
#include <stdexcept>

#include "test_support/files.h"

namespace velmaran::testing {

TempDir::TempDir() {
  std::random_device random;
  const std::filesystem::path temporary = std::filesystem::temp_directory_path();
  // Tries up to 100 random names. create_directory returns false without an error for a name that
  // exists, so only real failures stop the loop and throw.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate = temporary / ("velmaran-test-" + std::to_string(random()));
    std::error_code error;
    // False when it exists already: another name is tried.
    if (std::filesystem::create_directory(candidate, error)) {
      path_ = candidate;
      return;
    }
    if (error) break;
  }
  throw std::runtime_error("cannot make a temporary folder in " + Utf8Name(temporary));
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Owner rights come back first, so a folder a test made unreadable can still be removed. Errors
  // are ignored because the destructor must not throw.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(path_, ignored);
}

// Utf8Path makes a non-ASCII file name count as UTF-8.
std::string TempDir::Name(const std::string& file) const { return Utf8Name(path_ / Utf8Path(file)); }

}  // namespace velmaran::testing

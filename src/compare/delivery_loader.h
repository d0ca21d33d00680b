#pragma once
// Reading a delivery into memory: every file of the data set once, record by
// record, as the conversion's readers split them into records and groups.
#include <array>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "compare/delivery.h"

namespace velmaran::compare {

// The file of the data set with an extension (".pnt"), as found beside the
// header; empty when there is none.
using DeliveryPathOf = std::function<std::string(std::string_view extension)>;

// Which files of a delivery being read are read already, for a reader of the
// other delivery on another thread that shares their lines.
class FilesRead {
 public:
  // Told by the delivery's reader: the file is read (or not there).
  void Done(FileKind kind);
  // Told by the delivery's reader when it stops: no more files come.
  void Stopped();
  // Waits until the file is read; false when the reader stopped first.
  bool WaitFor(FileKind kind) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::array<bool, kFileKinds> done_{};
  bool stopped_ = false;
};

// How a delivery's reading goes beside the other's: with `sameBytes` (the
// other delivery, whose reader tells `sameRead`), a line with the same bytes
// as a line of that one's at about the same place in the same list keeps no
// copy of its own but points at those: a corrected delivery is mostly the
// first one, and both are held at once. `read` is told of each file read.
struct ReadBeside {
  const Delivery* sameBytes = nullptr;
  const FilesRead* sameRead = nullptr;
  FilesRead* read = nullptr;
};

// Reads the delivery whose files pathOf finds into `delivery`; a file that is
// not there is left empty. A file that is there but cannot be read, or holds
// a NUL byte, stops with a RunError naming it, as it stops the conversion.
void LoadDelivery(Delivery& delivery, std::string_view dataSetName, const DeliveryPathOf& pathOf,
                  const ReadBeside& beside = {});

}  // namespace velmaran::compare

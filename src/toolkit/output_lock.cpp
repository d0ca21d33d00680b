/*
 * Takes the output lock through platform::FileLock, writing into it the note "velmaran <process
 * number>" followed by CR LF. When another run holds the lock, its note is read back, and any
 * process number in it goes into the message. Any other failure becomes an I/O error naming the
 * file.
 */
#include "toolkit/output_lock.h"

#include "platform/process_id.h"
#include "toolkit/io_error.h"
#include "toolkit/run_error.h"

namespace velmaran::toolkit {
namespace {

constexpr std::string_view kNoteStart = "velmaran ";

// The process number in a note "velmaran <number>\r\n"; empty when it holds none.
std::string ProcessOf(const std::string& note) {
  // A note of another kind, or an empty one, yields no number, and the message then leaves out the
  // process.
  if (note.compare(0, kNoteStart.size(), kNoteStart) != 0) return {};
  std::string number;
  // Digits are taken up to the first non-digit, so the CR LF ends the number. A note with no
  // digits after the prefix also gives empty.
  for (size_t at = kNoteStart.size(); at < note.size() && note[at] >= '0' && note[at] <= '9'; ++at) {
    number.push_back(note[at]);
  }
  return number;
}

}  // namespace

void OutputLock::Take(const std::string& cp932Path) {
  const std::string note = std::string(kNoteStart) + std::to_string(platform::CurrentProcessId()) + "\r\n";
  std::string heldBy;
  platform::SystemError error;
  switch (lock_.Take(NativePath(cp932Path), note, heldBy, error)) {
    case platform::FileLock::Outcome::Taken: return;
    case platform::FileLock::Outcome::HeldByOther: {
      const std::string process = ProcessOf(heldBy);
      UserText message =
          UserText::FromName(cp932Path) + UserText::FromUtf8(": 同じ出力先に同じ名前で書き込む別の変換");
      if (!process.empty())
        message +=
            UserText::FromUtf8("（プロセス ") + UserText::FromCp932(process) + UserText::FromUtf8("）");
      throw RunError(message + UserText::FromUtf8("が実行中です。その変換が終わってから実行してください"));
    }
    // Failed falls out of the switch to the I/O error below, as would any outcome not listed.
    case platform::FileLock::Outcome::Failed: break;
  }
  throw RunError(IoErrorMessage(cp932Path, error));
}

}  // namespace velmaran::toolkit

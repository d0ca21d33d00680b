#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/process_start.h"

namespace velmaran::platform {

void PrepareProcess() {
  // Blocks of a megabyte and more come from the system and go back to it
  // when freed. The C library otherwise raises that bound to the largest
  // block freed so far (up to 32 MB); a large table of one step of the check
  // then stays in the heap once freed and adds to the peak of the steps after it.
#ifdef M_MMAP_THRESHOLD
  ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
  for (int stream = 0; stream <= 2; ++stream) {
    if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is the stream's own.
    const int fd = ::open("/dev/null", stream == 0 ? O_RDONLY : O_WRONLY);
    if (fd >= 0 && fd != stream) ::close(fd);
  }
}

}  // namespace velmaran::platform

#pragma once
// What a program sets up before it works, so that failures of its output
// show as errors it can report instead of ending it.
namespace velmaran::platform {

// Writing to a pipe whose reader has gone (progress lines piped into
// "head -1") and writing beyond the file size limit ("ulimit -f") fail with
// an error instead of ending the process. A standard stream that is closed
// (started with "2>&-") is opened on the null device, so that no file the
// program opens later takes its number and receives its output. Large
// blocks of memory go back to the system as soon as they are freed.
void PrepareProcess();

}  // namespace velmaran::platform

#pragma once
// What a run checks of the names and files it was given before it writes
// anything, and the warning for an input file it cannot read. Names are code
// page 932.
#include <initializer_list>
#include <string>

#include "app/data_set_files.h"
#include "run/progress.h"
#include "run/run_state.h"

namespace velmaran::app {

// A name the system cannot take as a file's (a Windows device name such as
// CON) stops the run before anything is written.
void CheckFileName(const std::string& cp932Name);

// A RunError when the workspace name is that of an existing folder: the
// workspace would be written beside that folder, its layers in the one above.
void RefuseFolderAsWorkspace(const std::string& workspaceName);

// A RunError when the header file was not found (`found` empty), is a folder
// or cannot be read: without it nothing is converted.
void RequireHeaderFile(const std::string& found, const std::string& headerName, const run::RunNames& names);

// A RunError, before anything is written, when an output name leads to an
// input file of the run (the header, whatever its extension, or another file
// of the set): the run would write over what it reads.
void RefuseInputAsOutput(const DataSetFiles& files, const std::string& headerPath,
                         std::initializer_list<std::string> outputNames);

// The warning for a file of the data set that is there but was not converted
// because it cannot be read, with the reason.
void WarnUnreadable(run::Progress& progress, const std::string& path);

}  // namespace velmaran::app

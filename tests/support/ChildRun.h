// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a helper program (espeak-ng, xmllint) to its end for a test, without
// a shell and without the toolkit's child-process machinery, whose end
// detection hinges on SIGCHLD and its event loop (under ThreadSanitizer the
// end never arrived there).
#pragma once

#include <wx/string.h>

#include <vector>

namespace vo::test
{

// Starts argv[0] (looked up in PATH) with exactly these arguments, stdin from
// /dev/null and stdout and stderr both into outputPath (truncated) or into
// /dev/null when it is empty, so nothing the child writes can block it; waits
// for it. Returns its exit status, or -1 when it could not be started, was
// ended by a signal or was still running after timeoutMs (then it is killed).
int RunChild(const std::vector<wxString>& argv, const wxString& outputPath = wxString(),
             int timeoutMs = 60000);

} // namespace vo::test

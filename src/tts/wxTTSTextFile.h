// SPDX-License-Identifier: GPL-3.0-or-later
// File helpers of the text transformer: reading a text file whatever its
// encoding, splitting text into lines, and replacing a file as a whole
// through an owner-only temporary file beside it.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <string>
#include <vector>

// Reads a regular file's bytes whole; false when it cannot be read.
bool wxTTSReadFileBytes(const wxString& filename, std::string& bytes);

// Reads the whole file. An empty encoding name means: a byte-order mark
// decides, otherwise UTF-8, otherwise (the bytes are not valid UTF-8) the
// system's default 8-bit encoding, otherwise Latin-1. False when the file
// cannot be read or the named encoding is unknown or does not fit.
bool wxTTSReadTextFile(const wxString& filename, wxString& text, const wxString& encoding = wxEmptyString);

// Reads the file line by line for an editor that writes back the lines it
// did not change byte for byte: raw holds each line's bytes with its line
// end, lines its text. Each line is decoded on its own (UTF-8 where valid,
// otherwise as wxTTSReadTextFile falls back), so that one line in another
// encoding does not change how the others read. A file in UTF-16 or UTF-32
// is decoded whole, and then raw holds its lines in UTF-8. False when the
// file cannot be read.
bool wxTTSReadTextLines(const wxString& filename, std::vector<std::string>& raw, wxArrayString& lines);

// The file a save replaces: the path with symbolic links followed, chains
// and relative links too (a link that points nowhere yet gives the file it
// names).
wxString wxTTSResolveLinks(const wxString& path);

// Splits at "\r\n", "\r" or "\n". A final line ending adds no empty line.
void wxTTSSplitLines(const wxString& text, wxArrayString& lines);

// Creates a new file, exclusively and readable by the owner only, in the
// folder of target; its name begins with prefix. Returns the open
// descriptor (close-on-exec) and its name, or -1.
int wxTTSCreateTempFileBeside(const wxString& target, const wxString& prefix, wxString& tempName);

// Writes every byte, retrying short writes.
bool wxTTSWriteAll(int fd, const char* data, size_t length);

// Renames temp over target in one step; on failure removes temp.
bool wxTTSReplaceFile(const wxString& tempName, const wxString& target);

// Replaces target by a file holding data, never leaving it half written.
// With keepMode (a file for the user) an existing target's permission bits
// carry over and a new one gets the user's default permissions; with
// sync the data reach the disk before the rename.
bool wxTTSWriteFileAtomically(const wxString& target, const std::string& data, const wxString& prefix,
                              bool keepMode, bool sync);

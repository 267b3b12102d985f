// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the MP3 tests: the encoder and tag reader programs, small
// encoder scripts, WAV files and reading tags and lengths back.
#pragma once

#include "support/ChildRun.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>

#include <sys/stat.h>

#include <string>

namespace vo::test::mp3
{

inline bool HaveProgram(const char* name)
{
    return RunChild({wxT("sh"), wxT("-c"), wxString::Format(wxT("command -v %s"), name)}) == 0;
}

// lame and id3v2 come with the set-up script; a plain ctest run without them
// skips, the full test command (VORNA_REQUIRE_ESPEAK=1) fails.
#define VO_REQUIRE_PROGRAM(name)                                                                             \
    do                                                                                                       \
    {                                                                                                        \
        if (!::vo::test::mp3::HaveProgram(name))                                                             \
        {                                                                                                    \
            if (::vo::test::EspeakRequired())                                                                \
                FAIL() << name << " is not installed";                                                       \
            GTEST_SKIP() << name << " is not installed";                                                     \
        }                                                                                                    \
    } while (0)

// A shell script in the test's HOME, made executable.
inline wxString WriteScript(const wxString& name, const wxString& body)
{
    const wxString path = TestHome() + wxT("/") + name;
    {
        wxFFile f(path, wxT("w"));
        f.Write(wxT("#!/bin/sh\n") + body);
    }
    chmod(path.fn_str(), 0700);
    return path;
}

// A mono 16-bit WAV file of the given length at 22,050 Hz holding a tone.
inline void WriteWav(const wxString& path, int ms)
{
    const unsigned rate = 22050, samples = rate * static_cast<unsigned>(ms) / 1000, bytes = samples * 2;
    std::string d;
    auto u32 = [&d](unsigned v) { for (int i = 0; i < 4; ++i) d += static_cast<char>((v >> (8 * i)) & 0xff); };
    auto u16 = [&d](unsigned v) { d += static_cast<char>(v & 0xff); d += static_cast<char>((v >> 8) & 0xff); };
    d += "RIFF";
    u32(36 + bytes);
    d += "WAVEfmt ";
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    d += "data";
    u32(bytes);
    for (unsigned i = 0; i < samples; ++i)
        u16((i / 25) % 2 ? 0x2000 : 0xE000);
    wxFFile f(path, wxT("wb"));
    f.Write(d.data(), d.size());
}

// Samples of a 16-bit mono WAV file: its data chunk's length / 2; -1 when
// it is no such file.
inline long WavSamples(const wxString& path)
{
    const std::string b = ReadFileBytes(path);
    for (size_t at = 12; at + 8 <= b.size();)
    {
        const unsigned long len = static_cast<unsigned char>(b[at + 4]) |
                                  static_cast<unsigned char>(b[at + 5]) << 8 |
                                  static_cast<unsigned char>(b[at + 6]) << 16 |
                                  static_cast<unsigned long>(static_cast<unsigned char>(b[at + 7])) << 24;
        if (b.compare(at, 4, "data") == 0)
            return static_cast<long>(len / 2);
        at += 8 + len;
    }
    return -1;
}

// What id3v2 -l reads from the file.
inline std::string ReadTags(const wxString& mp3)
{
    const wxString out = TestHome() + wxT("/id3v2.out");
    if (RunChild({wxT("id3v2"), wxT("-l"), mp3}, out) != 0)
        return std::string();
    return ReadFileBytes(out);
}

// The samples the MP3 file decodes to (lame trims its own padding).
inline long DecodedSamples(const wxString& mp3)
{
    const wxString back = TestHome() + wxT("/decoded.wav");
    wxRemoveFile(back);
    if (RunChild({wxT("lame"), wxT("--quiet"), wxT("--decode"), mp3, back}) != 0)
        return -1;
    return WavSamples(back);
}

} // namespace vo::test::mp3

// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the pronunciation file reader, substitution over arbitrary
// text, and the writer. A list that was read, saved and read again must be
// the same list.
#include "FuzzSupport.h"
#include "tts/wxTTSTransformer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{

wxString Path(const char* name)
{
    return wxString::FromUTF8(vo::fuzz::PathOf(name).c_str());
}

void RemoveFiles()
{
    vo::fuzz::RemoveFolder({"pronunciation.txt", "saved.txt"});
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vo::fuzz::Initialize("vorna-fuzz-pron-", RemoveFiles);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vo::fuzz::WriteFile(vo::fuzz::PathOf("pronunciation.txt"), data, size);
    wxTTSTransformer t;
    if (!t.LoadFile(Path("pronunciation.txt")))
        std::abort(); // the file exists
    for (size_t i = 0; i < t.GetCount(); ++i)
    {
        if (t.GetWords()[i].empty() || t.GetReplacements()[i].empty() || t.GetWords()[i].Contains(wxT(",")))
            std::abort();
    }

    // The file's own text as input: every word in it has an entry or none.
    wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    wxString out;
    t.TransformText(text, out, wxTTS_TRANSFORM_SUBSTITUTE);

    if (!t.SaveFile(Path("saved.txt")))
        std::abort();
    wxTTSTransformer back;
    if (!back.LoadFile(Path("saved.txt")))
        std::abort();
    if (back.GetWords() != t.GetWords() || back.GetReplacements() != t.GetReplacements())
    {
        std::fprintf(stderr, "list changed by saving: %zu entries before, %zu after\n", t.GetCount(),
                     back.GetCount());
        std::abort();
    }
    return 0;
}

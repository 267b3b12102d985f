// Fuzz target: the pronunciation file reader, substitution over arbitrary
// text, and the writer. A list that was read, saved and read again must be
// the same list.
#include "tts/wxTTSTransformer.h"

#include <wx/init.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

std::string g_dir;

wxString Path(const char* name)
{
    return wxString::FromUTF8((g_dir + "/" + name).c_str());
}

void RemoveFolder()
{
    for (const char* name : {"pronunciation.txt", "saved.txt"})
        unlink((g_dir + "/" + name).c_str());
    rmdir(g_dir.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static wxInitializer init;
    // Memory-backed when possible: every input is written to a file.
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string tmpl = std::string(base) + "/vorna-fuzz-pron-XXXXXX";
    if (!mkdtemp(&tmpl[0]))
        std::abort();
    g_dir = tmpl;
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream f(g_dir + "/pronunciation.txt", std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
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

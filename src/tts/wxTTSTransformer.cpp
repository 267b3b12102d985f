// SPDX-License-Identifier: GPL-3.0-or-later
#include "tts/wxTTSTransformer.h"

#include "tts/wxTTSSimpleHtmlParser.h"
#include "tts/wxTTSTextFile.h"

#include <wx/filename.h>
#include <wx/textfile.h>
#include <wx/txtstrm.h>
#include <wx/wfstream.h>

#include <cerrno>
#include <cwctype>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace
{

// Word characters: letters and digits by the wide-character classification,
// with the ASCII range answered from a table because it is most of any text.
// The table holds the lower-case form of a word character, 0 for others.
struct AsciiWordTable
{
    // Maps 'A' to 'a' and '7' to '7', while '-' gives 0, so one lookup both tests for a word
    // character and folds its case.
    wchar_t lower[128];
    AsciiWordTable()
    {
        for (int c = 0; c < 128; ++c)
        {
            if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))
                lower[c] = wchar_t(c);
            else if (c >= 'A' && c <= 'Z')
                lower[c] = wchar_t(c - 'A' + 'a');
            else
                lower[c] = 0;
        }
    }
};
// Filled by its constructor during static initialization and only read afterwards.
const AsciiWordTable kAscii;

// The lower-case form of a word character, or 0 when c separates words.
inline wchar_t LowerWordChar(wchar_t c)
{
    // The unsigned cast turns a negative wchar_t into a large number, so this one comparison
    // guards both ends of the table.
    if (std::uint32_t(c) < 128)
        return kAscii.lower[c];
    // Beyond ASCII the answer follows the C locale in force, so the locale also decides where such
    // words begin and end.
    if (!std::iswalnum(wint_t(c)))
        return 0;
    return wchar_t(std::towlower(wint_t(c)));
}

// The same lower-casing wxString::Lower applies.
inline wchar_t LowerChar(wchar_t c)
{
    // Unlike LowerWordChar this keeps separators: '-' stays '-' here but gives 0 there.
    // FindInIndex needs that, because a listed word may hold characters that are not word
    // characters.
    if (std::uint32_t(c) < 128)
        return (c >= L'A' && c <= L'Z') ? wchar_t(c - L'A' + L'a') : c;
    return wchar_t(std::towlower(wint_t(c)));
}

// UpdateIndex, FindInIndex and SubstituteRange must all start from this same value, or a word
// hashed while scanning would never equal its index entry.
const std::uint64_t kHashSeed = 0xcbf29ce484222325ULL;

// Mixes in one character; the product wraps modulo 2 to the 64th, which unsigned arithmetic
// defines. Callers pass characters already in lower case, so "Hello" and "hello" hash alike.
inline std::uint64_t HashStep(std::uint64_t h, wchar_t c)
{
    return (h ^ std::uint32_t(c)) * 0x100000001b3ULL;
}

// Callers mask the result down to its low bits, just four of them with 16 slots. Folding the upper
// bits in first lets the whole hash influence the slot.
inline std::uint64_t SlotOf(std::uint64_t h)
{
    return h ^ (h >> 29) ^ (h >> 47);
}

// The characters XML 1.0 permits in a document. NUL, most other control characters, surrogates,
// 0xFFFE and 0xFFFF are outside it.
inline bool IsXmlChar(wxUint32 c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Appends text made safe for element content.
void AppendEscaped(std::wstring& out, const wchar_t* p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
    {
        wchar_t c = p[i];
        switch (c)
        {
        case L'&':
            out += L"&amp;";
            break;
        case L'<':
            out += L"&lt;";
            break;
        case L'>':
            out += L"&gt;";
            break;
        default:
            // A character XML forbids is dropped, since no escape could make it legal there. The
            // result can therefore be shorter than the input, or empty.
            if (IsXmlChar(wxUint32(c)))
                out += c;
            break;
        }
    }
}

void AppendCodePoint(std::wstring& out, wxUint32 c)
{
    // wchar_t holds any code point on this platform.
    out += wchar_t(c);
}

// Output collected in memory and handed to the stream in large pieces:
// one stream call per token would cost a system call each.
class ChunkWriter
{
public:
    // Keeps a reference, so the stream must outlive the writer.
    explicit ChunkWriter(wxTextOutputStream& stream) : m_stream(stream) {}
    // Hands over what is still buffered when the writer goes out of scope.
    ~ChunkWriter() { Flush(); }

    // Lets AppendEscaped write straight into the buffer. The caller follows up with MaybeFlush, as
    // nothing written this way triggers a flush by itself.
    std::wstring& Buffer() { return m_buf; }
    void Write(const wchar_t* s) { m_buf += s; }
    void Write(const std::wstring& s) { m_buf += s; }
    void Write(const wxString& s) { m_buf.append(s.wc_str(), s.length()); }
    // Called between pieces, so the buffer can grow past kChunk by the size of the last piece
    // before it is emptied.
    void MaybeFlush()
    {
        if (m_buf.size() >= kChunk)
            Flush();
    }
    void Flush()
    {
        if (!m_buf.empty())
        {
            // Remembered before the buffer is cleared. Otherwise LastChar would report 0 right
            // after a flush, and the spacing logic in ConvertHtml would take that for the start of
            // the output and join two words.
            m_last = m_buf.back();
            m_stream.WriteString(wxString(m_buf.data(), m_buf.size()));
            m_buf.clear();
        }
    }
    // The last character written, 0 before any.
    wchar_t LastChar() const { return m_buf.empty() ? m_last : m_buf.back(); }

private:
    // Counted in characters, not in encoded bytes.
    static constexpr size_t kChunk = 64 * 1024;
    wxTextOutputStream& m_stream;
    std::wstring m_buf;
    wchar_t m_last = 0;
};

// A no-break space is not listed, but EntityOutput already turns one that comes from a reference
// into a plain space.
inline bool IsSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r';
}

// '#' is accepted for numeric references such as "#8217". Whether the collected name means
// anything is left to the entity lookup.
inline bool IsEntityNameChar(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'#';
}

// "<" begins a tag, comment or declaration only before one of these.
inline bool StartsMarkupAfterLess(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'/' || c == L'!' || c == L'?';
}

// The five names XML predefines. Other HTML names are unknown to an XML reader without a DTD, so
// they have to be written as characters.
bool IsXmlEntityName(const wxString& name)
{
    return name == wxT("amp") || name == wxT("lt") || name == wxT("gt") || name == wxT("quot") ||
           name == wxT("apos");
}

// What an entity becomes in the output; false when it is unknown.
bool EntityOutput(const wxString& name, bool markup, std::wstring& out)
{
    // Zero means the name is unknown. Returning before anything is appended lets AppendHtmlText
    // fall back to treating the ampersand as ordinary text.
    wxUint32 c = wxTTSGetHtmlEntityChar(name);
    if (!c)
        return false;
    // Spoken as a word. This test comes before the general cases because the name also has a
    // character of its own.
    if (name == wxT("copy"))
        out += L"copyright";
    else if (name == wxT("nbsp"))
        out += L' ';
    else if (markup && IsXmlEntityName(name))
    {
        // The reference is kept as it was written, since markup output needs the escaped form
        // anyway.
        out += L'&';
        out.append(name.wc_str(), name.length());
        out += L';';
    }
    else if (c == 0xA0)
        out += L' ';
    else if (markup && (c == L'&' || c == L'<' || c == L'>'))
    {
        // A name outside the five that still yields one of these characters must be escaped, or it
        // would open a tag or a reference in the output.
        const wchar_t ch = wchar_t(c);
        AppendEscaped(out, &ch, 1);
    }
    else
        AppendCodePoint(out, c);
    return true;
}

// Text of a text token: references inside it become what an entity token
// would give, and for markup output the rest is escaped.
void AppendHtmlText(std::wstring& out, const wxString& text, bool markup)
{
    // Works through the text in stretches that begin at an ampersand or at ordinary text. For
    // "AT&T" it copies "AT", finds no semicolon after the second "T", and then copies "&T" as
    // text, with the ampersand escaped for markup output.
    const wchar_t* p = text.wc_str();
    size_t n = text.length();
    size_t i = 0;
    while (i < n)
    {
        if (p[i] == L'&')
        {
            size_t j = i + 1;
            while (j < n && IsEntityNameChar(p[j]))
                ++j;
            // A reference needs at least one name character and a closing semicolon.
            if (j < n && p[j] == L';' && j > i + 1)
            {
                wxString name(p + i + 1, j - i - 1);
                if (EntityOutput(name, markup, out))
                {
                    // Continues behind the semicolon, so what a reference produced is never read
                    // again as the start of another one.
                    i = j + 1;
                    continue;
                }
            }
        }
        // Starting one past i guarantees progress when p[i] is an ampersand that turned out not to
        // begin a known reference.
        size_t j = i + 1;
        while (j < n && p[j] != L'&')
            ++j;
        if (markup)
            AppendEscaped(out, p + i, j - i);
        else
            out.append(p + i, j - i);
        i = j;
    }
}

bool HasConversion(int flags)
{
    return (flags & wxTTS_TRANSFORM_CONVERSION_MASK) != 0;
}

std::string ToUtf8(const wxString& s)
{
    // The length is passed on explicitly, so a NUL inside the text does not cut the result short.
    wxScopedCharBuffer buf = s.utf8_str();
    return std::string(buf.data(), buf.length());
}

// Converts into a new temporary file beside target, then puts it in
// target's place. Target is untouched when anything fails.
bool ConvertIntoFile(wxTTSTransformer& transformer, const wxString& input, const wxString& target, int flags)
{
    // Input and target may name the same file, because the conversion has finished reading before
    // the rename replaces anything.
    wxString tempName;
    int fd = wxTTSCreateTempFileBeside(target, wxT("speech"), tempName);
    if (fd < 0)
        return false;
    bool ok;
    {
        // The wxFile takes over the descriptor and closes it. The inner block ends the two streams
        // first, so neither can still use the file when Close runs.
        wxFile file(fd);
        {
            wxFileOutputStream fileStream(file);
            // The encoding has to stay UTF-8, which is what the SAPI and SSML headers declare.
            wxTextOutputStream text(fileStream, wxEOL_NATIVE, wxConvUTF8);
            ok = transformer.ConvertMarkup(input, text, flags);
            // Pending output must reach the file stream before its error state is read, or a
            // failed last write would go unnoticed.
            text.Flush();
            ok = ok && fileStream.GetLastError() == wxSTREAM_NO_ERROR;
        }
        // Close stands on the left so that it runs even after a failure. Its own result counts
        // too, as a write error may only show up on closing.
        ok = file.Close() && ok;
    }
    if (!ok)
    {
        ::unlink(tempName.fn_str());
        return false;
    }
    return wxTTSReplaceFile(tempName, target);
}

// Tracks where a markup line is while substitutions run over its text only.
enum MarkupState
{
    // The value is carried from line to line as a plain int, so markup that spans lines keeps its
    // state.
    InText,
    InTag,
    // Within double quotes a ">" belongs to the value and does not end the tag.
    InQuotedValue,
    // Quotes and ">" mean nothing here; only the closing sequence of the comment leads back to
    // text.
    InComment
};

} // namespace

wxTTSTransformer::wxTTSTransformer() = default;

wxTTSTransformer::~wxTTSTransformer() = default;

bool wxTTSTransformer::Clear()
{
    // Two groups of parallel lists are emptied together: words, replacements, entry lines and edit
    // marks share the entry's index, and the file lines and their entry flags share the line's
    // index. Clearing only some would leave indexes pointing at the wrong partner.
    m_words.Clear();
    m_replacements.Clear();
    m_fileLines.clear();
    m_fileLineIsEntry.clear();
    m_entryLines.clear();
    m_entryEdited.clear();
    m_indexEntries.clear();
    m_indexSlots.clear();
    m_indexMask = 0;
    m_indexStale = false; // the empty index matches the empty list
    return true;
}

void wxTTSTransformer::UpdateIndex()
{
    // Changes to the list only mark the index stale, so a long run of them costs one rebuild at
    // the next use instead of one for each word.
    if (!m_indexStale)
        return;
    m_indexEntries.clear();
    m_indexEntries.reserve(m_words.GetCount());
    // A power of two lets a mask replace the remainder, and at least twice as many slots as words
    // leaves empty ones, without which the probing loops could not end. For 20 words the capacity
    // goes 16, 32, 64, and the mask becomes 63.
    size_t capacity = 16;
    while (capacity < 2 * m_words.GetCount())
        capacity *= 2;
    // Zero marks a free slot; an occupied one holds the entry's position plus one. The slots must
    // exist before the loop below, which already searches the half-built index for duplicates.
    m_indexSlots.assign(capacity, 0);
    m_indexMask = capacity - 1;
    for (size_t i = 0; i < m_words.GetCount(); ++i)
    {
        // An entry still waiting for its replacement (the editor adds words
        // so) must not make the word vanish from speech.
        if (m_replacements[i].empty())
            continue;
        const wxString& word = m_words[i];
        // What the file holds stays as it is; what the engine receives must
        // not end at a NUL in the replacement.
        wxString replacement = m_replacements[i];
        // Works on the copy, so SaveFile still writes the replacement as it was entered.
        ReplaceControlCharacters(replacement);
        // The stored word is hashed as it is, because AddWord and InsertWord have already put it
        // in lower case.
        std::uint64_t h = kHashSeed;
        for (wxUniChar c : word)
            h = HashStep(h, wchar_t(c.GetValue()));
        // Entry by entry, so that a later duplicate overrides an earlier one.
        if (const IndexEntry* found = FindInIndex(word.wc_str(), word.length(), h))
        {
            // The entry belongs to this object's own non-const vector, so casting the const away
            // is allowed. Word and hash stay the same, and so the slot remains valid.
            const_cast<IndexEntry*>(found)->replacement = replacement.ToStdWstring();
            continue;
        }
        m_indexEntries.push_back(IndexEntry{word.ToStdWstring(), replacement.ToStdWstring(), h});
        std::uint64_t pos = SlotOf(h) & m_indexMask;
        // Linear probing: a taken slot sends the entry to the next one, wrapping at the end.
        // FindInIndex walks the same path.
        while (m_indexSlots[pos])
            pos = (pos + 1) & m_indexMask;
        // The size after push_back is the new entry's position plus one, the form the slots use.
        m_indexSlots[pos] = std::uint32_t(m_indexEntries.size());
    }
    m_indexStale = false;
}

const wxTTSTransformer::IndexEntry* wxTTSTransformer::FindInIndex(const wchar_t* word, size_t length,
                                                                  std::uint64_t hash) const
{
    // There are no slots after Clear or before the first build, and the loop below would then read
    // outside the vector.
    if (m_indexSlots.empty())
        return nullptr;
    // Ends at a match or at the first free slot; UpdateIndex leaves free slots for that. The hash
    // must come from the lower-case form of the word, though the word itself may be in any case.
    for (std::uint64_t pos = SlotOf(hash) & m_indexMask;; pos = (pos + 1) & m_indexMask)
    {
        std::uint32_t slot = m_indexSlots[pos];
        if (!slot)
            return nullptr;
        const IndexEntry& e = m_indexEntries[slot - 1];
        // Hash and length are compared first, so the text is compared only for a likely match. The
        // continue moves on to the next slot.
        if (e.hash != hash || e.word.size() != length)
            continue;
        size_t k = 0;
        // Only the searched word is folded, since the entry is in lower case already. Comparing
        // the text is needed because different words can share a hash.
        while (k < length && e.word[k] == LowerChar(word[k]))
            ++k;
        if (k == length)
            return &e;
    }
}

const wxTTSTransformer::IndexEntry* wxTTSTransformer::FindInIndex(const wxString& word) const
{
    // Lower-cased before hashing, to arrive at the hash UpdateIndex computed for the stored word.
    const wxString lower = word.Lower();
    std::uint64_t h = kHashSeed;
    for (wxUniChar c : lower)
        h = HashStep(h, wchar_t(c.GetValue()));
    return FindInIndex(lower.wc_str(), lower.length(), h);
}

int wxTTSTransformer::FindWordLinear(const wxString& lowerWord) const
{
    for (size_t i = 0; i < m_words.GetCount(); ++i)
    {
        // Serves const lookups while the index is stale. An entry without a replacement is passed
        // over, just as UpdateIndex leaves it out.
        if (m_words[i] == lowerWord && !m_replacements[i].empty())
            return int(i);
    }
    return -1;
}

namespace
{

// These two overloads let SubstituteRange build either kind of string from the same code.
inline void AppendRaw(std::wstring& out, const wchar_t* p, size_t n)
{
    out.append(p, n);
}

inline void AppendRaw(wxString& out, const wchar_t* p, size_t n)
{
    out.append(p, n);
}

} // namespace

template <class Out>
bool wxTTSTransformer::SubstituteRange(const wchar_t* p, size_t n, Out& out, bool escape) const
{
    // Finds runs of word characters and looks each up whole, hashing during the scan to avoid a
    // second pass. With "dr" listed as "doctor", "see Dr. X" matches at 4 to 6: "see " is copied,
    // "doctor" appended, and copied becomes 6, so the last append adds ". X". Replacements are not
    // searched again, so they cannot trigger further ones.
    bool changed = false;
    // Everything before this position is already in out. Text without a match is copied in one
    // piece later, not word by word.
    size_t copied = 0;
    size_t i = 0;
    while (i < n)
    {
        wchar_t lower = LowerWordChar(p[i]);
        if (!lower)
        {
            ++i;
            continue;
        }
        const size_t start = i;
        std::uint64_t h = HashStep(kHashSeed, lower);
        // The first character is hashed above, so the scan begins one further on.
        for (++i; i < n && (lower = LowerWordChar(p[i])) != 0; ++i)
            h = HashStep(h, lower);
        if (const IndexEntry* e = FindInIndex(p + start, i - start, h))
        {
            AppendRaw(out, p + copied, start - copied);
            if (escape)
            {
                std::wstring escaped;
                AppendEscaped(escaped, e->replacement.data(), e->replacement.size());
                AppendRaw(out, escaped.data(), escaped.size());
            }
            else
                AppendRaw(out, e->replacement.data(), e->replacement.size());
            copied = i;
            changed = true;
        }
    }
    // Copies the tail, or the whole range when nothing matched, so out is complete whatever the
    // return value.
    AppendRaw(out, p + copied, n - copied);
    return changed;
}

bool wxTTSTransformer::TransformText(const wxString& input, wxString& output, int flags)
{
    if (!(flags & wxTTS_TRANSFORM_SUBSTITUTE))
    {
        output = input;
        return false;
    }
    UpdateIndex();
    if (m_indexEntries.empty())
    {
        output = input;
        return false;
    }
    // Built apart and swapped in: output may be the input itself.
    wxString out;
    // Leaves room for growth by about an eighth, so that modest replacements need no reallocation.
    out.reserve(input.length() + input.length() / 8 + 16);
    if (!SubstituteRange(input.wc_str(), input.length(), out))
    {
        output = input;
        return false;
    }
    output.swap(out);
    return true;
}

bool wxTTSTransformer::SubstituteMarkupLine(wxString& line, int& state)
{
    UpdateIndex();
    if (m_indexEntries.empty())
        return false;
    // Points into line, which is why line stays untouched until the loop is over and the result is
    // assigned at the end.
    const wchar_t* p = line.wc_str();
    size_t n = line.length();
    std::wstring out;
    out.reserve(n + 16);
    bool changed = false;
    size_t i = 0;
    while (i < n)
    {
        size_t start = i;
        switch (state)
        {
        case InComment:
        {
            size_t end = line.find(wxT("-->"), i);
            // Without a closing sequence the rest of the line belongs to the comment, and the
            // state stays InComment for the next line.
            i = end == wxString::npos ? n : end + 3;
            if (end != wxString::npos)
                state = InText;
            out.append(p + start, i - start);
            break;
        }
        case InQuotedValue:
        {
            while (i < n && p[i] != L'"')
                ++i;
            if (i < n)
            {
                // The closing quote is copied with the value, so that InTag does not take it for
                // an opening one.
                ++i;
                state = InTag;
            }
            else
            {
                // Left open at the end of its line, as the HTML reader
                // takes it: the value and its tag end there, or at a ">"
                // on that line.
                size_t tagEnd = line.find(wxT('>'), start);
                if (tagEnd != wxString::npos)
                    i = tagEnd + 1;
                state = InText;
            }
            out.append(p + start, i - start);
            break;
        }
        case InTag:
            while (i < n && p[i] != L'>' && p[i] != L'"')
                ++i;
            if (i < n)
            {
                // A quote must be told from a ">" here, because inside the value a ">" would
                // otherwise seem to end the tag and the rest would be substituted as text.
                state = p[i] == L'>' ? InText : InQuotedValue;
                ++i;
            }
            out.append(p + start, i - start);
            break;
        default:
            // A "<" as the last character of a line has nothing after it to make it markup, so it
            // counts as text.
            if (p[i] == L'<' && i + 1 < n && StartsMarkupAfterLess(p[i + 1]))
            {
                bool comment = line.compare(i, 4, wxT("<!--")) == 0;
                i += comment ? 4 : 1;
                state = comment ? InComment : InTag;
                out.append(p + start, i - start);
            }
            else if (p[i] == L'&')
            {
                // The name of a reference is markup, not a word.
                ++i;
                // Without this, a listed word "amp" would be replaced inside a reference and
                // destroy it.
                while (i < n && IsEntityNameChar(p[i]))
                    ++i;
                if (i < n && p[i] == L';')
                    ++i;
                out.append(p + start, i - start);
            }
            else
            {
                // A "<" here is text: markup starts only before a letter,
                // "/", "!" or "?".
                ++i;
                while (i < n && p[i] != L'<' && p[i] != L'&')
                    ++i;
                // A replacement is text: inside markup its "<" and "&"
                // must not start a tag or a reference.
                if (SubstituteRange(p + start, i - start, out, true))
                    changed = true;
            }
            break;
        }
    }
    if (changed)
        line = wxString(out.data(), out.size());
    return changed;
}

bool wxTTSTransformer::SimplifyPunctuation(wxString& line)
{
    bool changed = false;
    // Each character is exchanged for exactly one other, so the length never changes; an ellipsis
    // becomes a single full stop.
    for (wxString::iterator it = line.begin(); it != line.end(); ++it)
    {
        wxUint32 c = (*it).GetValue();
        wchar_t r = 0;
        if (c == 0x201C || c == 0x201D)
            r = L'"';
        else if (c == 0x2013)
            r = L'-';
        else if (c == 0x2019)
            r = L'\'';
        else if (c == 0x2026)
            r = L'.';
        if (r)
        {
            *it = r;
            changed = true;
        }
    }
    return changed;
}

bool wxTTSTransformer::ReadLines(const wxString& filename, wxArrayString& lines) const
{
    wxString text;
    if (!wxTTSReadTextFile(filename, text))
        return false;
    // The original line ends are lost here, so callers that write the lines add their own.
    wxTTSSplitLines(text, lines);
    return true;
}

bool wxTTSTransformer::TransformFile(const wxString& inputFilename, const wxString& outputFilename, int flags)
{
    if (flags & wxTTS_TRANSFORM_VERBATIM)
    {
        // Verbatim input keeps its title, punctuation and header lines; word substitution is still
        // possible.
        flags &= ~(wxTTS_TRANSFORM_STRIP_TITLE | wxTTS_TRANSFORM_SIMPLIFY_PUNCTUATION |
                   wxTTS_TRANSFORM_STRIP_XML_HEADER);
        // With no words in the list the file is copied byte for byte, without being decoded at
        // all.
        if (m_words.IsEmpty())
            return CopyFileReplacing(inputFilename, outputFilename);
    }

    wxArrayString lines;
    if (!ReadLines(inputFilename, lines))
        return false;

    // Markup keeps its tags and reference names: substitutions apply to
    // the text between them only.
    const bool markupInput = (flags & (wxTTS_TRANSFORM_HTML_MASK | wxTTS_TRANSFORM_VERBATIM)) != 0;
    // Lives outside the loop because a tag or comment may continue on the next line.
    int markupState = InText;
    size_t changedLines = 0;
    for (size_t i = 0; i < lines.GetCount(); ++i)
    {
        wxString& line = lines[i];
        bool changed = false;
        if (flags & wxTTS_TRANSFORM_SUBSTITUTE)
        {
            if (markupInput)
                changed = SubstituteMarkupLine(line, markupState);
            else
                changed = TransformText(line, line, wxTTS_TRANSFORM_SUBSTITUTE);
        }
        if ((flags & wxTTS_TRANSFORM_STRIP_TITLE) && !line.empty() &&
            (line.Contains(wxT("<title>")) || line.Contains(wxT("<TITLE>"))))
        {
            // The whole line is emptied, including other text on it, but it stays in the list, so
            // the number of lines does not change.
            line.clear();
            changed = true;
        }
        if ((flags & wxTTS_TRANSFORM_STRIP_XML_HEADER) && !line.empty() &&
            (line.Contains(wxT("<?xml")) || line.Contains(wxT("<!DOCTYPE"))))
        {
            line.clear();
            changed = true;
        }
        // Runs after the substitution, so typographic characters brought in by a replacement are
        // simplified as well.
        if ((flags & wxTTS_TRANSFORM_SIMPLIFY_PUNCTUATION) && SimplifyPunctuation(line))
            changed = true;
        if (changed)
            ++changedLines;
    }

    // When no line changed, the input file itself is used. A plain copy thus keeps its encoding
    // and line ends, where writing the lines would turn them into UTF-8 with native line ends.
    if (changedLines == 0)
    {
        if (HasConversion(flags))
            return ConvertIntoFile(*this, inputFilename, outputFilename, flags);
        return CopyFileReplacing(inputFilename, outputFilename);
    }

    wxString joined;
    for (size_t i = 0; i < lines.GetCount(); ++i)
    {
        joined += lines[i];
        joined += wxTextFile::GetEOL();
    }
    const std::string data = ToUtf8(joined);
    if (!HasConversion(flags))
        return wxTTSWriteFileAtomically(outputFilename, data, wxT("speech"), false, false);

    // The transformed lines go to a temporary file beside the output, which
    // is then converted into a second one that takes the output's place.
    wxString linesName;
    // The text is written out because ConvertMarkup reads from a file name. ConvertIntoFile then
    // replaces only the output, so this file has to be removed afterwards whether or not the
    // conversion worked.
    int fd = wxTTSCreateTempFileBeside(outputFilename, wxT("speech"), linesName);
    if (fd < 0)
        return false;
    bool ok = wxTTSWriteAll(fd, data.data(), data.size());
    // Closed even after a failed write, hence the order of the operands, and before the conversion
    // opens the file by name.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ConvertIntoFile(*this, linesName, outputFilename, flags);
    ::unlink(linesName.fn_str());
    return ok;
}

bool wxTTSTransformer::CopyFileReplacing(const wxString& inputFilename, const wxString& outputFilename)
{
    // All bytes are in memory before the output is replaced, so both names may refer to the same
    // file.
    std::string bytes;
    if (!wxTTSReadFileBytes(inputFilename, bytes))
        return false;
    return wxTTSWriteFileAtomically(outputFilename, bytes, wxT("speech"), false, false);
}

bool wxTTSTransformer::SaveFile(const wxString& filename)
{
    const auto entryLine = [&](size_t i)
    {
        const wxString line = m_words[i].Lower() + wxT(',') + m_replacements[i];
        return ToUtf8(line) + "\n";
    };
    // The entries still in the list by the line they came from, and those
    // added since by the line of the entry before them (-1: none).
    std::vector<long> entryOfLine(m_fileLines.size(), -1);
    std::vector<std::vector<size_t>> addedAfter(m_fileLines.size() + 1);
    long previousLine = -1;
    for (size_t i = 0; i < m_words.GetCount(); ++i)
    {
        const long line = m_entryLines[i];
        // An entry that names no existing line counts as added.
        if (line >= 0 && size_t(line) < m_fileLines.size())
        {
            entryOfLine[size_t(line)] = long(i);
            previousLine = line;
        }
        else
            addedAfter[size_t(previousLine + 1)].push_back(i);
    }
    // Added entries before every old one go where the first entry line
    // stood, below a heading comment; with no entry line, at the end.
    size_t firstEntryLine = m_fileLines.size();
    for (size_t l = 0; l < m_fileLines.size(); ++l)
        if (m_fileLineIsEntry[l])
        {
            firstEntryLine = l;
            break;
        }

    std::vector<std::string> lines;
    std::vector<bool> isEntry;
    // Collects where each entry ends up, since additions and removals shift the lines.
    std::vector<long> newEntryLines(m_words.GetCount(), -1);
    // Adds one line to the result and, for an entry, notes its new position. An entry of -1 marks
    // a line that is not an entry, such as a heading comment.
    const auto put = [&](const std::string& bytes, long entry)
    {
        // A last line without its line end gets one when more follows.
        if (!lines.empty() && !lines.back().empty() && lines.back().back() != '\n' &&
            lines.back().back() != '\r')
            lines.back() += "\n";
        // Taken before the push_back, so the size is the index the line is about to get.
        if (entry >= 0)
            newEntryLines[size_t(entry)] = long(lines.size());
        lines.push_back(bytes);
        isEntry.push_back(entry >= 0);
    };
    const auto putAdded = [&](size_t slot)
    {
        for (size_t i : addedAfter[slot])
            put(entryLine(i), long(i));
    };
    for (size_t l = 0; l < m_fileLines.size(); ++l)
    {
        // Checked before the line itself, so additions for the front are placed even when the
        // first entry has been removed.
        if (l == firstEntryLine)
            putAdded(0);
        if (!m_fileLineIsEntry[l])
        {
            put(m_fileLines[l], -1);
            continue;
        }
        const long entry = entryOfLine[l];
        // Nothing is lost by skipping slot l + 1: it is filled only while an entry from line l is
        // still in the list.
        if (entry < 0)
            continue; // removed
        // An entry that was not edited goes back with its original bytes, keeping its encoding,
        // line end and letter case. An edited one is rebuilt in UTF-8 with the word in lower case.
        put(m_entryEdited[size_t(entry)] ? entryLine(size_t(entry)) : m_fileLines[l], entry);
        putAdded(l + 1);
    }
    // With no entry lines the loop never reached slot 0, which then holds every entry.
    if (firstEntryLine == m_fileLines.size())
        putAdded(0);

    std::string content;
    for (const std::string& line : lines)
        content += line;
    // A link (into a folder of dotfiles, say) keeps pointing at the list.
    const wxString target = wxTTSResolveLinks(filename);
    wxFileName fn(target);
    // The user's own file keeps its permissions and is synced to disk, unlike the speech output,
    // which asks for neither.
    if (!wxTTSWriteFileAtomically(target, content, fn.GetFullName() + wxT("."), true, true))
        return false;
    // The records switch to the new layout only after the write succeeded. A failed save leaves
    // them describing the old file, so saving can be tried again, and after a success the next
    // save starts from what is now on disk.
    m_fileLines.swap(lines);
    m_fileLineIsEntry.swap(isEntry);
    m_entryLines.swap(newEntryLines);
    m_entryEdited.assign(m_words.GetCount(), false);
    return true;
}

bool wxTTSTransformer::LoadFile(const wxString& filename)
{
    // Runs before the file is read, so a failed load leaves an empty list and not the previous
    // one.
    Clear();
    std::vector<std::string> raw;
    wxArrayString lines;
    if (!wxTTSReadTextLines(filename, raw, lines))
        return false;
    // Every line is kept, including those that hold no entry, so that SaveFile can write them
    // back.
    m_fileLines = raw;
    m_fileLineIsEntry.assign(raw.size(), false);
    for (size_t l = 0; l < lines.GetCount(); ++l)
    {
        wxString line = lines[l];
        // A stray byte-order mark (doubled by an editor, or pasted) at the
        // start of a line is no part of the word: kept, it would never
        // match, and saving it first in a file would turn it into a mark.
        size_t marks = 0;
        while (marks < line.length() && line[marks] == wxUniChar(0xFEFF))
            ++marks;
        if (marks)
            line.erase(0, marks);
        size_t comma = line.find(wxT(','));
        // An entry needs text on both sides of its first comma. "dr,a,b" gives the word "dr" and
        // the replacement "a,b", whereas ",x", "x," and a line without a comma are only kept as
        // lines.
        if (comma == wxString::npos || comma == 0 || comma + 1 >= line.length())
            continue;
        AddWord(line.Left(comma), line.Mid(comma + 1));
        // AddWord has just recorded -1, meaning no line. Setting the real line ties the entry to
        // its original bytes.
        m_entryLines.back() = long(l);
        m_fileLineIsEntry[l] = true;
    }
    // Built right away, so that the const lookups use the index and not the linear search.
    UpdateIndex();
    return true;
}

bool wxTTSTransformer::ConvertMarkup(const wxString& inputFilename, wxTextOutputStream& stream, int flags)
{
    if (flags & wxTTS_TRANSFORM_HTML_MASK)
        return ConvertHtml(inputFilename, stream, flags);
    // Also the route when no conversion flag is set; the lines then pass through without escaping
    // or a wrapper.
    return WrapText(inputFilename, stream, flags);
}

bool wxTTSTransformer::ConvertHtml(const wxString& inputFilename, wxTextOutputStream& stream, int flags)
{
    wxTTSSimpleHtmlParser parser;
    if (!parser.ParseFile(inputFilename))
        return false;

    const bool sapi = (flags & wxTTS_TRANSFORM_HTML_TO_SAPI) != 0;
    // SAPI wins when both formats are requested, so only one header and its matching footer are
    // written.
    const bool ssml = !sapi && (flags & wxTTS_TRANSFORM_HTML_TO_SSML) != 0;
    const bool markup = sapi || ssml;

    ChunkWriter out(stream);
    if (sapi)
        out.Write(GetSapiHeader());
    else if (ssml)
        out.Write(GetSsmlHeader());

    struct OpenList
    {
        bool ordered;
        int counter;
    };
    // A stack, because lists nest: an inner list counts from 1, and the outer one resumes its own
    // count once the inner one closes.
    std::vector<OpenList> lists;
    bool inTitle = false;
    // The most recent piece of text written; a closing heading looks at its end to decide about a
    // full stop.
    std::wstring lastText;
    std::wstring piece;
    // Words on either side of a tag stay apart when white space separated
    // them in the document, and list items never run into each other.
    bool pendingSpace = false;
    auto separate = [&]()
    {
        if (pendingSpace)
        {
            // Zero means nothing has been written yet, so the output does not start with a space.
            wchar_t last = out.LastChar();
            if (last && !IsSpace(last))
                out.Write(L" ");
            pendingSpace = false;
        }
    };

    for (wxTTSSimpleHtmlTag* t = parser.GetFirstToken(); t; t = t->GetNextSibling())
    {
        const int type = t->GetType();
        // Noted for every token, even one that produces no output, so a space before a dropped tag
        // still separates the words around it.
        if (t->HasSpaceBefore())
            pendingSpace = true;
        const wxString& name = t->GetName();
        if (type == wxTTS_HTML_OPEN || type == wxTTS_HTML_CLOSE)
        {
            const bool open = type == wxTTS_HTML_OPEN;
            if (t->NameIs(wxT("ol")) || t->NameIs(wxT("ul")))
            {
                if (open)
                {
                    out.Write(L"\n");
                    lists.push_back(OpenList{t->NameIs(wxT("ol")), 0});
                }
                else if (!lists.empty())
                    lists.pop_back();
            }
            else if (t->NameIs(wxT("li")))
            {
                if (open)
                    pendingSpace = true;
                if (open && !lists.empty())
                {
                    OpenList& list = lists.back();
                    // Counted even when numbers are not wanted or the list is unordered; only the
                    // output depends on those.
                    ++list.counter;
                    if ((flags & wxTTS_TRANSFORM_NUMBER_LISTS) && list.ordered)
                    {
                        // The pending space goes before the number. The number ends in a space
                        // itself, so the item's text then gets no second one.
                        separate();
                        out.Write(wxString::Format(wxT("%d. "), list.counter));
                    }
                }
            }
            else if (t->NameIs(wxT("p")) || t->NameIs(wxT("br")))
            {
                out.Write(L"\n");
            }
            else if (t->NameIs(wxT("title")))
            {
                inTitle = open;
            }
            else if (name.length() == 2 && (name[0] == wxT('h') || name[0] == wxT('H')) &&
                     name[1] >= wxT('1') && name[1] <= wxT('5'))
            {
                if (open)
                {
                    out.Write(L"\n");
                    if (flags & wxTTS_TRANSFORM_ANNOUNCE_HEADINGS)
                    {
                        out.Write(L"Heading ");
                        // Mid(1) drops the letter, so "h2" is announced as "Heading 2: ".
                        out.Write(name.Mid(1));
                        out.Write(L": ");
                    }
                }
                else
                {
                    // Ignore trailing white space: a heading that ends in
                    // "?" and a line break needs no full stop either.
                    size_t end = lastText.size();
                    while (end > 0 && IsSpace(lastText[end - 1]))
                        --end;
                    if (end > 0)
                    {
                        wchar_t c = lastText[end - 1];
                        if (c != L'!' && c != L',' && c != L'.' && c != L'?')
                            out.Write(L".");
                    }
                    out.Write(L"\n");
                }
            }
            // Tags not handled above add nothing to the output; only the text around them is kept.
            out.MaybeFlush();
            continue;
        }
        if ((type != wxTTS_HTML_TEXT && type != wxTTS_HTML_ENTITY) || inTitle)
            continue;

        piece.clear();
        if (type == wxTTS_HTML_TEXT)
            AppendHtmlText(piece, t->GetText(), markup);
        else if (!EntityOutput(name, markup, piece))
            continue;
        // Escaping can drop every character of a token. Leaving before separate() keeps the
        // pending space for the next real text.
        if (piece.empty())
            continue;

        separate();
        out.Write(piece);
        // Swapping avoids a copy; the old text that lands in piece is cleared before the next use.
        lastText.swap(piece);
        out.MaybeFlush();
    }

    if (sapi)
        out.Write(GetSapiFooter());
    else if (ssml)
        out.Write(GetSsmlFooter());
    out.Flush();
    return true;
}

bool wxTTSTransformer::WrapText(const wxString& inputFilename, wxTextOutputStream& stream, int flags)
{
    const bool sapi = (flags & wxTTS_TRANSFORM_TEXT_TO_SAPI) != 0;
    const bool ssml = !sapi && (flags & wxTTS_TRANSFORM_TEXT_TO_SSML) != 0;
    wxArrayString lines;
    // The result is only returned at the end. After a failed read the header and footer are still
    // written around no lines, and ConvertIntoFile discards that file because of the false it
    // gets.
    const bool read = ReadLines(inputFilename, lines);

    ChunkWriter out(stream);
    if (sapi)
        out.Write(GetSapiHeader());
    else if (ssml)
        out.Write(GetSsmlHeader());
    for (const wxString& line : lines)
    {
        if (sapi || ssml)
            AppendEscaped(out.Buffer(), line.wc_str(), line.length());
        else
            out.Write(line);
        // The output stream turns this into the line end it was set up with.
        out.Write(L"\n");
        out.MaybeFlush();
    }
    if (sapi)
        out.Write(GetSapiFooter());
    else if (ssml)
        out.Write(GetSsmlFooter());
    out.Flush();
    return read;
}

void wxTTSTransformer::AddWord(const wxString& word, const wxString& replacement)
{
    // Stored in lower case because the lookups fold only the word they search for. Duplicates are
    // not refused; the later one takes effect in the index.
    m_words.Add(word.Lower());
    m_replacements.Add(replacement);
    // No file line yet, so SaveFile places the entry after the one before it in the list.
    m_entryLines.push_back(-1);
    m_entryEdited.push_back(false);
    m_indexStale = true;
}

void wxTTSTransformer::InsertWord(const wxString& word, const wxString& replacement, size_t index)
{
    // An index beyond the end appends.
    if (index > m_words.GetCount())
        index = m_words.GetCount();
    m_words.Insert(word.Lower(), index);
    m_replacements.Insert(replacement, index);
    // Inserted at the same place as the word, or every later entry would be tied to its
    // neighbour's line.
    m_entryLines.insert(m_entryLines.begin() + long(index), -1);
    m_entryEdited.insert(m_entryEdited.begin() + long(index), false);
    m_indexStale = true;
}

void wxTTSTransformer::SetReplacement(size_t index, const wxString& replacement)
{
    if (index >= m_replacements.GetCount())
        return;
    m_replacements[index] = replacement;
    // Makes SaveFile write this entry anew in place of its original bytes.
    m_entryEdited[index] = true;
    m_indexStale = true;
}

bool wxTTSTransformer::ReplaceControlCharacters(wxString& text)
{
    bool changed = false;
    for (wxString::iterator it = text.begin(); it != text.end(); ++it)
    {
        const wxUint32 c = (*it).GetValue();
        // Tab, line feed and carriage return stay, as they are ordinary white space. Each other
        // control character becomes one space, so the length is unchanged.
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F)
        {
            *it = wxT(' ');
            changed = true;
        }
    }
    return changed;
}

bool wxTTSTransformer::IsWord(const wxString& text)
{
    if (text.empty())
        return false;
    for (wxUniChar c : text)
    {
        // Uses the same test as SubstituteRange, so it tells whether a word can ever match there.
        // "e-mail" fails: the scan sees it as "e" and "mail".
        if (!LowerWordChar(wchar_t(c.GetValue())))
            return false;
    }
    return true;
}

int wxTTSTransformer::FindWord(const wxString& word) const
{
    // The search is case-sensitive because both sides are already in lower case, and it runs from
    // the front. Unlike HasWord it also finds an entry whose replacement is still empty, as an
    // editor needs.
    const int index = m_words.Index(word.Lower(), true, false);
    return index == wxNOT_FOUND ? -1 : index;
}

void wxTTSTransformer::RemoveWord(size_t index)
{
    if (index >= m_words.GetCount())
        return;
    // The line in m_fileLines stays for now. SaveFile leaves it out because no entry refers to it
    // any longer.
    m_words.RemoveAt(index);
    m_replacements.RemoveAt(index);
    m_entryLines.erase(m_entryLines.begin() + long(index));
    m_entryEdited.erase(m_entryEdited.begin() + long(index));
    m_indexStale = true;
}

bool wxTTSTransformer::HasWord(const wxString& word) const
{
    // A const method cannot rebuild a stale index, so it searches the list directly instead.
    if (!m_indexStale)
        return FindInIndex(word) != nullptr;
    return FindWordLinear(word.Lower()) >= 0;
}

wxString wxTTSTransformer::GetReplacement(const wxString& word) const
{
    if (!m_indexStale)
    {
        const IndexEntry* e = FindInIndex(word);
        // An empty result means there is no usable entry, since entries with an empty replacement
        // are not in the index.
        return e ? wxString(e->replacement) : wxString();
    }
    int i = FindWordLinear(word.Lower());
    return i >= 0 ? m_replacements[size_t(i)] : wxString();
}

wxString wxTTSTransformer::EscapeXmlText(const wxString& text)
{
    std::wstring out;
    out.reserve(text.length() + 16);
    // Quotes are left alone, so the result suits element content but not an attribute value.
    AppendEscaped(out, text.wc_str(), text.length());
    return wxString(out.data(), out.size());
}

wxString wxTTSTransformer::GetSapiHeader()
{
    // An XML declaration must be the very first thing in a document, so this goes out before any
    // text.
    return wxT("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<sapi>\n");
}

wxString wxTTSTransformer::GetSapiFooter()
{
    // Closes the element GetSapiHeader opens; the two are written as a pair.
    return wxT("\n</sapi>\n");
}

wxString wxTTSTransformer::GetSsmlHeader()
{
    // The default namespace is what marks the root element as SSML. GetSsmlFooter closes it.
    return wxT("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
               "<speak xmlns=\"http://www.w3.org/2001/10/synthesis\" "
               "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" version=\"1.0\">\n");
}

wxString wxTTSTransformer::GetSsmlFooter()
{
    return wxT("\n</speak>\n");
}

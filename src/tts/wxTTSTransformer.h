// SPDX-License-Identifier: GPL-3.0-or-later
// Prepares text for a speech engine: the user's pronunciation substitutions
// (a word and what to say instead), punctuation simplification, removal of
// title and XML header lines, and conversion of HTML or plain text into the
// markup the engine reads (SSML, SAPI XML or plain text). Also reads and
// writes the pronunciation file. One transformer is shared by both speech
// channels.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

class wxTextOutputStream;

// Transformation flags (a bit set).
enum
{
    wxTTS_TRANSFORM_SUBSTITUTE = 0x001,           // pronunciation substitutions
    wxTTS_TRANSFORM_STRIP_TITLE = 0x002,          // lines holding <title> become empty
    wxTTS_TRANSFORM_SIMPLIFY_PUNCTUATION = 0x004, // typographic punctuation to ASCII
    wxTTS_TRANSFORM_STRIP_XML_HEADER = 0x008,     // lines holding <?xml or <!DOCTYPE become empty
    wxTTS_TRANSFORM_VERBATIM = 0x010,             // engine's own format: clears 0x002, 0x004, 0x008
    wxTTS_TRANSFORM_HTML_TO_TEXT = 0x020,
    wxTTS_TRANSFORM_HTML_TO_SAPI = 0x040,
    wxTTS_TRANSFORM_HTML_TO_SSML = 0x080,
    wxTTS_TRANSFORM_TEXT_TO_SAPI = 0x100,
    wxTTS_TRANSFORM_TEXT_TO_SSML = 0x200,
    wxTTS_TRANSFORM_ANNOUNCE_HEADINGS = 0x400, // HTML conversion: say "Heading N: "
    wxTTS_TRANSFORM_NUMBER_LISTS = 0x800       // HTML conversion: number ordered-list items
};

// The bits that ask for a markup conversion of a file.
#define wxTTS_TRANSFORM_CONVERSION_MASK                                                                      \
    (wxTTS_TRANSFORM_HTML_TO_TEXT | wxTTS_TRANSFORM_HTML_TO_SAPI | wxTTS_TRANSFORM_HTML_TO_SSML |            \
     wxTTS_TRANSFORM_TEXT_TO_SAPI | wxTTS_TRANSFORM_TEXT_TO_SSML)

// The bits that ask for an HTML conversion.
#define wxTTS_TRANSFORM_HTML_MASK                                                                            \
    (wxTTS_TRANSFORM_HTML_TO_TEXT | wxTTS_TRANSFORM_HTML_TO_SAPI | wxTTS_TRANSFORM_HTML_TO_SSML)

class wxTTSTransformer
{
public:
    wxTTSTransformer();
    virtual ~wxTTSTransformer();

    wxTTSTransformer(const wxTTSTransformer&) = delete;
    wxTTSTransformer& operator=(const wxTTSTransformer&) = delete;

    // Empties the list and the index; true.
    virtual bool Clear();

    // Rebuilds the index from the list when it is stale (a later duplicate
    // word overrides an earlier one).
    virtual void UpdateIndex();

    // Replaces whole words, case-insensitively, by their substitutes when
    // the flags hold wxTTS_TRANSFORM_SUBSTITUTE. True when at least one
    // replacement was made; otherwise the output is the input.
    virtual bool TransformText(const wxString& input, wxString& output, int flags);

    // Transforms a whole file according to the flags into the output file,
    // which is replaced as a whole (never left half written). False when
    // the input cannot be read or the output cannot be written.
    virtual bool TransformFile(const wxString& inputFilename, const wxString& outputFilename, int flags);

    // The pronunciation file: one "word,replacement" per line, UTF-8.
    // SaveFile writes the file the last LoadFile read (or a new one) back
    // with only the entries changed since: the lines it did not take as
    // entries (comments, lines without a word or replacement) and the
    // entries not edited stay as they were, byte for byte; a removed
    // entry's line goes, and an added one follows the entry before it in
    // the list. A symbolic link is written through. The file is replaced
    // as a whole; false when it cannot be written.
    virtual bool SaveFile(const wxString& filename);
    // Clears, then reads; false (list empty) when the file cannot be read.
    virtual bool LoadFile(const wxString& filename);

    // HTML conversion when the flags hold an HTML_TO bit, else WrapText.
    virtual bool ConvertMarkup(const wxString& inputFilename, wxTextOutputStream& stream, int flags);
    // HTML to SAPI XML, SSML or plain text; false when the file cannot be
    // read. Text written into XML is escaped.
    virtual bool ConvertHtml(const wxString& inputFilename, wxTextOutputStream& stream, int flags);
    // Plain text, line by line, wrapped as SAPI XML or SSML when asked (the
    // lines then escaped); false when the file cannot be read.
    virtual bool WrapText(const wxString& inputFilename, wxTextOutputStream& stream, int flags);

    // The list. Words are stored in lower case.
    void AddWord(const wxString& word, const wxString& replacement);
    void InsertWord(const wxString& word, const wxString& replacement, size_t index);
    void RemoveWord(size_t index);
    // Replaces the replacement of entry index (nothing when out of range).
    void SetReplacement(size_t index, const wxString& replacement);
    // Lookups: entries whose replacement is empty are skipped.
    bool HasWord(const wxString& word) const;
    wxString GetReplacement(const wxString& word) const; // empty when none
    // Index of the first entry holding the word, whatever its replacement;
    // -1 when none.
    int FindWord(const wxString& word) const;
    // True when the text is one run of the characters substitution matches
    // (letters and digits): only such a word can ever be replaced.
    static bool IsWord(const wxString& text);

    const wxArrayString& GetWords() const { return m_words; }
    const wxArrayString& GetReplacements() const { return m_replacements; }
    size_t GetCount() const { return m_words.GetCount(); }
    bool IsIndexStale() const { return m_indexStale; }

    // Text made safe to place between XML tags: "&", "<" and ">" become
    // references, and characters XML cannot hold at all are dropped. For
    // plain text handed to an engine that reads markup.
    static wxString EscapeXmlText(const wxString& text);

    // The five header and footer texts of the markup kinds, each ending in "\n".
    static wxString GetSapiHeader();
    static wxString GetSapiFooter();
    static wxString GetSsmlHeader();
    static wxString GetSsmlFooter();

    // Control characters but tab and line ends (NUL above all, which ends
    // the text where an engine receives it) as spaces, one for one; true
    // when anything changed.
    static bool ReplaceControlCharacters(wxString& text);

    // Typographic quotes, dash, apostrophe and ellipsis to ASCII, one
    // character for one; true when anything changed.
    static bool SimplifyPunctuation(wxString& line);

private:
    // One distinct word of the index with the replacement in force.
    struct IndexEntry
    {
        std::wstring word; // lower case
        std::wstring replacement;
        std::uint64_t hash;
    };

    // The entry of a word whose characters, lower-cased, hash to hash;
    // the word itself need not be in lower case. Null when there is none.
    const IndexEntry* FindInIndex(const wchar_t* word, size_t length, std::uint64_t hash) const;
    const IndexEntry* FindInIndex(const wxString& word) const;
    int FindWordLinear(const wxString& lowerWord) const;
    bool ReadLines(const wxString& filename, wxArrayString& lines) const;
    // Appends p[0, n) with its words substituted, the replacements escaped
    // for markup when asked; true when any was substituted.
    template <class Out>
    bool SubstituteRange(const wchar_t* p, size_t n, Out& out, bool escape = false) const;
    // Substitutes in the text of one line of markup, leaving tags, comments
    // and reference names alone; state carries over from line to line.
    bool SubstituteMarkupLine(wxString& line, int& state);
    bool CopyFileReplacing(const wxString& inputFilename, const wxString& outputFilename);

    wxArrayString m_words;
    wxArrayString m_replacements;
    // The pronunciation file as read or last saved: each line's bytes (with
    // its line end), and whether it held an entry. For each entry of the
    // list, its line (-1: added since) and whether it was edited since.
    std::vector<std::string> m_fileLines;
    std::vector<bool> m_fileLineIsEntry;
    std::vector<long> m_entryLines;
    std::vector<bool> m_entryEdited;
    // The index: an open-addressing hash table over the distinct words,
    // probed with a hash computed while the text is scanned, so a lookup
    // costs neither a copy of the word nor a second pass over it.
    std::vector<IndexEntry> m_indexEntries;
    std::vector<std::uint32_t> m_indexSlots; // entry number + 1, 0 when free
    std::uint64_t m_indexMask = 0;
    bool m_indexStale = true;
};

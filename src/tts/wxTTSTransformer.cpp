#include "tts/wxTTSTransformer.h"

#include <wx/txtstrm.h>

wxTTSTransformer::wxTTSTransformer() = default;
wxTTSTransformer::~wxTTSTransformer() = default;

bool wxTTSTransformer::Clear()
{
    m_words.Clear();
    m_replacements.Clear();
    m_index.clear();
    m_indexStale = true;
    return true;
}

void wxTTSTransformer::UpdateIndex() {}

bool wxTTSTransformer::TransformText(const wxString& input, wxString& output, int)
{
    output = input;
    return false;
}

bool wxTTSTransformer::TransformFile(const wxString&, const wxString&, int) { return false; }
bool wxTTSTransformer::SaveFile(const wxString&) { return false; }
bool wxTTSTransformer::LoadFile(const wxString&) { return false; }
bool wxTTSTransformer::ConvertMarkup(const wxString&, wxTextOutputStream&, int) { return false; }
bool wxTTSTransformer::ConvertHtml(const wxString&, wxTextOutputStream&, int) { return false; }
bool wxTTSTransformer::WrapText(const wxString&, wxTextOutputStream&, int) { return false; }

void wxTTSTransformer::AddWord(const wxString& word, const wxString& replacement)
{
    m_words.Add(word.Lower());
    m_replacements.Add(replacement);
    m_indexStale = true;
}

void wxTTSTransformer::InsertWord(const wxString& word, const wxString& replacement, size_t index)
{
    m_words.Insert(word.Lower(), index);
    m_replacements.Insert(replacement, index);
    m_indexStale = true;
}

void wxTTSTransformer::RemoveWord(size_t index)
{
    m_words.RemoveAt(index);
    m_replacements.RemoveAt(index);
    m_indexStale = true;
}

bool wxTTSTransformer::HasWord(const wxString&) const { return false; }
wxString wxTTSTransformer::GetReplacement(const wxString&) const { return wxString(); }
wxString wxTTSTransformer::EscapeXmlText(const wxString& text) { return text; }
wxString wxTTSTransformer::GetSapiHeader() { return wxString(); }
wxString wxTTSTransformer::GetSapiFooter() { return wxString(); }
wxString wxTTSTransformer::GetSsmlHeader() { return wxString(); }
wxString wxTTSTransformer::GetSsmlFooter() { return wxString(); }
bool wxTTSTransformer::SimplifyPunctuation(wxString&) { return false; }
const std::wstring* wxTTSTransformer::FindInIndex(const std::wstring&) const { return nullptr; }
int wxTTSTransformer::FindWordLinear(const wxString&) const { return -1; }
bool wxTTSTransformer::ReadLines(const wxString&, wxArrayString&) const { return false; }

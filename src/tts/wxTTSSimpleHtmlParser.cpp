#include "tts/wxTTSSimpleHtmlParser.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxTTSSimpleHtmlParser, wxObject);

wxTTSSimpleHtmlTag::wxTTSSimpleHtmlTag(const wxString& name, int type) : m_name(name), m_type(type) {}
wxTTSSimpleHtmlTag::~wxTTSSimpleHtmlTag() { DeleteChildren(); }
void wxTTSSimpleHtmlTag::AddAttribute(const wxString& name, const wxString& value)
{
    m_attributes.emplace_back(name, value);
}
bool wxTTSSimpleHtmlTag::HasAttribute(const wxString&) const { return false; }
wxString wxTTSSimpleHtmlTag::GetAttributeValue(const wxString&) const { return wxString(); }
size_t wxTTSSimpleHtmlTag::GetChildCount() const { return 0; }
void wxTTSSimpleHtmlTag::AppendChild(wxTTSSimpleHtmlTag* child) { delete child; }
void wxTTSSimpleHtmlTag::DeleteChildren() {}

wxTTSSimpleHtmlParser::wxTTSSimpleHtmlParser() = default;
wxTTSSimpleHtmlParser::~wxTTSSimpleHtmlParser() { Clear(); }
bool wxTTSSimpleHtmlParser::ParseFile(const wxString&, const wxString&) { return false; }
bool wxTTSSimpleHtmlParser::ParseString(const wxString&) { return true; }
void wxTTSSimpleHtmlParser::Clear()
{
    delete m_topLevel;
    m_topLevel = nullptr;
}

wxUint32 wxTTSGetHtmlEntityChar(const wxString&) { return 0; }

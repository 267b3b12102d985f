// SPDX-License-Identifier: GPL-3.0-or-later
// The name-keyed store in which every engine setting lives: a property is a
// named variant value with an optional list of allowed values; the store
// keeps its properties in creation order with unique names.
#pragma once

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/string.h>
#include <wx/variant.h>

#include <vector>

class wxTTSProperty : public wxObject
{
public:
    wxTTSProperty();
    explicit wxTTSProperty(const wxString& name);
    wxTTSProperty(const wxTTSProperty& other);
    wxTTSProperty& operator=(const wxTTSProperty& other);

    void Copy(const wxTTSProperty& other);

    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name);

    // The value as a variant that carries the property's name.
    const wxVariant& GetVariant() const { return m_value; }
    void SetVariant(const wxVariant& value);

    void SetString(const wxString& value) { SetVariant(wxVariant(value)); }
    void SetLong(long value) { SetVariant(wxVariant(value)); }
    void SetBool(bool value) { SetVariant(wxVariant(value)); }
    void SetDouble(double value) { SetVariant(wxVariant(value)); }

    // Typed reads; a value of another type is converted where it can be,
    // otherwise the empty value of the type is returned.
    wxString GetString() const;
    long GetLong() const;
    bool GetBool() const;
    double GetDouble() const;

    const wxArrayString& GetAllowedValues() const { return m_allowedValues; }
    void SetAllowedValues(const wxArrayString& values) { m_allowedValues = values; }

private:
    wxString m_name;
    wxVariant m_value;
    wxArrayString m_allowedValues;

    wxDECLARE_DYNAMIC_CLASS(wxTTSProperty);
};

// A named set of engine properties (wxTTSProperty), copied by value; an
// engine handler describes its settings with one.
class wxTTSProperties : public wxObject
{
public:
    wxTTSProperties() = default;
    wxTTSProperties(const wxTTSProperties& other);
    wxTTSProperties& operator=(const wxTTSProperties& other);
    ~wxTTSProperties() override;

    void Copy(const wxTTSProperties& other);

    // Null when there is no property of that name (exact, case-sensitive).
    wxTTSProperty* FindProperty(const wxString& name) const;
    // Appends a property with an empty string value when there is none.
    wxTTSProperty* FindOrCreateProperty(const wxString& name);

    // Takes ownership. A property of the same name is replaced, the new one
    // taking over its value. The new one goes before the property named
    // insertBefore or, when there is none, at the end.
    void AddProperty(wxTTSProperty* property, const wxString& insertBefore = wxEmptyString);

    wxTTSProperty* GetProperty(size_t i) const;
    size_t GetCount() const { return m_properties.size(); }
    wxArrayString GetPropertyNames() const;

    void SetProperty(const wxVariant& value); // the variant carries the name
    void SetProperty(const wxString& name, const wxString& value);
    void SetProperty(const wxString& name, const wxString& value, const wxArrayString& allowedValues);
    void SetProperty(const wxString& name, long value);
    void SetProperty(const wxString& name, bool value);
    void SetProperty(const wxString& name, double value);
    // Literals would otherwise pick the bool overload.
    void SetProperty(const wxString& name, const char* value) { SetProperty(name, wxString(value)); }
    void SetProperty(const wxString& name, const wchar_t* value) { SetProperty(name, wxString(value)); }
    void SetProperty(const wxString& name, int value) { SetProperty(name, long(value)); }

    wxVariant GetPropertyVariant(const wxString& name) const;
    wxString GetPropertyString(const wxString& name) const;
    long GetPropertyLong(const wxString& name) const;
    bool GetPropertyBool(const wxString& name) const;
    double GetPropertyDouble(const wxString& name) const;
    bool HasProperty(const wxString& name) const { return FindProperty(name) != nullptr; }

    void Clear();

private:
    std::vector<wxTTSProperty*> m_properties;

    wxDECLARE_DYNAMIC_CLASS(wxTTSProperties);
};

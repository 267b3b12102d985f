// SPDX-License-Identifier: GPL-3.0-or-later
#include "tts/wxTTSProperty.h"

// Implements named settings and the list that owns them. Each property holds its name twice, in
// its own field and inside its variant, and the mutators here keep the two equal. The list stores
// raw pointers to heap objects it deletes itself, and looks names up by a linear scan. Named
// setters go through find-or-create and then the property's own setter, while named getters fall
// back to an empty value and leave the list unchanged.
wxIMPLEMENT_DYNAMIC_CLASS(wxTTSProperty, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(wxTTSProperties, wxObject);

wxTTSProperty::wxTTSProperty() : m_value(wxString()) {}

wxTTSProperty::wxTTSProperty(const wxString& name) : m_name(name), m_value(wxString(), name) {}

wxTTSProperty::wxTTSProperty(const wxTTSProperty& other) : wxObject()
{
    Copy(other);
}

wxTTSProperty& wxTTSProperty::operator=(const wxTTSProperty& other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

void wxTTSProperty::Copy(const wxTTSProperty& other)
{
    m_name = other.m_name;
    m_value = other.m_value;
    // The name is set again because the other property's variant may carry a different one.
    m_value.SetName(m_name);
    m_allowedValues = other.m_allowedValues;
}

void wxTTSProperty::SetName(const wxString& name)
{
    m_name = name;
    m_value.SetName(name);
}

void wxTTSProperty::SetVariant(const wxVariant& value)
{
    m_value = value;
    // Assigning a wxVariant also takes over its name, which is empty for the temporaries that
    // SetString, SetLong and the like pass in. Without this line, GetVariant would return a value
    // that no longer says which property it belongs to.
    m_value.SetName(m_name);
}

wxString wxTTSProperty::GetString() const
{
    if (m_value.IsNull())
        return wxString();
    return m_value.MakeString();
}

long wxTTSProperty::GetLong() const
{
    long value = 0;
    // A string "12" reads as 12, while "abc" or the empty string of a new property reads as 0. The
    // null test comes first because a null variant has no data to convert.
    if (m_value.IsNull() || !m_value.Convert(&value))
        return 0;
    return value;
}

bool wxTTSProperty::GetBool() const
{
    bool value = false;
    if (m_value.IsNull() || !m_value.Convert(&value))
        return false;
    return value;
}

double wxTTSProperty::GetDouble() const
{
    double value = 0.0;
    if (m_value.IsNull() || !m_value.Convert(&value))
        return 0.0;
    return value;
}

wxTTSProperties::wxTTSProperties(const wxTTSProperties& other) : wxObject()
{
    Copy(other);
}

wxTTSProperties& wxTTSProperties::operator=(const wxTTSProperties& other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

wxTTSProperties::~wxTTSProperties()
{
    Clear();
}

void wxTTSProperties::Copy(const wxTTSProperties& other)
{
    // Clearing first would delete the very properties about to be copied.
    if (this == &other)
        return;
    // Pointers obtained earlier from this list dangle after this; the copies are new objects.
    Clear();
    for (const wxTTSProperty* property : other.m_properties)
        m_properties.push_back(new wxTTSProperty(*property));
}

wxTTSProperty* wxTTSProperties::FindProperty(const wxString& name) const
{
    for (wxTTSProperty* property : m_properties)
        if (property->GetName() == name)
            return property;
    return nullptr;
}

wxTTSProperty* wxTTSProperties::FindOrCreateProperty(const wxString& name)
{
    wxTTSProperty* property = FindProperty(name);
    if (!property)
    {
        property = new wxTTSProperty(name);
        m_properties.push_back(property);
    }
    return property;
}

void wxTTSProperties::AddProperty(wxTTSProperty* property, const wxString& insertBefore)
{
    if (!property)
        return;
    for (auto it = m_properties.begin(); it != m_properties.end(); ++it)
    {
        // Adding a property already in the list changes nothing. Without this test the name
        // comparison below would match the property with itself and delete it.
        if (*it == property)
            return;
        if ((*it)->GetName() == property->GetName())
        {
            // A redefinition keeps the value already in force.
            property->SetVariant((*it)->GetVariant());
            // The value has to be taken before this. Allowed values are not carried over: the new
            // property keeps its own.
            delete *it;
            m_properties.erase(it);
            break;
        }
    }
    // The search runs after the removal, so a replaced property doesn't keep its place: adding a
    // new "rate" to "rate, pitch" gives "pitch, rate", even when insertBefore is "rate" itself.
    if (!insertBefore.empty())
    {
        for (auto it = m_properties.begin(); it != m_properties.end(); ++it)
        {
            if ((*it)->GetName() == insertBefore)
            {
                m_properties.insert(it, property);
                return;
            }
        }
    }
    m_properties.push_back(property);
}

wxTTSProperty* wxTTSProperties::GetProperty(size_t i) const
{
    return i < m_properties.size() ? m_properties[i] : nullptr;
}

wxArrayString wxTTSProperties::GetPropertyNames() const
{
    wxArrayString names;
    for (const wxTTSProperty* property : m_properties)
        names.Add(property->GetName());
    return names;
}

void wxTTSProperties::SetProperty(const wxVariant& value)
{
    // The variant's name is the key, so an unnamed variant is stored under the empty name.
    FindOrCreateProperty(value.GetName())->SetVariant(value);
}

void wxTTSProperties::SetProperty(const wxString& name, const wxString& value)
{
    // An existing list of allowed values stays as it was, and the value isn't checked against it.
    FindOrCreateProperty(name)->SetString(value);
}

void wxTTSProperties::SetProperty(const wxString& name, const wxString& value,
                                  const wxArrayString& allowedValues)
{
    wxTTSProperty* property = FindOrCreateProperty(name);
    property->SetString(value);
    property->SetAllowedValues(allowedValues);
}

void wxTTSProperties::SetProperty(const wxString& name, long value)
{
    FindOrCreateProperty(name)->SetLong(value);
}

void wxTTSProperties::SetProperty(const wxString& name, bool value)
{
    FindOrCreateProperty(name)->SetBool(value);
}

void wxTTSProperties::SetProperty(const wxString& name, double value)
{
    FindOrCreateProperty(name)->SetDouble(value);
}

wxVariant wxTTSProperties::GetPropertyVariant(const wxString& name) const
{
    if (const wxTTSProperty* property = FindProperty(name))
        return property->GetVariant();
    // Matches what a newly created property holds, so a caller that must tell a missing property
    // from an empty one needs HasProperty.
    return wxVariant(wxString(), name);
}

wxString wxTTSProperties::GetPropertyString(const wxString& name) const
{
    const wxTTSProperty* property = FindProperty(name);
    return property ? property->GetString() : wxString();
}

long wxTTSProperties::GetPropertyLong(const wxString& name) const
{
    const wxTTSProperty* property = FindProperty(name);
    return property ? property->GetLong() : 0;
}

bool wxTTSProperties::GetPropertyBool(const wxString& name) const
{
    const wxTTSProperty* property = FindProperty(name);
    return property && property->GetBool();
}

double wxTTSProperties::GetPropertyDouble(const wxString& name) const
{
    const wxTTSProperty* property = FindProperty(name);
    return property ? property->GetDouble() : 0.0;
}

void wxTTSProperties::Clear()
{
    for (wxTTSProperty* property : m_properties)
        delete property;
    m_properties.clear();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/object.h>

// The toolkit's wxDynamicCast down-casts before it checks the class, which
// is undefined when the check fails; test first.
template <class T> T* VoCastIfKindOf(wxObject* object)
{
    return object && object->IsKindOf(wxCLASSINFO(T)) ? static_cast<T*>(object) : nullptr;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TestChoiceActivator.h"

#include "menu/VoModalMenu.h"

#include <wx/arrstr.h>
#include <wx/intl.h>

#include <memory>

// Runs two modal menus in a row from one menu item: the string returned by the first is put into
// the message of the second. Everything happens inside Activate, which returns only when both are
// done, and the activator itself keeps no state between runs.
wxIMPLEMENT_DYNAMIC_CLASS(TestChoiceActivator, VoActivator);

VoActivator* TestChoiceActivator::Clone() const
{
    // Copying by constructor is disabled for this class, so a new object takes over the state
    // through Copy. The class has no fields of its own; one added later has to be copied here too.
    // The caller receives the only pointer to the new object.
    TestChoiceActivator* copy = new TestChoiceActivator;
    copy->Copy(*this);
    return copy;
}

VoMenu* TestChoiceActivator::Activate(VoMenuController* controller, VoMenuItem* item)
{
    // Three parallel arrays: entry 1, for example, is "Another choice.", "TWO" and the description
    // of the second choice. Add or move entries in all three alike. The ids are left untranslated.
    wxArrayString labels, ids, descriptions;
    labels.Add(_("This is the first choice."));
    labels.Add(_("Another choice."));
    labels.Add(_("And a third choice."));
    ids.Add(wxS("ONE"));
    ids.Add(wxS("TWO"));
    ids.Add(wxS("THREE"));
    descriptions.Add(_("Please select this choice if you wish."));
    descriptions.Add(_("The second choice is also up for grabs."));
    descriptions.Add(_("Select the final choice if you feel it is appropriate."));

    auto choice = std::make_unique<VoModalChoiceMenu>(controller, item, _("Choice"),
                                                      _("Please choose a value from this list."), labels, ids,
                                                      descriptions, wxString());
    const wxString result = choice->ShowModal();

    // Built only now, as its message needs the result; the choice menu object still exists while
    // the alert is shown.
    auto alert = std::make_unique<VoModalAlertMenu>(
        controller, item, _("Result"), _("Alert: you chose an item."),
        wxString::Format(_("We found %s"), result), 0, _("OK"), _("Cancel"), _("Yes"), _("No"), wxS("OK"));
    alert->ShowModal();

    // The alert first: each brings back the menu that was current before it.
    alert.reset();
    choice.reset();
    return nullptr;
}

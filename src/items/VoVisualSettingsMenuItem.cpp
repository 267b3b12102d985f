// SPDX-License-Identifier: GPL-3.0-or-later
#include "items/VoVisualSettingsMenuItem.h"

#include "items/VoChoiceMenuItem.h"
#include "items/VoColourMenuItem.h"
#include "menu/VoCastIfKindOf.h"
#include "menu/VoMenu.h"
#include "menu/VoMenuController.h"
#include "menu/VoViewManager.h"
#include "settings/VoVisualSettings.h"
#include "speech/VoSpeech.h"
#include "speech/VoSpeechEvent.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/xrc/xmlres.h>

// Builds a submenu for text size and three colours on demand, and reacts when one of its choices
// changes. The submenu's validators work directly on the view manager's settings, while choice
// events are caught by the item's event table. The handler then restyles the windows and, after a
// colour change, queues a spoken warning if the text contrasts too little with its background. The
// string identifiers tie the two halves together: those given to the submenu items must match the
// ones in the event table.
wxIMPLEMENT_CLASS(VoVisualSettingsMenuItem, VoMenuItem);
wxIMPLEMENT_DYNAMIC_CLASS(VoVisualSettingsActivator, VoActivator);
wxIMPLEMENT_DYNAMIC_CLASS(VoVisualSettingsTextSizeValidator, VoValidator);

// clang-format off
wxBEGIN_EVENT_TABLE(VoVisualSettingsMenuItem, VoMenuItem)
    EVT_CHOICE(XRCID("TEXTSIZE"), VoVisualSettingsMenuItem::OnChoice)
    EVT_CHOICE(XRCID("TEXTCOLOUR"), VoVisualSettingsMenuItem::OnChoice)
    EVT_CHOICE(XRCID("WINDOWCOLOUR"), VoVisualSettingsMenuItem::OnChoice)
    EVT_CHOICE(XRCID("PANELCOLOUR"), VoVisualSettingsMenuItem::OnChoice)
wxEND_EVENT_TABLE()
    // clang-format on

    namespace
{

    // Both ends are included, giving 12 numbered sizes after the system default entry.
    const int kSmallestSize = 8;
    const int kLargestSize = 19;

} // namespace

VoVisualSettingsMenuItem::VoVisualSettingsMenuItem(VoMenuController* controller, VoSpeech* speech)
    : VoMenuItem(_("Visual Settings"), _("Lets you change the appearance of the program."), wxEmptyString),
      m_speech(speech), m_controller(controller)
{
    SetDynamic(true);
    SetActivator(new VoVisualSettingsActivator(speech));
}

VoMenuItem* VoVisualSettingsMenuItem::Clone() const
{
    // Controller and speech go through the constructor, since this class adds no Copy that would
    // carry them over.
    VoVisualSettingsMenuItem* item = new VoVisualSettingsMenuItem(m_controller, m_speech);
    item->Copy(*this);
    return item;
}

wxString VoVisualSettingsMenuItem::GetContrastWarning(const VoVisualSettings& settings, int changed)
{
    const wxColour text = settings.GetTextColour();
    wxString pairs;
    // Checks one background, and only if the change could have affected it. A new text colour
    // tests both backgrounds, a new window or panel colour just its own, and 0 tests neither.
    const auto check = [&](int flags, const wxString& name, const wxColour& background) {
        if (!(changed & flags))
            return;
        const double ratio = VoContrastRatio(text, background);
        // A ratio exactly at the limit passes.
        if (ratio >= VoMIN_TEXT_CONTRAST)
            return;
        if (!pairs.empty())
            pairs << _(" and ");
        pairs << wxString::Format(_("on the %s colour is %.1f to 1"), name, ratio);
    };
    check(VoVISUAL_TEXT_COLOUR | VoVISUAL_WINDOW_COLOUR, _("window"), settings.GetWindowColour());
    check(VoVISUAL_TEXT_COLOUR | VoVISUAL_PANEL_COLOUR, _("panel"), settings.GetPanelColour());
    if (pairs.empty())
        return pairs;
    // With 2.1 on the window and 3.4 on the panel, the middle reads "on the window colour is 2.1
    // to 1 and on the panel colour is 3.4 to 1". The limit is spelled out as 4.5 in this text, so
    // a change to VoMIN_TEXT_CONTRAST has to be repeated here and in the translations.
    return wxString::Format(_("Warning: the text may be hard to read. Its contrast %s; 4.5 to 1 or more "
                              "reads well."),
                            pairs);
}

void VoVisualSettingsMenuItem::OnChoice(wxCommandEvent& event)
{
    VoViewManager* viewManager = VoViewManager::Get();
    if (!viewManager)
        return;
    // Every setting, not only the changed one: the windows that nothing has
    // styled yet must not keep system colours beside the chosen ones.
    viewManager->ApplyVisualSettings(nullptr, VoVISUAL_TEXT_SIZE | VoVISUAL_TEXT_COLOUR | VoVISUAL_WINDOW_COLOUR |
                                                  VoVISUAL_PANEL_COLOUR);
    // Stays 0 for TEXTSIZE, which can't alter the contrast, so the warning comes out empty.
    int changed = 0;
    if (event.GetId() == XRCID("TEXTCOLOUR"))
        changed = VoVISUAL_TEXT_COLOUR;
    else if (event.GetId() == XRCID("WINDOWCOLOUR"))
        changed = VoVISUAL_WINDOW_COLOUR;
    else if (event.GetId() == XRCID("PANELCOLOUR"))
        changed = VoVISUAL_PANEL_COLOUR;
    // The choice is kept: the user may know better, or be on the way to a
    // pair that reads.
    // Said after the menu has told what was chosen: queued once this event
    // (and the return to the menu it ends) is done.
    const wxString warning = GetContrastWarning(viewManager->GetVisualSettings(), changed);
    // The lambda runs later from the event loop. It therefore holds its own copy of the text and
    // asks for the view manager again, as the one used above may be gone by then.
    if (!warning.empty() && wxTheApp)
        wxTheApp->CallAfter([warning] {
            if (VoViewManager* manager = VoViewManager::Get())
                manager->GetSpeech().Say(warning, VoSPEECH_KEEP, 1);
        });
}

VoActivator* VoVisualSettingsActivator::Clone() const
{
    VoVisualSettingsActivator* copy = new VoVisualSettingsActivator(m_speech);
    copy->Copy(*this);
    return copy;
}

VoMenu* VoVisualSettingsActivator::Activate(VoMenuController* controller, VoMenuItem*)
{
    // The live view manager is used only when there is no controller; a controller without one
    // yields no submenu.
    VoViewManager* viewManager = controller ? controller->GetViewManager() : VoViewManager::Get();
    if (!viewManager)
        return nullptr;
    // A reference, not a copy: the colour validators below keep pointers to its fields, so the
    // settings must outlive the submenu.
    VoVisualSettings& settings = viewManager->GetVisualSettings();

    VoMenu* menu = new VoMenu(_("Visual Settings"), _("Lets you change the appearance of the program."));

    // Three parallel arrays: entry n of each describes the same choice, so they must grow
    // together.
    wxArrayString labels, ids, descriptions;
    labels.Add(_("System default"));
    ids.Add(wxS("SYSTEMDEFAULT"));
    descriptions.Add(_("Use the system default text size."));
    for (int size = kSmallestSize; size <= kLargestSize; ++size)
    {
        labels.Add(wxString::Format(wxS("%d"), size));
        ids.Add(wxString::Format(wxS("%d"), size));
        descriptions.Add(wxString::Format(_("Selects a text size of %d points."), size));
    }
    // Entry 0 is the system default and size 8 is entry 1, so size 12 is found at 5. The value -1,
    // or a size outside the list, selects entry 0; the setting itself is not changed here.
    int selection = labels.Index(wxString::Format(wxS("%d"), settings.m_textSize), true);
    if (settings.m_textSize == -1 || selection == wxNOT_FOUND)
        selection = 0;
    VoChoiceMenuItem* textSize = new VoChoiceMenuItem(_("Text size: %VALUE%"), _("Choose a text size."),
                                                      wxS("TEXTSIZE"), labels, ids, descriptions, selection);
    textSize->SetValidator(new VoVisualSettingsTextSizeValidator);
    menu->AddItem(textSize);

    // The identifiers are what the item's event table matches: never
    // translated.
    const struct
    {
        wxString label;
        wxString description;
        const wxChar* id;
        wxColour* colour;
    } colours[] = {
        {_("Text colour: %VALUE%"), _("Change the colour of text in controls."), wxS("TEXTCOLOUR"),
         &settings.m_textColour},
        {_("Window colour: %VALUE%"), _("Change the colour of windows."), wxS("WINDOWCOLOUR"),
         &settings.m_windowColour},
        {_("Panel colour: %VALUE%"), _("Change the colour of panels."), wxS("PANELCOLOUR"),
         &settings.m_panelColour},
    };
    for (const auto& c : colours)
    {
        // The colour is passed by value for the first display, and its address goes to the
        // validator for later changes.
        VoColourMenuItem* item = new VoColourMenuItem(c.label, c.description, c.id, *c.colour);
        item->SetValidator(new VoColourValidator(c.colour));
        menu->AddItem(item);
    }
    menu->AddItem(new VoGoUpMenuItem);
    return menu;
}

bool VoVisualSettingsTextSizeValidator::TransferDataFromMenu()
{
    VoChoiceMenuItem* item = VoCastIfKindOf<VoChoiceMenuItem>(GetMenuItem());
    VoViewManager* viewManager = VoViewManager::Get();
    if (!item || !viewManager)
        return true;
    // Goes by the identifier because the label of the default entry is translated.
    const wxString id = item->GetSelectionId();
    long size = 0;
    // "12" becomes 12; "SYSTEMDEFAULT", text that is no number and 0 all become -1, the mark for
    // the system size.
    if (id == wxS("SYSTEMDEFAULT") || !id.ToLong(&size) || size == 0)
        size = -1;
    viewManager->GetVisualSettings().SetTextSize(static_cast<int>(size));
    return true;
}

bool VoVisualSettingsTextSizeValidator::TransferDataToMenu()
{
    VoChoiceMenuItem* item = VoCastIfKindOf<VoChoiceMenuItem>(GetMenuItem());
    VoViewManager* viewManager = VoViewManager::Get();
    if (!item || !viewManager)
        return true;
    const int size = viewManager->GetVisualSettings().m_textSize;
    // The inverse of the mapping above: -1 selects "SYSTEMDEFAULT" and 12 selects "12", so the
    // identifiers must stay plain decimal numbers.
    item->SetSelectionById(size == -1 ? wxString(wxS("SYSTEMDEFAULT")) : wxString::Format(wxS("%d"), size));
    return true;
}

VoValidator* VoVisualSettingsTextSizeValidator::Clone() const
{
    VoVisualSettingsTextSizeValidator* copy = new VoVisualSettingsTextSizeValidator;
    copy->Copy(*this);
    return copy;
}

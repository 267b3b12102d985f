// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of the sample and the framework at the text sizes a partially
// sighted user can choose: each shown control at least its best size (or in
// a scrolled area), no shown controls on top of each other, nothing outside
// its window. Run once more with the desktop's text scaled to 2 (GDK_DPI_SCALE=2, see
// tests/CMakeLists.txt) at the system default size.
#include "app/SampleDialog.h"
#include "app/SampleMainFrame.h"
#include "app/SampleSettingsDialog.h"
#include "app/VoSampleApp.h"
#include "dialogs/VoLogGui.h"
#include "dialogs/VoMessageDialog.h"
#include "dialogs/wxTTSCustomPronunciationDialog.h"
#include "dialogs/wxTTSSpeechSettingsDialog.h"
#include "dialogs/wxTTSSpeechSettingsPanel.h"
#include "items/VoShortcutInputDialog.h"
#include "items/VoTextInputDialog.h"
#include "menu/VoContainerCtrl.h"
#include "menu/VoMenu.h"
#include "menu/VoMenuItem.h"
#include "menu/VoMenuListCtrl.h"
#include "menu/VoViewManager.h"
#include "settings/VoVisualSettings.h"
#include "tts/wxTTSTransformer.h"

#include "AppStateGuard.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dirctrl.h>
#include <wx/display.h>
#include <wx/html/htmlwin.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

// The toolkit's wxDynamicCast casts before it checks the class, which is
// undefined when the check fails.
template <class T> T* As(wxWindow* window)
{
    return window && window->IsKindOf(wxCLASSINFO(T)) ? static_cast<T*>(window) : nullptr;
}
template <class T> const T* As(const wxWindow* window)
{
    return window && window->IsKindOf(wxCLASSINFO(T)) ? static_cast<const T*>(window) : nullptr;
}

std::string Describe(const wxWindow* window)
{
    wxString text = window->GetClassInfo()->GetClassName();
    const wxString label = window->GetLabel();
    if (!label.empty())
        text << " \"" << label << "\"";
    else if (!window->GetName().empty())
        text << " (" << window->GetName() << ")";
    return text.utf8_string();
}

// Windows that scroll their own content may be smaller than their best
// size: the part that does not fit is scrolled to.
bool ScrollsItsContent(const wxWindow* window)
{
    if (const wxTextCtrl* text = As<wxTextCtrl>(window))
        return text->IsMultiLine();
    return As<wxScrolledWindow>(window) || As<wxListBox>(window) || As<wxListCtrl>(window) ||
           As<wxTreeCtrl>(window) || As<wxHtmlWindow>(window) || As<wxGenericDirCtrl>(window);
}

// The inner windows of a composite control are its own business.
bool IsComposite(const wxWindow* window)
{
    return As<wxListCtrl>(window) || As<wxGenericDirCtrl>(window) || As<wxHtmlWindow>(window) ||
           As<wxTreeCtrl>(window);
}

// The area the children of parent are drawn in: the whole scrolled area of a
// scrolled window, the client area otherwise.
wxRect ChildArea(const wxWindow* parent)
{
    if (const wxScrolledWindow* scrolled = As<wxScrolledWindow>(parent))
    {
        const wxPoint origin = scrolled->CalcScrolledPosition(wxPoint(0, 0));
        return wxRect(origin, scrolled->GetVirtualSize());
    }
    // A book control places its pages over its whole area.
    if (As<wxBookCtrlBase>(parent))
        return wxRect(parent->GetSize());
    return wxRect(parent->GetClientSize());
}

// GTK's text fields report a best height that grows with the height they
// were last given: for them the text line is what must fit.
bool IsEntry(const wxWindow* window)
{
    if (const wxTextCtrl* text = As<wxTextCtrl>(window))
        return !text->IsMultiLine();
    return As<wxSpinCtrl>(window) || As<wxComboBox>(window);
}

wxSize Needed(const wxWindow* window)
{
    if (!IsEntry(window))
        return window->GetBestSize();
    // A field scrolls its text sideways; it must show a few characters and
    // a whole line; a spin control its two buttons as well, each a line high.
    int width = 4 * window->GetCharWidth();
    if (As<wxSpinCtrl>(window))
        width += 2 * (window->GetCharHeight() + 8);
    return wxSize(width, window->GetCharHeight() + 2);
}

// What shows behind a window's children: a window without a colour of its
// own lets the one below it show through (GTK draws no background for it).
wxColour PaintedBackground(const wxWindow* window)
{
    for (const wxWindow* w = window; w; w = w->IsTopLevel() ? nullptr : w->GetParent())
        if (w->UseBgCol())
            return w->GetBackgroundColour();
    return window->GetBackgroundColour();
}

int TextSize()
{
    return VoViewManager::Get()->GetVisualSettings().GetTextSize();
}

void CheckChildren(const wxWindow* parent, std::vector<std::string>& faults)
{
    std::vector<const wxWindow*> shown;
    for (const wxWindow* child : parent->GetChildren())
        if (!child->IsTopLevel() && child->IsShown())
            shown.push_back(child);

    const wxRect area = ChildArea(parent);
    for (size_t i = 0; i < shown.size(); ++i)
    {
        const wxWindow* child = shown[i];
        const wxRect rect = child->GetRect();
        const wxSize best = Needed(child);
        if (!ScrollsItsContent(child) && (rect.width < best.x - 1 || rect.height < best.y - 1))
            faults.push_back(Describe(child) + " is " + std::to_string(rect.width) + "x" +
                             std::to_string(rect.height) + ", needs " + std::to_string(best.x) + "x" +
                             std::to_string(best.y));
        // The chosen text size reaches every control with text.
        if (As<wxControl>(child) && !As<wxStaticBitmap>(child) && !As<wxStaticLine>(child) &&
            child->GetFont().GetPointSize() != TextSize())
            faults.push_back(Describe(child) + " is at " + std::to_string(child->GetFont().GetPointSize()) +
                             " points, not " + std::to_string(TextSize()));
        // Text drawn on its panel, or in its own field, reads there.
        const bool onPanel = As<wxStaticText>(child) || As<wxCheckBox>(child) || As<wxRadioButton>(child) ||
                             As<wxStaticBox>(child);
        const bool field = As<wxTextCtrl>(child) || As<wxListBox>(child) || As<wxListCtrl>(child);
        if (onPanel || field)
        {
            const wxColour background = onPanel ? PaintedBackground(parent) : child->GetBackgroundColour();
            const double contrast = VoContrastRatio(child->GetForegroundColour(), background);
            if (contrast < 4.5)
                faults.push_back(Describe(child) + " is drawn in " +
                                 child->GetForegroundColour().GetAsString(wxC2S_HTML_SYNTAX).utf8_string() +
                                 " on " + background.GetAsString(wxC2S_HTML_SYNTAX).utf8_string() +
                                 ", contrast " + std::to_string(contrast));
        }
        // GTK reports a book's pages in coordinates of its own; the book
        // places them itself.
        if (!As<wxBookCtrlBase>(parent) && !area.Contains(rect))
            faults.push_back(Describe(child) + " lies outside " + Describe(parent) + ": " +
                             std::to_string(rect.x) + "," + std::to_string(rect.y) + " " +
                             std::to_string(rect.width) + "x" + std::to_string(rect.height) + " in " +
                             std::to_string(area.width) + "x" + std::to_string(area.height));
        // A static box frames the controls laid out in it.
        if (!As<wxStaticBox>(child))
            for (size_t j = i + 1; j < shown.size(); ++j)
                if (!As<wxStaticBox>(shown[j]) && rect.Intersects(shown[j]->GetRect()))
                    faults.push_back(Describe(child) + " overlaps " + Describe(shown[j]));
        if (!IsComposite(child))
            CheckChildren(child, faults);
    }
}

// Visits every page of every book control, the page shown last.
void ForEachPage(wxWindow* window, const std::function<void()>& check)
{
    wxBookCtrlBase* book = nullptr;
    std::function<void(wxWindow*)> find = [&](wxWindow* w)
    {
        for (wxWindow* child : w->GetChildren())
        {
            if (book)
                return;
            if (wxBookCtrlBase* b = As<wxBookCtrlBase>(child))
            {
                if (b->IsShownOnScreen())
                    book = b;
            }
            else if (!child->IsTopLevel())
                find(child);
        }
    };
    find(window);
    if (!book)
    {
        check();
        return;
    }
    for (size_t page = 0; page < book->GetPageCount(); ++page)
    {
        book->SetSelection(page);
        vo::test::PumpFor(30);
        // A book inside this page is visited in the same way.
        ForEachPage(book->GetPage(page), check);
    }
}

struct LayoutCase
{
    const char* name;
    std::function<wxTopLevelWindow*()> open;
};

class WindowLayoutTest : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        app.m_shortcutManager = wxShortcutManager();
        app.DefineShortcuts();
        app.GetViewManager().GetSpeech().GetPolicy().EnableSpeech(false);
        m_savedSettings = app.GetViewManager().GetVisualSettings();
        app.GetViewManager().GetVisualSettings().SetTextSize(GetParam());
        // The larger sizes with white text on black windows, as a partially
        // sighted user may choose them; the others in the desktop's colours.
        if (GetParam() >= 12)
        {
            app.GetViewManager().GetVisualSettings().SetTextColour(*wxWHITE);
            app.GetViewManager().GetVisualSettings().SetWindowColour(*wxBLACK);
        }
        m_transformer.AddWord(wxT("GUI"), wxT("gooey"));
    }
    void TearDown() override
    {
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        EXPECT_TRUE(vo::test::PumpUntil([] { return wxTopLevelWindows.empty(); }));
        app.GetViewManager().Clear();
        app.GetViewManager().GetVisualSettings() = m_savedSettings;
    }

    // Shows the window as a user meets it and checks every page of it.
    void Check(const LayoutCase& c)
    {
        SCOPED_TRACE(c.name);
        wxTopLevelWindow* window = c.open();
        ASSERT_NE(window, nullptr);
        window->Show();
        window->Raise();
        ASSERT_TRUE(vo::test::PumpUntil([window] { return window->IsShownOnScreen(); }));
        vo::test::PumpFor(50);
        std::vector<std::string> faults;
        ForEachPage(window,
                    [&]
                    {
                        window->Layout();
                        CheckChildren(window, faults);
                    });
        const wxRect screen = wxDisplay(0u).GetClientArea();
        if (!screen.Contains(window->GetRect()))
            faults.push_back("the window is " + std::to_string(window->GetSize().x) + "x" +
                             std::to_string(window->GetSize().y) + " at " +
                             std::to_string(window->GetPosition().x) + "," +
                             std::to_string(window->GetPosition().y) + ", past the screen");
        Picture(window, c.name);
        std::string all;
        for (const std::string& fault : faults)
            all += "\n  " + fault;
        EXPECT_TRUE(faults.empty()) << c.name << " at text size " << GetParam() << ":" << all;
        window->Destroy();
        vo::test::PumpFor(20);
    }

    // With VORNA_LAYOUT_PICTURES set to a folder, a picture of each window
    // goes there, for a person to look at.
    void Picture(const wxTopLevelWindow* window, const char* name)
    {
        const wxString folder = wxGetenv("VORNA_LAYOUT_PICTURES");
        if (folder.empty())
            return;
        wxString file = wxString(name) + "-" + wxString::Format("%d", GetParam()) + ".png";
        file.Replace(" ", "-");
        const wxRect r = window->GetScreenRect();
        const char* args[] = {"import", "-window", "root", "-crop", nullptr, nullptr, nullptr};
        const std::string crop = wxString::Format("%dx%d+%d+%d", r.width, r.height, r.x, r.y).utf8_string();
        const std::string path = (folder + "/" + file).utf8_string();
        args[4] = crop.c_str();
        args[5] = path.c_str();
        wxExecute(const_cast<char**>(args), wxEXEC_SYNC);
    }

    VoSampleApp& app = wxGetApp();
    AppStateGuard m_savedState;
    VoVisualSettings m_savedSettings;
    wxTTSTransformer m_transformer;
};

TEST_P(WindowLayoutTest, EveryWindowShowsEveryControlWhole)
{
    // A stored frame size from an earlier session at the stock text size.
    app.GetViewManager().GetVisualSettings().SetTextSize(12);
    app.m_frameRect = wxRect(wxDefaultPosition, wxSize(800, 500));
    SampleMainFrame* frame = new SampleMainFrame(nullptr, wxID_ANY, wxT("Accessibility Framework Sample"),
                                                 wxDefaultPosition, wxSize(800, 500));
    app.FitFrameToScreen(*frame);
    frame->Show();
    // The text size chosen while the program runs, as in "Visual Settings".
    vo::test::PumpFor(30);
    app.GetViewManager().GetVisualSettings().SetTextSize(GetParam());
    app.GetViewManager().ApplyVisualSettings(frame, VoVISUAL_TEXT_SIZE | VoVISUAL_TEXT_COLOUR |
                                                        VoVISUAL_WINDOW_COLOUR | VoVISUAL_PANEL_COLOUR);

    {
        // Rows as long as the visual settings' own, in the main window's
        // list: each shows whole, its value too.
        SCOPED_TRACE("menu rows");
        VoMenuListCtrl* list = frame->GetContainerCtrl()->GetMenuListCtrl();
        ASSERT_NE(list, nullptr);
        VoMenu rows(wxT("Visual Settings"));
        for (const wxChar* label : {wxT("Text size: System default"), wxT("Window colour: Black"),
                                    wxT("Panel colour: Default"), wxT("Go Up")})
            rows.AddItem(new VoMenuItem(label, wxT("A row."), wxEmptyString));
        list->ShowMenuItems(&rows);
        vo::test::PumpFor(30);
        for (long row = 0; row < list->GetItemCount(); ++row)
        {
            wxFont font = list->GetItemFont(row);
            if (!font.IsOk())
                font = list->GetFont();
            int width = 0;
            int height = 0;
            list->GetTextExtent(list->GetItemText(row), &width, &height, nullptr, nullptr, &font);
            EXPECT_LE(width, list->GetColumnWidth(0))
                << "\"" << list->GetItemText(row) << "\" at text size " << GetParam();
            EXPECT_LE(list->GetColumnWidth(0), list->GetClientSize().x) << "the column runs past the list";
        }
        list->ShowMenuItems(nullptr);
    }

    const LayoutCase cases[] = {
        {"message box",
         [frame]
         {
             return new VoMessageDialog(frame,
                                        wxT("This is an example of the message dialog, with a message long "
                                            "enough to take more than one line."),
                                        wxT("Message"), wxYES_NO | wxCANCEL | wxICON_QUESTION);
         }},
        {"log dialog",
         [frame]
         {
             wxArrayString messages;
             messages.Add(wxT("The settings could not be read; defaults are in use."));
             messages.Add(wxT("A second message"));
             wxArrayInt severities;
             severities.Add(wxLOG_Error);
             severities.Add(wxLOG_Warning);
             return new VoLogDialog(frame, messages, severities, {time_t(0), time_t(60)}, wxT("Log"), wxOK);
         }},
        {"text input",
         [frame]
         {
             return new VoTextInputDialog(frame, wxT("Please enter some text."), wxT("Text Input"),
                                          wxT("Some text"));
         }},
        {"multi-line text input",
         [frame]
         {
             return new VoTextInputDialog(frame, wxT("Please enter some text."), wxT("Text Input"),
                                          wxT("Some text"), wxDefaultPosition, wxDefaultSize,
                                          VoTEXT_INPUT_MULTILINE_STYLE);
         }},
        {"number input",
         [frame]
         {
             return new VoTextInputDialog(frame, wxT("Please enter a value between 0 and 100."),
                                          wxT("Numeric Input"), wxT("50"));
         }},
        {"shortcut input",
         [frame]
         {
             return new VoShortcutInputDialog(
                 frame, wxT("Press the keys for Go up."), wxT("Shortcut"),
                 wxShortcutItem(1, wxT("Go up"), wxT("Navigation"), wxT("Goes up"), wxACCEL_CTRL, 'U'));
         }},
        {"speech settings dialog",
         [frame]
         {
             auto* dialog = new wxTTSSpeechSettingsDialog(frame, wxID_ANY, wxT("Speech Settings"));
             return dialog;
         }},
        {"custom pronunciations",
         [this, frame]
         {
             return new wxTTSCustomPronunciationDialog(&m_transformer, frame, wxID_ANY,
                                                       wxT("Custom Pronunciations"));
         }},
        {"self-voiced test dialog",
         [frame]
         {
             return new SampleDialog(
                 frame, 10001, wxT("Sample Self Voiced Dialog"), wxDefaultPosition, wxSize(400, 300),
                 wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
         }},
        {"preferences",
         [frame]
         {
             return new SampleSettingsDialog(frame, 10002, wxT("Preferences"), wxDefaultPosition,
                                             wxSize(400, 300),
                                             wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
         }},
    };
    for (const LayoutCase& c : cases)
        Check(c);
    // Last: the dialogs above are its children.
    Check({"main window", [frame]() -> wxTopLevelWindow* { return frame; }});
}

// 8, 12 and 19 points, and the system default (-1) under the 2x scale run.
INSTANTIATE_TEST_SUITE_P(TextSizes, WindowLayoutTest, testing::Values(8, 12, 19, -1),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param < 0 ? std::string("SystemDefault")
                                                   : "Size" + std::to_string(info.param);
                         });

} // namespace

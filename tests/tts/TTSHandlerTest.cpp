// SPDX-License-Identifier: GPL-3.0-or-later
// The handler base: the property store, percent conversion, transformation
// flags and the transformed input file.
#include "tts/wxTTSHandler.h"
#include "tts/wxTTSTransformer.h"
#include "tts/wxTextToSpeech.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <sys/stat.h>

namespace
{

// Gives the base class just enough to be created: the engine calls return fixed answers, so what
// the tests measure is the code of wxTTSHandler. The speed limits can be set per object because
// the percent conversion reads them through the virtual getters; volume stays at 0..200 and pitch
// at 0..99.
class RangeHandler : public wxTTSHandler
{
public:
    RangeHandler(int minSpeed = 80, int maxSpeed = 390)
        : wxTTSHandler(wxT("Range"), wxT("Range")), m_min(minSpeed), m_max(maxSpeed)
    {
    }

    bool Speak(const wxString&, int) override { return true; }
    bool SpeakFile(const wxString&, int, const wxString&) override { return true; }
    bool IsSpeaking() const override { return false; }
    bool Stop() override { return true; }
    bool HasCapability(int) const override { return false; }
    wxString GetDefaultVoice() const override { return wxString(); }
    wxArrayString GetAvailableVoices() const override { return wxArrayString(); }
    wxString GetDefaultVoiceVariant() const override { return wxString(); }
    int GetMinSpeed() const override { return m_min; }
    int GetMaxSpeed() const override { return m_max; }
    int GetMinVolume() const override { return 0; }
    int GetMaxVolume() const override { return 200; }
    int GetMinPitch() const override { return 0; }
    int GetMaxPitch() const override { return 99; }

    int m_min, m_max;
};

// Decodes the file as UTF-8. A file that cannot be opened gives an empty string, the same result
// as an empty file, so callers compare with text that is not empty.
wxString ReadFileBytes(const wxString& path)
{
    wxString text;
    wxFFile f(path, "rb");
    if (f.IsOpened())
        f.ReadAll(&text, wxConvUTF8);
    return text;
}

void WriteAll(const wxString& path, const wxString& text)
{
    // The file is closed when f leaves scope, so the content is on disk by the time the caller
    // passes the path on.
    wxFFile f(path, "wb");
    f.Write(text, wxConvUTF8);
}

// Temporary files go to a folder of the test's own, so tests running in
// parallel do not see each other's files.
class TTSHandlerInputFile : public testing::Test
{
protected:
    void SetUp() override
    {
        // The return value tells an unset variable from one set to an empty string, which m_oldTmp
        // alone could not; TearDown needs it to put back the exact earlier state.
        m_hadTmp = wxGetEnv("TMPDIR", &m_oldTmp);
        m_tmp = vo::test::TestHome() + "/tmp";
        // The folder has to exist before TMPDIR names it, since wxFileName::GetTempDir passes over
        // a TMPDIR that is no existing folder. wxPATH_MKDIR_FULL also creates missing parents and
        // accepts a folder that is already there.
        wxFileName::Mkdir(m_tmp, 0700, wxPATH_MKDIR_FULL);
        wxSetEnv("TMPDIR", m_tmp);
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so without this step the tests that run
        // later in it would inherit the folder of this one.
        if (m_hadTmp)
            wxSetEnv("TMPDIR", m_oldTmp);
        else
            wxUnsetEnv("TMPDIR");
    }
    // A handler owned by tts that converts through transformer.
    static RangeHandler* AddHandler(wxTextToSpeech& tts, wxTTSTransformer& transformer)
    {
        // The handler finds the transformer through its owner, so both this call and AddHandler
        // are needed before a transformation can happen. The transformer is passed by address and
        // stays the caller's object.
        tts.SetTransformer(&transformer);
        // The facade refuses a second handler of the same name and then does not take it over.
        // Calling this once per facade keeps the name "Range" unique, so ownership does pass on.
        // The returned pointer is good for as long as tts lives.
        auto* handler = new RangeHandler;
        tts.AddHandler(handler);
        return handler;
    }
    wxString m_tmp, m_oldTmp;
    bool m_hadTmp = false;
};

size_t CountSpeechInputFiles()
{
    wxArrayString files;
    // The fixture points the temporary folder at its own directory, so the count covers this
    // test's files alone. Without wxDIR_DIRS the search does not go down into subfolders. Callers
    // compare a count from before the call with one from after it.
    wxDir::GetAllFiles(wxFileName::GetTempDir(), &files, wxT("speechinputfile*"), wxDIR_FILES);
    return files.size();
}

} // namespace

TEST(TTSProperties, SettersCreateOnceAndKeepCreationOrder)
{
    RangeHandler handler;
    handler.SetVoice(wxT("en"));
    handler.SetProperty(wxT("Speed"), 170);
    handler.SetVoice(wxT("de")); // second set keeps the first place
    // A wide literal is a pointer, and C++ prefers the built-in conversion from pointer to bool
    // over building a wxString. Without an overload that catches the pointer, this call would
    // store true instead of "Text".
    handler.SetProperty(wxT("Input format"), wxT("Text"));

    const wxArrayString names = handler.GetPropertyNames();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], wxT("Voice"));
    EXPECT_EQ(names[1], wxT("Speed"));
    EXPECT_EQ(names[2], wxT("Input format"));
    EXPECT_EQ(handler.GetVoice(), wxT("de"));
    EXPECT_EQ(handler.GetPropertyString(wxT("Input format")), wxT("Text")); // not the bool overload
    EXPECT_EQ(handler.GetPropertyLong(wxT("Speed")), 170);
    // The variant carries the name of its property, so it can be handed on without passing the
    // name beside it.
    EXPECT_EQ(handler.GetPropertyVariant(wxT("Speed")).GetName(), wxT("Speed"));
}

TEST(TTSProperties, MissingPropertiesReadEmptyAndCreateNothing)
{
    RangeHandler handler;
    handler.SetVoice(wxT("en"));
    EXPECT_FALSE(handler.GetPropertyBool(wxT("Unknown")));
    EXPECT_EQ(handler.GetPropertyLong(wxT("Unknown")), 0);
    EXPECT_EQ(handler.GetPropertyDouble(wxT("Unknown")), 0.0);
    EXPECT_TRUE(handler.GetPropertyString(wxT("Unknown")).empty());
    // A property that does not exist is recognised by its empty name, whether it was asked for by
    // name or by an index past the end. With one property stored, 0 is the sole valid index.
    EXPECT_TRUE(handler.GetProperty(wxT("Unknown")).GetName().empty());
    EXPECT_TRUE(handler.GetProperty(size_t(5)).GetName().empty());
    // Unlike GetProperty, the variant for a missing property bears the name asked for and has the
    // type string.
    const wxVariant missing = handler.GetPropertyVariant(wxT("Unknown"));
    EXPECT_EQ(missing.GetName(), wxT("Unknown"));
    EXPECT_EQ(missing.GetType(), wxT("string"));
    EXPECT_FALSE(handler.HasProperty(wxT("voice"))); // case-sensitive
    // Still the one property set at the start: none of the reads above added an entry as a side
    // effect.
    EXPECT_EQ(handler.GetPropertyCount(), 1u);
}

TEST(TTSProperties, ValuesOfEveryTypeAndAllowedValues)
{
    RangeHandler handler;
    wxArrayString allowed;
    allowed.Add(wxT("Text"));
    allowed.Add(wxT("HTML"));
    handler.SetProperty(wxT("Input format"), wxT("HTML"), allowed);
    handler.SetProperty(wxT("Quiet operation"), true);
    // The suffix picks the long overload, as true above picks the one for bool.
    handler.SetProperty(wxT("Priority"), 4L);
    // The name comes from the variant itself, so this form takes no separate name.
    handler.SetProperty(wxVariant(2.5, wxT("Ratio")));

    EXPECT_EQ(handler.GetProperty(wxT("Input format")).GetAllowedValues(), allowed);
    EXPECT_TRUE(handler.GetPropertyBool(wxT("Quiet operation")));
    EXPECT_EQ(handler.GetPropertyLong(wxT("Priority")), 4);
    EXPECT_DOUBLE_EQ(handler.GetPropertyDouble(wxT("Ratio")), 2.5);
    // Reading with another type converts where that makes sense.
    EXPECT_EQ(handler.GetPropertyString(wxT("Priority")), wxT("4"));
    // "HTML" is not a number, so it reads as 0, the same answer a missing property gives.
    EXPECT_EQ(handler.GetPropertyLong(wxT("Input format")), 0);

    // A whole property replaces value and allowed list of the one named.
    wxTTSProperty whole(wxT("Input format"));
    // No allowed values are given to this object, so storing it swaps the two-entry list for an
    // empty one. The entry keeps its place at index 0.
    whole.SetString(wxT("SSML"));
    handler.SetProperty(whole);
    EXPECT_EQ(handler.GetPropertyString(wxT("Input format")), wxT("SSML"));
    EXPECT_TRUE(handler.GetProperty(wxT("Input format")).GetAllowedValues().empty());
    EXPECT_EQ(handler.GetPropertyNames()[0], wxT("Input format"));
}

TEST(TTSProperties, AddPropertyTakesOverTheValueAndInsertsBefore)
{
    wxTTSProperties store;
    store.SetProperty(wxT("A"), 1L);
    store.SetProperty(wxT("B"), 2L);
    store.SetProperty(wxT("C"), 3L);

    // A redefinition with allowed values keeps the value in force.
    auto* redefined = new wxTTSProperty(wxT("B"));
    // Differs from the 2 in the store on purpose: reading 2 afterwards shows that the stored value
    // won over the one brought along.
    redefined->SetLong(20);
    redefined->SetAllowedValues(wxSplit(wxT("2,20"), wxT(',')));
    // Starting from A,B,C, the old B goes and the new one lands before A, giving B,A,C. X before C
    // makes B,A,X,C, and Z, whose target does not exist, goes to the end.
    store.AddProperty(redefined, wxT("A"));
    store.AddProperty(new wxTTSProperty(wxT("X")), wxT("C"));
    store.AddProperty(new wxTTSProperty(wxT("Z")), wxT("missing"));

    EXPECT_EQ(store.GetPropertyNames(), wxSplit(wxT("B,A,X,C,Z"), wxT(',')));
    EXPECT_EQ(store.GetPropertyLong(wxT("B")), 2);
    // The store holds the very object it was given, not a copy. That is why the test does not
    // delete it and does not touch the pointer after Clear.
    EXPECT_EQ(store.FindProperty(wxT("B")), redefined);
    EXPECT_EQ(redefined->GetAllowedValues().size(), 2u);
    EXPECT_EQ(redefined->GetVariant().GetName(), wxT("B"));

    wxTTSProperties copy(store); // deep copy
    // Changing the copy leaves the original at 1, and clearing the original leaves the copy with
    // its five entries, so neither shares property objects with the other.
    copy.SetProperty(wxT("A"), 100L);
    EXPECT_EQ(store.GetPropertyLong(wxT("A")), 1);
    store.Clear();
    EXPECT_EQ(store.GetCount(), 0u);
    EXPECT_EQ(copy.GetCount(), 5u);
}

TEST(TTSHandlerPercent, ConversionTable)
{
    struct Case
    {
        int min, max, percent, stored;
    };
    // Truncation toward zero; out-of-range percents are clamped first, as far
    // as the int range goes (a stored 1000000000 once reached the engine as
    // -2147483648).
    const Case toNative[] = {
        {80, 390, 50, 235},         {0, 99, 50, 49},         {0, 200, 50, 100},      {80, 390, 0, 80},
        {80, 390, 100, 390},        {80, 390, 150, 390},     {80, 390, -10, 80},     {0, 99, 1, 0},
        {80, 390, 1000000000, 390}, {80, 390, INT_MAX, 390}, {80, 390, INT_MIN, 80},
    };
    for (const Case& c : toNative)
    {
        RangeHandler handler(c.min, c.max);
        // The stored value is min + (max - min) * percent / 100. For 80..390 at 50 that is 80 +
        // 310 * 50 / 100 = 235; for 0..99 at 50 it is 49.5, cut to 49.
        handler.SetSpeed(c.percent, wxTTS_UNITS_PERCENT);
        // Read as a plain property, the value comes back in native units with no second conversion
        // that could hide an error in the first.
        EXPECT_EQ(handler.GetPropertyLong(wxT("Speed")), c.stored)
            << c.min << ".." << c.max << " " << c.percent << "%";
    }

    // Native values are clamped to the engine's range, but for -1, which
    // leaves the value to the engine.
    struct NativeCase
    {
        int min, max, set, stored, percent;
    };
    // The way back is (value - min) * 100 / (max - min), also truncated: 170 gives 90 * 100 / 310
    // = 29. Reading does not clamp, so the stored -1 gives -81 * 100 / 310 = -26.
    const NativeCase toPercent[] = {
        {80, 390, 170, 170, 29},  {80, 390, 235, 235, 50},      {80, 390, 80, 80, 0},
        {80, 390, 390, 390, 100}, {0, 99, 50, 50, 50},          {80, 390, 50, 80, 0},
        {80, 390, 700, 390, 100}, {80, 390, INT_MAX, 390, 100}, {80, 390, INT_MIN, 80, 0},
        {80, 390, -1, -1, -26},
    };
    for (const NativeCase& c : toPercent)
    {
        RangeHandler handler(c.min, c.max);
        handler.SetSpeed(c.set, wxTTS_UNITS_NATIVE);
        EXPECT_EQ(handler.GetSpeed(wxTTS_UNITS_NATIVE), c.stored) << c.min << ".." << c.max << " " << c.set;
        EXPECT_EQ(handler.GetSpeed(wxTTS_UNITS_PERCENT), c.percent) << c.min << ".." << c.max << " " << c.set;
    }
    // A value stored past the int range by hand still converts without
    // overflow.
    RangeHandler wide(0, 1);
    // Setting the property directly goes round the clamping in SetSpeed. In a range one unit wide
    // the percentage would be a hundred times INT_MAX, so the result is held at INT_MAX.
    wide.SetProperty(wxT("Speed"), long(INT_MAX));
    EXPECT_EQ(wide.GetSpeed(wxTTS_UNITS_NATIVE), INT_MAX);
    EXPECT_EQ(wide.GetSpeed(wxTTS_UNITS_PERCENT), INT_MAX);

    RangeHandler handler;
    // (0 - 80) * 100 / 310 is -25.8, which truncation toward zero turns into -25, not -26.
    EXPECT_EQ(handler.GetSpeed(wxTTS_UNITS_PERCENT), -25); // no "Speed" yet: 0 in native units
    handler.SetPitch(50, wxTTS_UNITS_PERCENT);
    handler.SetVolume(50, wxTTS_UNITS_PERCENT);
    // Without a unit argument the getters answer in native units: half of 0..99 is stored as 49
    // and half of 0..200 as 100.
    EXPECT_EQ(handler.GetPitch(), 49);
    EXPECT_EQ(handler.GetVolume(), 100);
    EXPECT_EQ(handler.GetVolume(wxTTS_UNITS_PERCENT), 50);
}

TEST(TTSHandlerFlags, FromPropertiesAndBase)
{
    struct Case
    {
        bool noSubstitutions, simplify;
        int base, expected;
    };
    // One property switches substitution off, the other switches simplification on, and the result
    // is joined with the base flags. A property that is false does not clear a bit the caller
    // passed in, as the fifth row shows, and other bits such as 0x880 come through unchanged.
    const Case cases[] = {
        {false, false, 0, wxTTS_TRANSFORM_SUBSTITUTE},
        {true, false, 0, 0},
        {true, true, 0, wxTTS_TRANSFORM_SIMPLIFY_PUNCTUATION},
        {false, true, 0, wxTTS_TRANSFORM_SUBSTITUTE | wxTTS_TRANSFORM_SIMPLIFY_PUNCTUATION},
        {true, false, wxTTS_TRANSFORM_SIMPLIFY_PUNCTUATION, wxTTS_TRANSFORM_SIMPLIFY_PUNCTUATION},
        {true, false, 0x880, 0x880},
    };
    for (const Case& c : cases)
    {
        RangeHandler handler;
        handler.SetProperty(wxT("No pronunciation substitutions"), c.noSubstitutions);
        handler.SetProperty(wxT("Simplify punctuation"), c.simplify);
        EXPECT_EQ(handler.GetTransformationFlags(c.base), c.expected)
            << c.noSubstitutions << c.simplify << c.base;
    }
    RangeHandler bare; // neither property: substitutions are on
    EXPECT_EQ(bare.GetTransformationFlags(0), wxTTS_TRANSFORM_SUBSTITUTE);
}

TEST_F(TTSHandlerInputFile, NothingToDoReturnsTheInputAndCreatesNoFile)
{
    const wxString input = vo::test::TestHome() + "/in.txt";
    WriteAll(input, "hello\n");
    const size_t before = CountSpeechInputFiles();

    RangeHandler orphan; // no owner, so no transformer
    EXPECT_EQ(orphan.GetTransformedInputFile(input, wxTTS_TRANSFORM_SUBSTITUTE), input);

    wxTextToSpeech tts;
    wxTTSTransformer transformer;
    auto* handler = AddHandler(tts, transformer);
    handler->SetProperty(wxT("No pronunciation substitutions"), true);
    // With substitution switched off the flags are 0, so there is nothing to transform and the
    // caller gets its own path back. No temporary name is remembered that a later removal could
    // act on.
    EXPECT_EQ(handler->GetTransformedInputFile(input, handler->GetTransformationFlags(0)), input);
    EXPECT_TRUE(handler->GetTemporaryInputFile().empty());
    EXPECT_EQ(CountSpeechInputFiles(), before);
}

TEST_F(TTSHandlerInputFile, TransformedIntoPrivateTemporaryFileRemovedAndForgotten)
{
    const wxString input = vo::test::TestHome() + "/in.txt";
    WriteAll(input, "The GUI is fine\n");

    wxTextToSpeech tts;
    wxTTSTransformer transformer;
    transformer.AddWord(wxT("gui"), wxT("gooey"));
    auto* handler = AddHandler(tts, transformer);

    const wxString out = handler->GetTransformedInputFile(input, wxTTS_TRANSFORM_SUBSTITUTE);
    // An empty path is how a failure is reported; the checks below need a real file.
    ASSERT_FALSE(out.empty());
    EXPECT_NE(out, input);
    EXPECT_EQ(out, handler->GetTemporaryInputFile());
    EXPECT_TRUE(wxFileName(out).GetFullName().StartsWith(wxT("speechinputfile")));
    EXPECT_EQ(wxFileName(out).GetPath(), m_tmp);
    // Comparing just the beginning leaves the line end out of this test.
    EXPECT_TRUE(ReadFileBytes(out).StartsWith(wxT("The gooey is fine")));

    struct stat st;
    ASSERT_EQ(stat(out.fn_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u); // readable by the owner only

    // Removal does two things: it deletes the file and clears the remembered name.
    handler->RemoveTemporaryInputFile();
    EXPECT_FALSE(wxFileExists(out));
    EXPECT_TRUE(handler->GetTemporaryInputFile().empty());
}

TEST_F(TTSHandlerInputFile, FailedTransformationGivesNoFile)
{
    wxTextToSpeech tts;
    wxTTSTransformer transformer;
    transformer.AddWord(wxT("gui"), wxT("gooey"));
    auto* handler = AddHandler(tts, transformer);
    // An empty result means failure, while the input path returned unchanged means there was
    // nothing to do. The caller has to tell the two apart before starting an engine.
    const size_t before = CountSpeechInputFiles();

    // An unreadable input must not become an empty file the engine reads.
    EXPECT_TRUE(
        handler->GetTransformedInputFile(vo::test::TestHome() + "/missing.txt", wxTTS_TRANSFORM_SUBSTITUTE)
            .empty());
    EXPECT_TRUE(handler->GetTemporaryInputFile().empty());
    EXPECT_EQ(CountSpeechInputFiles(), before);
}

TEST_F(TTSHandlerInputFile, DestructorRemovesTheTemporaryFile)
{
    const wxString input = vo::test::TestHome() + "/in.txt";
    WriteAll(input, "The GUI\n");
    // Declared outside the block so that it outlives the facade and its handler; out is outside as
    // well because it is needed after both are gone.
    wxTTSTransformer transformer;
    wxString out;
    {
        wxTextToSpeech tts;
        auto* handler = AddHandler(tts, transformer);
        out = handler->GetTransformedInputFile(input, wxTTS_TRANSFORM_SUBSTITUTE);
        // Without this check the last line would also pass if no file had been made at all.
        // Leaving the block destroys tts and, with it, the handler.
        ASSERT_TRUE(wxFileExists(out));
    }
    EXPECT_FALSE(wxFileExists(out));
}

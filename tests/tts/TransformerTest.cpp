// SPDX-License-Identifier: GPL-3.0-or-later
// The pronunciation list, whole-word substitution, the pronunciation file
// and the transformation of whole files.
#include "tts/wxTTSTransformer.h"

#include "TransformerTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

#include <wx/dir.h>
#include <wx/filename.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace vo::test::text;

namespace
{

// The wrappers are compared byte for byte with the output, so a change to the header or footer the
// transformer writes has to be made here too.
const std::string kSsmlHeader = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                                "<speak xmlns=\"http://www.w3.org/2001/10/synthesis\" "
                                "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" version=\"1.0\">\n";
// The leading line end adds to the one that closes the last text line, which leaves a blank line
// before the closing tag.
const std::string kSsmlFooter = "\n</speak>\n";
const std::string kSapiHeader = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<sapi>\n";
const std::string kSapiFooter = "\n</sapi>\n";

// Files in the test's home whose names begin with prefix.
wxArrayString FilesStartingWith(const wxString& prefix)
{
    wxArrayString all, found;
    // Without wxDIR_DIRS the search stays in the home folder itself. Tests use the result to find
    // temporary files that were left behind.
    wxDir::GetAllFiles(vo::test::TestHome(), &all, wxEmptyString, wxDIR_FILES);
    for (const wxString& f : all)
    {
        // The paths found are full ones, so the prefix is compared with the name alone.
        if (wxFileName(f).GetFullName().StartsWith(prefix))
            found.Add(f);
    }
    return found;
}

// ---------------------------------------------------------------------------
// Whole-word, case-insensitive substitution

struct SubstCase
{
    const char* input;
    const char* expected;
    // The expected return value of TransformText: whether at least one word was replaced.
    bool replaced;
};

class TransformTextTest : public testing::TestWithParam<SubstCase>
{
};

TEST_P(TransformTextTest, ReplacesWholeWordsIgnoringCase)
{
    wxTTSTransformer t;
    t.AddWord(wxT("gui"), wxT("gooey"));
    t.AddWord(wxT("mr"), wxT("mister"));
    // The replacement contains the word itself. If replaced text were looked at again, this entry
    // would not come to an end.
    t.AddWord(wxT("ab"), wxT("ab ab"));
    t.AddWord(wxT("MP3"), wxT("M P 3"));
    t.AddWord(wxT("t"), wxT("tee"));
    t.UpdateIndex();

    const SubstCase& c = GetParam();
    // Old content that must be gone afterwards. The empty input shows it best: nothing is
    // replaced, yet the result has to be empty.
    wxString out = wxT("stale");
    EXPECT_EQ(c.replaced, t.TransformText(wxString::FromUTF8(c.input), out, wxTTS_TRANSFORM_SUBSTITUTE));
    EXPECT_EQ(c.expected, Utf8(out));
}

// Letters and digits belong to a word, other characters end it. So "mp3s" and "guide" stay
// although they begin with a listed word, while the dot in "Mr.Smith" and the apostrophe in
// "don't" leave "Mr" and "t" as words of their own. Everything between the words, tabs and line
// ends included, is copied as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransformTextTest,
    testing::Values(SubstCase{"The GUI is fine", "The gooey is fine", true},
                    SubstCase{"the guide", "the guide", false}, SubstCase{"Mr.Smith", "mister.Smith", true},
                    SubstCase{"ab", "ab ab", true}, // the replacement is not rescanned
                    SubstCase{"ab ab", "ab ab ab ab", true},
                    SubstCase{"gui,Gui;GUI", "gooey,gooey;gooey", true},
                    SubstCase{"gui", "gooey", true},           // the word is the whole text
                    SubstCase{"mp3 mp3s", "M P 3 mp3s", true}, // digits are word characters
                    SubstCase{"don't", "don'tee", true},       // the apostrophe separates
                    SubstCase{"\tgui\r\n", "\tgooey\r\n", true}, SubstCase{"", "", false},
                    SubstCase{"nothing here", "nothing here", false}));

TEST(TransformerText, WithoutTheSubstituteFlagCopiesAndReportsNoChange)
{
    wxTTSTransformer t;
    t.AddWord(wxT("gui"), wxT("gooey"));
    wxString out;
    EXPECT_FALSE(t.TransformText(wxT("the gui"), out, wxTTS_TRANSFORM_SIMPLIFY_PUNCTUATION));
    // The output is filled in although the result is false, so a caller can use it without looking
    // at the return value.
    EXPECT_EQ(wxT("the gui"), out);
}

TEST(TransformerText, ChangesMadeAfterLoadingAreUsed)
{
    // The index is rebuilt on demand, so an edited list takes effect.
    wxTTSTransformer t;
    t.AddWord(wxT("gui"), wxT("gooey"));
    t.UpdateIndex();
    // Added after UpdateIndex, so the index does not hold it yet. Without a rebuild inside
    // TransformText just "gui" would be replaced.
    t.AddWord(wxT("cli"), wxT("command line"));
    wxString out;
    EXPECT_TRUE(t.TransformText(wxT("gui and cli"), out, wxTTS_TRANSFORM_SUBSTITUTE));
    EXPECT_EQ(wxT("gooey and command line"), out);
}

// ---------------------------------------------------------------------------
// The list and its lookups

TEST(TransformerList, LookupsIgnoreCaseAndFollowTheIndexState)
{
    wxTTSTransformer t;
    t.AddWord(wxT("Word"), wxT("first"));
    t.AddWord(wxT("WORD"), wxT("second"));
    ASSERT_EQ(2u, t.GetCount());
    // Words are stored in lower case when they are added, so the two entries now differ in their
    // replacements alone.
    EXPECT_EQ(wxT("word"), t.GetWords()[1]);

    // Stale index: the first match of a linear search.
    EXPECT_TRUE(t.IsIndexStale());
    EXPECT_TRUE(t.HasWord(wxT("wORd")));
    EXPECT_EQ(wxT("first"), t.GetReplacement(wxT("word")));

    // Fresh index: the later duplicate wins.
    t.UpdateIndex();
    EXPECT_FALSE(t.IsIndexStale());
    EXPECT_EQ(wxT("second"), t.GetReplacement(wxT("Word")));
    EXPECT_TRUE(t.HasWord(wxT("WORD")));
    EXPECT_FALSE(t.HasWord(wxT("words")));
    // An unknown word gives an empty string, the same answer as an entry whose replacement has not
    // been typed yet.
    EXPECT_EQ(wxString(), t.GetReplacement(wxT("absent")));
}

TEST(TransformerList, AnEntryWithoutReplacementIsSkippedByEveryLookup)
{
    // The editor adds a word before its replacement is typed: until then the
    // word must still be spoken, under a fresh index and a stale one alike.
    wxTTSTransformer t;
    t.AddWord(wxT("zebra"), wxT(""));
    t.AddWord(wxT("gui"), wxT("gooey"));
    // The stale state has to come first: TransformText rebuilds the index, so after the first
    // round there would be no stale one left to look at.
    for (bool fresh : {false, true})
    {
        SCOPED_TRACE(fresh ? "fresh index" : "stale index");
        if (fresh)
            t.UpdateIndex();
        EXPECT_FALSE(t.HasWord(wxT("zebra")));
        EXPECT_EQ(wxString(), t.GetReplacement(wxT("zebra")));
        // FindWord searches the entries and returns a position, so unlike HasWord it also finds a
        // word that has no replacement yet.
        EXPECT_EQ(0, t.FindWord(wxT("ZEBRA"))); // the list itself still holds it
        wxString out;
        EXPECT_TRUE(t.TransformText(wxT("a zebra gui"), out, wxTTS_TRANSFORM_SUBSTITUTE));
        EXPECT_EQ(wxT("a zebra gooey"), out);
    }

    // A duplicate without a replacement does not hide the earlier one.
    t.AddWord(wxT("gui"), wxT(""));
    t.UpdateIndex();
    // The later duplicate wins only if it has a replacement. The empty entry added last is passed
    // over, and the lookup falls to "gooey".
    EXPECT_EQ(wxT("gooey"), t.GetReplacement(wxT("gui")));

    // Typing the replacement makes it count at once.
    t.SetReplacement(0, wxT("zee bra"));
    // An edit does not update the index but marks it as stale. The lookup on the next line then
    // searches the list itself and sees the new text at once.
    EXPECT_TRUE(t.IsIndexStale());
    EXPECT_EQ(wxT("zee bra"), t.GetReplacement(wxT("zebra")));
    wxString out;
    t.TransformText(wxT("zebra"), out, wxTTS_TRANSFORM_SUBSTITUTE);
    EXPECT_EQ(wxT("zee bra"), out);
}

TEST(TransformerList, InsertAndRemoveKeepWordsPairedWithTheirReplacements)
{
    wxTTSTransformer t;
    t.AddWord(wxT("a"), wxT("A1"));
    t.AddWord(wxT("b"), wxT("B1"));
    t.AddWord(wxT("c"), wxT("C1"));
    t.UpdateIndex();

    // Words and replacements are two lists that share their indexes. Taking an entry from one list
    // alone would pair "b" with "A1".
    t.RemoveWord(0);
    EXPECT_TRUE(t.IsIndexStale());
    ASSERT_EQ(2u, t.GetCount());
    EXPECT_EQ(wxT("b"), t.GetWords()[0]);
    EXPECT_EQ(wxT("B1"), t.GetReplacements()[0]);
    EXPECT_EQ(wxT("c"), t.GetWords()[1]);
    EXPECT_EQ(wxT("C1"), t.GetReplacements()[1]);
    EXPECT_FALSE(t.HasWord(wxT("a")));

    // Goes in before the entry now at index 1, so "c" and its replacement both move to index 2.
    // The word is lowered to "x" here as in AddWord.
    t.InsertWord(wxT("X"), wxT("ex"), 1);
    ASSERT_EQ(3u, t.GetCount());
    EXPECT_EQ(wxT("x"), t.GetWords()[1]);
    EXPECT_EQ(wxT("ex"), t.GetReplacements()[1]);
    EXPECT_EQ(wxT("C1"), t.GetReplacements()[2]);

    t.UpdateIndex();
    EXPECT_EQ(wxT("ex"), t.GetReplacement(wxT("x")));
    EXPECT_TRUE(t.Clear());
    EXPECT_EQ(0u, t.GetCount());
    // The index was fresh just before Clear, so this also shows that no word of the old index is
    // still found.
    EXPECT_FALSE(t.HasWord(wxT("b")));
}

// ---------------------------------------------------------------------------
// The pronunciation file

struct FileCase
{
    const char* name;
    // A std::string and not a character pointer, because the UTF-16 cases contain zero bytes that
    // would end a C string early.
    std::string bytes;
    std::vector<std::pair<const char*, const char*>> entries;
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

class PronunciationFileTest : public testing::TestWithParam<FileCase>
{
};

TEST_P(PronunciationFileTest, ReadsValidEntriesOnly)
{
    const FileCase& c = GetParam();
    wxTTSTransformer t;
    // Loading replaces the list and does not add to it, so this entry must be gone afterwards,
    // from the lookups as well.
    t.AddWord(wxT("leftover"), wxT("gone"));
    ASSERT_TRUE(t.LoadFile(WriteBytes(wxT("pronunciation.txt"), c.bytes)));
    ASSERT_EQ(c.entries.size(), t.GetCount());
    for (size_t i = 0; i < c.entries.size(); ++i)
    {
        EXPECT_EQ(c.entries[i].first, Utf8(t.GetWords()[i])) << i;
        EXPECT_EQ(c.entries[i].second, Utf8(t.GetReplacements()[i])) << i;
    }
    // LoadFile builds the index itself, so a list that has just been read needs no call to
    // UpdateIndex.
    EXPECT_FALSE(t.IsIndexStale());
    EXPECT_FALSE(t.HasWord(wxT("leftover")));
}

// An entry needs text on both sides of its first comma; later commas belong to the replacement. CR
// LF, a lone CR and LF each end a line, and the last line needs no ending. The UTF-16 cases give
// their length: a two-byte mark and four two-byte units make 10, with three units 8. Literals are
// split after a byte order mark because the letters a to f would otherwise continue the
// hexadecimal escape. A byte E9 that is not valid UTF-8 is read as Latin-1.
INSTANTIATE_TEST_SUITE_P(
    Cases, PronunciationFileTest,
    testing::Values(
        FileCase{"Simple", "gui,gooey\nmr,mister\n", {{"gui", "gooey"}, {"mr", "mister"}}},
        FileCase{"FirstCommaSeparates", "a,b,c\n", {{"a", "b,c"}}},
        FileCase{"InvalidLinesIgnored", ",leading\nnocomma\ntrailing,\n\nok,fine", {{"ok", "fine"}}},
        FileCase{"WordsLowerCased", "GUI,Gooey\n", {{"gui", "Gooey"}}},
        FileCase{"WindowsAndOldMacEndings", "a,1\r\nb,2\rc,3", {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
        FileCase{"Utf8ByteOrderMark",
                 "\xEF\xBB\xBF"
                 "caf\xC3\xA9,kafay\n",
                 {{"caf\xC3\xA9", "kafay"}}},
        FileCase{"Utf16LittleEndian", std::string("\xFF\xFEw\0,\0x\0\n\0", 10), {{"w", "x"}}},
        FileCase{"Utf16BigEndian", std::string("\xFE\xFF\0w\0,\0x", 8), {{"w", "x"}}},
        FileCase{"NotUtf8ReadAsEightBit", "caf\xE9,kafay\n", {{"caf\xC3\xA9", "kafay"}}},
        FileCase{"MarkWithBytesThatAreNotUtf8",
                 "\xEF\xBB\xBF"
                 "caf\xE9,k\n",
                 {{"caf\xC3\xA9", "k"}}},
        FileCase{"StrayMarksAreNoPartOfWords",
                 "\xEF\xBB\xBF\xEF\xBB\xBF"
                 "a,b\n\xEF\xBB\xBF"
                 "c,d",
                 {{"a", "b"}, {"c", "d"}}},
        FileCase{"Empty", "", {}}),
    [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

TEST(PronunciationFile, LaterDuplicateWinsAfterLoading)
{
    wxTTSTransformer t;
    ASSERT_TRUE(t.LoadFile(WriteBytes(wxT("p.txt"), "gui,gooey\nGUI,graphical\n")));
    // Both lines become "gui" in lower case and stay in the list as two entries. The fresh index
    // decides between them, and there the later one wins.
    EXPECT_EQ(wxT("graphical"), t.GetReplacement(wxT("gui")));
    wxString out;
    t.TransformText(wxT("a gui"), out, wxTTS_TRANSFORM_SUBSTITUTE);
    EXPECT_EQ(wxT("a graphical"), out);
}

TEST(PronunciationFile, BytesThatDoNotFitTheirMarkSurviveSavingAndLoading)
{
    // A UTF-32 mark followed by bytes that are not UTF-32 (found by fuzzing):
    // read as Latin-1, so every entry can be written back and read again.
    const std::string bytes("\xFF\xFE\x00\x00\xFEgi,g\nry,im\n", 16);
    wxTTSTransformer t;
    ASSERT_TRUE(t.LoadFile(WriteBytes(wxT("p.txt"), bytes)));
    ASSERT_EQ(t.GetCount(), 2u);
    // The four bytes of the mark are not part of the word. The FE after them is kept and read as
    // Latin-1, which in UTF-8 is C3 BE.
    EXPECT_EQ(t.GetWords()[0], wxString::FromUTF8("\xC3\xBEgi"));
    // Saved under another name, so the reloaded list comes from what was written and not from the
    // original bytes.
    ASSERT_TRUE(t.SaveFile(PathInHome(wxT("saved.txt"))));
    wxTTSTransformer back;
    ASSERT_TRUE(back.LoadFile(PathInHome(wxT("saved.txt"))));
    EXPECT_EQ(back.GetWords(), t.GetWords());
    EXPECT_EQ(back.GetReplacements(), t.GetReplacements());
}

TEST(PronunciationFile, UnreadableFileLeavesTheListEmpty)
{
    wxTTSTransformer t;
    t.AddWord(wxT("gui"), wxT("gooey"));
    EXPECT_FALSE(t.LoadFile(PathInHome(wxT("missing.txt"))));
    // The old entries are gone even though nothing could be read, so a failed load does not leave
    // the list of another file in force.
    EXPECT_EQ(0u, t.GetCount());
    EXPECT_FALSE(t.LoadFile(vo::test::TestHome())); // a folder
    EXPECT_EQ(0u, t.GetCount());
}

TEST(PronunciationFile, SaveWritesUtf8LinesInListOrderWithoutByteOrderMark)
{
    wxTTSTransformer t;
    t.AddWord(wxT("mr"), wxT("mister"));
    // The word is lowered when it is added, while the replacement keeps its capital and its comma.
    // The comma does no harm on reading, because the first one in the line is the separator.
    t.AddWord(wxString::FromUTF8("Caf\xC3\xA9"), wxT("Ka, fay"));
    // Added last but placed first, so the file shows the order of the list and not the order in
    // which the words were added.
    t.InsertWord(wxT("GUI"), wxT("gooey"), 0);
    wxString path = PathInHome(wxT("pronunciation.txt"));
    ASSERT_TRUE(t.SaveFile(path));
    EXPECT_EQ("gui,gooey\nmr,mister\ncaf\xC3\xA9,Ka, fay\n", ReadFileBytes(path));

    wxTTSTransformer back;
    ASSERT_TRUE(back.LoadFile(path));
    EXPECT_EQ(t.GetWords(), back.GetWords());
    EXPECT_EQ(t.GetReplacements(), back.GetReplacements());
}

TEST(PronunciationFile, SaveReplacesTheFileInsteadOfTruncatingIt)
{
    // A hard link to the old file keeps the old content: the new list went
    // to a new file that was renamed into place, so a crash while writing
    // can never leave the list half written.
    wxString path = WriteBytes(wxT("pronunciation.txt"), "old,list\n");
    // Neither the 0600 of a private temporary file nor a usual default, so finding it again below
    // means that it was carried over.
    ASSERT_EQ(0, ::chmod(path.fn_str(), 0640));
    wxString link = PathInHome(wxT("link.txt"));
    // Both names share one file on disk. Writing into that file in place would change what is read
    // through either name.
    ASSERT_EQ(0, ::link(path.fn_str(), link.fn_str()));

    wxTTSTransformer t;
    t.AddWord(wxT("new"), wxT("list"));
    ASSERT_TRUE(t.SaveFile(path));
    EXPECT_EQ("new,list\n", ReadFileBytes(path));
    EXPECT_EQ("old,list\n", ReadFileBytes(link));

    struct stat st;
    ASSERT_EQ(0, ::stat(path.fn_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 07777u); // the user's permissions carry over
    // The prefix also matches a name made by adding something to the file's own, so a temporary
    // left beside it would raise the count.
    EXPECT_EQ(1u, FilesStartingWith(wxT("pronunciation.txt")).GetCount()); // no temporary left
}

// An edit rewrites only what it changed: lines the list does not take as
// entries stay where they were, entries not edited stay byte for byte (line
// ends and all), a removed entry's line goes and an added entry follows the
// one before it in the list.
TEST(PronunciationFile, SaveKeepsEveryLineItDidNotEditInPlace)
{
    // Just three of the eight lines are entries: GUI, mr and zoo. The line ends are mixed and the
    // last line has none, so any tidying on saving would show.
    const wxString path = WriteBytes(wxT("pronunciation.txt"), "# my list\r\n"
                                                               "nocomma\n"
                                                               "empty,\n"
                                                               ",noword\n"
                                                               "GUI,gooey\r\n"
                                                               "mr,mister\n"
                                                               "# animals\n"
                                                               "zoo,zoe");
    wxTTSTransformer t;
    ASSERT_TRUE(t.LoadFile(path));
    ASSERT_EQ(t.GetCount(), 3u);
    // Without an edit the bytes are the same, even "GUI" in capitals, although the list holds the
    // word in lower case.
    ASSERT_TRUE(t.SaveFile(path));
    EXPECT_EQ(ReadFileBytes(path), "# my list\r\nnocomma\nempty,\n,noword\nGUI,gooey\r\nmr,mister\n"
                                   "# animals\nzoo,zoe");

    // The indexes follow each step: after the change and the removal the list is mr, zoo; then aa,
    // mr, zoo; then aa, mr, yak, zoo; and zz goes to the end.
    t.SetReplacement(1, wxT("mister x")); // mr
    t.RemoveWord(0);                      // gui
    t.InsertWord(wxT("aa"), wxT("double a"), 0);
    t.InsertWord(wxT("yak"), wxT("yack"), 2); // after mr, before zoo
    t.AddWord(wxT("zz"), wxT("zed zed"));
    ASSERT_TRUE(t.SaveFile(path));
    // With no entry before it, aa takes the place where the GUI line was. The line of yak comes
    // directly after mr and so before the comment. zoo gains the line end it lacked, because
    // another line now follows it.
    EXPECT_EQ(ReadFileBytes(path), "# my list\r\nnocomma\nempty,\n,noword\naa,double a\nmr,mister x\n"
                                   "yak,yack\n# animals\nzoo,zoe\nzz,zed zed\n");

    // The saved file is the one the next edit starts from.
    t.RemoveWord(0); // aa
    ASSERT_TRUE(t.SaveFile(path));
    EXPECT_EQ(ReadFileBytes(path), "# my list\r\nnocomma\nempty,\n,noword\nmr,mister x\n"
                                   "yak,yack\n# animals\nzoo,zoe\nzz,zed zed\n");
}

// Each line is decoded on its own: a UTF-8 line beside a Latin-1 one reads
// as what it says, and both are written back as they were.
TEST(PronunciationFile, LinesInDifferentEncodingsReadRightAndStayAsTheyWere)
{
    // E9 followed by a comma is not valid UTF-8, so the first line is read as Latin-1, while the
    // second is valid and read as UTF-8. One encoding for the whole file would get one of them
    // wrong.
    const std::string latin1 = "caf\xE9,kafay\n", utf8 = "na\xC3\xAFve,nigh eve\n";
    const wxString path = WriteBytes(wxT("pronunciation.txt"), latin1 + utf8 + "zoo,zoe\n");
    wxTTSTransformer t;
    ASSERT_TRUE(t.LoadFile(path));
    ASSERT_EQ(t.GetCount(), 3u);
    EXPECT_EQ(Utf8(t.GetWords()[0]), "caf\xC3\xA9");
    EXPECT_EQ(Utf8(t.GetWords()[1]), "na\xC3\xAFve");
    // Only the third entry is edited. The file therefore stays mixed, and the first line is not
    // converted to UTF-8 on saving.
    t.SetReplacement(2, wxT("zu"));
    ASSERT_TRUE(t.SaveFile(path));
    EXPECT_EQ(ReadFileBytes(path), latin1 + utf8 + "zoo,zu\n");
}

// A list kept in a folder of dotfiles and linked into place stays linked:
// the save goes to the file at the end of the chain of links.
TEST(PronunciationFile, SaveWritesThroughSymbolicLinks)
{
    const wxString home = vo::test::TestHome();
    ASSERT_TRUE(wxFileName::Mkdir(home + wxT("/dotfiles/speech"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    const wxString real = home + wxT("/dotfiles/speech/pronunciation.txt");
    // The comment line lets the last check show that the save edits the lines of the real file,
    // not just that it writes to the right place.
    WriteBytes(wxT("dotfiles/speech/pronunciation.txt"), "# mine\nold,list\n");
    // pronunciation.txt -> dotfiles/link.txt -> speech/pronunciation.txt
    ASSERT_EQ(0, ::symlink("speech/pronunciation.txt", (home + wxT("/dotfiles/link.txt")).fn_str()));
    const wxString path = PathInHome(wxT("pronunciation.txt"));
    // A relative target is resolved from the folder that holds the link. The link in dotfiles
    // therefore leads to dotfiles/speech, and resolving it from the home folder would miss the
    // file.
    ASSERT_EQ(0, ::symlink("dotfiles/link.txt", path.fn_str()));

    wxTTSTransformer t;
    ASSERT_TRUE(t.LoadFile(path));
    t.SetReplacement(0, wxT("new"));
    ASSERT_TRUE(t.SaveFile(path));
    struct stat st;
    // lstat describes the link itself; stat would follow it and report a regular file in either
    // case.
    ASSERT_EQ(0, ::lstat(path.fn_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced by a file";
    EXPECT_EQ(ReadFileBytes(real), "# mine\nold,new\n");
}

TEST(PronunciationFile, ANewFileGetsTheUsersDefaultPermissions)
{
    // Not the temporary file's 0600, nor 0666 whatever the umask.
    for (const mode_t mask : {mode_t(022), mode_t(077)})
    {
        const mode_t old = ::umask(mask);
        // Each mask gets its own name, because saving over an existing file would carry over the
        // permissions of that file.
        const wxString path = PathInHome(wxString::Format(wxT("new-%o.txt"), unsigned(mask)));
        wxTTSTransformer t;
        t.AddWord(wxT("a"), wxT("b"));
        // The result is kept and checked later, so that the mask is restored first. The mask
        // applies to the whole process, and a failing ASSERT leaves the function at once.
        const bool saved = t.SaveFile(path);
        ::umask(old);
        ASSERT_TRUE(saved);
        struct stat st;
        ASSERT_EQ(0, ::stat(path.fn_str(), &st));
        // With mask 022 this is 0644 and with 077 it is 0600. The first tells a proper default
        // from the mode of a private temporary file, the second from a fixed 0644.
        EXPECT_EQ(0666u & ~unsigned(mask), st.st_mode & 07777u) << std::oct << mask;
    }
}

TEST(PronunciationFile, SaveIntoAMissingFolderFails)
{
    wxTTSTransformer t;
    t.AddWord(wxT("a"), wxT("b"));
    // Missing folders are not created; the caller learns of the problem from the result.
    EXPECT_FALSE(t.SaveFile(PathInHome(wxT("no/such/folder/p.txt"))));
}

// ---------------------------------------------------------------------------
// Whole files

struct FileTransformCase
{
    const char* name;
    std::string input;
    int flags;
    // The complete output, wrapper included, since the whole file is compared.
    std::string expected;
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const FileTransformCase& c, std::ostream* os)
{
    *os << c.name;
}

class TransformFileTest : public testing::TestWithParam<FileTransformCase>
{
};

TEST_P(TransformFileTest, WritesTheTransformedFile)
{
    const FileTransformCase& c = GetParam();
    wxTTSTransformer t;
    t.AddWord(wxT("gui"), wxT("gooey"));
    // This word and the next three are also names of tags or character references in the inputs.
    // If the substitution reached into markup, "talk", "pee" or "broken" would turn up there.
    t.AddWord(wxT("speak"), wxT("talk"));
    t.AddWord(wxT("p"), wxT("pee"));
    t.AddWord(wxT("eacute"), wxT("broken"));
    t.AddWord(wxT("quot"), wxT("broken"));
    // The replacement contains characters that XML reserves. In marked-up output they must come
    // out as "less &lt; than &amp; co", or the replacement would break the document.
    t.AddWord(wxT("lt"), wxT("less < than & co"));
    t.UpdateIndex();

    wxString in = WriteBytes(wxT("input.txt"), c.input);
    // The output exists already, with other content and with the mode WriteBytes gave it. Both
    // must be replaced, as the content and the 0600 below show.
    wxString out = WriteBytes(wxT("speechinputfile"), "previous content");
    ASSERT_TRUE(t.TransformFile(in, out, c.flags));
    EXPECT_EQ(c.expected, ReadFileBytes(out));

    struct stat st;
    ASSERT_EQ(0, ::stat(out.fn_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777u) << "the output is readable by its owner only";
    // The output is the one file here whose name begins with this prefix, so a second match would
    // be a helper file not cleaned up.
    EXPECT_EQ(1u, FilesStartingWith(wxT("speech")).GetCount()) << "a temporary file was left behind";
}

// Short names for the two flags that the table combines most; being bits, they are joined with the
// bitwise or.
const int S = wxTTS_TRANSFORM_SUBSTITUTE;
const int P = wxTTS_TRANSFORM_SIMPLIFY_PUNCTUATION;

// If no line changes, the input is copied with its own line ends. Once one line changes, all are
// written anew, so "x" gains an ending in the third case. Stripped lines become blank, which keeps
// the line count. In verbatim markup a ">" inside quotes does not end a tag, and a comment may run
// over several lines, so what is inside a tag or comment has to be remembered from line to line. A
// heading without a final stop gets one when punctuation is simplified.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransformFileTest,
    testing::Values(
        FileTransformCase{"Substitutes", "The GUI\nno change\n", S, "The gooey\nno change\n"},
        FileTransformCase{"UnchangedIsCopiedByteForByte", "no change\r\nat all", S, "no change\r\nat all"},
        FileTransformCase{"ChangedLinesGetTheNativeEnding", "gui\r\nx", S, "gooey\nx\n"},
        FileTransformCase{"SimplifiesPunctuation",
                          "\xE2\x80\x9CHello\xE2\x80\x9D \xE2\x80\x93 it\xE2\x80\x99s\xE2\x80\xA6\n", P,
                          "\"Hello\" - it's.\n"},
        FileTransformCase{"StripsTitleLines", "<title>T</title>\n<TITLE>U\nbody\n",
                          wxTTS_TRANSFORM_STRIP_TITLE, "\n\nbody\n"},
        FileTransformCase{"StripsXmlHeaderLines", "<?xml version=\"1.0\"?>\n<!DOCTYPE html>\ntext\n",
                          wxTTS_TRANSFORM_STRIP_XML_HEADER, "\n\ntext\n"},
        FileTransformCase{
            "VerbatimClearsStrippingAndPunctuation", "<?xml version=\"1.0\"?>\n<title>\xE2\x80\x9C\n",
            wxTTS_TRANSFORM_VERBATIM | wxTTS_TRANSFORM_STRIP_TITLE | wxTTS_TRANSFORM_STRIP_XML_HEADER | P,
            "<?xml version=\"1.0\"?>\n<title>\xE2\x80\x9C\n"},
        FileTransformCase{
            "VerbatimMarkupKeepsTagsAndReferenceNames",
            "<speak gui=\"speak > gui\">The gui &quot;speak&quot;</speak><!-- gui\nspeak -->gui\n",
            wxTTS_TRANSFORM_VERBATIM | S,
            "<speak gui=\"speak > gui\">The gooey &quot;talk&quot;</speak><!-- gui\nspeak -->gooey\n"},
        FileTransformCase{"TextWrappedAsSsmlIsEscaped", "a < b & gui\n", S | wxTTS_TRANSFORM_TEXT_TO_SSML,
                          kSsmlHeader + "a &lt; b &amp; gooey\n" + kSsmlFooter},
        FileTransformCase{"UnchangedTextStillWrapped", "x > y\n", wxTTS_TRANSFORM_TEXT_TO_SAPI,
                          kSapiHeader + "x &gt; y\n" + kSapiFooter},
        FileTransformCase{"HtmlSubstitutesTextOnly",
                          "<p class=\"gui\">The gui</p>\n<p>caf&eacute; &quot;speak&quot;</p>\n",
                          S | wxTTS_TRANSFORM_HTML_TO_TEXT, "\nThe gooey\n\ncaf\xC3\xA9 \"talk\"\n"},
        FileTransformCase{"ReplacementsInMarkupStayText", "<p>x lt y</p>", S | wxTTS_TRANSFORM_HTML_TO_SSML,
                          kSsmlHeader + "\nx less &lt; than &amp; co y\n" + kSsmlFooter},
        FileTransformCase{"ReplacementsInVerbatimMarkupStayText", "<speak>lt</speak>",
                          S | wxTTS_TRANSFORM_VERBATIM, "<speak>less &lt; than &amp; co</speak>\n"},
        FileTransformCase{"HtmlUnchangedLinesConvertedDirectly", "<h1>Title</h1>",
                          wxTTS_TRANSFORM_HTML_TO_SSML | P, kSsmlHeader + "\nTitle.\n" + kSsmlFooter},
        FileTransformCase{"EmptyInputWrapsToAnEmptyDocument", "", S | wxTTS_TRANSFORM_TEXT_TO_SSML,
                          kSsmlHeader + kSsmlFooter}),
    [](const testing::TestParamInfo<FileTransformCase>& info) { return std::string(info.param.name); });

TEST(TransformFile, VerbatimWithAnEmptyListCopiesTheInput)
{
    wxTTSTransformer t;
    wxString in = WriteBytes(wxT("in.ssml"), "<speak>\xE2\x80\x9Cgui</speak>");
    wxString out = PathInHome(wxT("speechout"));
    // Verbatim mode cancels the punctuation flag, so the curly quote stays, and without words
    // there is nothing to substitute. The copy does not even gain a final line end.
    ASSERT_TRUE(t.TransformFile(in, out, wxTTS_TRANSFORM_VERBATIM | S | P));
    EXPECT_EQ("<speak>\xE2\x80\x9Cgui</speak>", ReadFileBytes(out));
}

TEST(TransformFile, UnreadableInputFailsAndLeavesTheOutputAlone)
{
    wxTTSTransformer t;
    t.AddWord(wxT("gui"), wxT("gooey"));
    // Known content that must survive: the output may be replaced only after the input has been
    // read.
    wxString out = WriteBytes(wxT("speechout"), "keep");
    // The flags lead through different kinds of work: substitution, wrapping, verbatim markup and
    // a plain copy. Each has to notice the missing input.
    for (int flags :
         std::initializer_list<int>{S, S | wxTTS_TRANSFORM_TEXT_TO_SSML, wxTTS_TRANSFORM_VERBATIM, 0})
    {
        EXPECT_FALSE(t.TransformFile(PathInHome(wxT("missing.txt")), out, flags)) << flags;
        EXPECT_EQ("keep", ReadFileBytes(out)) << flags;
    }
    // With an empty list a verbatim transformation is a plain copy, and that case must report the
    // failure too.
    t.Clear();
    EXPECT_FALSE(t.TransformFile(PathInHome(wxT("missing.txt")), out, wxTTS_TRANSFORM_VERBATIM));
}

TEST(TransformFile, UnwritableOutputIsReportedAsFailure)
{
    wxTTSTransformer t;
    t.AddWord(wxT("gui"), wxT("gooey"));
    wxString in = WriteBytes(wxT("in.txt"), "gui\n");
    // The input is readable and the folder of the output does not exist, so each failure comes
    // from the writing side, with or without a change to the text.
    wxString out = PathInHome(wxT("no/folder/out"));
    for (int flags : std::initializer_list<int>{S, S | wxTTS_TRANSFORM_TEXT_TO_SSML,
                                                wxTTS_TRANSFORM_HTML_TO_SSML, 0, wxTTS_TRANSFORM_VERBATIM})
        EXPECT_FALSE(t.TransformFile(in, out, flags)) << flags;
}

TEST(TransformFile, OutputMayBeTheInput)
{
    wxTTSTransformer t;
    t.AddWord(wxT("gui"), wxT("gooey"));
    wxString path = WriteBytes(wxT("same.txt"), "gui\n");
    // Input and output are one file, so the input must be read in full before the output takes its
    // place. Opening the output for writing first would empty the text still to be read.
    ASSERT_TRUE(t.TransformFile(path, path, S | wxTTS_TRANSFORM_TEXT_TO_SSML));
    EXPECT_EQ(kSsmlHeader + "gooey\n" + kSsmlFooter, ReadFileBytes(path));
}

// ---------------------------------------------------------------------------
// Wrapping and escaping

TEST(WrapText, SapiWrapsEachLine)
{
    wxTTSTransformer t;
    bool ok = false;
    // Each line is written again with a plain line feed: the CR goes, and the last line, which had
    // no ending, gets one.
    EXPECT_EQ(kSapiHeader + "first\nsecond\n" + kSapiFooter,
              Convert(t, "first\r\nsecond", wxTTS_TRANSFORM_TEXT_TO_SAPI, Conversion::Wrap, &ok));
    EXPECT_TRUE(ok);
    // Without a wrapping flag there is neither header nor escaping, so "<" stays, though the
    // missing line end is still added.
    EXPECT_EQ("a < b\n", Convert(t, "a < b", 0, Conversion::Wrap, &ok)); // plain: unchanged
    EXPECT_TRUE(ok);
}

TEST(WrapText, UnreadableFileIsAFailure)
{
    wxTTSTransformer t;
    wxString out;
    // The text stream writes through this stream into out, so both must be declared after the
    // string and are destroyed before it.
    wxStringOutputStream stream(&out);
    wxTextOutputStream text(stream);
    // WrapText writes to a stream the caller has opened, so the return value is what tells a
    // missing file from an empty one.
    EXPECT_FALSE(t.WrapText(PathInHome(wxT("missing")), text, wxTTS_TRANSFORM_TEXT_TO_SSML));
}

TEST(EscapeXmlText, EscapesMarkupAndDropsWhatXmlCannotHold)
{
    // The input is text and not markup, so "&amp;" is escaped once more and a parser gives back
    // exactly what was typed. Quotes need no escaping in element text. Of the control characters
    // XML 1.0 allows tab, line feed and carriage return; the others are dropped. The literals are
    // split because b and c would be read as further digits of the hexadecimal escape.
    const std::pair<const char*, const char*> cases[] = {
        {"Press <Enter> & go", "Press &lt;Enter&gt; &amp; go"},
        {"&amp;", "&amp;amp;"},
        {"\"quotes\" 'stay'", "\"quotes\" 'stay'"},
        {"a\x01"
         "b\x1F"
         "c\td\ne\rf",
         "abc\td\ne\rf"},
        {"caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, Utf8(wxTTSTransformer::EscapeXmlText(wxString::FromUTF8(c.first)))) << c.first;
    // U+FFFF is not a character that XML 1.0 allows, so it is dropped like the control characters.
    // The literal is split for the same reason as above.
    EXPECT_EQ(wxT("ab"), wxTTSTransformer::EscapeXmlText(wxString(L"a\xFFFF"
                                                                  L"b")));
}

TEST(EscapeXmlText, EveryWrappedDocumentIsWellFormed)
{
    // Each input would break the document if it were copied as it is or escaped in part: "]]>" may
    // not stand in element text, "&#0;" refers to a character XML forbids, and a second
    // declaration is not allowed inside the root element. "plain" is there for comparison.
    const char* inputs[] = {"plain",
                            "a < b && c > d",
                            "<speak>inject</speak>",
                            "]]>",
                            "\x01\x02 control",
                            "&eacute; &#0; &",
                            "<?xml version=\"1.0\"?>",
                            "-- <!-- -->"};
    wxTTSTransformer t;
    for (const char* in : inputs)
    {
        for (int flags :
             std::initializer_list<int>{wxTTS_TRANSFORM_TEXT_TO_SSML, wxTTS_TRANSFORM_TEXT_TO_SAPI})
        {
            std::string doc = Convert(t, in, flags, Conversion::Wrap);
            std::string error;
            // The message shows the input, the document and the parser's error, because the line
            // number alone would not say which of the sixteen combinations failed.
            EXPECT_TRUE(IsWellFormedXml(doc, &error)) << in << "\n" << doc << "\n" << error;
        }
    }
}

} // namespace

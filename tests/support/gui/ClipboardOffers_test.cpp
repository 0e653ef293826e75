// What the clipboard offers and reads of it, on the test display's clipboard:
// this program's own copies, another program's (xclip), and questions asked at
// once after another program took the clipboard, while the notice of the loss
// is still unread.
#include <gtest/gtest.h>

#include <string>
#include <wx/dataobj.h>

#include "support/gui/ClipboardOffers.h"
#include "tests/common/gui/Clipboard.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace {

wxDataFormat OwnClipFormat()
{
    return wxDataFormat("KavelStudio.Format900");
}

wxDataFormat OtherClipFormat()
{
    return wxDataFormat("KavelStudio.Format901");
}

bool PutOwnClipBytes(const std::string& bytes)
{
    auto* object = new wxCustomDataObject(OwnClipFormat());
    object->SetData(bytes.size(), bytes.data());
    return Clipboard_Put(object) == ClipboardPut::Put;
}

std::string ClipObjectBytes(const wxCustomDataObject& object)
{
    return {static_cast<const char*>(object.GetData()), object.GetSize()};
}

} // namespace

TEST(ClipboardOffers, WhatThisProgramPutIsKnownAtOnce)
{
    ASSERT_TRUE(PutOwnClipBytes("own"));
    EXPECT_TRUE(Clipboard_OffersLastHeard(OwnClipFormat()));
    EXPECT_FALSE(Clipboard_OffersLastHeard(OtherClipFormat()));
    EXPECT_TRUE(Clipboard_OffersNow(OwnClipFormat()));
    wxCustomDataObject object(OwnClipFormat());
    ASSERT_EQ(Clipboard_Read(object), ClipboardRead::Read);
    EXPECT_EQ(ClipObjectBytes(object), "own");

    ASSERT_EQ(Clipboard_Put(new wxTextDataObject("text")), ClipboardPut::Put);
    EXPECT_FALSE(Clipboard_OffersLastHeard(OwnClipFormat()));
    EXPECT_TRUE(Clipboard_OffersLastHeard(wxDF_UNICODETEXT));
    wxTextDataObject text;
    ASSERT_EQ(Clipboard_Read(text), ClipboardRead::Read);
    EXPECT_EQ(text.GetText(), "text");
    guitest::Yield();
}

TEST(ClipboardOffers, AnotherProgramsCopyIsHeardWithItsAnswer)
{
    ASSERT_TRUE(PutOwnClipBytes("own"));
    ASSERT_TRUE(guitest::PutOnClipboard("theirs", "KavelStudio.Format901"));
    // The answer last heard follows once the clipboard has answered.
    EXPECT_TRUE(guitest::YieldUntil(
        [] { return Clipboard_OffersLastHeard(OtherClipFormat()) && !Clipboard_OffersLastHeard(OwnClipFormat()); }));
    EXPECT_TRUE(Clipboard_OffersNow(OtherClipFormat()));
    EXPECT_FALSE(Clipboard_OffersNow(OwnClipFormat()));
    wxCustomDataObject own(OwnClipFormat());
    EXPECT_EQ(Clipboard_Read(own), ClipboardRead::NotOffered);
    wxCustomDataObject theirs(OtherClipFormat());
    ASSERT_EQ(Clipboard_Read(theirs), ClipboardRead::Read);
    EXPECT_EQ(ClipObjectBytes(theirs), "theirs");

    // An offer without bytes is a failed read, without the toolkit's assertion.
    ASSERT_TRUE(guitest::PutOnClipboard("", "KavelStudio.Format901"));
    wxCustomDataObject empty(OtherClipFormat());
    EXPECT_EQ(Clipboard_Read(empty), ClipboardRead::Failed);
    guitest::Yield();
}

// Each round: this program copies, xclip takes the clipboard, and the
// questions come before the program has seen the notice of its loss. A
// synchronous question then ends its wait on that notice, answers wrongly,
// and its real answer trips the toolkit's assertion later (a test failure).
TEST(ClipboardOffers, QuestionsRightAfterAnotherProgramTookTheClipboard)
{
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(PutOwnClipBytes("own"));
        const std::string theirs = "theirs " + std::to_string(round);
        ASSERT_TRUE(guitest::TakeClipboardUnseen(theirs, "KavelStudio.Format901"));
        Clipboard_OffersLastHeard(OwnClipFormat()); // whatever it last heard; it never waits
        EXPECT_TRUE(Clipboard_OffersNow(OtherClipFormat()));
        wxCustomDataObject object(OtherClipFormat());
        ASSERT_EQ(Clipboard_Read(object), ClipboardRead::Read);
        EXPECT_EQ(ClipObjectBytes(object), theirs);
        guitest::Yield();

        ASSERT_TRUE(PutOwnClipBytes("own"));
        ASSERT_TRUE(guitest::TakeClipboardUnseen("plain text"));
        wxCustomDataObject own(OwnClipFormat());
        EXPECT_EQ(Clipboard_Read(own), ClipboardRead::NotOffered);
        EXPECT_TRUE(guitest::YieldUntil([] { return !Clipboard_OffersLastHeard(OwnClipFormat()); }));
        wxTextDataObject text;
        ASSERT_EQ(Clipboard_Read(text), ClipboardRead::Read);
        EXPECT_EQ(text.GetText(), "plain text");
        guitest::Yield();
    }
}

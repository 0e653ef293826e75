// The copy and paste of a page's blocks through the clipboard, in the page
// kind's own format, and the clipboard access of the private records.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class _WidgetsPage;

// A block of the live parameter image read into / written from `bytes`.
bool LiveBlock_Read(uint32_t block, uint8_t* bytes);
bool LiveBlock_Write(uint32_t block, uint8_t* bytes);

// Puts raw bytes on the clipboard under a private format ("KavelStudio.Format<n>").
bool PrivateClip_Put(int format, const std::string& bytes);
// Whether the format is offered, as last heard (support/gui/ClipboardOffers.h).
bool PrivateClip_Has(int format);

enum class PrivateClipFetch { Fetched, NotOpened, NotOffered, Failed };
PrivateClipFetch PrivateClip_Get(int format, std::string& bytes);

// What a member page adjusts in its blocks: after they are read for a copy,
// and before pasted ones are written.
struct PageCopyHooks {
    std::function<void(std::string& blocks)> afterRead;
    std::function<void(std::string& blocks)> beforeWrite;
    bool quiet = false; // no warnings on a failed paste
};

bool PageCopy_Copy(_WidgetsPage& page, int format, const PageCopyHooks& hooks = {});
bool PageCopy_CanPaste(int format);
// Writes the pasted blocks, reloads the page and marks it and its
// configuration modified.
bool PageCopy_Paste(_WidgetsPage& page, int format, const PageCopyHooks& hooks = {});

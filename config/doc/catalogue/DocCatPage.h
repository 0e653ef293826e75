// Category pages: the configuration document's record of each parameter block
// the device model gives (one per serial channel, TCP channel, e-mail block,
// tag table, ...): its block id, its shown name, the further blocks that go
// with it, and the configuration page showing it while one is open. Each
// class registers a factory under its block code in DocCatRegistry.
#pragma once

#include <cstdint>
#include <memory>
#include <wx/string.h>

class CTagList;

// What the document needs of an open configuration page.
class IDocPageView
{
public:
    virtual ~IDocPageView() = default;
    // Fills the page's controls from the parameter image again.
    virtual void LoadFromDoc() = 0;
};

constexpr int DocCat_SubRoom = 256;

class DocCat_page
{
public:
    DocCat_page(IDocPageView* view, uint32_t blockId, int32_t kind);
    virtual ~DocCat_page() = default;
    DocCat_page(const DocCat_page&) = delete;
    DocCat_page& operator=(const DocCat_page&) = delete;

    virtual bool OnSaveRef() { return true; }
    virtual wxString GetDevName() { return wxString(); }

    void MakeName(bool oneOfSeveral);
    void SetView(IDocPageView* view) { m_pView = view; }
    bool DumpLine(wxString& text) const;
    // Appends a sub-block; false when the list is full.
    bool AddSub(uint32_t id);

    uint32_t m_BlockId;
    int32_t m_SubCatCnt = 0;
    uint32_t m_SubCat[DocCat_SubRoom] = {};
    int32_t m_Kind;
    wxString m_Name;
    bool m_SubOnly = false;
    IDocPageView* m_pView;
};

// Serial and TCP channels: the group numbers of the channel's description and
// the router-table ownership.
class DocCat_channel : public DocCat_page
{
public:
    DocCat_channel(IDocPageView* view, uint32_t blockId, int32_t kind, bool serial);
    bool OnSaveRef() override;
    wxString GetDevName() override;

    int32_t rTbl_Idx = -1;
    int32_t dsn_Idx = -1;
    int32_t mcmd_Idx = -1;

private:
    bool serial_;
};

class DocCat_uart : public DocCat_channel
{
public:
    DocCat_uart(IDocPageView* view, uint32_t blockId, int32_t kind) : DocCat_channel(view, blockId, kind, true) {}
};

class DocCat_tcp : public DocCat_channel
{
public:
    DocCat_tcp(IDocPageView* view, uint32_t blockId, int32_t kind) : DocCat_channel(view, blockId, kind, false) {}
};

class DocCat_tags : public DocCat_page
{
public:
    DocCat_tags(IDocPageView* view, uint32_t blockId, int32_t kind);
    ~DocCat_tags() override;
    bool OnSaveRef() override;

    CTagList* m_pTagList;
};

using DocCatFactory = DocCat_page* (*)(IDocPageView* view, uint32_t blockId, int32_t kind);

struct ConfigPageDesc;

// One record per category page class, in block code order.
struct DocCatRegistry {
    // The record of a configuration page (config/doc/catalogue/ConfigPages.h).
    explicit DocCatRegistry(const ConfigPageDesc& page);
    DocCatRegistry(DocCatFactory factory, int32_t code, int icon, int32_t kind, const char* name);

    int32_t code;
    int32_t kind;
    int icon; // index in the configuration-page image set
    DocCatFactory factory;
    const char* name; // the page name the class starts from
    DocCatRegistry* next = nullptr;
};

// The first record; null before any registration.
DocCatRegistry* DocCatRegistry_Head();
// The first record of a code, or null.
const DocCatRegistry* DocCatRegistry_Find(int32_t code);

// The untranslated names of categories 1 to 10 (the list of
// comm/device/ConfigCategories.h) and the image-set indexes of the icons of
// categories 0 to 10.
extern const char* const (&DocCat_CatNames)[10];
extern const int DocCat_CatIcons[11];

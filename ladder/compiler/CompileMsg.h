// Compile messages: the fixed texts of every result the compiler reports, by
// index 0..73, and the record of a block's last message with its element.
#pragma once

#include <string>

#include <wx/string.h>

class CElement;

// Message indexes the model and the compiler name directly.
namespace CompileMsgId {
enum : int {
    Success = 0,
    InstNotSupported = 72,
    Unknown = 73,
};
}

// Number of texts in the table (indexes 0..73).
constexpr int CompileMsg_Count = 74;

class CCompileMsg
{
public:
    CCompileMsg() = default;
    // Releases nothing: the element is not owned.
    virtual ~CCompileMsg() = default;

    void Clear()
    {
        index_ = CompileMsgId::Success;
        element_ = nullptr;
    }
    void Set(int index, CElement* element)
    {
        index_ = index;
        element_ = element;
    }
    int GetIndex() const { return index_; }
    CElement* GetElement() const { return element_; }

private:
    int index_ = CompileMsgId::Success;
    CElement* element_ = nullptr;
};

// The text of a message index; an index outside 0..73 gives the text of 73,
// "An unknown error occurred".
wxString Copile_MessageText(int index);

// The stored 8-bit (code page 936) form of the same text.
std::string Copile_MessageBytes(int index);

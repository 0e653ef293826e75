// The comment heads of generated controller-core files: the project's texts,
// its file, the generation time and the comment lines, in C form ("* "
// lines inside the template's block comment) or assembly form ("; " lines).
// Every project text stays inside the comment: line ends, "*/", "/*" and
// "??/" in it are neutralised.
#pragma once

#include <ctime>

#include <wx/string.h>

struct RamResCfg;

enum class CoreHeadForm { C, Asm };

// The project comment up to the first "RamRes={" that ends its line.
wxString CoreHead_CommentText(const wxString& comment);
// The head that replaces "* %creat%" (C) or "; %creat%" (assembly).
wxString CoreHead_Text(const RamResCfg& cfg, std::time_t now, CoreHeadForm form);
// The model's RAM-resource summary for "%RamRes%", kept inside the comment.
wxString CoreHead_RamResText(int model, CoreHeadForm form);

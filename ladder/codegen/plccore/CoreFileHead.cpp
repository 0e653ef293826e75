/*
 * Builds the comment text at the top of generated core files, in C or assembly form. CoreHead_Text
 * puts project texts through CoreText_CommentLine and takes the project comment already cut by
 * CoreHead_CommentText. CoreHead_RamResText prepares the model's summary separately, for its own
 * placeholder.
 */
#include "ladder/codegen/plccore/CoreFileHead.h"

#include "ladder/codegen/plccore/TemplateText.h"
#include "ladder/codegen/plccore/RamResCfg.h"
#include "ladder/model/catalogue/PlcRamRes.h"
#include "support/text/TextLines.h"

wxString CoreHead_CommentText(const wxString& comment)
{
    // A marker with other text behind it on its line is passed over, as is one that ends the
    // comment without a line end. "note\r\nRamRes={\r\nx" gives "note\r\n".
    for (size_t at = comment.find("RamRes={"); at != wxString::npos; at = comment.find("RamRes={", at + 1)) {
        const size_t after = at + 8;
        if (comment.compare(after, 1, "\n") == 0 || comment.compare(after, 2, "\r\n") == 0)
            return comment.Left(at);
    }
    return comment;
}

wxString CoreHead_Text(const RamResCfg& cfg, std::time_t now, CoreHeadForm form)
{
    const wxString mark = form == CoreHeadForm::C ? "*" : ";";
    auto line = [&mark](const wxString& text) { return mark + " " + CoreText_CommentLine(text) + "\r\n"; };
    wxString head = mark + " \r\n";
    head += line(cfg.prjVersion());
    head += line(cfg.prjAuthor());
    head += line(cfg.prjCompany());
    head += line(cfg.prjDir() + cfg.prjName() + ".dev6");
    head += line(CoreText_Date(now));
    head += mark + "\r\n";
    const wxString comment = CoreHead_CommentText(cfg.prjComment());
    if (!comment.empty()) {
        for (const wxString& l : TextLines_Split(comment))
            head += line(l);
    }
    // No line end here: the text replaces a placeholder within a template line.
    head += mark;
    return head;
}

wxString CoreHead_RamResText(int model, CoreHeadForm form)
{
    wxString text;
    plc_RamResText(text, model);
    if (form == CoreHeadForm::C)
        return CoreText_InBlockComment(text);
    // Every line after the first (which follows the template's "; ") is a comment.
    const wxArrayString lines = TextLines_Split(text);
    wxString out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += "\r\n";
        // Lines "a", ";b", "c" become "a", ";b", "; c", so no second semicolon is added.
        out += i > 0 && !lines[i].StartsWith(";") ? "; " + lines[i] : lines[i];
    }
    return out;
}

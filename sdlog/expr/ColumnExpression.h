// Column expressions: the thin object through which scripts in the variables
// "x,y,z,u,v,w" are compiled and evaluated by fparser, with wide texts on our
// side and UTF-8 on the library's.
#pragma once

#include <memory>
#include <string>
#include <vector>
#include <wx/string.h>

class FunctionParser;

// The variable list every caller passes.
#define SD_EXPRESSION_VARS "x,y,z,u,v,w"

class wxFunctionParser
{
public:
    // Nesting levels of eval(): a call that would start level 1000 gives 0.
    enum { MaxEvalDepth = 1000 };

    wxFunctionParser();
    virtual ~wxFunctionParser();
    wxFunctionParser(const wxFunctionParser&) = delete;
    wxFunctionParser& operator=(const wxFunctionParser&) = delete;

    // Compiles `function` in the variables of `vars`. -1 when it compiled, else
    // the library's error position.
    int Parse(const wxString& function, const wxString& vars, bool useDegrees = false);
    // The library's message for the last Parse; empty when it compiled.
    wxString ErrorMsg() const;
    // The value for one double per variable; 0 when the evaluation fails.
    double Eval(const double* vars);

private:
    class EvalWrapper;
    friend class EvalWrapper;

    // A parser compiled from the stored texts with eval() bound to `level` + 1.
    std::unique_ptr<FunctionParser> MakeLevel(unsigned level);
    // eval() called from `level`.
    double EvalNested(unsigned level, const double* vars);

    FunctionParser* m_parser;
    wxString m_function;
    wxString m_vars;

    std::string m_utf8Function;
    std::string m_utf8Vars;
    bool m_degrees = false;
    unsigned m_varCount = 1;
    // Level k (k >= 1) at m_nested[k - 1]: each nesting level has its own parser,
    // since calling back into a parser that is evaluating corrupts its stack.
    std::vector<std::unique_ptr<FunctionParser>> m_nested;
};

// The instance of the expression test dialog, alive for the whole run.
extern wxFunctionParser g_ParserTestInstance;

#include "sdlog/expr/ColumnExpression.h"

#include <fparser.hh>
#include <wx/strconv.h>

namespace {

std::string ToUtf8(const wxString& text)
{
    // Strict: a text that cannot be converted (a lone surrogate) becomes empty.
    const wxScopedCharBuffer b = text.mb_str(wxConvUTF8);
    return b.data() ? std::string(b.data(), b.length()) : std::string();
}

unsigned CountVars(const std::string& vars)
{
    unsigned n = 1;
    for (char c : vars)
        if (c == ',')
            ++n;
    return n;
}

} // namespace

wxFunctionParser g_ParserTestInstance;

class wxFunctionParser::EvalWrapper : public FunctionParser::FunctionWrapper
{
public:
    EvalWrapper(wxFunctionParser* owner, unsigned level) : m_owner(owner), m_level(level) {}
    double callFunction(const double* args) override { return m_owner->EvalNested(m_level, args); }

private:
    wxFunctionParser* m_owner;
    unsigned m_level;
};

wxFunctionParser::wxFunctionParser() : m_parser(new FunctionParser) {}

wxFunctionParser::~wxFunctionParser()
{
    m_nested.clear();
    delete m_parser;
}

std::unique_ptr<FunctionParser> wxFunctionParser::MakeLevel(unsigned level)
{
    auto p = std::make_unique<FunctionParser>();
    p->AddFunctionWrapper("eval", EvalWrapper(this, level), m_varCount);
    p->Parse(m_utf8Function, m_utf8Vars, m_degrees);
    return p;
}

int wxFunctionParser::Parse(const wxString& function, const wxString& vars, bool useDegrees)
{
    m_function = function;
    m_vars = vars;
    m_utf8Function = ToUtf8(function);
    m_utf8Vars = ToUtf8(vars);
    m_degrees = useDegrees;
    m_varCount = CountVars(m_utf8Vars);
    m_nested.clear();
    // Comparisons are exact: the library's default tolerance (1e-12) makes x<0
    // false for x = -1e-13. The tolerance is one for the whole process; it is
    // set once, before the first script compiles, so evaluations on the export
    // thread never race with a write of it.
    static const bool exactComparisons = (FunctionParser::setEpsilon(0), true);
    (void)exactComparisons;
    // eval() takes one argument per variable, so it is bound anew for this list.
    m_parser->RemoveIdentifier("eval");
    m_parser->AddFunctionWrapper("eval", EvalWrapper(this, 0), m_varCount);
    return m_parser->Parse(m_utf8Function, m_utf8Vars, m_degrees);
}

wxString wxFunctionParser::ErrorMsg() const
{
    if (m_parser->GetParseErrorType() == FunctionParser::FP_NO_ERROR)
        return wxString();
    const char* msg = m_parser->ErrorMsg();
    return msg ? wxString(msg, wxConvUTF8) : wxString();
}

double wxFunctionParser::Eval(const double* vars)
{
    return m_parser->Eval(vars);
}

double wxFunctionParser::EvalNested(unsigned level, const double* vars)
{
    const unsigned next = level + 1;
    if (next >= MaxEvalDepth)
        return 0;
    while (m_nested.size() < next)
        m_nested.push_back(MakeLevel(static_cast<unsigned>(m_nested.size()) + 1));
    return m_nested[next - 1]->Eval(vars);
}

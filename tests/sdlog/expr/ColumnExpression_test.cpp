// Column expressions on fparser: compile messages, evaluation, errors giving 0,
// and eval() with its own parser per nesting level.
#include <gtest/gtest.h>
#include <string>

#include "sdlog/expr/ColumnExpression.h"

namespace {

// Eval gets a bare pointer with no length, so all six slots are filled here. Their order must
// match the names in SD_EXPRESSION_VARS; values left out are 0.
double EvalAt(wxFunctionParser& p, double x, double y = 0, double z = 0, double u = 0, double v = 0,
              double w = 0)
{
    const double vars[6] = {x, y, z, u, v, w};
    return p.Eval(vars);
}

} // namespace

TEST(ColumnExpression, CompilesAndEvaluatesTheSampleScript)
{
    wxFunctionParser p;
    // Parse returns -1 on success and a value of 0 or more on an error. With x = 3 the condition
    // holds and 3*3*(3-1) gives 18.
    EXPECT_EQ(p.Parse("if(x>1, x*x*(x-1), 1)", SD_EXPRESSION_VARS, false), -1);
    EXPECT_EQ(p.ErrorMsg(), "");
    EXPECT_EQ(EvalAt(p, 3), 18);
    EXPECT_EQ(EvalAt(p, 0.5), 1);
    // At x = 1 the strict > fails, so the else value 1 comes back; the other branch would give
    // 1*1*0 = 0, so the two cannot be confused.
    EXPECT_EQ(EvalAt(p, 1), 1);
}

TEST(ColumnExpression, CompileErrorsGiveTheLibraryMessages)
{
    // The first row breaks the variable list and the others break the function text. Its position
    // 3 equals the length of "x+1", so it points past the text and not at a character in it.
    struct Case {
        const char* function;
        const char* vars;
        int position;  // -2: not looked at
        const char* message;
    } cases[] = {
        {"x+1", "x,,y", 3, "Syntax error in parameter 'Vars' given to FunctionParser::Parse()"},
        {"(x", SD_EXPRESSION_VARS, -2, "Missing ')'"},
        {"()", SD_EXPRESSION_VARS, -2, "Empty parentheses"},
        {"sin x", SD_EXPRESSION_VARS, -2, "Syntax error: Expecting ( after function"},
        {"max(x)", SD_EXPRESSION_VARS, -2, "Illegal number of parameters to function"},
        {"x+", SD_EXPRESSION_VARS, -2, "Syntax error"},
        {"t+1", SD_EXPRESSION_VARS, -2, "Syntax error: Unknown identifier"},
        {"eval(x)", SD_EXPRESSION_VARS, -2, "Illegal number of parameters to function"},
        {"", SD_EXPRESSION_VARS, -2, "Syntax error"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.function);
        // A new parser for each row keeps a message left by the row before from satisfying the
        // check.
        wxFunctionParser p;
        const int r = p.Parse(c.function, c.vars, false);
        EXPECT_GE(r, 0);
        if (c.position != -2) {
            EXPECT_EQ(r, c.position);
        }
        EXPECT_EQ(p.ErrorMsg(), c.message);
    }
}

TEST(ColumnExpression, EvaluationErrorsGiveZero)
{
    // Each row compiles but asks for something undefined at its x, such as 1/0, the root of -1 or
    // acos(2), and the result has to be 0 instead of inf or NaN.
    struct Case {
        const char* function;
        double x;
    } cases[] = {{"1/x", 0}, {"sqrt(x)", -1}, {"log(x)", 0}, {"log10(x)", -2}, {"x%0", 5},
                 {"acos(x)", 2}, {"asin(x)", -3}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.function);
        wxFunctionParser p;
        // Even "x%0", whose divisor is a constant, must compile: the failure belongs to the
        // evaluation and does not show in Parse.
        ASSERT_EQ(p.Parse(c.function, SD_EXPRESSION_VARS, false), -1);
        EXPECT_EQ(EvalAt(p, c.x), 0);
    }
    // Trigonometry in radians.
    wxFunctionParser p;
    // Half of pi tells the units apart: sin gives 1 in radians, but about 0.027 if 1.57 were taken
    // as degrees. The shortened pi is why the comparison has a tolerance.
    ASSERT_EQ(p.Parse("sin(x)", SD_EXPRESSION_VARS, false), -1);
    EXPECT_NEAR(EvalAt(p, 3.14159265358979 / 2), 1.0, 1e-12);
}

TEST(ColumnExpression, VariablesAndReparsing)
{
    wxFunctionParser p;
    ASSERT_EQ(p.Parse("x*2", SD_EXPRESSION_VARS, false), -1);
    EXPECT_EQ(EvalAt(p, 4), 8);
    // Variables that the expression does not name have no influence, however large they are.
    EXPECT_EQ(EvalAt(p, 4, 100, -5, 7, 1e9, -1e9), 8);
    ASSERT_EQ(p.Parse("w", SD_EXPRESSION_VARS, false), -1);
    EXPECT_EQ(EvalAt(p, 1, 2, 3, 4, 5, 6), 6);
    ASSERT_EQ(p.Parse("y - z + u * v", SD_EXPRESSION_VARS, false), -1);
    // Here y=2, z=3, u=4 and v=5, so 2 - 3 + 4*5 = 19. x and w are passed too but play no part.
    EXPECT_EQ(EvalAt(p, 1, 2, 3, 4, 5, 6), 19);
    // A failed parse reports; the next good one is used.
    EXPECT_GE(p.Parse("x+", SD_EXPRESSION_VARS, false), 0);
    EXPECT_EQ(p.ErrorMsg(), "Syntax error");
    ASSERT_EQ(p.Parse("x+10", SD_EXPRESSION_VARS, false), -1);
    // A good parse also clears the message of the failed one before it.
    EXPECT_EQ(p.ErrorMsg(), "");
    EXPECT_EQ(EvalAt(p, 1), 11);
}

TEST(ColumnExpression, TextThatIsNotUtf8ReachesTheLibraryEmpty)
{
    wxFunctionParser p;
    wxString text = "x+";
    text += wxUniChar(0xD800);  // a lone surrogate has no UTF-8 form
    text += "1";
    // Were only the surrogate dropped, "x+1" would remain and compile. The error shows that the
    // whole text is lost, with the same message as the "" row of the compile errors.
    EXPECT_GE(p.Parse(text, SD_EXPRESSION_VARS, false), 0);
    EXPECT_EQ(p.ErrorMsg(), "Syntax error");
    // Chinese text in a script is plain UTF-8 to the library, which refuses the name.
    EXPECT_GE(p.Parse(wxString::FromUTF8("温度+1"), SD_EXPRESSION_VARS, false), 0);
    EXPECT_FALSE(p.ErrorMsg().empty());
}

TEST(ColumnExpression, EvalCallsTheExpressionWithNewValues)
{
    // The sums check the nesting: 10+9+...+1 = 55 and 999*1000/2 = 499500. In "1+eval(...)"
    // nothing stops the recursion but the level limit, so 1000 levels add 1 each. With x = 4 the
    // last row gives 1/2 + 1/1, then the division by zero at x = 2 ends that call with 0, leaving
    // 1.5.
    struct Case {
        const char* function;
        double x, y;
        double result;
    } cases[] = {
        {"if(x>0, x + eval(x-1,y,z,u,v,w), 0)", 10, 0, 55},
        {"if(x>0, x + eval(x-1,y,z,u,v,w), 0)", 999, 0, 499500},
        // The call that would start level 1000 gives 0: 2000 down to 1001 are summed.
        {"if(x>0, x + eval(x-1,y,z,u,v,w), 0)", 2000, 0, 1500500},
        {"1+eval(x,y,z,u,v,w)", 0, 0, 1000},
        {"x*2 + eval(x-1,y,z,u,v,w)*0 + y", 3, 4, 10},
        {"if(x>1, eval(x-1,y,z,u,v,w) + eval(x-2,y,z,u,v,w), x)", 15, 0, 610},
        // An error in a nested call ends only that call, with 0.
        {"if(x>0, 1/(x-2) + eval(x-1,y,z,u,v,w), 0)", 4, 0, 1.5},
    };
    for (auto& c : cases) {
        // The same expression stands in several rows, so the trace needs x to tell them apart.
        SCOPED_TRACE(c.function + std::string(" x=") + std::to_string(c.x));
        wxFunctionParser p;
        ASSERT_EQ(p.Parse(c.function, SD_EXPRESSION_VARS, false), -1) << p.ErrorMsg();
        // The row with x = 999 goes exactly as deep as allowed, so a level count left over from
        // the first evaluation would cut the second one short.
        EXPECT_DOUBLE_EQ(EvalAt(p, c.x, c.y), c.result);
        // The same object evaluates again with the same result.
        EXPECT_DOUBLE_EQ(EvalAt(p, c.x, c.y), c.result);
    }
    // Reparsing replaces the nested levels too.
    wxFunctionParser p;
    // With x = 5 five levels add 1 each. After the reparse they must add 2 each, giving 10; nested
    // levels still holding the old text would give 2 + 4*1 = 6.
    ASSERT_EQ(p.Parse("if(x>0, 1 + eval(x-1,y,z,u,v,w), 0)", SD_EXPRESSION_VARS, false), -1);
    EXPECT_EQ(EvalAt(p, 5), 5);
    ASSERT_EQ(p.Parse("if(x>0, 2 + eval(x-1,y,z,u,v,w), 0)", SD_EXPRESSION_VARS, false), -1);
    EXPECT_EQ(EvalAt(p, 5), 10);
}

TEST(ColumnExpression, SharedTestInstanceKeepsItsLastScript)
{
    // This parser is a global shared with other code, so a test has to parse its own script before
    // evaluating and cannot rely on what was there.
    ASSERT_EQ(g_ParserTestInstance.Parse("x+1", SD_EXPRESSION_VARS, false), -1);
    EXPECT_EQ(EvalAt(g_ParserTestInstance, 1), 2);
}

TEST(ColumnExpression, ComparisonsAreExact)
{
    // The values lie about 1e-13 from the limit, far enough to be distinct doubles but close
    // enough for a comparison with a tolerance to call them equal. A comparison yields 1 for true
    // and 0 for false.
    struct Case {
        const char* function;
        double x;
        double result;
    } cases[] = {
        {"x<0", -1e-13, 1},   {"x<0", 0, 0},       {"x<=0", 1e-13, 0},      {"x=0", 1e-13, 0},
        {"x=0", 0, 1},        {"x!=0", 1e-13, 1},  {"x>100", 100.0000000000001, 1},
        {"x>=1", 1 - 1e-13, 0}, {"if(x<0,-x,x)", -3.468856619646064e-21, 3.468856619646064e-21},
        {"1/x", 1e-13, 1e13},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.function + std::string(" x=") + std::to_string(c.x));
        wxFunctionParser p;
        ASSERT_EQ(p.Parse(c.function, SD_EXPRESSION_VARS, false), -1);
        EXPECT_EQ(EvalAt(p, c.x), c.result);
    }
    // The shared instance of the test dialog compares the same way.
    ASSERT_EQ(g_ParserTestInstance.Parse("x<0", SD_EXPRESSION_VARS, false), -1);
    // With a tolerance around zero, -1e-13 would not count as negative and this would be 0.
    EXPECT_EQ(EvalAt(g_ParserTestInstance, -1e-13), 1);
}

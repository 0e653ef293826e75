/*
 * Cuts JSON text into a flat token array whose entries point into the text by position, then
 * checks the shape of the result. Jtok_Parse walks the text once, and toksuper names the token
 * whose size the next child raises: a container, or a key after its colon. A container is open
 * while its end is -1. Without a token array the walk only counts. Jtok_Init has to run before the
 * first parse.
 */
#include "config/tagjson/JsonTokenizer.h"

namespace {

JtokToken* Jtok_AllocToken(JtokParser* p, JtokToken* tokens, unsigned int num)
{
    // A full array leaves toknext as it is; the callers turn the null into Jtok_NoMemory.
    if (p->toknext >= num)
        return nullptr;
    JtokToken* t = &tokens[p->toknext++];
    t->type = JTOK_UNDEFINED;
    t->start = t->end = -1;
    t->size = 0;
    return t;
}

// The 16-bit casts hold because Jtok_Parse refuses longer texts when it fills tokens.
void Jtok_FillToken(JtokToken* t, int16_t type, int start, int end)
{
    t->type = type;
    t->start = static_cast<int16_t>(start);
    t->end = static_cast<int16_t>(end);
    t->size = 0;
}

bool IsHex(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Starts at the opening quote and ends on the closing one, which the caller's loop steps over. The
// token covers the text between them with an exclusive end: "ab" at position 0 gives 1 to 3.
// Escapes are checked but not decoded. Each failure puts pos back on the opening quote, so a
// repeated call can read the string again.
int Jtok_ParseString(JtokParser* p, const char* js, size_t len, JtokToken* tokens, unsigned int num)
{
    const uint32_t start = p->pos;
    p->pos++;
    for (; p->pos < len && js[p->pos] != '\0'; p->pos++) {
        const char c = js[p->pos];
        if (c == '"') {
            if (!tokens)
                return 0;
            JtokToken* t = Jtok_AllocToken(p, tokens, num);
            if (!t) {
                p->pos = start;
                return Jtok_NoMemory;
            }
            Jtok_FillToken(t, JTOK_STRING, static_cast<int>(start) + 1, static_cast<int>(p->pos));
            return 0;
        }
        if (c == '\\' && p->pos + 1 < len) {
            p->pos++;
            switch (js[p->pos]) {
            case '"': case '/': case '\\': case 'b': case 'f': case 'r': case 'n': case 't':
                break;
            case 'u':
                p->pos++;
                for (int i = 0; i < 4 && p->pos < len && js[p->pos] != '\0'; i++) {
                    if (!IsHex(static_cast<unsigned char>(js[p->pos]))) {
                        p->pos = start;
                        return Jtok_Invalid;
                    }
                    p->pos++;
                }
                // The digit loop stops one past the last digit; stepping back lets the outer
                // loop's increment land on the next character.
                p->pos--;
                break;
            default:
                p->pos = start;
                return Jtok_Invalid;
            }
        }
    }
    p->pos = start;
    return Jtok_Partial;
}

// Reads up to a blank, comma or closing bracket, so a value that runs to the end of the text is
// reported as partial: more characters could still follow.
int Jtok_ParsePrimitive(JtokParser* p, const char* js, size_t len, JtokToken* tokens, unsigned int num)
{
    const uint32_t start = p->pos;
    for (; p->pos < len; p->pos++) {
        const unsigned char c = static_cast<unsigned char>(js[p->pos]);
        if (c == '\0') {
            p->pos = start;
            return Jtok_Partial;
        }
        if (c == '\t' || c == '\r' || c == '\n' || c == ' ' || c == ',' || c == ']' || c == '}') {
            if (tokens) {
                JtokToken* t = Jtok_AllocToken(p, tokens, num);
                if (!t) {
                    p->pos = start;
                    return Jtok_NoMemory;
                }
                Jtok_FillToken(t, JTOK_PRIMITIVE, static_cast<int>(start), static_cast<int>(p->pos));
            }
            // Steps back so that the caller's loop sees the delimiter itself; in "12]" the bracket
            // must still close the array.
            p->pos--;
            return 0;
        }
        if (c < 32 || c > 126) {
            p->pos = start;
            return Jtok_Invalid;
        }
    }
    p->pos = start;
    return Jtok_Partial;
}

// The tokens an array spans (itself included), or a failure.
int Jtok_CheckArray(const JtokToken* t, int n, int depth, int index)
{
    // Arrays may nest two deep: [[1]] passes and [[[1]]] does not. The test comes before the size,
    // so an empty array at the third level is refused as well.
    if (depth > 2)
        return Jtok_TooDeep;
    const int size = t[index].size;
    if (size <= 0)
        return 1;
    if (index + 1 >= n)
        return Jtok_BadElement;
    // The first element sets the type for the rest, and only primitives or arrays are accepted.
    const int first = t[index + 1].type;
    int r = 1;
    for (int k = 0; k < size; ++k) {
        if (index + r >= n)
            return Jtok_BadElement;
        const int c = t[index + r].type;
        if (c != first)
            return Jtok_MixedArray;
        if (c == JTOK_ARRAY) {
            const int inner = Jtok_CheckArray(t, n, depth + 1, index + r);
            if (inner < 1)
                return inner;
            // Moves past the inner array with all its elements. [[1,2],[3]] counts 1 + 3 + 2 = 6
            // tokens.
            r += inner;
        } else if (c == JTOK_PRIMITIVE) {
            r += 1;
        } else {
            return Jtok_BadElement;
        }
    }
    return r;
}

// Walks the tokens as key and value pairs. An object's own token is stepped over as a value, so
// its members come next and are checked by the same loop; nesting of objects needs no recursion.
int Jtok_CheckMembers(const JtokToken* t, int n)
{
    int i = 0;
    while (i < n) {
        if (t[i].type != JTOK_STRING)
            return Jtok_NotMember;
        // A key's size is the number of values counted toward it, so {"a":"b" "c"} gives "a" size
        // 2 and fails here.
        if (t[i].size > 1)
            return Jtok_TwoValues;
        // The bound is tested too, because the value is read from the next token.
        if (t[i].size == 0 || i + 1 >= n)
            return Jtok_NoValue;
        const JtokToken& v = t[i + 1];
        switch (v.type) {
        case JTOK_OBJECT:
            i += 2;
            break;
        case JTOK_STRING:
            // A string value that has a child was itself followed by a colon, as "b" in
            // {"a":"b":1}.
            if (v.size != 0)
                return Jtok_StringKids;
            i += 2;
            break;
        case JTOK_PRIMITIVE:
            if (v.size != 0)
                return Jtok_PrimKids;
            i += 2;
            break;
        case JTOK_ARRAY: {
            const int r = Jtok_CheckArray(t, n, 1, i + 1);
            if (r < 1)
                return r;
            // One step for the key plus the array's whole span.
            i += 1 + r;
            break;
        }
        default:
            return Jtok_Undefined;
        }
    }
    return 0;
}

} // namespace

void Jtok_Init(JtokParser* parser)
{
    parser->pos = 0;
    parser->toknext = 0;
    parser->toksuper = -1;
}

int Jtok_Parse(JtokParser* p, const char* js, size_t len, JtokToken* tokens, unsigned int num)
{
    // Positions live in 16-bit fields.
    if (tokens && len > Jtok_MaxText) {
        // `len` may be the size of a larger buffer, so the text is measured up to its terminator,
        // but no further than one past the limit.
        size_t n = 0;
        while (n <= Jtok_MaxText && js[n] != '\0')
            ++n;
        if (n > Jtok_MaxText)
            return Jtok_Invalid;
    }
    // Starts from the tokens already made, so a continued parse answers the total.
    int count = static_cast<int>(p->toknext);
    for (; p->pos < len && js[p->pos] != '\0'; p->pos++) {
        const char c = js[p->pos];
        switch (c) {
        case '{':
        case '[': {
            count++;
            if (!tokens)
                break;
            JtokToken* t = Jtok_AllocToken(p, tokens, num);
            if (!t)
                return Jtok_NoMemory;
            if (p->toksuper != -1) {
                JtokToken& super = tokens[p->toksuper];
                // A container directly under an object has no key; after a colon the parent would
                // be the key string.
                if (super.type == JTOK_OBJECT)
                    return Jtok_Invalid;
                // A further container in an array must stand directly after its comma: [[1],[2]]
                // passes, [[1][2]] does not.
                if (super.type == JTOK_ARRAY && super.size > 0 && (p->pos == 0 || js[p->pos - 1] != ','))
                    return Jtok_Invalid;
                super.size++;
            }
            t->type = c == '{' ? JTOK_OBJECT : JTOK_ARRAY;
            t->start = static_cast<int16_t>(p->pos);
            // Set after the parent's size was raised, so the children that follow count toward the
            // new container.
            p->toksuper = static_cast<int32_t>(p->toknext) - 1;
            break;
        }
        case '}':
        case ']': {
            if (!tokens)
                break;
            const int16_t type = c == '}' ? JTOK_OBJECT : JTOK_ARRAY;
            int i = static_cast<int>(p->toknext) - 1;
            // Looks back for the innermost open container, which must match the bracket: "[}"
            // fails. Strings and primitives have their end set and are passed over.
            for (; i >= 0; i--) {
                JtokToken& t = tokens[i];
                if (t.start != -1 && t.end == -1) {
                    if (t.type != type)
                        return Jtok_Invalid;
                    p->toksuper = -1;
                    t.end = static_cast<int16_t>(p->pos + 1);
                    break;
                }
            }
            // The search ran off the front, so the bracket closes nothing.
            if (i == -1)
                return Jtok_Invalid;
            // Goes on backwards from the container just closed to the nearest one still open,
            // which becomes the parent again. Closing the outermost one leaves toksuper at -1.
            for (; i >= 0; i--) {
                const JtokToken& t = tokens[i];
                if (t.start != -1 && t.end == -1) {
                    p->toksuper = i;
                    break;
                }
            }
            break;
        }
        case '"': {
            const int r = Jtok_ParseString(p, js, len, tokens, num);
            if (r < 0)
                return r;
            count++;
            if (p->toksuper != -1 && tokens)
                tokens[p->toksuper].size++;
            break;
        }
        case '\t': case '\r': case '\n': case ' ':
            break;
        case ':':
            // The last token is the key, so the value that follows counts toward it: "a":1 gives
            // "a" size 1.
            p->toksuper = static_cast<int32_t>(p->toknext) - 1;
            break;
        case ',':
            // After a member's value the parent is still the key; the comma hands it back to the
            // open container, so that the next key counts toward the object. Inside an array the
            // parent already is the container.
            if (tokens && p->toksuper != -1 && tokens[p->toksuper].type != JTOK_ARRAY &&
                tokens[p->toksuper].type != JTOK_OBJECT) {
                for (int i = static_cast<int>(p->toknext) - 1; i >= 0; i--) {
                    const JtokToken& t = tokens[i];
                    if ((t.type == JTOK_ARRAY || t.type == JTOK_OBJECT) && t.start != -1 && t.end == -1) {
                        p->toksuper = i;
                        break;
                    }
                }
            }
            break;
        case '-': case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8':
        case '9': case 't': case 'f': case 'n': {
            if (tokens && p->toksuper != -1) {
                const JtokToken& t = tokens[p->toksuper];
                // A primitive cannot be a key, nor a second value of the same key.
                if (t.type == JTOK_OBJECT || (t.type == JTOK_STRING && t.size != 0))
                    return Jtok_Invalid;
            }
            const int r = Jtok_ParsePrimitive(p, js, len, tokens, num);
            if (r < 0)
                return r;
            count++;
            if (p->toksuper != -1 && tokens)
                tokens[p->toksuper].size++;
            break;
        }
        default:
            return Jtok_Invalid;
        }
    }
    if (tokens) {
        // A container still open means that the text ended early.
        for (int i = static_cast<int>(p->toknext) - 1; i >= 0; i--)
            if (tokens[i].start != -1 && tokens[i].end == -1)
                return Jtok_Partial;
        // Token 0 is the outer container and is left out of the member check; with no tokens after
        // it there is nothing to check.
        if (p->toknext > 1) {
            const int r = Jtok_CheckMembers(tokens + 1, static_cast<int>(p->toknext) - 1);
            if (r < 0)
                return r;
        }
    }
    return count;
}

/*
 * Translates between seroval's node form and plain JSON in both directions. A request body is
 * parsed, the node under "t" is decoded recursively, and the `data` member of the resulting object
 * is handed out; a reply is wrapped as an object node with the single key "result" or "error" and
 * dumped to text. Nodes of the wrong shape end in a SerovalError. Texts and object keys pass
 * through escape_string on the way out and unescape_string on the way in, in addition to JSON's
 * own quoting. Nothing is kept between calls: the nesting depth and the object counter travel as
 * parameters.
 */
#include "server_ops/seroval.h"

#include "http/json_body.h"

namespace talvo::server_ops {

using json = nlohmann::json;

namespace {

// Node types and constants of the form (seroval's SerovalNodeType and SerovalConstant).
constexpr int kNumber = 0, kString = 1, kConstant = 2, kArray = 9, kObject = 10, kNullObject = 11, kError = 13;
constexpr int kNull = 0, kUndefined = 1, kTrue = 2, kFalse = 3;
// Bounds the recursion of decode_node on outside input: the root is depth 0, so a node at depth 32
// is still decoded and one at depth 33 is refused.
constexpr int kMaxDepth = 32;

struct Undefined {};

// A member of an object, or null when `value` is no object or lacks it. (The const operator[] of
// nlohmann::json reads past the end on a missing key, so outside input never meets it.)
const json* member(const json& value, const char* key) {
    if (!value.is_object()) return nullptr;
    auto it = value.find(key);
    return it == value.end() ? nullptr : &*it;
}

// Decodes one node; `present` is false for undefined.
json decode_node(const json& node, int depth, bool& present) {
    present = true;
    if (depth > kMaxDepth) throw SerovalError("The arguments are nested too deeply");
    const json* t = member(node, "t");
    if (!t || !t->is_number_integer()) throw SerovalError("The arguments are not in the serialised form");
    const json* s = member(node, "s");
    switch (t->get<int>()) {
        case kString:
            if (!s || !s->is_string()) throw SerovalError("A text argument is malformed");
            return unescape_string(s->get<std::string>());
        case kNumber:
            if (!s || !s->is_number()) throw SerovalError("A number argument is malformed");
            return *s;
        case kConstant: {
            // A missing or non-integer "s" becomes -1, which matches none of the four constants
            // and so reaches the throw below.
            int c = s && s->is_number_integer() ? s->get<int>() : -1;
            if (c == kNull) return nullptr;
            if (c == kTrue) return true;
            if (c == kFalse) return false;
            if (c == kUndefined) {
                // The null returned with this is a placeholder, so callers must look at `present`:
                // an object drops the member, a list stores null.
                present = false;
                return nullptr;
            }
            throw SerovalError("An argument holds an unsupported value");
        }
        case kObject:
        case kNullObject: {
            json out = json::object();
            const json* p = member(node, "p");
            // An object node without "p", or with a null one, decodes to {} and is not an error.
            if (!p || p->is_null()) return out;
            // Keys and values are two parallel lists, so {"k":["a","b"],"v":[x,y]} pairs a with x
            // and b with y. The sizes are compared first because the loop indexes both lists with
            // one counter.
            const json* keys = member(*p, "k");
            const json* values = member(*p, "v");
            if (!keys || !values || !keys->is_array() || !values->is_array() || keys->size() != values->size())
                throw SerovalError("An object argument is malformed");
            for (std::size_t i = 0; i < keys->size(); ++i) {
                const json& key = (*keys)[i];
                if (!key.is_string()) throw SerovalError("An object argument is malformed");
                bool has = true;
                json value = decode_node((*values)[i], depth + 1, has);
                // A repeated key overwrites the earlier value, unless the repeat is undefined,
                // which leaves the earlier one in place.
                if (has) out[unescape_string(key.get<std::string>())] = std::move(value);
            }
            return out;
        }
        case kArray: {
            json out = json::array();
            const json* items = member(node, "a");
            if (!items || !items->is_array()) throw SerovalError("A list argument is malformed");
            for (const auto& item : *items) {
                bool has = true;
                // A bare JSON null in the list is taken as a null element; it is no node, and
                // decode_node would refuse it for lacking "t".
                json value = item.is_null() ? json(nullptr) : decode_node(item, depth + 1, has);
                // An undefined element becomes null instead of being dropped, so later elements
                // keep their positions: 1, undefined, 3 gives [1, null, 3].
                out.push_back(has ? value : json(nullptr));
            }
            return out;
        }
        default:
            throw SerovalError("An argument holds an unsupported value");
    }
}

// Encodes a plain JSON value as nodes; `next` numbers the objects as seroval does.
json encode_node(const json& value, int& next) {
    if (value.is_null()) return {{"t", kConstant}, {"s", kNull}};
    if (value.is_boolean()) return {{"t", kConstant}, {"s", value.get<bool>() ? kTrue : kFalse}};
    if (value.is_number()) return {{"t", kNumber}, {"s", value}};
    if (value.is_string()) return {{"t", kString}, {"s", escape_string(value.get<std::string>())}};
    if (value.is_array()) {
        // The number is taken before the children are encoded, so a container is numbered below
        // what it holds. Under encode_result, whose wrapper has 0, the result [[], []] gets 1 for
        // the outer list and 2 and 3 for the inner ones.
        json node = {{"t", kArray}, {"i", next++}, {"l", value.size()}, {"a", json::array()}, {"o", 0}};
        for (const auto& item : value) node["a"].push_back(encode_node(item, next));
        return node;
    }
    // An object is what remains after the checks above. Its keys come out sorted, the order in
    // which nlohmann::json stores them.
    json node = {{"t", kObject}, {"i", next++}, {"p", {{"k", json::array()}, {"v", json::array()}}}, {"o", 0}};
    for (const auto& [k, v] : value.items()) {
        node["p"]["k"].push_back(escape_string(k));
        node["p"]["v"].push_back(encode_node(v, next));
    }
    return node;
}

}  // namespace

std::string escape_string(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\f':
                out += "\\f";
                break;
            case '<':
                // The four characters \x3C stand in for '<', so the escaped text holds no raw '<'.
                out += "\\x3C";
                break;
            default:
                // U+2028 and U+2029 (E2 80 A8 / E2 80 A9) end lines in JavaScript source.
                if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                    (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
                     static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
                    // The loop adds one more step to these two, which passes all three bytes of
                    // the sequence. Other UTF-8 bytes go through the branch below unchanged.
                    out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
                    i += 2;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}

// Works in one pass from left to right, so an escaped backslash is used up before the character
// after it is looked at: two backslashes and an n give one backslash and an n, not a line break.
std::string unescape_string(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        char n = text[i + 1];
        const char* simple = nullptr;
        switch (n) {
            case '\\':
                simple = "\\";
                break;
            case '"':
                simple = "\"";
                break;
            case 'n':
                simple = "\n";
                break;
            case 'r':
                simple = "\r";
                break;
            case 'b':
                simple = "\b";
                break;
            case 't':
                simple = "\t";
                break;
            case 'f':
                simple = "\f";
                break;
            default:
                break;
        }
        if (simple) {
            out += simple;
            ++i;
        } else if (text.compare(i + 1, 3, "x3C") == 0) {
            out += '<';
            // Three here and one from the loop pass the four characters of \x3C. The match is
            // exact, so a lower-case \x3c stays as text.
            i += 3;
        } else if (text.compare(i + 1, 5, "u2028") == 0 || text.compare(i + 1, 5, "u2029") == 0) {
            out += text.compare(i + 1, 5, "u2028") == 0 ? "\xE2\x80\xA8" : "\xE2\x80\xA9";
            i += 5;
        } else {
            // For an unknown escape just the backslash is copied and the next character gets its
            // own round, so \q stays \q.
            out += text[i];
        }
    }
    return out;
}

json decode_request_data(const std::string& body) {
    json parsed = http::parse_json_body(body);
    const json* top = member(parsed, "t");
    if (!top) throw SerovalError("The request body is not in the serialised form");
    bool present = true;
    json root = decode_node(*top, 0, present);
    const json* data = member(root, "data");
    // An undefined root arrives here as null and is refused too, which is why `present` is not
    // looked at. The lookup above may run first because member accepts a non-object.
    if (!root.is_object()) throw SerovalError("The request body is not in the serialised form");
    // A missing or undefined `data` counts as an empty object; otherwise it is passed on with
    // whatever type it decoded to.
    return data ? *data : json::object();
}

std::string encode_result(const json& result) {
    int next = 0;
    json root = {
        {"t", kObject}, {"i", next++}, {"p", {{"k", json::array({"result"})}, {"v", json::array()}}}, {"o", 0}};
    // A discarded value marks an operation without a result and is sent as undefined, while a null
    // result is sent as the null constant.
    root["p"]["v"].push_back(result.is_discarded() ? json{{"t", kConstant}, {"s", kUndefined}}
                                                   : encode_node(result, next));
    return root.dump();
}

std::string encode_error(const std::string& message) {
    // The numbers are set by hand in the order encode_node would give: 0 for the wrapper, 1 for
    // the error inside it.
    json error = {{"t", kError}, {"i", 1}, {"s", 0}, {"m", escape_string(message)}};
    json root = {
        {"t", kObject}, {"i", 0}, {"p", {{"k", json::array({"error"})}, {"v", json::array({error})}}}, {"o", 0}};
    return root.dump();
}

}  // namespace talvo::server_ops

#include "server_ops/seroval.h"

namespace talvo::server_ops {

using json = nlohmann::json;

namespace {

// Node types and constants of the form (seroval's SerovalNodeType and SerovalConstant).
constexpr int kNumber = 0, kString = 1, kConstant = 2, kArray = 9, kObject = 10, kNullObject = 11, kError = 13;
constexpr int kNull = 0, kUndefined = 1, kTrue = 2, kFalse = 3;
constexpr int kMaxDepth = 32;

struct Undefined {};

// Decodes one node; `present` is false for undefined.
json decodeNode(const json& node, int depth, bool& present) {
    present = true;
    if (depth > kMaxDepth) throw SerovalError("The arguments are nested too deeply");
    if (!node.is_object() || !node.contains("t") || !node["t"].is_number_integer())
        throw SerovalError("The arguments are not in the serialised form");
    int type = node["t"].get<int>();
    switch (type) {
        case kString:
            if (!node.contains("s") || !node["s"].is_string()) throw SerovalError("A text argument is malformed");
            return unescapeString(node["s"].get<std::string>());
        case kNumber:
            if (!node.contains("s") || !node["s"].is_number()) throw SerovalError("A number argument is malformed");
            return node["s"];
        case kConstant: {
            int c = node.value("s", -1);
            if (c == kNull) return nullptr;
            if (c == kTrue) return true;
            if (c == kFalse) return false;
            if (c == kUndefined) {
                present = false;
                return nullptr;
            }
            throw SerovalError("An argument holds an unsupported value");
        }
        case kObject:
        case kNullObject: {
            const json& p = node.contains("p") ? node["p"] : json();
            json out = json::object();
            if (p.is_null()) return out;
            if (!p.is_object() || !p["k"].is_array() || !p["v"].is_array() || p["k"].size() != p["v"].size())
                throw SerovalError("An object argument is malformed");
            for (std::size_t i = 0; i < p["k"].size(); ++i) {
                if (!p["k"][i].is_string()) throw SerovalError("An object argument is malformed");
                bool has = true;
                json value = decodeNode(p["v"][i], depth + 1, has);
                if (has) out[unescapeString(p["k"][i].get<std::string>())] = std::move(value);
            }
            return out;
        }
        case kArray: {
            json out = json::array();
            if (!node.contains("a") || !node["a"].is_array()) throw SerovalError("A list argument is malformed");
            for (const auto& item : node["a"]) {
                bool has = true;
                json value = item.is_null() ? json(nullptr) : decodeNode(item, depth + 1, has);
                out.push_back(has ? value : json(nullptr));
            }
            return out;
        }
        default:
            throw SerovalError("An argument holds an unsupported value");
    }
}

// Encodes a plain JSON value as nodes; `next` numbers the objects as seroval does.
json encodeNode(const json& value, int& next) {
    if (value.is_null()) return {{"t", kConstant}, {"s", kNull}};
    if (value.is_boolean()) return {{"t", kConstant}, {"s", value.get<bool>() ? kTrue : kFalse}};
    if (value.is_number()) return {{"t", kNumber}, {"s", value}};
    if (value.is_string()) return {{"t", kString}, {"s", escapeString(value.get<std::string>())}};
    if (value.is_array()) {
        json node = {{"t", kArray}, {"i", next++}, {"l", value.size()}, {"a", json::array()}, {"o", 0}};
        for (const auto& item : value) node["a"].push_back(encodeNode(item, next));
        return node;
    }
    json node = {{"t", kObject}, {"i", next++}, {"p", {{"k", json::array()}, {"v", json::array()}}}, {"o", 0}};
    for (const auto& [k, v] : value.items()) {
        node["p"]["k"].push_back(escapeString(k));
        node["p"]["v"].push_back(encodeNode(v, next));
    }
    return node;
}

}  // namespace

std::string escapeString(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\f': out += "\\f"; break;
            case '<': out += "\\x3C"; break;
            default:
                // U+2028 and U+2029 (E2 80 A8 / E2 80 A9) end lines in JavaScript source.
                if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                    (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
                    out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
                    i += 2;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}

std::string unescapeString(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        char n = text[i + 1];
        const char* simple = nullptr;
        switch (n) {
            case '\\': simple = "\\"; break;
            case '"': simple = "\""; break;
            case 'n': simple = "\n"; break;
            case 'r': simple = "\r"; break;
            case 'b': simple = "\b"; break;
            case 't': simple = "\t"; break;
            case 'f': simple = "\f"; break;
            default: break;
        }
        if (simple) {
            out += simple;
            ++i;
        } else if (text.compare(i + 1, 3, "x3C") == 0) {
            out += '<';
            i += 3;
        } else if (text.compare(i + 1, 5, "u2028") == 0 || text.compare(i + 1, 5, "u2029") == 0) {
            out += text.compare(i + 1, 5, "u2028") == 0 ? "\xE2\x80\xA8" : "\xE2\x80\xA9";
            i += 5;
        } else {
            out += text[i];
        }
    }
    return out;
}

json decodeRequestData(const std::string& body) {
    json parsed = json::parse(body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("t"))
        throw SerovalError("The request body is not in the serialised form");
    bool present = true;
    json root = decodeNode(parsed["t"], 0, present);
    if (!root.is_object()) throw SerovalError("The request body is not in the serialised form");
    if (!root.contains("data")) return json::object();
    return root["data"];
}

std::string encodeResult(const json& result) {
    int next = 0;
    json root = {{"t", kObject}, {"i", next++}, {"p", {{"k", json::array({"result"})}, {"v", json::array()}}}, {"o", 0}};
    root["p"]["v"].push_back(result.is_discarded() ? json{{"t", kConstant}, {"s", kUndefined}} : encodeNode(result, next));
    return root.dump();
}

std::string encodeError(const std::string& message) {
    json error = {{"t", kError}, {"i", 1}, {"s", 0}, {"m", escapeString(message)}};
    json root = {{"t", kObject}, {"i", 0}, {"p", {{"k", json::array({"error"})}, {"v", json::array({error})}}}, {"o", 0}};
    return root.dump();
}

}  // namespace talvo::server_ops
